// The shared percussion: strokes tuned to sit behind the tunes, never in front of them.
#include "tools/soundgen/percussion.h"

namespace soundgen {

// Fields in Hit's order: attack; noise gain, band from and to (Hz), decay; tone gain,
// pitch (Hz), starting pitch (Hz, 0 = steady), pitch fall and decay. Times in seconds.
Hit KickHit() {
    return {0.001, 0.25, 2500.0, 9000.0, 0.006, 1.0, 55.0, 150.0, 0.025, 0.16};
}

Hit RimHit() {
    return {0.001, 0.5, 1500.0, 8000.0, 0.012, 0.6, 1800.0, 0.0, 0.03, 0.02};
}

Hit ShakerHit() {
    return {0.006, 1.0, 3500.0, 9000.0, 0.045, 0.0, 0.0, 0.0, 0.03, 0.15};
}

Hit HatHit() {
    return {0.0005, 1.0, 7000.0, 18000.0, 0.03, 0.0, 0.0, 0.0, 0.03, 0.15};
}

Hit TambourineHit() {
    return {0.002, 1.0, 6000.0, 13000.0, 0.12, 0.0, 0.0, 0.0, 0.03, 0.15};
}

void PlayPattern(StereoBuffer& buf, double startSec, double stepSec, const std::string& pattern,
                 int bars, const Hit& hit, double gain, double pan, uint64_t seed) {
    for (int bar = 0; bar < bars; ++bar) {
        for (size_t step = 0; step < pattern.size(); ++step) {
            const char c = pattern[step];
            if (c != 'X' && c != 'x') {
                continue;
            }
            const double t = startSec + (bar * pattern.size() + step) * stepSec;
            AddHit(buf, t, hit, c == 'X' ? gain : 0.6 * gain, pan, seed);
        }
    }
}

}  // namespace soundgen
