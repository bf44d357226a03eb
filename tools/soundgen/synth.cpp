// A small synthesiser: looping stereo buffers, oscillators with envelopes, and effects.
#include "tools/soundgen/synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace soundgen {
namespace {

// Renders notes, plucks, percussion strokes and drones into a stereo float buffer, then shapes the
// whole buffer with effects. The sources add to what is already there, while an effect works in
// place and hears only what was added before it. In a looping buffer a tail that passes the end
// lands at the start, and the recursive effects run two laps so that their tails do the same; a
// one-shot buffer cuts tails off. Noise comes from seeded generators, so equal calls give equal
// samples. Levelling and edge treatment belong at the end.
constexpr double kPi = 3.14159265358979323846;
constexpr double kLn2 = 0.69314718055994530942;
constexpr int kTableBits = 12;
constexpr int kTableSize = 1 << kTableBits;

using Table = std::array<float, kTableSize + 1>;  // one guard entry for interpolation

// Each pair is a harmonic's number and weight. The sum is scaled so that its largest sample is 1,
// which keeps the waves comparable in level; at least one weight must be nonzero, or the scaling
// divides by zero.
Table MakeTable(const std::vector<std::pair<int, double>>& harmonics) {
    Table t{};
    double peak = 0.0;
    std::vector<double> v(kTableSize);
    for (int i = 0; i < kTableSize; ++i) {
        double x = 2.0 * kPi * i / kTableSize;
        double s = 0.0;
        for (const auto& h : harmonics) {
            s += h.second * std::sin(h.first * x);
        }
        v[i] = s;
        peak = std::max(peak, std::fabs(s));
    }
    for (int i = 0; i < kTableSize; ++i) {
        t[i] = static_cast<float>(v[i] / peak);
    }
    // Lookup reads entry i + 1, and for the last cell that is this copy of the first entry, which
    // makes the wave join without a step.
    t[kTableSize] = t[0];
    return t;
}

// The tables are built once, on first use. The numeric value of the enum picks the slot, so the
// order of Wave and the order here must change together.
const Table& TableFor(Wave wave) {
    static const std::array<Table, 6> tables = [] {
        std::array<Table, 6> t;
        t[0] = MakeTable({{1, 1.0}});
        std::vector<std::pair<int, double>> saw;
        for (int k = 1; k <= 12; ++k) {
            // A sawtooth's 1/k weights with an extra roll-off: the second harmonic gets 0.5 *
            // e^-0.12, about 0.44. Stopping at twelve limits the aliasing of high notes.
            saw.push_back({k, 1.0 / k * std::exp(-0.12 * (k - 1))});
        }
        t[1] = MakeTable(saw);
        t[2] = MakeTable({{1, 1.0}, {2, 0.5}, {3, 0.25}, {4, 0.15}, {6, 0.08}});
        t[3] = MakeTable({{1, 1.0}, {2, 0.35}, {3, 0.18}, {4, 0.08}, {5, 0.04}});
        // A triangle wave: odd harmonics with weights 1/k^2 and alternating signs.
        t[4] = MakeTable({{1, 1.0}, {3, -1.0 / 9}, {5, 1.0 / 25}, {7, -1.0 / 49}, {9, 1.0 / 81}});
        t[5] = MakeTable({{1, 1.0}, {2, 0.05}, {3, 0.4}, {5, 0.22}, {7, 0.1}, {9, 0.05}});
        return t;
    }();
    return tables[static_cast<int>(wave)];
}

// phase in cycles, any sign
inline float Lookup(const Table& t, double phase) {
    double p = phase - std::floor(phase);
    double x = p * kTableSize;
    int i = static_cast<int>(x);
    // A tiny negative phase such as -1e-20 becomes exactly 1.0 after the floor is subtracted,
    // which would index the guard entry and read past it. With the clamp the fraction is 1 and the
    // guard value comes back.
    if (i >= kTableSize) {
        i = kTableSize - 1;
    }
    float f = static_cast<float>(x - i);
    return t[i] + (t[i + 1] - t[i]) * f;
}

// e^x for the small x of a vibrato (|x| < 0.05): four terms are exact to 3e-7.
inline double ExpSmall(double x) {
    return 1.0 + x * (1.0 + x * (0.5 + x / 6.0));
}

// One step of a one-pole low-pass; a is 1 - e^(-2 pi fc / rate).
inline double LowPassStep(double& state, double in, double a) {
    state += (in - state) * a;
    return state;
}

// Equal-power panning: the squares of the two gains add up to one. The centre gives 0.707 on both
// sides, and -1 gives left only.
inline void PanGains(double pan, float& l, float& r) {
    double a = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
    l = static_cast<float>(std::cos(a));
    r = static_cast<float>(std::sin(a));
}

int64_t ToFrame(double sec) {
    return static_cast<int64_t>(std::llround(sec * kSampleRate));
}

// Level of the held part of an envelope t seconds into the note.
double HeldLevel(const Envelope& e, double t) {
    // With attack 0.1, decay 0.2 and sustain 0.5, t = 0.2 lies halfway through the decay and gives
    // 0.75. A zero attack or decay fails its comparison, so neither is ever a divisor.
    if (t < e.attack) {
        return t / e.attack;
    }
    t -= e.attack;
    if (t < e.decay) {
        return 1.0 - (1.0 - e.sustain) * (t / e.decay);
    }
    return e.sustain;
}

// Runs a recursive effect round the loop twice and keeps the second lap, so the state at
// the start of the kept lap is the state the end of the loop leaves behind.
int Laps(const StereoBuffer& buf) {
    return buf.Loops() ? 2 : 1;
}

// A delay line that feeds back on itself. Reading the slot before overwriting it makes the delay
// exactly the buffer's size in frames. The low-pass in store_ sits inside the feedback path, so
// high frequencies die away sooner than low ones with each round.
class Comb {
public:
    explicit Comb(int size) : buf_(size, 0.0f) {}
    float Process(float in, float feedback, float damp) {
        float out = buf_[idx_];
        store_ = out * (1.0f - damp) + store_ * damp;
        buf_[idx_] = in + store_ * feedback;
        if (++idx_ == buf_.size()) {
            idx_ = 0;
        }
        return out;
    }

private:
    std::vector<float> buf_;
    size_t idx_ = 0;
    float store_ = 0.0f;
};

// Thickens the echoes of the combs into a dense tail. The stored value feeds back at 0.5 and the
// input is subtracted from the output.
class Allpass {
public:
    explicit Allpass(int size) : buf_(size, 0.0f) {}
    float Process(float in) {
        float b = buf_[idx_];
        buf_[idx_] = in + b * 0.5f;
        if (++idx_ == buf_.size()) {
            idx_ = 0;
        }
        return b - in;
    }

private:
    std::vector<float> buf_;
    size_t idx_ = 0;
};

// Walks the consecutive frames of a note from its first, wrapping round a looping buffer
// without a division per frame; frames outside a one-shot buffer are dropped.
class FrameCursor {
public:
    // The C++ remainder keeps the sign, hence the correction: a start of -10 in a loop of 1000
    // frames becomes 990. A one-shot keeps its negative start and stays silent until the count
    // reaches frame 0.
    FrameCursor(StereoBuffer& buf, int64_t start)
        : buf_(buf), frames_(static_cast<int64_t>(buf.Frames())), at_(start) {
        if (buf.Loops() && frames_ > 0) {
            at_ %= frames_;
            if (at_ < 0) {
                at_ += frames_;
            }
        }
    }
    void Add(float l, float r) {
        if (at_ >= 0 && at_ < frames_) {
            buf_.left[at_] += l;
            buf_.right[at_] += r;
        }
        if (++at_ == frames_ && buf_.Loops()) {
            at_ = 0;
        }
    }

private:
    // The buffer is held by reference and its length is cached, so it must outlive the cursor and
    // keep its size meanwhile.
    StereoBuffer& buf_;
    int64_t frames_;
    int64_t at_;
};

}  // namespace

