// "halloween": a playful spooky waltz in D minor: pizzicato bass, music box and theremin.
#include <vector>

#include "tools/soundgen/compositions.h"

namespace soundgen {
namespace {

constexpr double kBeat = 60.0 / 168.0;  // s
constexpr double kHalf = kBeat / 2.0;
constexpr double kBar = kBeat * 3.0;
constexpr int kRest = -1;

struct Note {
    int midi;    // kRest for silence
    int halves;  // length in half beats; six make a bar
};

struct Chord {
    int root;                // MIDI bass note
    std::vector<int> upper;  // the "pah-pah" tones
};

const Chord kDm{38, {62, 65, 69}}, kA7{33, {61, 64, 67}}, kGm{43, {62, 67, 70}},
    kBb{34, {62, 65, 70}}, kF{41, {60, 65, 69}}, kC7{36, {60, 64, 70}};

const std::vector<Chord> kChordsA = {kDm, kDm, kA7, kA7, kDm, kDm, kGm, kA7,
                                     kDm, kBb, kGm, kA7, kDm, kGm, kA7, kDm};
const std::vector<Chord> kChordsB = {kF,  kF,  kC7, kC7, kF,  kF,  kBb, kA7,
                                     kDm, kDm, kGm, kGm, kBb, kA7, kDm, kA7};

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

void PlayWaltz(StereoBuffer& buf, const std::vector<Chord>& chords, double start) {
    for (size_t b = 0; b < chords.size(); ++b) {
        const Chord& c = chords[b];
        double t = start + b * kBar;
        // Oom: a plucked low root (a fifth above on every other bar); pah-pah: short plucks.
        int bass = b % 2 == 0 ? c.root : c.root + 7;
        AddPluck(buf, t, MidiToHz(bass), 0.5, 0.0, 0.45, 0.4);
        for (int beat = 1; beat < 3; ++beat) {
            for (size_t k = 0; k < c.upper.size(); ++k) {
                double pan = (static_cast<double>(k) - 1.0) * 0.3;
                AddPluck(buf, t + beat * kBeat, MidiToHz(c.upper[k] - 12), 0.1, pan, 0.18, 0.7);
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

void PlayTicks(StereoBuffer& buf, double start, int bars) {
    Voice knock;
    knock.wave = Wave::Triangle;
    knock.env = {0.001, 0.02, 0.2, 0.04};
    knock.decayPerSecond = 35.0;
    for (int b = 0; b < bars; ++b) {
        double t = start + b * kBar;
        AddNote(buf, t + kBeat, 0.03, 1250.0, 0.06, 0.5, knock);
        AddNote(buf, t + 2 * kBeat, 0.03, 950.0, 0.05, -0.5, knock);
    }
}

}  // namespace

StereoBuffer RenderHalloween() {
    const double phrase = 16 * kBar;
    StereoBuffer out(static_cast<size_t>(4 * phrase * kSampleRate + 0.5), true);
    StereoBuffer band(out.Frames(), true);
    StereoBuffer lead(out.Frames(), true);

    PlayWaltz(band, kChordsA, 0 * phrase);
    PlayWaltz(band, kChordsB, 1 * phrase);
    PlayWaltz(band, kChordsA, 2 * phrase);
    PlayWaltz(band, kChordsB, 3 * phrase);
    PlayTicks(band, 0.0, 64);

    Voice theremin;
    theremin.env = {0.05, 0.1, 0.85, 0.15};
    theremin.vibratoHz = 6.3;
    theremin.vibratoCents = 28.0;
    theremin.vibratoDelay = 0.08;

    Voice musicBox;
    musicBox.env = {0.002, 0.2, 0.3, 0.5};
    musicBox.fmRatio = 4.0;
    musicBox.fmIndex = 1.4;
    musicBox.fmIndexDecay = 6.0;
    musicBox.decayPerSecond = 2.5;

    PlayTune(lead, kTuneA, 0 * phrase, theremin, 0.2, 0.1, 0, true);
    PlayTune(lead, kTuneB, 1 * phrase, musicBox, 0.2, -0.2, 0, false);
    PlayTune(lead, kTuneA, 2 * phrase, musicBox, 0.18, -0.25, 12, false);
    PlayTune(lead, kTuneA, 2 * phrase, theremin, 0.12, 0.25, 0, true);
    PlayTune(lead, kTuneB, 3 * phrase, theremin, 0.16, 0.1, -12, true);
    PlayTune(lead, kTuneB, 3 * phrase, musicBox, 0.1, -0.3, 0, false);

    PingPongDelay(lead, kBeat * 1.5, 0.3, 0.25);
    out.Mix(band, 1.0);
    out.Mix(lead, 1.0);
    Reverb(out, 0.75, 0.4, 0.7);
    FinishLoop(out);
    return out;
}

}  // namespace soundgen
