// "halloween": a playful spooky waltz in D minor: pizzicato bass, music box, theremin and
// a xylophone of bones. Eight phrases of sixteen bars at 168 beats a minute: the first
// tune on the theremin, the second on the music box, the first again on both, a bouncy
// third tune on the xylophone twice, the first on xylophone and music box, the second
// low on the theremin, and the first on the music box alone leading home. 2 min 17 s.
#include <vector>

#include "tools/soundgen/compositions.h"
#include "tools/soundgen/percussion.h"

namespace soundgen {
namespace {

constexpr double kBeat = 60.0 / 168.0;  // s
constexpr double kHalf = kBeat / 2.0;
constexpr double kBar = kBeat * 3.0;
constexpr int kBarsPerPhrase = 16;
constexpr double kPhrase = kBarsPerPhrase * kBar;
constexpr int kPhrases = 8;
constexpr int kRest = -1;

struct Note {
    int midi;    // kRest for silence
    int halves;  // length in half beats; six make a bar
};

struct Chord {
    int root;                // MIDI bass note
    std::vector<int> upper;  // the "pah-pah" tones
};

const Chord kDm{38, {62, 65, 69}}, kA7{45, {61, 64, 67}}, kGm{43, {62, 67, 70}},
    kBb{46, {62, 65, 70}}, kF{41, {60, 65, 69}}, kC7{36, {60, 64, 70}}, kEb{39, {63, 67, 70}};

const std::vector<Chord> kChordsA = {kDm, kDm, kA7, kA7, kDm, kDm, kGm, kA7,
                                     kDm, kBb, kGm, kA7, kDm, kGm, kA7, kDm};
const std::vector<Chord> kChordsB = {kF,  kF,  kC7, kC7, kF,  kF,  kBb, kA7,
                                     kDm, kDm, kGm, kGm, kBb, kA7, kDm, kA7};
const std::vector<Chord> kChordsC = {kDm, kDm, kBb, kBb, kGm, kGm, kA7, kA7,
                                     kDm, kDm, kEb, kEb, kDm, kA7, kDm, kA7};

const std::vector<Note> kTuneA = {
    {69, 2}, {74, 2}, {77, 2}, {76, 4}, {74, 2}, {73, 2},    {76, 2}, {79, 2}, {77, 4},
    {76, 2}, {74, 2}, {77, 2}, {81, 2}, {82, 4}, {81, 2},    {79, 2}, {77, 2}, {76, 2},
    {76, 2}, {77, 1}, {76, 1}, {73, 2}, {74, 6}, {77, 2},    {74, 2}, {70, 2}, {67, 2},
    {70, 2}, {74, 2}, {73, 4}, {69, 2}, {77, 2}, {76, 2},    {75, 2}, {74, 2}, {73, 2},
    {72, 2}, {70, 2}, {69, 2}, {73, 2}, {74, 4}, {kRest, 2},
};

const std::vector<Note> kTuneB = {
    {84, 1}, {81, 1}, {77, 2}, {81, 2}, {84, 4}, {81, 2}, {82, 1}, {79, 1}, {76, 2},
    {79, 2}, {82, 4}, {79, 2}, {81, 2}, {84, 2}, {89, 2}, {88, 2}, {86, 2}, {84, 2},
    {86, 2}, {82, 2}, {77, 2}, {76, 2}, {79, 2}, {85, 2}, {86, 6}, {81, 2}, {77, 2},
    {74, 2}, {82, 2}, {81, 2}, {79, 2}, {74, 4}, {79, 2}, {77, 2}, {76, 2}, {74, 2},
    {73, 2}, {76, 2}, {81, 2}, {74, 4}, {77, 2}, {76, 2}, {73, 2}, {69, 2},
};

// The xylophone's tune over kChordsC: a bar of six half beats per line.
const std::vector<Note> kTuneC = {
    {74, 2}, {77, 2},    {81, 2},                       // Dm
    {86, 2}, {85, 1},    {86, 1},    {81, 2},           // Dm
    {82, 2}, {77, 2},    {74, 2},                       // Bb
    {77, 1}, {79, 1},    {81, 1},    {82, 1}, {81, 2},  // Bb
    {79, 2}, {82, 2},    {86, 2},                       // Gm
    {82, 2}, {81, 1},    {79, 1},    {74, 2},           // Gm
    {76, 2}, {79, 2},    {85, 2},                       // A7
    {88, 4}, {kRest, 2},                                // A7
    {81, 2}, {77, 2},    {74, 2},                       // Dm
    {81, 1}, {82, 1},    {81, 1},    {79, 1}, {77, 2},  // Dm
    {79, 2}, {82, 2},    {87, 2},                       // Eb
    {86, 1}, {87, 1},    {86, 1},    {82, 1}, {79, 2},  // Eb
    {77, 2}, {81, 2},    {86, 2},                       // Dm
    {85, 2}, {81, 2},    {76, 2},                       // A7
    {86, 2}, {81, 2},    {77, 1},    {76, 1},           // Dm
    {74, 2}, {73, 2},    {kRest, 2},                    // A7
};

void PlayWaltz(StereoBuffer& buf, const std::vector<Chord>& chords, double start) {
    for (size_t b = 0; b < chords.size(); ++b) {
        const Chord& c = chords[b];
        double t = start + b * kBar;
        // Oom: a plucked low root (a fifth above on every other bar); pah-pah: short plucks.
        int bass = b % 2 == 0 ? c.root : c.root + 7;
        AddPluck(buf, t, MidiToHz(bass), 0.26, 0.0, 0.45, 0.55);
        for (int beat = 1; beat < 3; ++beat) {
            for (size_t k = 0; k < c.upper.size(); ++k) {
                double pan = (static_cast<double>(k) - 1.0) * 0.3;
                AddPluck(buf, t + beat * kBeat, MidiToHz(c.upper[k]), 0.08, pan, 0.18, 0.7);
            }
        }
    }
}

void PlayTune(StereoBuffer& buf, const std::vector<Note>& tune, double start, Voice voice,
              double gain, double pan, int transpose, bool glide) {
    double t = start;
    int previous = kRest;
    for (const Note& n : tune) {
        double len = n.halves * kHalf;
        if (n.midi != kRest) {
            int note = n.midi + transpose;
            // The theremin slides into each note from the one before.
            voice.glideFromHz = glide && previous != kRest ? MidiToHz(previous) : 0.0;
            voice.glideSeconds = 0.07;
            AddNote(buf, t, len * 0.9, MidiToHz(note), gain, pan, voice);
            previous = note;
        } else {
            previous = kRest;
        }
        t += len;
    }
}

// Knocks on the second and third beats of every bar; from the fourth phrase also rattling
// bones between the beats, and a tambourine on the first beat of every other bar.
void PlayPercussion(StereoBuffer& buf) {
    Voice knock;
    knock.wave = Wave::Triangle;
    knock.env = {0.001, 0.02, 0.2, 0.04};
    knock.decayPerSecond = 35.0;
    for (int b = 0; b < kPhrases * kBarsPerPhrase; ++b) {
        double t = b * kBar;
        AddNote(buf, t + kBeat, 0.03, 1250.0, 0.07, 0.5, knock);
        AddNote(buf, t + 2 * kBeat, 0.03, 950.0, 0.06, -0.5, knock);
    }
    Hit bones = ShakerHit();
    bones.noiseDecay = 0.03;
    const Hit tambourine = TambourineHit(), rim = RimHit();
    const double from = 3 * kPhrase;
    const int bars = 4 * kBarsPerPhrase;
    PlayPattern(buf, from, kHalf, ".x.X.x", bars, bones, 0.45, 0.3, 0x4a11e1);
    PlayPattern(buf, from, kBar, "X.", bars / 2, tambourine, 0.3, -0.3, 0x4a11e2);
    PlayPattern(buf, from, kHalf, "....x.", bars, rim, 0.1, 0.15, 0x4a11e3);
    PlayPattern(buf, 7 * kPhrase, kHalf, ".x.x.x", kBarsPerPhrase - 2, bones, 0.3, 0.3, 0x4a11e4);
}

// The tunes on theremin, music box and xylophone, phrase by phrase.
void AddTunes(StereoBuffer& out) {
    Voice theremin;
    theremin.env = {0.05, 0.1, 0.85, 0.15};
    theremin.vibratoHz = 6.3;
    theremin.vibratoCents = 28.0;
    theremin.vibratoDelay = 0.08;
    theremin.fmRatio = 1.0;
    theremin.fmIndex = 0.9;

    Voice musicBox;
    musicBox.env = {0.002, 0.2, 0.3, 0.5};
    musicBox.fmRatio = 4.0;
    musicBox.fmIndex = 1.0;
    musicBox.fmIndexDecay = 6.0;
    musicBox.decayPerSecond = 2.5;

    // Dry, hollow and short: a quick bright knock of FM over a fast fade.
    Voice xylophone;
    xylophone.env = {0.001, 0.06, 0.25, 0.12};
    xylophone.fmRatio = 3.0;
    xylophone.fmIndex = 1.8;
    xylophone.fmIndexDecay = 22.0;
    xylophone.decayPerSecond = 9.0;

    StereoBuffer lead(out.Frames(), true);
    PlayTune(lead, kTuneA, 0 * kPhrase, theremin, 0.2, 0.1, 0, true);
    PlayTune(lead, kTuneB, 1 * kPhrase, musicBox, 0.2, -0.2, 0, false);
    PlayTune(lead, kTuneA, 2 * kPhrase, musicBox, 0.18, -0.25, 12, false);
    PlayTune(lead, kTuneA, 2 * kPhrase, theremin, 0.12, 0.25, 0, true);
    PlayTune(lead, kTuneC, 3 * kPhrase, xylophone, 0.26, 0.15, 0, false);
    PlayTune(lead, kTuneC, 4 * kPhrase, xylophone, 0.24, 0.15, 0, false);
    PlayTune(lead, kTuneC, 4 * kPhrase, theremin, 0.1, -0.25, -12, true);
    PlayTune(lead, kTuneA, 5 * kPhrase, xylophone, 0.22, 0.2, 12, false);
    PlayTune(lead, kTuneA, 5 * kPhrase, musicBox, 0.12, -0.3, 0, false);
    PlayTune(lead, kTuneB, 6 * kPhrase, theremin, 0.16, 0.1, -12, true);
    PlayTune(lead, kTuneB, 6 * kPhrase, musicBox, 0.1, -0.3, 0, false);
    PlayTune(lead, kTuneA, 7 * kPhrase, musicBox, 0.18, -0.2, 0, false);
    PingPongDelay(lead, kBeat * 1.5, 0.3, 0.25);
    out.Mix(lead, 1.0);
}

}  // namespace

// Each part is made, mixed in and freed in turn, since a part of 2.5 minutes is 50 MB.
StereoBuffer RenderHalloween() {
    StereoBuffer out(static_cast<size_t>(kPhrases * kPhrase * kSampleRate + 0.5), true);
    {
        const std::vector<Chord>* chords[kPhrases] = {&kChordsA, &kChordsB, &kChordsA, &kChordsC,
                                                      &kChordsC, &kChordsA, &kChordsB, &kChordsA};
        StereoBuffer band(out.Frames(), true);
        for (int p = 0; p < kPhrases; ++p) {
            PlayWaltz(band, *chords[p], p * kPhrase);
        }
        out.Mix(band, 1.0);
    }
    AddTunes(out);
    Reverb(out, 0.75, 0.4, 0.6);
    {
        StereoBuffer drums(out.Frames(), true);
        PlayPercussion(drums);
        Reverb(drums, 0.4, 0.5, 0.3);
        out.Mix(drums, 1.0);
    }
    HighShelf(out, 1200.0, 3.0);
    FinishLoop(out);
    return out;
}

}  // namespace soundgen