// Note 69 is 440 Hz and twelve notes make an octave, so 81 gives 880. Fractional notes work as
// well.
double MidiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// A zero state would stay zero through the shifts and xors, so seed 0 is replaced by a fixed
// nonzero value.
Rng::Rng(uint64_t seed) : state_(seed ? seed : 0x9e3779b97f4a7c15ull) {}

uint32_t Rng::Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<uint32_t>((state_ * 0x2545f4914f6cdd1dull) >> 32);
}

// Divides by 2^32, so the result may be 0 but never reaches 1.
double Rng::Uniform() {
    return Next() / 4294967296.0;
}
double Rng::Bipolar() {
    return Uniform() * 2.0 - 1.0;
}
// Both ends are included: Range(1, 6) takes a remainder of 6 and adds 1. hi must not be below lo.
int Rng::Range(int lo, int hi) {
    return lo + static_cast<int>(Next() % (hi - lo + 1));
}

StereoBuffer::StereoBuffer(size_t frames, bool loops)
    : left(frames, 0.0f), right(frames, 0.0f), loops_(loops) {}

// Wraps in a loop and drops frames outside a one-shot. A looping buffer must not be empty here,
// because the remainder is taken by its length.
void StereoBuffer::Add(int64_t frame, float l, float r) {
    int64_t n = static_cast<int64_t>(Frames());
    if (loops_) {
        frame %= n;
        if (frame < 0) {
            frame += n;
        }
    } else if (frame < 0 || frame >= n) {
        return;
    }
    left[frame] += l;
    right[frame] += r;
}

