// Renders characters with FreeType from a primary face and fallback faces into a BitmapFont.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

#include "tools/fontgen/bitmap_font.h"
#include "tools/fontgen/charset.h"

namespace fontgen {

class FaceSet {
public:
    FaceSet() = default;
    FaceSet(const FaceSet&) = delete;
    FaceSet& operator=(const FaceSet&) = delete;
    ~FaceSet();

    // The first path is the primary face (its metrics and kerning make the font); the
    // others fill in characters it lacks, in order. A ".ttc" uses its first face.
    bool Open(const std::vector<std::string>& paths, std::string* error);

    // Renders every character of chars at pixelSize into font (glyphs, metrics, kerning;
    // not yet placed on pages). Fails, listing them, when a character is in no face.
    bool Render(const CharSet& chars, int pixelSize, BitmapFont* font, std::string* error);

private:
    FT_Library library_ = nullptr;
    std::vector<FT_Face> faces_;  // in fallback order
};

}  // namespace fontgen
