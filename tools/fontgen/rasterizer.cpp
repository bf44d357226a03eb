// Renders glyphs with FreeType: fixed light hinting and grey coverage, so every run is the same.
#include "tools/fontgen/rasterizer.h"

#include <cstdio>

namespace fontgen {
namespace {

// Outlines only (no embedded bitmaps), light hinting: shapes stay true when the game
// scales its virtual screen to the window.
constexpr FT_Int32 kLoadFlags = FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP;

// 26.6 fixed point to whole pixels, halves away from zero.
int RoundPixels(FT_Pos value) {
    // Integer division cuts towards zero, so negatives are mirrored to round alike: 96 (1.5
    // pixels) gives 2, -96 gives -2 and -31 gives 0.
    return value >= 0 ? static_cast<int>((value + 32) / 64) : -static_cast<int>((-value + 32) / 64);
}

// Rounds up, towards positive infinity: 65 gives 2. For negatives, cutting towards zero is already
// rounding up, so -65 gives -1.
int CeilPixels(FT_Pos value) {
    return value >= 0 ? static_cast<int>((value + 63) / 64) : -static_cast<int>(-value / 64);
}

// Pads to at least four digits and lets longer codes grow: U+00E9, U+1F600.
std::string CodeName(uint32_t code) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
    return text;
}

// Copies a rendered bitmap into the glyph's rectangle inside its padding.
bool CopyCoverage(const FT_Bitmap& bitmap, Glyph* glyph) {
    const int width = static_cast<int>(bitmap.width);
    const int rows = static_cast<int>(bitmap.rows);
    // Render must have set width and height, padding included, before this. The zeros left around
    // the copied pixels are the transparent padding.
    glyph->coverage.assign(static_cast<size_t>(glyph->width) * glyph->height, 0);
    for (int row = 0; row < rows; ++row) {
        // Rows are stepped by pitch, not width: a row may end in alignment bytes, and a mono row
        // holds eight pixels to the byte.
        const unsigned char* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        uint8_t* dst = &glyph->coverage[static_cast<size_t>(row + kGlyphPadding) * glyph->width +
                                        kGlyphPadding];
        for (int col = 0; col < width; ++col) {
            if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                // Stretches the grey levels to 0..255 with rounding. With 256 levels values stay
                // as they are; with 17 levels, 8 becomes (8 * 255 + 8) / 16 = 128. The fallback to
                // 1 avoids a division by zero.
                const unsigned levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 1;
                dst[col] = static_cast<uint8_t>((src[col] * 255u + levels / 2) / levels);
            } else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                // The leftmost pixel is the highest bit: column 10 is bit 0x20 of byte 1.
                dst[col] = (src[col / 8] & (0x80 >> (col % 8))) ? 255 : 0;
            } else {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

FaceSet::~FaceSet() {
    // Faces go before the library, since FT_Done_FreeType also destroys the faces it still owns
    // and their handles would then be dangling.
    for (FT_Face face : faces_) {
        FT_Done_Face(face);
    }
    if (library_) {
        FT_Done_FreeType(library_);
    }
}

bool FaceSet::Open(const std::vector<std::string>& paths, std::string* error) {
    // The library starts once. A second call keeps it and appends its faces after those already
    // open.
    if (!library_ && FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        *error = "FreeType does not start";
        return false;
    }
    for (const std::string& path : paths) {
        FT_Face face = nullptr;
        if (FT_New_Face(library_, path.c_str(), 0, &face) != 0) {
            *error = path + ": cannot open the face";
            return false;
        }
        if (!FT_IS_SCALABLE(face)) {
            // The face is not in faces_ yet, so the destructor would not release it. Faces stored
            // earlier stay there until destruction.
            FT_Done_Face(face);
            *error = path + ": not an outline face";
            return false;
        }
        faces_.push_back(face);
    }
    if (faces_.empty()) {
        *error = "no faces given";
        return false;
    }
    return true;
}

bool FaceSet::Render(const CharSet& chars, int pixelSize, BitmapFont* font, std::string* error) {
    for (FT_Face face : faces_) {
        // A width of 0 means the same as the height. The size is state of the face, so each call
        // sets it again for all faces before reading metrics or glyphs.
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
            *error =
                std::string(face->family_name) + ": cannot set size " + std::to_string(pixelSize);
            return false;
        }
    }
    // Needs at least one face, which a successful Open guarantees.
    const FT_Face primary = faces_[0];
    font->faceName = primary->family_name ? primary->family_name : "";
    font->pixelSize = pixelSize;
    // The baseline's distance from the top of the line, rounded up so that a fraction of a pixel
    // in the ascender still gets a row.
    font->base = CeilPixels(primary->size->metrics.ascender);
    font->lineHeight = RoundPixels(primary->size->metrics.height);
    font->glyphs.clear();
    font->kernings.clear();

    // Every character's face first, so a missing one fails before any rendering.
    std::string missing;
    // One entry per character in map order, so the rendering loop can pair them by counting.
    std::vector<std::pair<FT_Face, FT_UInt>> sources;
    for (const auto& [code, source] : chars) {
        FT_Face face = nullptr;
        FT_UInt index = 0;
        for (FT_Face candidate : faces_) {
            // Index 0 is the face's "missing glyph", so the search goes on to the next face.
            index = FT_Get_Char_Index(candidate, code);
            if (index != 0) {
                face = candidate;
                break;
            }
        }
        if (!face) {
            missing += "\n  " + CodeName(code) + ", first in " + source;
        }
        // Missing characters are stored too, to keep the entries aligned. Their null face is never
        // used, because the check below returns first.
        sources.emplace_back(face, index);
    }
    if (!missing.empty()) {
        *error = "no face has these characters:" + missing;
        return false;
    }

    std::vector<FT_UInt> primaryIndex;  // per glyph: its index in the primary face, or 0
    size_t next = 0;
    for (const auto& [code, source] : chars) {
        const auto [face, index] = sources[next++];
        if (FT_Load_Glyph(face, index, kLoadFlags) != 0) {
            *error = CodeName(code) + ": FreeType cannot render it";
            return false;
        }
        // The slot belongs to the face, and the next load from that face overwrites it, so
        // everything needed is copied out in this pass.
        const FT_GlyphSlot slot = face->glyph;
        Glyph glyph;
        glyph.id = code;
        glyph.xadvance = RoundPixels(slot->advance.x);
        // A space has no bitmap: it gets its code and advance but no coverage.
        if (slot->bitmap.width > 0 && slot->bitmap.rows > 0) {
            glyph.width = static_cast<int>(slot->bitmap.width) + 2 * kGlyphPadding;
            glyph.height = static_cast<int>(slot->bitmap.rows) + 2 * kGlyphPadding;
            // Fallback glyphs sit on the primary face's baseline.
            glyph.xoffset = slot->bitmap_left - kGlyphPadding;
            // bitmap_top counts up from the baseline, yoffset down from the top of the line. With
            // base 25 and bitmap_top 19 the ink starts 6 rows down, and the padded rectangle
            // kGlyphPadding rows above that.
            glyph.yoffset = font->base - slot->bitmap_top - kGlyphPadding;
            if (!CopyCoverage(slot->bitmap, &glyph)) {
                *error = CodeName(code) + ": unexpected bitmap format";
                return false;
            }
        }
        font->glyphs.push_back(std::move(glyph));
        // Keeps this list parallel to font->glyphs. The 0 takes fallback glyphs out of kerning,
        // since their index means nothing in the primary face.
        primaryIndex.push_back(face == primary ? index : 0);
    }

    // The game applies kerning only after characters 0 to 255, and pairs are only
    // meaningful within one face: both characters from the primary face.
    if (FT_HAS_KERNING(primary)) {
        const size_t count = font->glyphs.size();
        // Glyphs were added in ascending code order, so the loop can stop at the first code above
        // 255.
        for (size_t a = 0; a < count && font->glyphs[a].id <= 255; ++a) {
            if (primaryIndex[a] == 0) {
                continue;
            }
            for (size_t b = 0; b < count; ++b) {
                if (primaryIndex[b] == 0) {
                    continue;
                }
                FT_Vector delta{0, 0};
                if (FT_Get_Kerning(primary, primaryIndex[a], primaryIndex[b], FT_KERNING_DEFAULT,
                                   &delta) != 0) {
                    continue;
                }
                const int amount = RoundPixels(delta.x);
                // Pairs that round to nothing are dropped. If none remain, the descriptor has no
                // kerning section.
                if (amount != 0) {
                    font->kernings.push_back({font->glyphs[a].id, font->glyphs[b].id, amount});
                }
            }
        }
    }
    return true;
}

}  // namespace fontgen
