// A small synthesiser: looping stereo buffers, oscillators with envelopes, and effects.
#include "tools/soundgen/synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace soundgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kTableBits = 12;
constexpr int kTableSize = 1 << kTableBits;

using Table = std::array<float, kTableSize + 1>;  // one guard entry for interpolation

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
    t[kTableSize] = t[0];
    return t;
}

const Table& TableFor(Wave wave) {
    static const std::array<Table, 6> tables = [] {
        std::array<Table, 6> t;
        t[0] = MakeTable({{1, 1.0}});
        std::vector<std::pair<int, double>> saw;
        for (int k = 1; k <= 12; ++k) {
            saw.push_back({k, 1.0 / k * std::exp(-0.12 * (k - 1))});
        }
        t[1] = MakeTable(saw);
        t[2] = MakeTable({{1, 1.0}, {2, 0.5}, {3, 0.25}, {4, 0.15}, {6, 0.08}});
        t[3] = MakeTable({{1, 1.0}, {2, 0.22}, {3, 0.09}, {4, 0.03}});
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
    if (i >= kTableSize) {
        i = kTableSize - 1;
    }
    float f = static_cast<float>(x - i);
    return t[i] + (t[i + 1] - t[i]) * f;
}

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

class Comb {
public:
    explicit Comb(int size) : buf_(size, 0.0f) {}
    float Process(float in, float feedback, float damp) {
        float out = buf_[idx_];
        store_ = out * (1.0f - damp) + store_ * damp;
        buf_[idx_] = in + store_ * feedback;
        idx_ = (idx_ + 1) % buf_.size();
        return out;
    }

private:
    std::vector<float> buf_;
    size_t idx_ = 0;
    float store_ = 0.0f;
};

class Allpass {
public:
    explicit Allpass(int size) : buf_(size, 0.0f) {}
    float Process(float in) {
        float b = buf_[idx_];
        buf_[idx_] = in + b * 0.5f;
        idx_ = (idx_ + 1) % buf_.size();
        return b - in;
    }

private:
    std::vector<float> buf_;
    size_t idx_ = 0;
};

}  // namespace

double MidiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

Rng::Rng(uint64_t seed) : state_(seed ? seed : 0x9e3779b97f4a7c15ull) {}

uint32_t Rng::Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<uint32_t>((state_ * 0x2545f4914f6cdd1dull) >> 32);
}

double Rng::Uniform() {
    return Next() / 4294967296.0;
}
double Rng::Bipolar() {
    return Uniform() * 2.0 - 1.0;
}
int Rng::Range(int lo, int hi) {
    return lo + static_cast<int>(Next() % (hi - lo + 1));
}

StereoBuffer::StereoBuffer(size_t frames, bool loops)
    : left(frames, 0.0f), right(frames, 0.0f), loops_(loops) {}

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

void StereoBuffer::Mix(const StereoBuffer& other, double gain) {
    size_t n = std::min(Frames(), other.Frames());
    for (size_t i = 0; i < n; ++i) {
        left[i] += static_cast<float>(other.left[i] * gain);
        right[i] += static_cast<float>(other.right[i] * gain);
    }
}

