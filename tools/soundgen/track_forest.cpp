// "forest1": a light pastoral flute tune over a harp in G major, 6/8, with birdsong.
// Ten phrases of eight bars: the harp alone, three tunes in turn (the third in E minor)
// with a clarinet, a piccolo and a light frame drum and shaker joining, the harp again.
// 2 min 24 s.
#include <vector>

#include "tools/soundgen/compositions.h"
#include "tools/soundgen/percussion.h"

namespace soundgen {
namespace {

constexpr double kEighth = 0.3;  // s
constexpr double kBar = kEighth * 6.0;
constexpr double kPhrase = 8 * kBar;
constexpr int kPhrases = 10;
constexpr int kRest = -1;

struct Note {
    int midi;     // kRest for silence
    int eighths;  // length
};

struct Chord {
    int root;          // MIDI bass note
    int third, fifth;  // semitones above the root
};

const Chord kG{43, 4, 7}, kC{48, 4, 7}, kD{50, 4, 7}, kEm{40, 3, 7}, kAm{45, 3, 7}, kBm{47, 3, 7};

// Eight bars per phrase, each bar six eighths.
const std::vector<Chord> kChordsA = {kG, kC, kG, kD, kEm, kC, kAm, kG};
const std::vector<Chord> kChordsB = {kEm, kBm, kC, kG, kAm, kD, kC, kD};
const std::vector<Chord> kChordsC = {kEm, kC, kG, kD, kEm, kAm, kBm, kD};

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

// The E minor tune: a bar of six eighths per line.
const std::vector<Note> kTuneC = {
    {83, 3}, {79, 2}, {76, 1},           // Em
    {79, 2}, {76, 1}, {84, 3},           // C
    {83, 2}, {81, 1}, {79, 2}, {83, 1},  // G
    {81, 4}, {78, 2},                    // D
    {79, 2}, {81, 1}, {83, 2}, {88, 1},  // Em
    {84, 2}, {83, 1}, {81, 3},           // Am
    {78, 2}, {79, 1}, {81, 2}, {83, 1},  // Bm
    {81, 3}, {78, 3},                    // D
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
        // Up from the root to two octaves above it.
        const int pattern[6] = {c.root, up + c.fifth - 12, up, up + c.third, up + c.fifth, up + 12};
        for (int e = 0; e < 6; ++e) {
            double gain = e == 0 ? 0.22 : (e == 3 ? 0.2 : 0.16);
            double pan = e == 0 ? -0.1 : (e % 2 == 0 ? -0.45 : 0.25);
            AddPluck(buf, t + e * kEighth, MidiToHz(pattern[e]), gain, pan, 0.9, 0.8);
        }
    }
}

void PlayTune(StereoBuffer& buf, const std::vector<Note>& tune, double start, const Voice& voice,
              double gain, double pan, int harmonySteps, int transpose) {
    double t = start;
    for (const Note& n : tune) {
        double len = n.eighths * kEighth;
        if (n.midi != kRest) {
            int note = (harmonySteps ? ScaleStep(n.midi, harmonySteps) : n.midi) + transpose;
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
            AddNote(buf, t + k * 0.09, 0.05, base, 0.05, pan, chirp);
        }
    }
}

// A frame drum on the first eighth of each bar and softly on the fourth, a shaker on the
// eighths between, for the phrases from first to last (exclusive).
void PlayDrums(StereoBuffer& buf, int first, int last, double shakerGain) {
    Hit frame = KickHit();
    frame.toneHz = 95.0;
    frame.toneFromHz = 140.0;
    frame.toneDecay = 0.12;
    frame.noiseLowHz = 600.0;
    frame.noiseHighHz = 4000.0;
    frame.noiseGain = 0.3;
    frame.noiseDecay = 0.04;
    const Hit shaker = ShakerHit(), tambourine = TambourineHit();
    const int bars = (last - first) * 8;
    const double start = first * kPhrase;
    PlayPattern(buf, start, kEighth, "X..x..", bars, frame, 0.3, -0.05, 0xf0e51);
    PlayPattern(buf, start, kEighth, ".xX.xX", bars, shaker, shakerGain, 0.35, 0xf0e52);
    PlayPattern(buf, start, kEighth * 6, "...X", bars / 4, tambourine, 0.4, -0.35, 0xf0e53);
}

// The lead: the three tunes in turn on flute, piccolo and clarinet, phrase by phrase.
void AddTunes(StereoBuffer& out) {
    Voice flute;
    flute.wave = Wave::Flute;
    flute.env = {0.06, 0.15, 0.8, 0.18};
    flute.vibratoHz = 5.2;
    flute.vibratoCents = 14.0;
    flute.vibratoDelay = 0.25;
    flute.noise = 0.07;

    Voice piccolo = flute;
    piccolo.vibratoCents = 10.0;
    piccolo.noise = 0.05;

    Voice clarinet;
    clarinet.wave = Wave::Reed;
    clarinet.env = {0.05, 0.2, 0.7, 0.2};
    clarinet.vibratoHz = 4.5;
    clarinet.vibratoCents = 6.0;
    clarinet.vibratoDelay = 0.4;

    StereoBuffer lead(out.Frames(), true);
    PlayTune(lead, kTuneA, 1 * kPhrase, flute, 0.2, 0.1, 0, 12);
    PlayTune(lead, kTuneB, 2 * kPhrase, flute, 0.2, 0.1, 0, 12);
    PlayTune(lead, kTuneA, 3 * kPhrase, flute, 0.2, 0.15, 0, 0);
    PlayTune(lead, kTuneA, 3 * kPhrase, clarinet, 0.1, -0.3, -2, 0);
    PlayTune(lead, kTuneC, 4 * kPhrase, flute, 0.21, 0.1, 0, 0);
    PlayTune(lead, kTuneC, 5 * kPhrase, piccolo, 0.13, 0.2, 0, 12);
    PlayTune(lead, kTuneC, 5 * kPhrase, clarinet, 0.11, -0.2, -2, 0);
    PlayTune(lead, kTuneA, 6 * kPhrase, piccolo, 0.14, 0.2, 0, 12);
    PlayTune(lead, kTuneA, 6 * kPhrase, flute, 0.14, -0.1, -2, 0);
    PlayTune(lead, kTuneB, 7 * kPhrase, flute, 0.22, 0.1, 0, 0);
    PlayTune(lead, kTuneB, 7 * kPhrase, clarinet, 0.09, -0.3, -2, 0);
    PlayTune(lead, kTuneA, 8 * kPhrase, clarinet, 0.18, -0.1, 0, 0);
    PingPongDelay(lead, kEighth * 3.0, 0.25, 0.22);
    out.Mix(lead, 1.0);
}

}  // namespace

