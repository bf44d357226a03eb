// DotPalette: the 32 pair colours, indexed by a pair's colour.
#pragma once

#include <cstdint>

#include "gfx/core/gf_color.h"

struct DotPalette {
    static constexpr int32_t kColours = 32;

    // Entry c & 31, so a pair numbered past the table (a file with more than 32 pairs) wraps
    // round instead of reading past it. Opaque.
    static GfColorRGBA Get(int32_t colour);
};