void AddNote(StereoBuffer& buf, double startSec, double lenSec, double hz, double gain, double pan,
             const Voice& voice) {
    const Table& table = TableFor(voice.wave);
    const Table& sine = TableFor(Wave::Sine);
    const Envelope& env = voice.env;
    double tau = std::max(env.release, 0.001) / 4.6;  // release reaches -40 dB
    double endLevel = HeldLevel(env, lenSec);
    double total = lenSec + std::max(env.release, 0.001) * 1.6;
    int64_t frames = ToFrame(total);
    int64_t start = ToFrame(startSec);
    int copies = std::max(1, voice.unison);
    // Breath noise comes from a generator seeded by the note itself.
    Rng rng(static_cast<uint64_t>(start) * 2654435761u + static_cast<uint64_t>(hz * 1000));
    for (int c = 0; c < copies; ++c) {
        double spread = copies > 1 ? (2.0 * c / (copies - 1) - 1.0) : 0.0;
        double detune = std::pow(2.0, spread * voice.detuneCents / 1200.0);
        float gl, gr;
        PanGains(pan + spread * 0.45, gl, gr);
        double phase = 0.37 * c;
        double modPhase = 0.0;
        double noiseState = 0.0;
        double copyGain = gain / std::sqrt(static_cast<double>(copies));
        // Both fades are exponential, kept as running products instead of exp() per frame.
        double decayStep = std::exp(-voice.decayPerSecond / kSampleRate);
        double releaseStep = std::exp(-1.0 / (tau * kSampleRate));
        double decayGain = 1.0;
        double releaseGain = endLevel;
        for (int64_t i = 0; i < frames; ++i) {
            double t = static_cast<double>(i) / kSampleRate;
            double level;
            if (t < lenSec) {
                level = HeldLevel(env, t);
            } else {
                level = releaseGain;
                releaseGain *= releaseStep;
            }
            level *= decayGain;
            decayGain *= decayStep;
            double f = hz * detune;
            if (voice.glideFromHz > 0.0 && t < voice.glideSeconds) {
                double k = t / voice.glideSeconds;
                f = detune * std::exp(std::log(voice.glideFromHz) * (1.0 - k) + std::log(hz) * k);
            }
            if (voice.vibratoCents > 0.0 && t > voice.vibratoDelay) {
                double depth = std::min(1.0, (t - voice.vibratoDelay) / 0.4);
                double vib = Lookup(sine, voice.vibratoHz * t);
                f *= std::pow(2.0, depth * vib * voice.vibratoCents / 1200.0);
            }
            double s;
            if (voice.fmRatio > 0.0) {
                double index = voice.fmIndex * std::exp(-voice.fmIndexDecay * t);
                double mod = Lookup(sine, modPhase) * index / (2.0 * kPi);
                s = Lookup(table, phase + mod);
                modPhase += f * voice.fmRatio / kSampleRate;
            } else {
                s = Lookup(table, phase);
            }
            if (voice.noise > 0.0) {
                noiseState += (rng.Bipolar() - noiseState) * 0.15;
                s += noiseState * voice.noise * (0.12 + std::exp(-t / 0.05));
            }
            phase += f / kSampleRate;
            float v = static_cast<float>(s * level * copyGain);
            buf.Add(start + i, v * gl, v * gr);
        }
    }
}

void AddPluck(StereoBuffer& buf, double startSec, double hz, double gain, double pan,
              double decaySec, double brightness) {
    const Table& sine = TableFor(Wave::Sine);
    float gl, gr;
    PanGains(pan, gl, gr);
    int harmonics = std::clamp(static_cast<int>(15000.0 / hz), 1, 14);
    int64_t frames = ToFrame(decaySec * 4.0);
    int64_t start = ToFrame(startSec);
    std::vector<double> amp(harmonics), step(harmonics), phase(harmonics, 0.0);
    double norm = 0.0;
    for (int k = 0; k < harmonics; ++k) {
        amp[k] = std::pow(brightness, k) / (k + 1);
        norm += amp[k];
        double tauK = decaySec / (1.0 + 0.6 * k);
        step[k] = std::exp(-1.0 / (tauK * kSampleRate));
    }
    for (int64_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double attack = std::min(1.0, t / 0.003);
        double s = 0.0;
        for (int k = 0; k < harmonics; ++k) {
            s += amp[k] * Lookup(sine, phase[k]);
            phase[k] += hz * (k + 1) / kSampleRate;
            amp[k] *= step[k];
        }
        float v = static_cast<float>(s / norm * attack * gain);
        buf.Add(start + i, v * gl, v * gr);
    }
}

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
        double level = gain * (1.0 - swellDepth * 0.5 * (1.0 - Lookup(sine, swell * t)));
        float v = static_cast<float>(Lookup(table, f * t) * level);
        buf.left[i] += v * gl;
        buf.right[i] += v * gr;
    }
}

