// Level and spectral balance of a rendered sound, for the tool's report.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tools/soundgen/synth.h"

namespace soundgen {

struct SoundBalance {
    double seconds = 0.0;
    double peakDb = -200.0;  // dBFS of the largest sample
    double rmsDb = -200.0;   // dBFS over both channels and the whole sound
    // Shares of the energy (0..1), from the power spectrum.
    double below250 = 0.0;
    double above1k = 0.0;
    double above4k = 0.0;
};

// Frames of each window of the power spectrum; bin k stands for k * kSampleRate /
// kSpectrumWindow Hz.
constexpr size_t kSpectrumWindow = 4096;

// Welch estimate: Hann windows, half overlapping, summed over both channels; bins 0 to
// kSpectrumWindow / 2. A looping sound's windows run round its seam; a one-shot's last
// window is padded with silence.
std::vector<double> PowerSpectrum(const StereoBuffer& buf);

SoundBalance MeasureBalance(const StereoBuffer& buf);

// One line: "<name>: 0.55 s, peak -4.4 dBFS, RMS -20.1 dBFS, energy below 250 Hz 1.2%,
// above 1 kHz 64.0%, above 4 kHz 3.1%".
std::string DescribeBalance(const std::string& name, const SoundBalance& balance);

}  // namespace soundgen
