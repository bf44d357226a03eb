// Power spectrum by a Welch estimate, and the level and spectral balance drawn from it.
#include "tools/soundgen/spectrum.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace soundgen {
namespace {

// Measures a sound's peak, its RMS level and the share of its energy in three frequency ranges,
// and formats them as one line. MeasureBalance takes the levels straight from the samples and
// calls PowerSpectrum for the shares. That function cuts the sound into half-overlapping windows,
// transforms each one and sums the power per bin. The sums are not divided by the number of
// windows, so they serve for ratios rather than absolute levels. An empty sound keeps the default
// figures.
constexpr double kPi = 3.14159265358979323846;
constexpr size_t kWindow = kSpectrumWindow;  // 10.8 Hz a bin
constexpr size_t kHop = kWindow / 2;

// In-place iterative radix-2 transform of kWindow points, with its twiddles and
// bit-reversal made once.
class Transform {
public:
    Transform() : twiddleRe_(kWindow / 2), twiddleIm_(kWindow / 2), reversed_(kWindow) {
        for (size_t k = 0; k < kWindow / 2; ++k) {
            twiddleRe_[k] = std::cos(2.0 * kPi * k / kWindow);
            twiddleIm_[k] = -std::sin(2.0 * kPi * k / kWindow);
        }
        // j counts in bit-reversed order: adding one starts at the top bit and carries downwards.
        // For 4096 points, i = 1, 2, 3 give j = 2048, 1024, 3072.
        for (size_t i = 1, j = 0; i < kWindow; ++i) {
            size_t bit = kWindow >> 1;
            for (; j & bit; bit >>= 1) {
                j ^= bit;
            }
            j ^= bit;
            reversed_[i] = j;
        }
    }

    // Writes only to the caller's vectors, which must hold kWindow values each, so threads can
    // share one Transform.
    void Run(std::vector<double>& re, std::vector<double>& im) const {
        for (size_t i = 1; i < kWindow; ++i) {
            // The reversal is its own inverse, so each pair is met twice; swapping on both visits
            // would undo it.
            if (i < reversed_[i]) {
                std::swap(re[i], re[reversed_[i]]);
                std::swap(im[i], im[reversed_[i]]);
            }
        }
        // Joins pairs of finished half-length transforms, doubling the length each time. The
        // stride picks from the one twiddle table: 2048 for length 2, down to 1 for length 4096.
        for (size_t len = 2; len <= kWindow; len <<= 1) {
            const size_t half = len / 2, stride = kWindow / len;
            for (size_t i = 0; i < kWindow; i += len) {
                for (size_t k = 0; k < half; ++k) {
                    const double wr = twiddleRe_[k * stride], wi = twiddleIm_[k * stride];
                    const size_t a = i + k, b = a + half;
                    const double vr = re[b] * wr - im[b] * wi, vi = re[b] * wi + im[b] * wr;
                    re[b] = re[a] - vr;
                    im[b] = im[a] - vi;
                    re[a] += vr;
                    im[a] += vi;
                }
            }
        }
    }

private:
    std::vector<double> twiddleRe_, twiddleIm_;
    std::vector<size_t> reversed_;
};

double ToDb(double level) {
    // The factor 20 is for amplitudes, so 0.5 gives about -6 dB. Silence gets a floor of -200
    // instead of minus infinity.
    return level > 0.0 ? 20.0 * std::log10(level) : -200.0;
}

}  // namespace

std::vector<double> PowerSpectrum(const StereoBuffer& buf) {
    std::vector<double> power(kWindow / 2 + 1, 0.0);
    const size_t frames = buf.Frames();
    if (frames == 0) {
        return power;
    }
    std::vector<double> window(kWindow);
    for (size_t i = 0; i < kWindow; ++i) {
        // Dividing by kWindow rather than kWindow - 1 makes two windows half a length apart add up
        // to exactly one, so frames in the overlap weigh the same.
        window[i] = 0.5 - 0.5 * std::cos(2.0 * kPi * i / kWindow);
    }
    // Left in the real part, right in the imaginary: one transform gives both spectra, as
    // |L(k)|^2 + |R(k)|^2 = (|Z(k)|^2 + |Z(n - k)|^2) / 2 for Z = L + iR.
    static const Transform transform;
    std::vector<double> re(kWindow), im(kWindow);
    // One window for each hop begun: 5000 frames give (5000 + 2047) / 2048 = 3 windows, at 0, 2048
    // and 4096.
    const size_t starts = (frames + kHop - 1) / kHop;
    for (size_t w = 0; w < starts; ++w) {
        for (size_t i = 0; i < kWindow; ++i) {
            size_t at = w * kHop + i;
            double l = 0.0, r = 0.0;
            if (buf.Loops() || at < frames) {
                at %= frames;
                l = buf.left[at];
                r = buf.right[at];
            }
            re[i] = l * window[i];
            im[i] = r * window[i];
        }
        transform.Run(re, im);
        for (size_t k = 0; k <= kWindow / 2; ++k) {
            // The remainder sends bin 0 to itself instead of to index kWindow, one past the end.
            const size_t mirror = (kWindow - k) % kWindow;
            power[k] += 0.5 * (re[k] * re[k] + im[k] * im[k] + re[mirror] * re[mirror] +
                               im[mirror] * im[mirror]);
        }
    }
    return power;
}

SoundBalance MeasureBalance(const StereoBuffer& buf) {
    SoundBalance out;
    const size_t frames = buf.Frames();
    out.seconds = buf.Seconds();
    if (frames == 0) {
        return out;
    }
    double sum = 0.0, peak = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        sum += double(buf.left[i]) * buf.left[i] + double(buf.right[i]) * buf.right[i];
        peak = std::max({peak, std::fabs(double(buf.left[i])), std::fabs(double(buf.right[i]))});
    }
    out.peakDb = ToDb(peak);
    out.rmsDb = ToDb(std::sqrt(sum / (2.0 * frames)));

    const std::vector<double> power = PowerSpectrum(buf);
    double total = 0.0, low = 0.0, mid = 0.0, high = 0.0;
    for (size_t k = 0; k < power.size(); ++k) {
        const double hz = static_cast<double>(k) * kSampleRate / kWindow;
        total += power[k];
        // The ranges do not add up to the total: energy from 250 Hz up to 1 kHz is in none of
        // them, and energy above 4 kHz counts in mid as well as high.
        low += hz < 250.0 ? power[k] : 0.0;
        mid += hz >= 1000.0 ? power[k] : 0.0;
        high += hz >= 4000.0 ? power[k] : 0.0;
    }
    // A silent sound has no energy to divide by and keeps its shares at zero.
    if (total > 0.0) {
        out.below250 = low / total;
        out.above1k = mid / total;
        out.above4k = high / total;
    }
    return out;
}

std::string DescribeBalance(const std::string& name, const SoundBalance& b) {
    char line[256];
    std::snprintf(line, sizeof(line),
                  "%s: %.2f s, peak %.1f dBFS, RMS %.1f dBFS, energy below 250 Hz %.1f%%, above "
                  "1 kHz %.1f%%, above 4 kHz %.1f%%",
                  name.c_str(), b.seconds, b.peakDb, b.rmsDb, 100.0 * b.below250, 100.0 * b.above1k,
                  100.0 * b.above4k);
    return line;
}

}  // namespace soundgen