void PingPongDelay(StereoBuffer& buf, double delaySec, double feedback, double wet) {
    size_t n = buf.Frames();
    size_t d = static_cast<size_t>(std::max<int64_t>(1, ToFrame(delaySec)));
    std::vector<float> lineL(d, 0.0f), lineR(d, 0.0f);
    std::vector<float> outL(n), outR(n);
    size_t idx = 0;
    float fb = static_cast<float>(feedback);
    for (int lap = 0; lap < Laps(buf); ++lap) {
        for (size_t i = 0; i < n; ++i) {
            float dl = lineL[idx];
            float dr = lineR[idx];
            float in = 0.5f * (buf.left[i] + buf.right[i]);
            lineL[idx] = in + dr * fb;
            lineR[idx] = dl * fb;
            idx = (idx + 1) % d;
            outL[i] = dl;
            outR[i] = dr;
        }
    }
    for (size_t i = 0; i < n; ++i) {
        buf.left[i] += static_cast<float>(outL[i] * wet);
        buf.right[i] += static_cast<float>(outR[i] * wet);
    }
}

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
    float feedback = static_cast<float>(roomSize * 0.28 + 0.7);
    float damp = static_cast<float>(damping * 0.4);
    size_t n = buf.Frames();
    std::vector<float> outL(n), outR(n);
    for (int lap = 0; lap < Laps(buf); ++lap) {
        for (size_t i = 0; i < n; ++i) {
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
            outL[i] = l;
            outR[i] = r;
        }
    }
    for (size_t i = 0; i < n; ++i) {
        buf.left[i] += static_cast<float>(outL[i] * wet);
        buf.right[i] += static_cast<float>(outR[i] * wet);
    }
}

void LowPass(StereoBuffer& buf, double cutoffHz) {
    float a = static_cast<float>(1.0 - std::exp(-2.0 * kPi * cutoffHz / kSampleRate));
    float sl = 0.0f, sr = 0.0f;
    size_t n = buf.Frames();
    std::vector<float> outL(n), outR(n);
    for (int lap = 0; lap < Laps(buf); ++lap) {
        for (size_t i = 0; i < n; ++i) {
            sl += (buf.left[i] - sl) * a;
            sr += (buf.right[i] - sr) * a;
            outL[i] = sl;
            outR[i] = sr;
        }
    }
    buf.left.swap(outL);
    buf.right.swap(outR);
}

void Normalize(StereoBuffer& buf, double peak) {
    float m = 0.0f;
    for (size_t i = 0; i < buf.Frames(); ++i) {
        m = std::max({m, std::fabs(buf.left[i]), std::fabs(buf.right[i])});
    }
    if (m <= 0.0f) {
        return;
    }
    float g = static_cast<float>(peak / m);
    for (size_t i = 0; i < buf.Frames(); ++i) {
        buf.left[i] *= g;
        buf.right[i] *= g;
    }
}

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

void FinishLoop(StereoBuffer& buf) {
    Normalize(buf, 0.8);
    RotateToQuietStart(buf, 0.05);
}

void FadeEdges(StereoBuffer& buf, double inSec, double outSec) {
    size_t n = buf.Frames();
    size_t in = std::min(n, static_cast<size_t>(ToFrame(inSec)));
    size_t out = std::min(n, static_cast<size_t>(ToFrame(outSec)));
    for (size_t i = 0; i < in; ++i) {
        float g = static_cast<float>(i) / in;
        buf.left[i] *= g;
        buf.right[i] *= g;
    }
    for (size_t i = 0; i < out; ++i) {
        float g = static_cast<float>(i) / out;
        buf.left[n - 1 - i] *= g;
        buf.right[n - 1 - i] *= g;
    }
}

}  // namespace soundgen
