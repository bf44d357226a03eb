// The in-memory bitmap font the generator builds: metrics, glyph bitmaps, kerning, pages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fontgen {

// Transparent border inside every glyph rectangle, in pixels, so that sampling half a
// texel past the ink stays clear.
constexpr int kGlyphPadding = 1;
// Free pixels between two glyph rectangles on a page, so mipmap levels do not bleed.
constexpr int kGlyphSpacing = 2;

struct Glyph {
    uint32_t id = 0;
    int x = 0, y = 0;              // top-left of the rectangle on its page, pixels
    int width = 0, height = 0;     // rectangle size, padding included; 0 x 0 for blanks
    int xoffset = 0, yoffset = 0;  // from the pen; the pen's y is the top of the line
    int xadvance = 0;              // pen advance, pixels
    int page = 0;
    std::vector<uint8_t> coverage;  // width * height alpha values, row by row
};

struct KerningPair {
    uint32_t first = 0;
    uint32_t second = 0;
    int amount = 0;  // pixels added to the pen between first and second
};

struct BitmapFont {
    std::string name;      // file stem: "small", "normal", "large"
    std::string faceName;  // primary face's family name, for the info block
    int pixelSize = 0;
    int lineHeight = 0;                       // distance between two lines, pixels
    int base = 0;                             // from the top of the line to the baseline, pixels
    int scaleW = 0, scaleH = 0;               // page size, pixels
    std::vector<Glyph> glyphs;                // ascending id
    std::vector<KerningPair> kernings;        // ascending (first, second)
    std::vector<std::vector<uint8_t>> pages;  // scaleW * scaleH alpha values each
};

}  // namespace fontgen
