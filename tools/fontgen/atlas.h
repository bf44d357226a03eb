// Places glyph rectangles on square power-of-two pages and draws their coverage there.
#pragma once

#include "tools/fontgen/bitmap_font.h"

namespace fontgen {

// Largest page side, pixels: every OpenGL 2.1 driver we target takes 1024 x 1024.
constexpr int kMaxPageSize = 1024;

// Picks the smallest page side (256, 512 or 1024) that holds every glyph on one page,
// else 1024 with as many pages as needed; sets x, y, page of every glyph, scaleW,
// scaleH and the page images. Glyphs go in ascending code order, so a script's
// characters stay together on few pages. Returns false when a glyph is larger than a page.
bool PackGlyphs(BitmapFont* font);

}  // namespace fontgen
