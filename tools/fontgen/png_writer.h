// Writes a font page as a grey-and-alpha PNG: white everywhere, alpha = coverage. The game
// reads it as RGBA; half the bytes of an RGBA file decode in half the time at start-up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fontgen {

// Transparent texels stay white too, so linear filtering and mipmaps give no dark fringe.
// No time stamp or other varying chunk: equal pages give equal files.
bool WritePagePng(const std::string& path, const std::vector<uint8_t>& alpha, int width, int height,
                  std::string* error);

}  // namespace fontgen
