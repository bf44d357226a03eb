// "space": slow detuned pads drifting through C minor, with far-off pings and a low drone.
#include <vector>

#include "tools/soundgen/compositions.h"

namespace soundgen {
namespace {

constexpr double kChordSeconds = 7.5;

// Four-note voicings; each chord overlaps the next by its long release.
const std::vector<std::vector<int>>& Chords() {
    static const std::vector<std::vector<int>> chords = {
        {48, 55, 62, 63},  // Cm(add9)
        {44, 55, 60, 62},  // Abmaj7#11
        {41, 56, 60, 67},  // Fm9
        {43, 55, 62, 63},  // Eb/G
        {49, 56, 60, 65},  // Dbmaj7
        {46, 53, 60, 62},  // Bbsus2
        {48, 55, 63, 67},  // Cm
        {43, 55, 60, 62},  // Gsus4
        {44, 51, 60, 67},  // Abmaj9
        {39, 55, 58, 62},  // Ebmaj7
        {41, 56, 63, 67},  // Fm11
        {43, 55, 59, 62},  // G
    };
    return chords;
}

}  // namespace

StereoBuffer RenderSpace() {
    const auto& chords = Chords();
    double length = chords.size() * kChordSeconds;
    StereoBuffer out(static_cast<size_t>(length * kSampleRate + 0.5), true);
    StereoBuffer pads(out.Frames(), true);
    StereoBuffer pings(out.Frames(), true);

    Voice pad;
    pad.wave = Wave::SoftSaw;
    pad.env = {3.2, 2.0, 0.75, 4.5};
    pad.unison = 3;
    pad.detuneCents = 12.0;
    pad.vibratoHz = 0.17;
    pad.vibratoCents = 6.0;

    Voice choir;
    choir.wave = Wave::Flute;
    choir.env = {2.5, 1.0, 0.8, 3.5};
    choir.vibratoHz = 4.6;
    choir.vibratoCents = 9.0;
    choir.vibratoDelay = 1.0;

    Voice ping;
    ping.env = {0.005, 0.3, 0.2, 1.5};
    ping.fmRatio = 1.41;
    ping.fmIndex = 1.3;
    ping.fmIndexDecay = 1.5;
    ping.decayPerSecond = 1.1;

    Rng rng(0x5ace);
    for (size_t c = 0; c < chords.size(); ++c) {
        double start = c * kChordSeconds;
        const auto& tones = chords[c];
        for (size_t k = 0; k < tones.size(); ++k) {
            double pan = (static_cast<double>(k) - 1.5) * 0.3;
            AddNote(pads, start, kChordSeconds, MidiToHz(tones[k]), 0.09, pan, pad);
        }
        // A wordless voice sings the chord's top tone an octave up on every other chord.
        if (c % 2 == 0) {
            AddNote(pads, start + 1.0, kChordSeconds * 0.8, MidiToHz(tones[3] + 12), 0.05, 0.2,
                    choir);
        }
        // Two or three pings, picked from the chord tones two octaves up.
        int count = rng.Range(2, 3);
        for (int p = 0; p < count; ++p) {
            double t = start + 0.5 + rng.Uniform() * (kChordSeconds - 1.0);
            int note = tones[rng.Range(1, 3)] + 24;
            AddNote(pings, t, 0.3, MidiToHz(note), 0.07, rng.Bipolar() * 0.8, ping);
        }
    }

    // The drone spans the whole loop; its slow swell breathes about once in 20 s.
    StereoBuffer low(out.Frames(), true);
    AddDrone(low, MidiToHz(36), 0.07, 0.0, Wave::Organ, 0.05, 0.5);
    AddDrone(low, MidiToHz(43), 0.03, 0.0, Wave::Sine, 0.033, 0.6);

    LowPass(pads, 1800.0);
    PingPongDelay(pings, 0.64, 0.55, 0.6);
    out.Mix(pads, 1.0);
    out.Mix(pings, 1.0);
    Reverb(out, 0.95, 0.3, 1.2);
    out.Mix(low, 1.0);
    FinishLoop(out);
    return out;
}

}  // namespace soundgen