// Only the length both buffers share is mixed; a longer source is cut and does not wrap, even into
// a loop.
void StereoBuffer::Mix(const StereoBuffer& other, double gain) {
    size_t n = std::min(Frames(), other.Frames());
    for (size_t i = 0; i < n; ++i) {
        left[i] += static_cast<float>(other.left[i] * gain);
        right[i] += static_cast<float>(other.right[i] * gain);
    }
}

// Adds a note of one or more detuned copies, each spread to its own place in the stereo field. The
// sound goes on after lenSec while the release fades, so notes may overlap. hz must be positive,
// as its logarithm is taken for the glide.
void AddNote(StereoBuffer& buf, double startSec, double lenSec, double hz, double gain, double pan,
             const Voice& voice) {
    const Table& table = TableFor(voice.wave);
    const Table& sine = TableFor(Wave::Sine);
    const Envelope& env = voice.env;
    // ln(100) is about 4.6, so after the release time the level is a hundredth. The note runs on
    // to 1.6 times that, where it is near -64 dB and can stop without a click.
    double tau = std::max(env.release, 0.001) / 4.6;  // release reaches -40 dB
    // A note shorter than its attack and decay is released from the level it has reached, not from
    // the sustain level, which would make a jump.
    double endLevel = HeldLevel(env, lenSec);
    double total = lenSec + std::max(env.release, 0.001) * 1.6;
    int64_t frames = ToFrame(total);
    int64_t start = ToFrame(startSec);
    int copies = std::max(1, voice.unison);
    // Breath noise comes from a generator seeded by the note itself.
    Rng rng(static_cast<uint64_t>(start) * 2654435761u + static_cast<uint64_t>(hz * 1000));
    const double glideFromLog = voice.glideFromHz > 0.0 ? std::log(voice.glideFromHz) : 0.0;
    const double glideToLog = std::log(hz);
    // Cents of vibrato as a natural logarithm of the pitch ratio.
    const double vibratoLog = voice.vibratoCents / 1200.0 * kLn2;
    for (int c = 0; c < copies; ++c) {
        // Three copies get -1, 0 and 1. A single copy stays in the centre, which also avoids
        // dividing by copies - 1 = 0.
        double spread = copies > 1 ? (2.0 * c / (copies - 1) - 1.0) : 0.0;
        double detune = std::pow(2.0, spread * voice.detuneCents / 1200.0);
        float gl, gr;
        PanGains(pan + spread * 0.45, gl, gr);
        // Different starting phases keep the copies from beginning in step and adding up to one
        // sharp peak.
        double phase = 0.37 * c;
        double modPhase = 0.0;
        double noiseState = 0.0;
        // Detuned copies add roughly by power, so four copies play at half gain each and the note
        // stays about as loud as one.
        double copyGain = gain / std::sqrt(static_cast<double>(copies));
        // The fades are exponential, kept as running products instead of exp() per frame.
        double decayStep = std::exp(-voice.decayPerSecond / kSampleRate);
        double releaseStep = std::exp(-1.0 / (tau * kSampleRate));
        double indexStep = std::exp(-voice.fmIndexDecay / kSampleRate);
        double breathStep = std::exp(-1.0 / (0.05 * kSampleRate));
        double decayGain = 1.0;
        double releaseGain = endLevel;
        double index = voice.fmIndex;
        double breath = 1.0;
        FrameCursor cursor(buf, start);
        for (int64_t i = 0; i < frames; ++i) {
            double t = static_cast<double>(i) / kSampleRate;
            double level;
            if (t < lenSec) {
                level = HeldLevel(env, t);
            } else {
                level = releaseGain;
                releaseGain *= releaseStep;
            }
            // This decay runs from the first frame through the release, on top of the envelope, so
            // even the sustained part of a note can die away.
            level *= decayGain;
            decayGain *= decayStep;
            double f = hz * detune;
            // The glide is linear in log frequency, so equal times cover equal intervals: from 380
            // to 1150 Hz the halfway point is about 661 Hz, not 765.
            if (voice.glideFromHz > 0.0 && t < voice.glideSeconds) {
                double k = t / voice.glideSeconds;
                f = detune * std::exp(glideFromLog * (1.0 - k) + glideToLog * k);
            }
            if (voice.vibratoCents > 0.0 && t > voice.vibratoDelay) {
                // Vibrato grows to full depth over 0.4 s after its delay, so the pitch does not
                // lurch when it begins.
                double depth = std::min(1.0, (t - voice.vibratoDelay) / 0.4);
                double vib = Lookup(sine, voice.vibratoHz * t);
                f *= ExpSmall(depth * vib * vibratoLog);
            }
            double s;
            if (voice.fmRatio > 0.0) {
                // Phases here are in cycles, so the modulation index, given in radians, is divided
                // by 2 pi.
                double mod = Lookup(sine, modPhase) * index / (2.0 * kPi);
                s = Lookup(table, phase + mod);
                modPhase += f * voice.fmRatio / kSampleRate;
                index *= indexStep;
            } else {
                s = Lookup(table, phase);
            }
            if (voice.noise > 0.0) {
                noiseState += (rng.Bipolar() - noiseState) * 0.15;
                // The breath starts strong and settles: its factor falls from 1.12 towards 0.12
                // with a time constant of 50 ms.
                s += noiseState * voice.noise * (0.12 + breath);
                breath *= breathStep;
            }
            // Accumulated rather than computed from t, so that a changing pitch bends the wave
            // without a jump in phase.
            phase += f / kSampleRate;
            float v = static_cast<float>(s * level * copyGain);
            cursor.Add(v * gl, v * gr);
        }
    }
}

