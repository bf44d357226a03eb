// "floating_cities": dreamy bell arpeggios over soft pads in D major, 76 beats a minute.
#include <vector>

#include "tools/soundgen/compositions.h"

namespace soundgen {
namespace {

constexpr double kBeat = 60.0 / 76.0;  // s
constexpr double kSixteenth = kBeat / 4.0;
constexpr double kBar = kBeat * 4.0;
constexpr int kBarsPerChord = 2;

struct Chord {
    int bass;                // MIDI note
    std::vector<int> tones;  // arpeggio notes, low to high
};

// Eight chords, then a shorter turn back to the first, which opens the loop again.
const std::vector<Chord>& Progression() {
    static const std::vector<Chord> chords = {
        {38, {62, 66, 69, 73, 76}},  // Dmaj9
        {35, {59, 62, 66, 69, 73}},  // Bm9
        {43, {55, 59, 62, 66, 69}},  // Gmaj9
        {45, {57, 62, 64, 69, 71}},  // Asus
        {42, {54, 57, 61, 64, 69}},  // F#m7
        {43, {55, 59, 62, 66, 71}},  // Gmaj7
        {40, {52, 55, 59, 62, 66}},  // Em9
        {45, {57, 62, 64, 67, 71}},  // A7sus
        {38, {62, 66, 69, 73, 76}},  // Dmaj9
        {35, {59, 62, 66, 69, 73}},  // Bm9
        {43, {55, 59, 62, 66, 71}},  // Gmaj7
        {45, {57, 61, 64, 67, 71}},  // A9
    };
    return chords;
}

// Index into the chord's tones per sixteenth; 5 means the lowest tone an octave up.
const int kPatternA[16] = {0, 1, 2, 3, 4, 3, 2, 1, 0, 2, 4, 5, 4, 2, 1, 2};
const int kPatternB[16] = {1, 2, 4, 5, 4, 3, 2, 3, 4, 5, 4, 2, 3, 1, 2, 4};

}  // namespace

StereoBuffer RenderFloatingCities() {
    const auto& chords = Progression();
    double length = chords.size() * kBarsPerChord * kBar;
    StereoBuffer out(static_cast<size_t>(length * kSampleRate + 0.5), true);
    StereoBuffer arp(out.Frames(), true);
    StereoBuffer pad(out.Frames(), true);

    Voice bell;
    bell.env = {0.004, 0.25, 0.45, 0.9};
    bell.fmRatio = 2.0;
    bell.fmIndex = 1.6;
    bell.fmIndexDecay = 3.0;
    bell.decayPerSecond = 1.2;

    Voice padVoice;
    padVoice.wave = Wave::SoftSaw;
    padVoice.env = {1.6, 1.0, 0.8, 2.4};
    padVoice.unison = 3;
    padVoice.detuneCents = 9.0;
    padVoice.vibratoHz = 0.3;
    padVoice.vibratoCents = 4.0;

    Voice bass;
    bass.wave = Wave::Organ;
    bass.env = {0.25, 0.6, 0.7, 1.2};

    Voice sparkle;
    sparkle.env = {0.01, 0.4, 0.3, 2.0};
    sparkle.fmRatio = 3.0;
    sparkle.fmIndex = 0.9;
    sparkle.fmIndexDecay = 2.0;
    sparkle.decayPerSecond = 0.8;

    for (size_t c = 0; c < chords.size(); ++c) {
        const Chord& chord = chords[c];
        double chordStart = c * kBarsPerChord * kBar;
        double chordLen = kBarsPerChord * kBar;
        for (int bar = 0; bar < kBarsPerChord; ++bar) {
            const int* pattern = (bar + c) % 2 == 0 ? kPatternA : kPatternB;
            for (int s = 0; s < 16; ++s) {
                int idx = pattern[s];
                int note = idx < 5 ? chord.tones[idx] : chord.tones[0] + 12;
                double accent = s % 4 == 0 ? 1.0 : (s % 2 == 0 ? 0.8 : 0.65);
                double pan = (s % 2 == 0 ? -0.35 : 0.35) * (idx % 3 == 0 ? 0.5 : 1.0);
                double t = chordStart + bar * kBar + s * kSixteenth;
                AddNote(arp, t, kSixteenth * 1.5, MidiToHz(note), 0.16 * accent, pan, bell);
            }
        }
        // The pad holds three tones an octave down, overlapping into the next chord.
        for (int k = 0; k < 3; ++k) {
            int note = chord.tones[k * 2 % 5] - 12;
            AddNote(pad, chordStart, chordLen, MidiToHz(note), 0.07, 0.0, padVoice);
        }
        AddNote(pad, chordStart, chordLen * 0.9, MidiToHz(chord.bass), 0.16, 0.0, bass);
        // A high bell floats above every other chord, on its top tone.
        if (c % 2 == 1) {
            double t = chordStart + kBar + 2 * kBeat;
            AddNote(arp, t, kBeat, MidiToHz(chord.tones[4] + 12), 0.1, 0.5, sparkle);
            AddNote(arp, t + 1.5 * kBeat, kBeat, MidiToHz(chord.tones[2] + 12), 0.08, -0.5,
                    sparkle);
        }
    }

    PingPongDelay(arp, kSixteenth * 3.0, 0.42, 0.35);
    LowPass(pad, 2400.0);
    out.Mix(arp, 1.0);
    out.Mix(pad, 1.0);
    Reverb(out, 0.82, 0.45, 0.9);
    FinishLoop(out);
    return out;
}

}  // namespace soundgen
