// Draws a level with its solution into a PNG picture.
#pragma once

#include <string>

#include "tools/levelgen/levelkit/level.h"

namespace levelgen {

// cellPixels is the side of one cell in the picture. False when the file cannot be written.
bool RenderLevelPng(const levelkit::Level& level, const std::string& path, int cellPixels);

}  // namespace levelgen
