// The shared percussion: strokes tuned to sit behind the tunes, never in front of them.
#include "tools/soundgen/percussion.h"

namespace soundgen {

Hit KickHit() {
    Hit h;
    h.toneGain = 1.0;
    h.toneHz = 55.0;
    h.toneFromHz = 150.0;
    h.toneDrop = 0.025;
    h.toneDecay = 0.16;
    h.noiseGain = 0.25;
    h.noiseLowHz = 2500.0;
    h.noiseHighHz = 9000.0;
    h.noiseDecay = 0.006;
    return h;
}

Hit RimHit() {
    Hit h;
    h.toneGain = 0.6;
    h.toneHz = 1800.0;
    h.toneDecay = 0.02;
    h.noiseGain = 0.5;
    h.noiseLowHz = 1500.0;
    h.noiseHighHz = 8000.0;
    h.noiseDecay = 0.012;
    return h;
}

Hit ShakerHit() {
    Hit h;
    h.attack = 0.006;
    h.noiseGain = 1.0;
    h.noiseLowHz = 3500.0;
    h.noiseHighHz = 9000.0;
    h.noiseDecay = 0.045;
    return h;
}

Hit HatHit() {
    Hit h;
    h.attack = 0.0005;
    h.noiseGain = 1.0;
    h.noiseLowHz = 7000.0;
    h.noiseHighHz = 18000.0;
    h.noiseDecay = 0.03;
    return h;
}

Hit TambourineHit() {
    Hit h;
    h.attack = 0.002;
    h.noiseGain = 1.0;
    h.noiseLowHz = 6000.0;
    h.noiseHighHz = 13000.0;
    h.noiseDecay = 0.12;
    return h;
}

Hit BrushHit() {
    Hit h;
    h.attack = 0.003;
    h.noiseGain = 1.0;
    h.noiseLowHz = 1200.0;
    h.noiseHighHz = 7000.0;
    h.noiseDecay = 0.1;
    h.toneGain = 0.3;
    h.toneHz = 190.0;
    h.toneDecay = 0.04;
    return h;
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
