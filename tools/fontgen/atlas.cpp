// Shelf packing of glyph rectangles, in code order, with fixed spacing between them.
#include "tools/fontgen/atlas.h"

#include <algorithm>
#include <cstring>

namespace fontgen {
namespace {

constexpr int kMinPageSize = 256;

// Shelf packer: fills rows left to right, opens a row below when one is full and a new
// page when the page is. Returns the number of pages used, or 0 when a glyph cannot fit.
int Place(BitmapFont* font, int side, int maxPages) {
    int page = 0, x = 0, y = 0, shelfHeight = 0;
    for (Glyph& glyph : font->glyphs) {
        if (glyph.width == 0 || glyph.height == 0) {
            glyph.x = glyph.y = glyph.page = 0;  // blank: an empty rectangle draws nothing
            continue;
        }
        if (glyph.width > side || glyph.height > side) {
            return 0;
        }
        if (x + glyph.width > side) {
            x = 0;
            y += shelfHeight + kGlyphSpacing;
            shelfHeight = 0;
        }
        if (y + glyph.height > side) {
            if (++page >= maxPages) {
                return 0;
            }
            x = y = shelfHeight = 0;
        }
        glyph.x = x;
        glyph.y = y;
        glyph.page = page;
        x += glyph.width + kGlyphSpacing;
        shelfHeight = std::max(shelfHeight, glyph.height);
    }
    return page + 1;
}

}  // namespace

bool PackGlyphs(BitmapFont* font) {
    int side = kMinPageSize;
    int pages = 0;
    for (; side <= kMaxPageSize; side *= 2) {
        pages = Place(font, side, side == kMaxPageSize ? 255 : 1);  // page ids are one byte
        if (pages > 0) {
            break;
        }
    }
    if (pages == 0) {
        return false;
    }
    font->scaleW = font->scaleH = side;
    font->pages.assign(pages, std::vector<uint8_t>(static_cast<size_t>(side) * side, 0));
    for (const Glyph& glyph : font->glyphs) {
        std::vector<uint8_t>& image = font->pages[glyph.page];
        for (int row = 0; row < glyph.height; ++row) {
            std::memcpy(&image[static_cast<size_t>(glyph.y + row) * side + glyph.x],
                        &glyph.coverage[static_cast<size_t>(row) * glyph.width], glyph.width);
        }
    }
    return true;
}

}  // namespace fontgen
