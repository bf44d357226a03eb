// Decoding the common PNG forms straight into a power-of-two RGBA buffer with libpng.
#pragma once

#include <cstdint>

#include "gfx/core/gf_read_stream.h"

enum class GfxPngResult {
    kDecoded,     // the pixels are in the buffer
    kNotHandled,  // not a PNG of a form read here; the stream is back at its start
    kFailed,      // a PNG that does not decode (SDL's error text says why)
};

// What GfxDecodePng gives.
struct GfxPngPixels {
    uint8_t* pixels = nullptr;  // potWidth x potHeight RGBA (calloc'd, free() it), rows packed
    int32_t width = 0;
    int32_t height = 0;
    int32_t potWidth = 0;
    int32_t potHeight = 0;
};

// Decodes an 8-bit, non-interlaced grey, grey and alpha, RGB or RGBA PNG of width x height
// (its header's size, read beforehand) into the top-left corner of a transparent potWidth x
// potHeight buffer as RGBA: grey is copied to red, green and blue, and a missing alpha is
// opaque. Everything else (palettes, 16-bit, interlacing, a transparent colour) is left to the
// general decoder. With `checked` the file's bytes were verified as a whole already (an
// archive member's CRC-32), so the PNG's own chunk and zlib checksums are not computed again.
GfxPngResult GfxDecodePng(GfFile_r& stream, int32_t width, int32_t height, int32_t potWidth,
                          int32_t potHeight, bool checked, GfxPngPixels* out);
