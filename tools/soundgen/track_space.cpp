// "space": slow detuned pads drifting through C minor, with far-off pings and a low drone.
// Twenty chords of eight beats at 64 a minute: the pads alone, then a soft pulse, then a
// glassy tune over a light groove, then the pads and pings again. 2 min 30 s.
#include <vector>

#include "tools/soundgen/compositions.h"
#include "tools/soundgen/percussion.h"

namespace soundgen {
namespace {

constexpr double kBeat = 60.0 / 64.0;  // s
constexpr double kChordSeconds = 8 * kBeat;
constexpr int kRest = -1;

struct Note {
    int midi;      // kRest for silence
    double beats;  // length
};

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
        {44, 51, 60, 67},  // Abmaj9: the tune starts here
        {39, 55, 58, 62},  // Ebmaj7
        {41, 56, 63, 67},  // Fm11
        {43, 55, 59, 62},  // G
        {44, 56, 60, 63},  // Ab
        {46, 58, 62, 65},  // Bb
        {43, 58, 62, 65},  // Gm7
        {48, 55, 60, 63},  // Cm: the tune ends here
        {41, 56, 60, 65},  // Fm
        {49, 56, 61, 65},  // Db
        {46, 55, 58, 63},  // Eb/Bb
        {43, 55, 59, 62},  // G, leading home
    };
    return chords;
}

constexpr size_t kTuneFirstChord = 8;

// Eight beats over each chord from kTuneFirstChord on.
const std::vector<Note> kTune = {
    {79, 3}, {82, 1}, {84, 4},              // Abmaj9
    {86, 3}, {84, 1}, {82, 2},    {79, 2},  // Ebmaj7
    {80, 4}, {79, 2}, {77, 2},              // Fm11
    {79, 2}, {83, 2}, {86, 4},              // G
    {87, 4}, {84, 2}, {80, 2},              // Ab
    {82, 2}, {86, 2}, {89, 4},              // Bb
    {86, 3}, {82, 1}, {79, 4},              // Gm7
    {79, 2}, {84, 4}, {kRest, 2},           // Cm
};

// The pads, a wordless choir on every other chord and the pings, mixed into out.
void AddPadsAndPings(StereoBuffer& out) {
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
    ping.fmIndex = 2.2;
    ping.fmIndexDecay = 1.5;
    ping.decayPerSecond = 1.1;

    StereoBuffer pads(out.Frames(), true);
    StereoBuffer pings(out.Frames(), true);
    const auto& chords = Chords();
    Rng rng(0x5ace);
    for (size_t c = 0; c < chords.size(); ++c) {
        double start = c * kChordSeconds;
        const auto& tones = chords[c];
        for (size_t k = 0; k < tones.size(); ++k) {
            double pan = (static_cast<double>(k) - 1.5) * 0.3;
            AddNote(pads, start, kChordSeconds, MidiToHz(tones[k]), 0.07, pan, pad);
        }
        if (c % 2 == 0) {
            AddNote(pads, start + 1.0, kChordSeconds * 0.8, MidiToHz(tones[3] + 12), 0.05, 0.2,
                    choir);
        }
        // Three to five pings, picked from the chord tones two or three octaves up.
        int count = rng.Range(3, 5);
        for (int p = 0; p < count; ++p) {
            double t = start + 0.5 + rng.Uniform() * (kChordSeconds - 1.0);
            int note = tones[rng.Range(1, 3)] + (rng.Range(0, 2) == 0 ? 36 : 24);
            AddNote(pings, t, 0.3, MidiToHz(note), 0.08, rng.Bipolar() * 0.8, ping);
        }
    }
    LowPass(pads, 3200.0);
    PingPongDelay(pings, 0.64, 0.55, 0.6);
    out.Mix(pads, 1.0);
    out.Mix(pings, 1.0);
}

void AddTune(StereoBuffer& out) {
    Voice glass;
    glass.wave = Wave::Triangle;
    glass.env = {0.08, 0.6, 0.75, 1.4};
    glass.fmRatio = 2.0;
    glass.fmIndex = 0.8;
    glass.fmIndexDecay = 0.8;
    glass.vibratoHz = 4.2;
    glass.vibratoCents = 12.0;
    glass.vibratoDelay = 0.5;
    glass.unison = 2;
    glass.detuneCents = 7.0;

    StereoBuffer lead(out.Frames(), true);
    double t = kTuneFirstChord * kChordSeconds;
    for (const Note& n : kTune) {
        if (n.midi != kRest) {
            AddNote(lead, t, n.beats * kBeat * 0.95, MidiToHz(n.midi), 0.1, -0.1, glass);
        }
        t += n.beats * kBeat;
    }
    PingPongDelay(lead, kBeat * 0.75, 0.35, 0.3);
    out.Mix(lead, 1.0);
}

// A soft pulse from the fifth chord, a light groove under the tune, the pulse again for two
// chords after it, then the pads alone lead back to the start. In a small room of their own.
void AddDrums(StereoBuffer& out) {
    StereoBuffer drums(out.Frames(), true);
    const Hit shaker = ShakerHit(), kick = KickHit(), rim = RimHit(), hat = HatHit();
    const double pulseStart = 4 * kChordSeconds, tuneStart = kTuneFirstChord * kChordSeconds;
    const double eighth = kBeat / 2;
    PlayPattern(drums, pulseStart, eighth, "x.X.x.X.x.X.x.X.", 4, shaker, 0.6, 0.3, 0x5ace1);
    PlayPattern(drums, pulseStart, eighth, "X...............", 4, kick, 0.3, 0.0, 0x5ace2);
    PlayPattern(drums, tuneStart, eighth, "xxXxxxXxxxXxxxXx", 8, shaker, 0.6, 0.3, 0x5ace3);
    PlayPattern(drums, tuneStart, eighth, "X.......X.....x.", 8, kick, 0.32, 0.0, 0x5ace4);
    PlayPattern(drums, tuneStart, eighth, "....X.......X...", 8, rim, 0.12, -0.25, 0x5ace5);
    PlayPattern(drums, tuneStart, eighth, "..X...X...X...X.", 8, hat, 0.15, -0.4, 0x5ace6);
    PlayPattern(drums, tuneStart + 8 * kChordSeconds, eighth, "x.X.x.X.x.X.x.X.", 2, shaker, 0.4,
                0.3, 0x5ace7);
    Reverb(drums, 0.5, 0.4, 0.35);
    out.Mix(drums, 1.0);
}

// The drone spans the whole loop; its slow swell breathes about once in 20 s.
void AddLowDrone(StereoBuffer& out) {
    StereoBuffer low(out.Frames(), true);
    AddDrone(low, MidiToHz(36), 0.05, 0.0, Wave::Organ, 0.05, 0.5);
    AddDrone(low, MidiToHz(43), 0.02, 0.0, Wave::Sine, 0.033, 0.6);
    out.Mix(low, 1.0);
}

}  // namespace

// Each part is made, mixed in and freed in turn, since a part of 2.5 minutes is 50 MB.
StereoBuffer RenderSpace() {
    StereoBuffer out(static_cast<size_t>(Chords().size() * kChordSeconds * kSampleRate + 0.5),
                     true);
    AddPadsAndPings(out);
    AddTune(out);
    Reverb(out, 0.95, 0.3, 1.0);
    AddDrums(out);
    AddLowDrone(out);
    HighShelf(out, 1200.0, 6.0);
    FinishLoop(out);
    return out;
}

}  // namespace soundgen
