// A small synthesiser: looping stereo buffers, oscillators with envelopes, and effects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundgen {

constexpr int kSampleRate = 44100;  // frames per second

double MidiToHz(double note);

// Deterministic pseudo-random numbers (xorshift64*), so every run renders the same audio.
class Rng {
public:
    explicit Rng(uint64_t seed);
    uint32_t Next();
    double Uniform();           // [0, 1)
    double Bipolar();           // [-1, 1)
    int Range(int lo, int hi);  // lo..hi inclusive

private:
    uint64_t state_;
};

// Stereo float frames. A looping buffer wraps every write past its end round to its
// start (and every effect runs round the loop), so its end flows into its start.
class StereoBuffer {
public:
    StereoBuffer(size_t frames, bool loops);
    size_t Frames() const { return left.size(); }
    bool Loops() const { return loops_; }
    double Seconds() const { return static_cast<double>(Frames()) / kSampleRate; }
    void Add(int64_t frame, float l, float r);
    void Mix(const StereoBuffer& other, double gain);

    std::vector<float> left;
    std::vector<float> right;

private:
    bool loops_;
};

enum class Wave { Sine, SoftSaw, Organ, Flute, Triangle, Reed };

struct Envelope {
    double attack = 0.01;  // s, linear rise
    double decay = 0.1;    // s, towards sustain
    double sustain = 1.0;  // level while held
    double release = 0.2;  // s, exponential fall after the note ends
};

struct Voice {
    Wave wave = Wave::Sine;
    Envelope env;
    double decayPerSecond = 0.0;  // extra exponential fade over the whole note (percussive)
    double fmRatio = 0.0;         // modulator frequency / carrier frequency; 0 = no FM
    double fmIndex = 0.0;         // modulation depth in radians at the start
    double fmIndexDecay = 0.0;    // per second
    double vibratoHz = 0.0;
    double vibratoCents = 0.0;
    double vibratoDelay = 0.0;  // s before the vibrato fades in
    int unison = 1;             // detuned copies, spread across the stereo field
    double detuneCents = 0.0;   // spread of the unison copies
    double glideFromHz = 0.0;   // starting pitch of a portamento, 0 = none
    double glideSeconds = 0.0;
    double noise = 0.0;  // breath: noise mixed into the attack
};

// Renders one note; startSec may lie anywhere (wrapped in a looping buffer).
void AddNote(StereoBuffer& buf, double startSec, double lenSec, double hz, double gain, double pan,
             const Voice& voice);

// A plucked string: harmonics that fade faster the higher they are.
void AddPluck(StereoBuffer& buf, double startSec, double hz, double gain, double pan,
              double decaySec, double brightness);

// A drum or cymbal stroke: a band of noise and a sine whose pitch falls, each fading on its
// own. Times in seconds, to fall by 1/e.
struct Hit {
    double attack = 0.001;
    double noiseGain = 0.0;
    double noiseLowHz = 2000.0;    // the band's two high-pass poles
    double noiseHighHz = 12000.0;  // and its two low-pass poles
    double noiseDecay = 0.05;
    double toneGain = 0.0;
    double toneHz = 0.0;
    double toneFromHz = 0.0;  // pitch at the stroke, falling to toneHz; 0 = steady
    double toneDrop = 0.03;
    double toneDecay = 0.15;
};

// Renders one stroke; its noise comes from a generator seeded by seed and the start frame.
void AddHit(StereoBuffer& buf, double startSec, const Hit& hit, double gain, double pan,
            uint64_t seed);

// Rounds a frequency so that a whole number of cycles fills the buffer: a tone or a
// modulation that spans the whole loop then meets itself at the seam.
double LoopFrequency(const StereoBuffer& buf, double hz);

// A tone held at one level through the whole of a looping buffer, its pitch rounded with
// LoopFrequency; a slow swell of swellHz (also rounded) moves its level by swellDepth.
void AddDrone(StereoBuffer& buf, double hz, double gain, double pan, Wave wave, double swellHz,
              double swellDepth);

void PingPongDelay(StereoBuffer& buf, double delaySec, double feedback, double wet);
void Reverb(StereoBuffer& buf, double roomSize, double damping, double wet);
void LowPass(StereoBuffer& buf, double cutoffHz);
// Lifts (or with a negative gain lowers) everything above about cornerHz by gainDb: the
// signal plus its one-pole high-passed part scaled.
void HighShelf(StereoBuffer& buf, double cornerHz, double gainDb);
void Normalize(StereoBuffer& buf, double peak);
// Starts a looping buffer at the quietest frame within the first searchSec, so the very
// first play does not begin with a jump from silence.
void RotateToQuietStart(StereoBuffer& buf, double searchSec);
// The last step of every looping track: normalised to a peak that leaves the encoder
// headroom, then started at a quiet frame.
void FinishLoop(StereoBuffer& buf);
// Fades the first and last milliseconds of a one-shot sound to silence.
void FadeEdges(StereoBuffer& buf, double inSec, double outSec);

}  // namespace soundgen
