// The game's short sound effects: a click, three rising connect chimes, a pop, two whooshes.
#include <cmath>

#include "tools/soundgen/compositions.h"

namespace soundgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kChimeCutoffHz = 3600.0;  // of each of the chimes' two low-pass poles

StereoBuffer Click() {
    StereoBuffer buf(static_cast<size_t>(0.06 * kSampleRate), false);
    Voice tick;
    tick.env = {0.0008, 0.01, 0.3, 0.02};
    tick.decayPerSecond = 60.0;
    AddNote(buf, 0.0, 0.012, 1650.0, 0.6, 0.0, tick);
    Voice body = tick;
    body.wave = Wave::Triangle;
    body.decayPerSecond = 90.0;
    AddNote(buf, 0.0, 0.01, 3300.0, 0.25, 0.0, body);
    FadeEdges(buf, 0.0005, 0.01);
    Normalize(buf, 0.55);
    return buf;
}

// A soft chime: the root and, a moment later and quieter, the fifth above; each chime sits
// higher. Harmonic FM (ratio 2) gives a glassy colour that fades within a tenth of a
// second, and a two-pole low-pass keeps the upper partials gentle, since the chime plays
// twenty or thirty times a level.
StereoBuffer Connect(double rootNote) {
    StereoBuffer buf(static_cast<size_t>(0.55 * kSampleRate), false);
    Voice chime;
    chime.env = {0.003, 0.12, 0.45, 0.3};
    chime.fmRatio = 2.0;
    chime.fmIndex = 1.0;
    chime.fmIndexDecay = 14.0;
    chime.decayPerSecond = 5.0;
    AddNote(buf, 0.0, 0.12, MidiToHz(rootNote), 0.5, -0.15, chime);
    AddNote(buf, 0.055, 0.12, MidiToHz(rootNote + 7), 0.3, 0.15, chime);
    LowPass(buf, kChimeCutoffHz);
    LowPass(buf, kChimeCutoffHz);
    Reverb(buf, 0.45, 0.6, 0.22);
    FadeEdges(buf, 0.0005, 0.08);
    Normalize(buf, 0.6);
    return buf;
}

// A quick upward blip, like a bubble bursting.
StereoBuffer Pop() {
    StereoBuffer buf(static_cast<size_t>(0.12 * kSampleRate), false);
    Voice pop;
    pop.env = {0.001, 0.03, 0.4, 0.05};
    pop.glideFromHz = 380.0;
    pop.glideSeconds = 0.035;
    pop.decayPerSecond = 28.0;
    AddNote(buf, 0.0, 0.04, 1150.0, 0.7, 0.0, pop);
    pop.wave = Wave::Triangle;
    pop.glideFromHz = 760.0;
    AddNote(buf, 0.0, 0.03, 2300.0, 0.15, 0.0, pop);
    FadeEdges(buf, 0.0005, 0.03);
    Normalize(buf, 0.6);
    return buf;
}

// Noise through a resonant band-pass whose centre sweeps, panned across the field.
StereoBuffer Whoosh(double seconds, double fromHz, double toHz, double fromPan, double toPan,
                    uint64_t seed) {
    StereoBuffer buf(static_cast<size_t>(seconds * kSampleRate), false);
    Rng rng(seed);
    double low = 0.0, band = 0.0;
    const double q = 0.35;  // damping of the state-variable filter
    size_t n = buf.Frames();
    for (size_t i = 0; i < n; ++i) {
        double k = static_cast<double>(i) / n;
        double centre = fromHz * std::pow(toHz / fromHz, k);
        double f = 2.0 * std::sin(kPi * centre / kSampleRate);
        double in = rng.Bipolar();
        low += f * band;
        double high = in - low - q * band;
        band += f * high;
        double amp = std::pow(std::sin(kPi * k), 1.6);
        double pan = fromPan + (toPan - fromPan) * k;
        double a = (pan + 1.0) * kPi / 4.0;
        float v = static_cast<float>(band * amp * 0.3);
        buf.left[i] = v * static_cast<float>(std::cos(a));
        buf.right[i] = v * static_cast<float>(std::sin(a));
    }
    Reverb(buf, 0.4, 0.5, 0.2);
    FadeEdges(buf, 0.002, 0.02);
    Normalize(buf, 0.55);
    return buf;
}

}  // namespace

std::vector<NamedSound> RenderSoundEffects() {
    std::vector<NamedSound> out;
    out.push_back({"1click.wav", Click()});
    out.push_back({"1connect1.wav", Connect(84)});  // C6
    out.push_back({"1connect2.wav", Connect(88)});  // E6
    out.push_back({"1connect3.wav", Connect(91)});  // G6
    out.push_back({"pop1.wav", Pop()});
    out.push_back({"swoof1.wav", Whoosh(0.34, 350.0, 2600.0, -0.7, 0.7, 0x5f01)});
    out.push_back({"swoof2.wav", Whoosh(0.42, 2200.0, 300.0, 0.7, -0.7, 0x5f02)});
    return out;
}

}  // namespace soundgen