void AddPluck(StereoBuffer& buf, double startSec, double hz, double gain, double pan,
              double decaySec, double brightness) {
    float gl, gr;
    PanGains(pan, gl, gr);
    // Harmonics are limited to about 15 kHz: a 2000 Hz note gets 7, a 440 Hz note the full 14, and
    // very high notes keep at least the fundamental.
    int harmonics = std::clamp(static_cast<int>(15000.0 / hz), 1, 14);
    int64_t frames = ToFrame(decaySec * 4.0);
    int64_t start = ToFrame(startSec);
    // Each harmonic is a phasor turned by its step every frame; it fades by its own factor.
    std::vector<double> amp(harmonics), fade(harmonics), re(harmonics, 1.0), im(harmonics, 0.0);
    std::vector<double> turnRe(harmonics), turnIm(harmonics);
    double norm = 0.0;
    for (int k = 0; k < harmonics; ++k) {
        // With brightness 0.5 the first three weights are 1, 0.25 and 0.083. Dividing by their sum
        // later keeps the pluck within gain however many harmonics it has.
        amp[k] = std::pow(brightness, k) / (k + 1);
        norm += amp[k];
        double tauK = decaySec / (1.0 + 0.6 * k);
        fade[k] = std::exp(-1.0 / (tauK * kSampleRate));
        double w = 2.0 * kPi * hz * (k + 1) / kSampleRate;
        turnRe[k] = std::cos(w);
        turnIm[k] = std::sin(w);
    }
    // Higher harmonics fade faster; once the highest left is below -140 dB it is dropped.
    const double silent = norm * 1e-7;
    int live = harmonics;
    const int64_t attackFrames = ToFrame(0.003);
    FrameCursor cursor(buf, start);
    for (int64_t i = 0; i < frames && live > 0; ++i) {
        double s = 0.0;
        for (int k = 0; k < live; ++k) {
            s += amp[k] * im[k];
            const double r = re[k] * turnRe[k] - im[k] * turnIm[k];
            im[k] = re[k] * turnIm[k] + im[k] * turnRe[k];
            re[k] = r;
            amp[k] *= fade[k];
        }
        while (live > 0 && amp[live - 1] < silent) {
            --live;
        }
        double attack = i < attackFrames ? static_cast<double>(i) / attackFrames : 1.0;
        float v = static_cast<float>(s / norm * attack * gain);
        cursor.Add(v * gl, v * gr);
    }
}

