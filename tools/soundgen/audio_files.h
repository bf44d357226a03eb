// Writes a stereo buffer as 16-bit PCM WAV or as Ogg Vorbis.
#pragma once

#include <string>

#include "tools/soundgen/synth.h"

namespace soundgen {

bool WriteWav(const std::string& path, const StereoBuffer& buf);

// quality is libvorbis's VBR quality (-0.1 .. 1.0). The stream serial number is fixed, so
// the same samples always give the same file.
bool WriteOggVorbis(const std::string& path, const StereoBuffer& buf, float quality,
                    const std::string& title);

}  // namespace soundgen
