// "floating_cities": dreamy bell arpeggios over soft pads in D major, 76 beats a minute.
// The progression plays twice: first the arpeggios alone with a shaker joining, then a
// glassy lead sings over them with a light groove. 48 bars, 2 min 32 s.
#include <vector>

#include "tools/soundgen/compositions.h"
#include "tools/soundgen/percussion.h"

namespace soundgen {
namespace {

constexpr double kBeat = 60.0 / 76.0;  // s
constexpr double kSixteenth = kBeat / 4.0;
constexpr double kBar = kBeat * 4.0;
constexpr int kBarsPerChord = 2;
constexpr int kRest = -1;

struct Chord {
    int bass;                // MIDI note
    std::vector<int> tones;  // arpeggio notes, low to high
};

struct Note {
    int midi;      // kRest for silence
    double beats;  // length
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

// The lead of the second pass: eight beats over each chord of the progression.
const std::vector<Note> kLead = {
    {81, 2}, {78, 1}, {76, 1},    {78, 3},   {81, 1},       // Dmaj9
    {86, 2}, {85, 1}, {83, 1},    {81, 2},   {78, 2},       // Bm9
    {83, 3}, {81, 1}, {79, 2},    {78, 2},                  // Gmaj9
    {76, 2}, {78, 1}, {76, 1},    {74, 2},   {kRest, 2},    // Asus
    {85, 2}, {81, 1}, {78, 1},    {81, 2},   {85, 2},       // F#m7
    {86, 3}, {83, 1}, {81, 2},    {79, 2},                  // Gmaj7
    {78, 2}, {79, 1}, {81, 1},    {83, 2},   {86, 2},       // Em9
    {88, 4}, {86, 2}, {kRest, 2},                           // A7sus
    {90, 2}, {88, 1}, {86, 1},    {85, 2},   {81, 2},       // Dmaj9
    {83, 2}, {85, 1}, {86, 1},    {78, 4},                  // Bm9
    {79, 2}, {81, 1}, {83, 1},    {86, 2},   {83, 2},       // Gmaj7
    {85, 3}, {83, 1}, {81, 2},    {76, 1.5}, {kRest, 0.5},  // A9
};

// Index into the chord's tones per sixteenth; 5 means the lowest tone an octave up.
const int kPatternA[16] = {0, 1, 2, 3, 4, 3, 2, 1, 0, 2, 4, 5, 4, 2, 1, 2};
const int kPatternB[16] = {1, 2, 4, 5, 4, 3, 2, 3, 4, 5, 4, 2, 3, 1, 2, 4};

void PlayArpeggios(StereoBuffer& arp, StereoBuffer& pad, double start) {
    const auto& chords = Progression();
    Voice bell;
    bell.env = {0.004, 0.25, 0.45, 0.9};
    bell.fmRatio = 2.0;
    bell.fmIndex = 2.1;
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
        double chordStart = start + c * kBarsPerChord * kBar;
        double chordLen = kBarsPerChord * kBar;
        for (int bar = 0; bar < kBarsPerChord; ++bar) {
            const int* pattern = (bar + c) % 2 == 0 ? kPatternA : kPatternB;
            for (int s = 0; s < 16; ++s) {
                int idx = pattern[s];
                int note = idx < 5 ? chord.tones[idx] : chord.tones[0] + 12;
                double accent = s % 4 == 0 ? 1.0 : (s % 2 == 0 ? 0.8 : 0.65);
                double pan = (s % 2 == 0 ? -0.35 : 0.35) * (idx % 3 == 0 ? 0.5 : 1.0);
                double t = chordStart + bar * kBar + s * kSixteenth;
                AddNote(arp, t, kSixteenth * 1.5, MidiToHz(note), 0.15 * accent, pan, bell);
            }
        }
        // The pad holds three tones an octave down, overlapping into the next chord.
        for (int k = 0; k < 3; ++k) {
            int note = chord.tones[k * 2 % 5] - 12;
            AddNote(pad, chordStart, chordLen, MidiToHz(note), 0.045, 0.0, padVoice);
        }
        AddNote(pad, chordStart, chordLen * 0.9, MidiToHz(chord.bass + 12), 0.09, 0.0, bass);
        AddNote(pad, chordStart, chordLen * 0.9, MidiToHz(chord.bass), 0.07, 0.0, bass);
        // A high bell floats above every other chord, on its top tone.
        if (c % 2 == 1) {
            double t = chordStart + kBar + 2 * kBeat;
            AddNote(arp, t, kBeat, MidiToHz(chord.tones[4] + 12), 0.11, 0.5, sparkle);
            AddNote(arp, t + 1.5 * kBeat, kBeat, MidiToHz(chord.tones[2] + 12), 0.09, -0.5,
                    sparkle);
        }
    }
}

void PlayLead(StereoBuffer& buf, double start) {
    Voice glass;
    glass.wave = Wave::Triangle;
    glass.env = {0.03, 0.4, 0.7, 0.7};
    glass.fmRatio = 1.0;
    glass.fmIndex = 0.6;
    glass.fmIndexDecay = 1.5;
    glass.vibratoHz = 4.8;
    glass.vibratoCents = 10.0;
    glass.vibratoDelay = 0.35;
    glass.unison = 2;
    glass.detuneCents = 5.0;
    double t = start;
    for (const Note& n : kLead) {
        if (n.midi != kRest) {
            AddNote(buf, t, n.beats * kBeat * 0.92, MidiToHz(n.midi), 0.12, 0.1, glass);
        }
        t += n.beats * kBeat;
    }
}

// Bars counts from the start of the pass; the groove thins out over its last chord.
void PlayGroove(StereoBuffer& buf, double start, int bars, bool full) {
    const Hit shaker = ShakerHit(), rim = RimHit(), kick = KickHit(), hat = HatHit();
    PlayPattern(buf, start, kSixteenth, "x.x.X.x.x.x.X.xx", bars, shaker, 0.7, 0.35, 0xc17e1);
    if (full) {
        PlayPattern(buf, start, kSixteenth, "....X.......X...", bars - 2, rim, 0.14, -0.2, 0xc17e2);
        PlayPattern(buf, start, kSixteenth, "X.......X.....x.", bars - 2, kick, 0.3, 0.0, 0xc17e3);
        PlayPattern(buf, start, kSixteenth, "..X...X...X...X.", bars - 2, hat, 0.2, -0.4, 0xc17e4);
    }
}

}  // namespace

StereoBuffer RenderFloatingCities() {
    const int barsPerPass = static_cast<int>(Progression().size()) * kBarsPerChord;
    const double pass = barsPerPass * kBar;
    StereoBuffer out(static_cast<size_t>(2 * pass * kSampleRate + 0.5), true);
    // Each part is made, mixed in and freed in turn, since a part of 2.5 minutes is 50 MB.
    {
        StereoBuffer arp(out.Frames(), true);
        StereoBuffer pad(out.Frames(), true);
        PlayArpeggios(arp, pad, 0.0);
        PlayArpeggios(arp, pad, pass);
        PingPongDelay(arp, kSixteenth * 3.0, 0.42, 0.35);
        LowPass(pad, 3500.0);
        out.Mix(arp, 1.0);
        out.Mix(pad, 1.0);
    }
    {
        StereoBuffer lead(out.Frames(), true);
        PlayLead(lead, pass);
        PingPongDelay(lead, kBeat * 1.5, 0.3, 0.25);
        out.Mix(lead, 1.0);
    }
    Reverb(out, 0.82, 0.45, 0.7);
    {
        // The shaker joins on the fifth chord of the first pass; the groove fills the
        // second. The drums get a small room of their own, so the big one does not wash
        // them out.
        StereoBuffer drums(out.Frames(), true);
        PlayGroove(drums, 8 * kBar, barsPerPass - 8, false);
        PlayGroove(drums, pass, barsPerPass, true);
        Reverb(drums, 0.3, 0.5, 0.3);
        out.Mix(drums, 1.0);
    }
    HighShelf(out, 1200.0, 6.0);
    FinishLoop(out);
    return out;
}

}  // namespace soundgen