// Mixes a band of noise with an optional falling tone under a shared attack. The start frame is
// part of the noise seed, so strokes at different times differ although a pattern passes the same
// seed for all of them.
void AddHit(StereoBuffer& buf, double startSec, const Hit& hit, double gain, double pan,
            uint64_t seed) {
    float gl, gr;
    PanGains(pan, gl, gr);
    const double longest = std::max(hit.noiseDecay, hit.toneDecay);
    const int64_t frames = ToFrame(hit.attack + longest * 7.0);  // to about -60 dB
    const int64_t start = ToFrame(startSec);
    Rng rng(seed * 0x9e3779b97f4a7c15ull + static_cast<uint64_t>(start));
    // Two one-pole high-passes and two one-pole low-passes make the noise band.
    const double lowCorner = 1.0 - std::exp(-2.0 * kPi * hit.noiseLowHz / kSampleRate);
    const double highCorner = 1.0 - std::exp(-2.0 * kPi * hit.noiseHighHz / kSampleRate);
    double h1 = 0.0, h2 = 0.0, l1 = 0.0, l2 = 0.0;
    const double noiseStep = std::exp(-1.0 / (hit.noiseDecay * kSampleRate));
    const double toneStep = std::exp(-1.0 / (hit.toneDecay * kSampleRate));
    const double dropStep = std::exp(-1.0 / (std::max(hit.toneDrop, 1e-4) * kSampleRate));
    double noiseLevel = hit.noiseGain, toneLevel = hit.toneGain, drop = 1.0, phase = 0.0;
    const int64_t attackFrames = std::max<int64_t>(1, ToFrame(hit.attack));
    FrameCursor cursor(buf, start);
    for (int64_t i = 0; i < frames; ++i) {
        double x = rng.Bipolar();
        // Subtracting the low-passed signal leaves the high part, so two such steps cut below the
        // band and the next two cut above it.
        x -= LowPassStep(h1, x, lowCorner);
        x -= LowPassStep(h2, x, lowCorner);
        x = LowPassStep(l1, x, highCorner);
        x = LowPassStep(l2, x, highCorner);
        double s = x * noiseLevel;
        if (hit.toneGain > 0.0) {
            // The pitch falls exponentially towards toneHz. From 150 to 55 Hz with a fall of 0.025
            // s, it is at 55 + 95 * 0.37, about 90 Hz, after that time.
            const double f = hit.toneFromHz > 0.0
                                 ? hit.toneHz + (hit.toneFromHz - hit.toneHz) * drop
                                 : hit.toneHz;
            s += std::sin(2.0 * kPi * phase) * toneLevel;
            phase += f / kSampleRate;
            phase -= std::floor(phase);
            toneLevel *= toneStep;
            drop *= dropStep;
        }
        noiseLevel *= noiseStep;
        const double attack = i < attackFrames ? static_cast<double>(i) / attackFrames : 1.0;
        const float v = static_cast<float>(s * attack * gain);
        cursor.Add(v * gl, v * gr);
    }
}

// Rounds to a whole number of cycles per loop, at least one, so a steady wave meets itself at the
// seam. In a 10 s loop 0.26 Hz makes 2.6 cycles, which becomes 3 and gives 0.3 Hz. The buffer must
// not be empty.
double LoopFrequency(const StereoBuffer& buf, double hz) {
    double cycles = std::max(1.0, std::round(hz * buf.Seconds()));
    return cycles / buf.Seconds();
}

