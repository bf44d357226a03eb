// "forest1": a light pastoral flute tune over a harp in G major, 6/8, with birdsong.
#include <vector>

#include "tools/soundgen/compositions.h"

namespace soundgen {
namespace {

constexpr double kEighth = 0.3;  // s
constexpr double kBar = kEighth * 6.0;
constexpr int kRest = -1;

struct Note {
    int midi;     // kRest for silence
    int eighths;  // length
};

struct Chord {
    int root;          // MIDI bass note
    int third, fifth;  // semitones above the root
};

const Chord kG{43, 4, 7}, kC{36, 4, 7}, kD{38, 4, 7}, kEm{40, 3, 7}, kAm{45, 3, 7}, kBm{47, 3, 7};

// Eight bars per phrase, each bar six eighths.
const std::vector<Chord> kChordsA = {kG, kC, kG, kD, kEm, kC, kAm, kG};
const std::vector<Chord> kChordsB = {kEm, kBm, kC, kG, kAm, kD, kC, kD};

const std::vector<Note> kTuneA = {
    {74, 2}, {71, 1}, {67, 2}, {71, 1}, {72, 2}, {76, 1}, {79, 2}, {76, 1}, {74, 3},
    {71, 2}, {74, 1}, {69, 4}, {66, 1}, {69, 1}, {71, 2}, {67, 1}, {76, 2}, {74, 1},
    {72, 2}, {71, 1}, {69, 2}, {67, 1}, {69, 2}, {72, 1}, {71, 2}, {69, 1}, {67, 6},
};

const std::vector<Note> kTuneB = {
    {79, 2}, {78, 1}, {76, 3}, {74, 2}, {78, 1}, {71, 3}, {76, 2}, {74, 1},    {72, 2},
    {76, 1}, {74, 3}, {71, 3}, {72, 2}, {76, 1}, {81, 2}, {79, 1}, {78, 2},    {76, 1},
    {74, 2}, {69, 1}, {76, 2}, {79, 1}, {76, 2}, {72, 1}, {74, 4}, {kRest, 2},
};

// Moves a note of G major by scale steps (negative: down), for the second voice.
int ScaleStep(int midi, int steps) {
    static const int kScale[7] = {0, 2, 4, 6, 7, 9, 11};  // G A B C D E F#, from G
    int rel = midi - 43;
    int octave = rel >= 0 ? rel / 12 : -((11 - rel) / 12);
    int within = rel - octave * 12;
    int degree = 0;
    while (degree < 6 && kScale[degree + 1] <= within) {
        ++degree;
    }
    int d = degree + steps;
    int oct = octave + (d >= 0 ? d / 7 : -((6 - d) / 7));
    d -= (oct - octave) * 7;
    return 43 + oct * 12 + kScale[d];
}

void PlayHarp(StereoBuffer& buf, const std::vector<Chord>& chords, double start) {
    for (size_t b = 0; b < chords.size(); ++b) {
        const Chord& c = chords[b];
        double t = start + b * kBar;
        int up = c.root + 12;
        const int pattern[6] = {c.root,       up + c.fifth - 12, up,
                                up + c.third, up + c.fifth,      up + c.third};
        for (int e = 0; e < 6; ++e) {
            double gain = e == 0 ? 0.32 : (e == 3 ? 0.2 : 0.16);
            double pan = e == 0 ? -0.1 : (e % 2 == 0 ? -0.45 : 0.25);
            AddPluck(buf, t + e * kEighth, MidiToHz(pattern[e]), gain, pan, 0.9, 0.55);
        }
    }
}

void PlayTune(StereoBuffer& buf, const std::vector<Note>& tune, double start, const Voice& voice,
              double gain, double pan, int harmonySteps) {
    double t = start;
    for (const Note& n : tune) {
        double len = n.eighths * kEighth;
        if (n.midi != kRest) {
            int note = harmonySteps ? ScaleStep(n.midi, harmonySteps) : n.midi;
            AddNote(buf, t, len * 0.92, MidiToHz(note), gain, pan, voice);
        }
        t += len;
    }
}

void AddBirds(StereoBuffer& buf, Rng& rng, double from, double to, int count) {
    Voice chirp;
    chirp.env = {0.004, 0.02, 0.6, 0.03};
    chirp.decayPerSecond = 6.0;
    for (int i = 0; i < count; ++i) {
        double t = from + rng.Uniform() * (to - from);
        double pan = rng.Bipolar() * 0.8;
        int chirps = rng.Range(2, 4);
        double base = 2600.0 + rng.Uniform() * 1500.0;
        for (int k = 0; k < chirps; ++k) {
            chirp.glideFromHz = base * (k % 2 == 0 ? 0.8 : 1.2);
            chirp.glideSeconds = 0.05;
            AddNote(buf, t + k * 0.09, 0.05, base, 0.04, pan, chirp);
        }
    }
}

}  // namespace

StereoBuffer RenderForest() {
    // Intro on the harp, tune A, tune B, tune A with a second voice, harp outro.
    const double phrase = 8 * kBar;
    StereoBuffer out(static_cast<size_t>(5 * phrase * kSampleRate + 0.5), true);
    StereoBuffer harp(out.Frames(), true);
    StereoBuffer lead(out.Frames(), true);
    StereoBuffer birds(out.Frames(), true);

    PlayHarp(harp, kChordsA, 0 * phrase);
    PlayHarp(harp, kChordsA, 1 * phrase);
    PlayHarp(harp, kChordsB, 2 * phrase);
    PlayHarp(harp, kChordsA, 3 * phrase);
    PlayHarp(harp, kChordsB, 4 * phrase);

    Voice flute;
    flute.wave = Wave::Flute;
    flute.env = {0.06, 0.15, 0.8, 0.18};
    flute.vibratoHz = 5.2;
    flute.vibratoCents = 14.0;
    flute.vibratoDelay = 0.25;
    flute.noise = 0.07;

    Voice clarinet;
    clarinet.wave = Wave::Reed;
    clarinet.env = {0.05, 0.2, 0.7, 0.2};
    clarinet.vibratoHz = 4.5;
    clarinet.vibratoCents = 6.0;
    clarinet.vibratoDelay = 0.4;

    PlayTune(lead, kTuneA, 1 * phrase, flute, 0.22, 0.1, 0);
    PlayTune(lead, kTuneB, 2 * phrase, flute, 0.22, 0.1, 0);
    PlayTune(lead, kTuneA, 3 * phrase, flute, 0.2, 0.15, 0);
    PlayTune(lead, kTuneA, 3 * phrase, clarinet, 0.1, -0.3, -2);

    Rng rng(0xf0e5);
    AddBirds(birds, rng, 0.0, phrase, 5);
    AddBirds(birds, rng, phrase, 4 * phrase, 4);
    AddBirds(birds, rng, 4 * phrase, 5 * phrase, 5);

    PingPongDelay(lead, kEighth * 3.0, 0.25, 0.22);
    PingPongDelay(birds, 0.23, 0.35, 0.4);
    out.Mix(harp, 1.0);
    out.Mix(lead, 1.0);
    out.Mix(birds, 1.0);
    Reverb(out, 0.6, 0.5, 0.6);
    FinishLoop(out);
    return out;
}

}  // namespace soundgen
