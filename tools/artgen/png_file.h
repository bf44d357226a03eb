// PNG encoding of finished images with fixed settings, so equal pixels give equal bytes.
#pragma once

#include <string>

#include "tools/artgen/raster.h"

namespace artgen {

// The smallest colour type that holds the image exactly (grey, grey and alpha, RGB or
// RGBA), rows unfiltered; no time stamp, text or gamma chunk. Empty on failure.
std::string EncodePng(const Image& img);

}  // namespace artgen