void AddDrone(StereoBuffer& buf, double hz, double gain, double pan, Wave wave, double swellHz,
              double swellDepth) {
    const Table& table = TableFor(wave);
    const Table& sine = TableFor(Wave::Sine);
    double f = LoopFrequency(buf, hz);
    double swell = LoopFrequency(buf, swellHz);
    float gl, gr;
    PanGains(pan, gl, gr);
    for (size_t i = 0; i < buf.Frames(); ++i) {
        // Phases from the frame index, not accumulated, so the last frame meets the first.
        double t = static_cast<double>(i) / kSampleRate;
        // The swell only lowers the level: at depth 0.4 it moves between 0.6 and 1.0 of gain, so
        // gain remains the ceiling.
        double level = gain * (1.0 - swellDepth * 0.5 * (1.0 - Lookup(sine, swell * t)));
        float v = static_cast<float>(Lookup(table, f * t) * level);
        buf.left[i] += v * gl;
        buf.right[i] += v * gr;
    }
}

// The mono input enters the left line only, and each line feeds the other. An impulse returns on
// the left after one delay, on the right after two at feedback, and on the left after three at
// feedback squared. Feedback must stay below 1 for the echoes to die out.
void PingPongDelay(StereoBuffer& buf, double delaySec, double feedback, double wet) {
    size_t n = buf.Frames();
    // At least one frame, since idx is taken modulo d.
    size_t d = static_cast<size_t>(std::max<int64_t>(1, ToFrame(delaySec)));
    std::vector<float> lineL(d, 0.0f), lineR(d, 0.0f);
    size_t idx = 0;
    float fb = static_cast<float>(feedback);
    const int laps = Laps(buf);
    for (int lap = 0; lap < laps; ++lap) {
        for (size_t i = 0; i < n; ++i) {
            float dl = lineL[idx];
            float dr = lineR[idx];
            float in = 0.5f * (buf.left[i] + buf.right[i]);
            lineL[idx] = in + dr * fb;
            lineR[idx] = dl * fb;
            idx = (idx + 1) % d;
            if (lap == laps - 1) {  // in place: later frames are still read dry
                buf.left[i] += static_cast<float>(dl * wet);
                buf.right[i] += static_cast<float>(dr * wet);
            }
        }
    }
}

// Eight parallel combs per channel build the tail and four all-passes in series blur it. Both
// channels hear the same mono input; the longer delays on the right make the two tails differ and
// give the width.
void Reverb(StereoBuffer& buf, double roomSize, double damping, double wet) {
    // Comb and all-pass lengths in frames at 44.1 kHz; the right channel is spread by 23.
    static const int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int kAllpasses[] = {556, 441, 341, 225};
    const int kSpread = 23;
    std::vector<Comb> combL, combR;
    std::vector<Allpass> apL, apR;
    for (int c : kCombs) {
        combL.emplace_back(c);
        combR.emplace_back(c + kSpread);
    }
    for (int a : kAllpasses) {
        apL.emplace_back(a);
        apR.emplace_back(a + kSpread);
    }
    // Room sizes from 0 to 1 give a feedback of 0.7 to 0.98; 0.45 gives 0.826. Just above a size
    // of 1.07 it would reach 1 and the tail would no longer fade.
    float feedback = static_cast<float>(roomSize * 0.28 + 0.7);
    float damp = static_cast<float>(damping * 0.4);
    size_t n = buf.Frames();
    const int laps = Laps(buf);
    for (int lap = 0; lap < laps; ++lap) {
        for (size_t i = 0; i < n; ++i) {
            // The input is made small because eight resonating combs are summed.
            float in = (buf.left[i] + buf.right[i]) * 0.015f;
            float l = 0.0f, r = 0.0f;
            for (size_t c = 0; c < combL.size(); ++c) {
                l += combL[c].Process(in, feedback, damp);
                r += combR[c].Process(in, feedback, damp);
            }
            for (size_t a = 0; a < apL.size(); ++a) {
                l = apL[a].Process(l);
                r = apR[a].Process(r);
            }
            if (lap == laps - 1) {  // in place: later frames are still read dry
                buf.left[i] += static_cast<float>(l * wet);
                buf.right[i] += static_cast<float>(r * wet);
            }
        }
    }
}