// Each part is made, mixed in and freed in turn, since a part of 2.5 minutes is 50 MB.
StereoBuffer RenderForest() {
    StereoBuffer out(static_cast<size_t>(kPhrases * kPhrase * kSampleRate + 0.5), true);
    {
        // Phrase by phrase, the harp's chords under the tunes.
        const std::vector<Chord>* chords[kPhrases] = {&kChordsA, &kChordsA, &kChordsB, &kChordsA,
                                                      &kChordsC, &kChordsC, &kChordsA, &kChordsB,
                                                      &kChordsA, &kChordsB};
        StereoBuffer harp(out.Frames(), true);
        for (int p = 0; p < kPhrases; ++p) {
            PlayHarp(harp, *chords[p], p * kPhrase);
        }
        out.Mix(harp, 1.0);
    }
    AddTunes(out);
    {
        StereoBuffer birds(out.Frames(), true);
        Rng rng(0xf0e5);
        AddBirds(birds, rng, 0.0, kPhrase, 8);
        AddBirds(birds, rng, kPhrase, 9 * kPhrase, 9);
        AddBirds(birds, rng, 9 * kPhrase, 10 * kPhrase, 8);
        PingPongDelay(birds, 0.23, 0.35, 0.4);
        out.Mix(birds, 1.0);
    }
    Reverb(out, 0.6, 0.5, 0.6);
    {
        StereoBuffer drums(out.Frames(), true);
        PlayDrums(drums, 3, 8, 0.8);
        PlayDrums(drums, 8, 9, 0.5);
        Reverb(drums, 0.35, 0.5, 0.3);
        out.Mix(drums, 1.0);
    }
    HighShelf(out, 1200.0, 6.0);
    FinishLoop(out);
    return out;
}

}  // namespace soundgen
