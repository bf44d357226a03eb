// CFontLoader and its two forms: BMFont descriptors (text, and binary version 3) read into a
// CBitmapFont.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/core/gf_read_stream.h"
#include "gfx/core/gf_string.h"

namespace acGraphics {

class CBitmapFont;

// Reads one descriptor from a stream into a font it does not own. Page images are loaded
// through GfAssets' image loader (the platform's, or a test's) and owned by the font.
class CFontLoader {
public:
    CFontLoader(const GfRef<GfFile_r>& stream, CBitmapFont* font, const char* path);
    virtual ~CFontLoader() = default;
    CFontLoader(const CFontLoader&) = delete;
    CFontLoader& operator=(const CFontLoader&) = delete;

    // 0 on success, -1 on failure; what was read before a failure stays in the font.
    virtual int32_t Load() = 0;

    // chnl 1, 2, 4, 8 become the masks 0x00010000, 0x00000100, 0x00000001, 0x01000000, any
    // other value 0. id -1 sets the default glyph; other negative ids are ignored; a second
    // definition of an id is dropped.
    void DefineGlyph(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                     int32_t xoffset, int32_t yoffset, int32_t xadvance, int32_t page,
                     int32_t chnl);
    // Only first characters 0..255 that already have a glyph take kerning pairs.
    void DefineKerningPair(int32_t first, int32_t second, int32_t amount);
    // Sets the metrics and makes pageCount empty pages (a negative count is 0); false, with
    // nothing changed, for a count above CBitmapFont::kMaxPages.
    bool SetMetrics(int32_t lineHeight, int32_t scaleW, int32_t scaleH, int32_t pageCount);
    // The descriptor's folder followed by the file name, leading '/' and '\' removed. A name
    // holding ".." or ':' is refused (it could reach outside the font's folder), as are ids
    // outside the pages; a page that does not load stays empty.
    void LoadPageImage(int32_t id, const char* fileName);

    // Values too large for the font's 16-bit fields are held at the nearest bound.
    static int16_t Saturate16(int64_t value);

protected:
    // The stream's bytes from its position to its end (fewer when a read fails).
    void ReadRest(std::vector<uint8_t>* bytes);

    GfRef<GfFile_r> stream_;
    CBitmapFont* font_;
    GfString_c path_;
};

// The text form: per line a keyword and key=value pairs.
class CFontLoaderTextFormat : public CFontLoader {
public:
    using CFontLoader::CFontLoader;
    // Never fails: lines it cannot use have no effect.
    int32_t Load() override;
};

// The binary form: "BMF", version 3, then typed blocks of a declared size.
class CFontLoaderBinaryFormat : public CFontLoader {
public:
    using CFontLoader::CFontLoader;
    // -1 for another signature or version, an unknown block type, a block running past the
    // end of the file or a refused page count; 0 at a clean end of the blocks.
    int32_t Load() override;
};

}  // namespace acGraphics
