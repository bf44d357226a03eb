// Places glyph rectangles on power-of-two pages and draws their coverage there.
#pragma once

#include "tools/fontgen/bitmap_font.h"

namespace fontgen {

// Largest page side, pixels: every OpenGL 2.1 driver we target takes 1024 x 1024.
constexpr int kMaxPageSize = 1024;
// Smallest page side, pixels.
constexpr int kMinPageSize = 64;

// Packs the glyphs onto the fewest pages that hold them, and of those on the smallest page
// size (sides powers of two from kMinPageSize to kMaxPageSize, not always square; one size
// for every page, as the descriptor has one scaleW and scaleH). Sets x, y, page of every
// glyph, scaleW, scaleH and the page images. Pages are filled in ascending code order, so
// a script's characters stay together on few pages; within a page the tallest glyphs go
// first, so rows waste little height. Returns false when a glyph is larger than a page.
bool PackGlyphs(BitmapFont* font);

}  // namespace fontgen