// A one-pole filter that replaces the signal, unlike the delay and reverb, which add to it. In a
// loop the first lap only settles the filter state and must leave the samples alone, or they would
// be filtered twice.
void LowPass(StereoBuffer& buf, double cutoffHz) {
    float a = static_cast<float>(1.0 - std::exp(-2.0 * kPi * cutoffHz / kSampleRate));
    float sl = 0.0f, sr = 0.0f;
    size_t n = buf.Frames();
    const int laps = Laps(buf);
    for (int lap = 0; lap < laps; ++lap) {
        for (size_t i = 0; i < n; ++i) {
            sl += (buf.left[i] - sl) * a;
            sr += (buf.right[i] - sr) * a;
            if (lap == laps - 1) {
                buf.left[i] = sl;
                buf.right[i] = sr;
            }
        }
    }
}

void HighShelf(StereoBuffer& buf, double cornerHz, double gainDb) {
    const double a = 1.0 - std::exp(-2.0 * kPi * cornerHz / kSampleRate);
    // The share of the high part to add: +6 dB gives about 1.0 and doubles it, -6 dB gives about
    // -0.5 and halves it, and 0 dB changes nothing.
    const double lift = std::pow(10.0, gainDb / 20.0) - 1.0;
    double sl = 0.0, sr = 0.0;
    size_t n = buf.Frames();
    const int laps = Laps(buf);
    for (int lap = 0; lap < laps; ++lap) {
        for (size_t i = 0; i < n; ++i) {
            const double l = buf.left[i], r = buf.right[i];
            const double shelfL = l + lift * (l - LowPassStep(sl, l, a));
            const double shelfR = r + lift * (r - LowPassStep(sr, r, a));
            if (lap == laps - 1) {
                buf.left[i] = static_cast<float>(shelfL);
                buf.right[i] = static_cast<float>(shelfR);
            }
        }
    }
}

// One gain, taken from the loudest sample of either channel, serves both, so the stereo balance is
// kept.
void Normalize(StereoBuffer& buf, double peak) {
    float m = 0.0f;
    for (size_t i = 0; i < buf.Frames(); ++i) {
        m = std::max({m, std::fabs(buf.left[i]), std::fabs(buf.right[i])});
    }
    // Silence has no peak to scale to, and dividing by zero would fill the buffer with invalid
    // values.
    if (m <= 0.0f) {
        return;
    }
    float g = static_cast<float>(peak / m);
    for (size_t i = 0; i < buf.Frames(); ++i) {
        buf.left[i] *= g;
        buf.right[i] *= g;
    }
}

// Moves the start of a loop to the quietest frame within the first searchSec, so playback begins
// with little or no click. The rotation is cyclic and the same for both channels, so the seam
// stays continuous; on a tie the earliest frame wins.
void RotateToQuietStart(StereoBuffer& buf, double searchSec) {
    size_t limit = std::min(buf.Frames(), static_cast<size_t>(ToFrame(searchSec)));
    size_t best = 0;
    float bestLevel = 1e30f;
    for (size_t i = 0; i < limit; ++i) {
        float level = std::fabs(buf.left[i]) + std::fabs(buf.right[i]);
        if (level < bestLevel) {
            bestLevel = level;
            best = i;
        }
    }
    std::rotate(buf.left.begin(), buf.left.begin() + best, buf.left.end());
    std::rotate(buf.right.begin(), buf.right.begin() + best, buf.right.end());
}

// A loop is not faded at its edges, as that would leave a dip at each repeat. Call this once the
// music is complete, because the rotation shifts the frames that start times refer to.
void FinishLoop(StereoBuffer& buf) {
    Normalize(buf, 0.8);
    RotateToQuietStart(buf, 0.05);
}

void FadeEdges(StereoBuffer& buf, double inSec, double outSec) {
    size_t n = buf.Frames();
    size_t in = std::min(n, static_cast<size_t>(ToFrame(inSec)));
    size_t out = std::min(n, static_cast<size_t>(ToFrame(outSec)));
    for (size_t i = 0; i < in; ++i) {
        // Starts at exactly zero: a fade of 4 frames uses 0, 0.25, 0.5 and 0.75. A length of zero
        // skips the loop and with it the division.
        float g = static_cast<float>(i) / in;
        buf.left[i] *= g;
        buf.right[i] *= g;
    }
    // Counts back from the end, so the very last frame becomes zero. In a buffer shorter than both
    // fades together they overlap and their gains multiply.
    for (size_t i = 0; i < out; ++i) {
        float g = static_cast<float>(i) / out;
        buf.left[n - 1 - i] *= g;
        buf.right[n - 1 - i] *= g;
    }
}

}  // namespace soundgen
