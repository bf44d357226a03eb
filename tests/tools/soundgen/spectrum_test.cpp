// The spectral balance on tones of known frequencies, and the level figures beside it.
#include "tools/soundgen/spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace soundgen {
namespace {

// Builds sine tones whose energy in each band is known beforehand and compares MeasureBalance's
// shares and decibel figures with values worked out by hand. Tones puts the same sum of sines in
// both channels.
constexpr double kPi = 3.14159265358979323846;

struct Tone {
    double hz;
    double amplitude;
};

StereoBuffer Tones(double seconds, bool loops, const std::vector<Tone>& tones) {
    StereoBuffer buf(static_cast<size_t>(seconds * kSampleRate), loops);
    for (size_t i = 0; i < buf.Frames(); ++i) {
        double v = 0.0;
        for (const Tone& t : tones) {
            // The product is already a double before the division, so no fraction of a cycle is
            // lost.
            v += t.amplitude * std::sin(2.0 * kPi * t.hz * i / kSampleRate);
        }
        buf.left[i] = buf.right[i] = static_cast<float>(v);
    }
    return buf;
}

TEST(SoundBalance, SharesFollowTheEnergyOfEachBand) {
    struct Case {
        const char* label;
        std::vector<Tone> tones;
        // Shares of the total energy, and above1k includes above4k: 0.25 against 0.0625 gives
        // 0.0625 / 0.3125 = 0.2 above 4 kHz, yet 1.0 above 1 kHz.
        double below250, above1k, above4k;
    };
    // Energy goes with the square of the amplitude: 0.5 against 0.25 is four to one.
    const Case cases[] = {
        {"one low tone", {{110.0, 0.5}}, 1.0, 0.0, 0.0},
        {"low and high alike", {{110.0, 0.3}, {6000.0, 0.3}}, 0.5, 0.5, 0.5},
        {"mid four times the treble", {{2000.0, 0.5}, {8000.0, 0.25}}, 0.0, 1.0, 0.2},
        {"three bands", {{200.0, 0.4}, {600.0, 0.4}, {3000.0, 0.4}}, 1.0 / 3, 1.0 / 3, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each tone fits whole cycles into one second, so a looped buffer joins without a jump and
        // the same shares are expected.
        for (bool loops : {false, true}) {
            const SoundBalance b = MeasureBalance(Tones(1.0, loops, c.tones));
            EXPECT_NEAR(b.below250, c.below250, 0.01) << "loops " << loops;
            EXPECT_NEAR(b.above1k, c.above1k, 0.01) << "loops " << loops;
            EXPECT_NEAR(b.above4k, c.above4k, 0.01) << "loops " << loops;
        }
    }
}

TEST(SoundBalance, SoundsShorterThanAWindowAreMeasured) {
    const SoundBalance b = MeasureBalance(Tones(0.02, false, {{5000.0, 0.5}}));
    EXPECT_NEAR(b.above4k, 1.0, 0.02);
    EXPECT_NEAR(b.seconds, 0.02, 0.001);
}

TEST(SoundBalance, PeakAndRmsAreInDecibelsOfFullScale) {
    const SoundBalance sine = MeasureBalance(Tones(1.0, false, {{1000.0, 0.5}}));
    EXPECT_NEAR(sine.peakDb, -6.02, 0.05);
    EXPECT_NEAR(sine.rmsDb, -9.03, 0.05);  // a sine's RMS is its peak over the root of two
    const SoundBalance silence = MeasureBalance(StereoBuffer(1000, false));
    EXPECT_LT(silence.rmsDb, -150.0);
    // Silence has no energy to divide by; a NaN share would fail this comparison.
    EXPECT_EQ(silence.above1k, 0.0);
}

}  // namespace
}  // namespace soundgen
