// The pixel size an image file declares in its header, read without decoding the image.
//
// A few hundred bytes of a compressed file can declare a picture of gigabytes; the loader
// reads the size first and refuses what it could not hold before any decoder allocates it.
#pragma once

#include <cstdint>

#include "gfx/core/gf_read_stream.h"

enum class GfImageHeader {
    kSize,           // width and height read, both at least 1
    kUnknownFormat,  // not a format read here
    kBroken,         // the format's signature, but no usable size where it belongs
};

struct GfImageSize {
    int64_t width = 0;
    int64_t height = 0;
};

// Reads PNG, JPEG, GIF, BMP, QOI, WebP, PCX and PNM (P1-P6) headers: for each the size its
// decoder allocates (GIF: the larger of the screen and the first frame in each direction).
// The stream's position is left as it was.
GfImageHeader GfReadImageSize(GfFile_r& stream, GfImageSize* size);
