// Writes a BitmapFont as a BMFont descriptor, in the binary form (version 3) or the text form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/fontgen/bitmap_font.h"

namespace fontgen {

// File name of page n: "<name>_<n>.png", beside the descriptor.
std::string PageFileName(const BitmapFont& font, int page);

// Binary form, version 3, little-endian: "BMF", 3, then the info, common, pages, chars
// and (when there are any) kerning blocks.
std::vector<uint8_t> WriteBinaryDescriptor(const BitmapFont& font);

// Text form with the same fields; "common" comes before the "page" lines.
std::string WriteTextDescriptor(const BitmapFont& font);

}  // namespace fontgen
