// Power spectrum by a Welch estimate, and the level and spectral balance drawn from it.
#include "tools/soundgen/spectrum.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <vector>

namespace soundgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr size_t kWindow = kSpectrumWindow;  // 10.8 Hz a bin
constexpr size_t kHop = kWindow / 2;

// In-place iterative radix-2 transform; the size is a power of two.
void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(a[i], a[j]);
        }
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2.0 * kPi / len);
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1.0;
            for (size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

double ToDb(double level) {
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
        window[i] = 0.5 - 0.5 * std::cos(2.0 * kPi * i / kWindow);
    }
    std::vector<std::complex<double>> spectrum(kWindow);
    const size_t starts = (frames + kHop - 1) / kHop;
    for (const std::vector<float>* channel : {&buf.left, &buf.right}) {
        for (size_t w = 0; w < starts; ++w) {
            for (size_t i = 0; i < kWindow; ++i) {
                const size_t at = w * kHop + i;
                double v = 0.0;
                if (buf.Loops()) {
                    v = (*channel)[at % frames];
                } else if (at < frames) {
                    v = (*channel)[at];
                }
                spectrum[i] = v * window[i];
            }
            Fft(spectrum);
            for (size_t k = 0; k <= kWindow / 2; ++k) {
                power[k] += std::norm(spectrum[k]);
            }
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
        low += hz < 250.0 ? power[k] : 0.0;
        mid += hz >= 1000.0 ? power[k] : 0.0;
        high += hz >= 4000.0 ? power[k] : 0.0;
    }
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
