// CBitmapFont: the glyphs, metrics and page images of one BMFont font, and the text layout
// and glyph drawing over them.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "gfx/core/gf_read_stream.h"
#include "gfx/core/gf_vec2.h"

class GfDraw;
class GfImage;

namespace acGraphics {

// One character: where it lies in its page and how it sits on the pen.
struct CGlyph {
    int16_t x = 0;  // top-left corner in the page, pixels
    int16_t y = 0;
    int16_t width = 0;
    int16_t height = 0;
    int16_t xoffset = 0;  // of the rectangle from the pen, whose y is the top of the line
    int16_t yoffset = 0;
    int16_t xadvance = 0;  // pen advance after the glyph
    int16_t page = 0;
    uint32_t channelMask = 0;
    // (second character, amount in pixels) of every pair that starts with this glyph.
    std::vector<std::pair<int32_t, int32_t>> kerning;
};

// One line found by the line breaking: bytes [start, end) are drawn, `next` is where the
// following line starts (the text's length after the last one).
struct CTextLine {
    int32_t start = 0;
    int32_t end = 0;
    int32_t next = 0;
    float width = 0.0f;
    int32_t words = 0;  // counts the word that did not fit when wrapped
    bool wrapped = false;
};

// Texts are byte arrays in every encoding; positions and counts are bytes. A byte count of 0
// or less means the whole text, up to its first zero byte (zero unit in UTF-16).
class CBitmapFont {
public:
    enum Encoding : int32_t { kBytes = 0, kUtf8 = 1, kUtf16 = 2 };
    static constexpr int32_t kMaxPages = 256;  // a larger page count is refused

    CBitmapFont() = default;
    ~CBitmapFont();
    CBitmapFont(const CBitmapFont&) = delete;
    CBitmapFont& operator=(const CBitmapFont&) = delete;

    // -1 when the descriptor cannot be opened (GfAssets::OpenFile), else the loader's result:
    // "BMF" at the start chooses the binary form, anything else the text form.
    int32_t Load(const char* path);
    // The same over an open stream; path names the descriptor, whose folder holds the pages.
    int32_t LoadFromStream(const GfRef<GfFile_r>& stream, const char* path);

    // --- The font data ---
    int16_t lineHeight = 0;
    int16_t scaleW = 0;  // page size in pixels; texture coordinates are divided by it
    int16_t scaleH = 0;
    CGlyph defaultGlyph;  // for every character without a glyph of its own
    int32_t encoding = kBytes;

    // Takes the glyph unless id already has one (the first definition wins): then it is
    // deleted and false is returned. Negative ids are refused the same way.
    bool AddGlyph(int32_t id, CGlyph* glyph);
    // Null when the code has no glyph of its own.
    CGlyph* FindGlyph(int32_t code) const;
    // The code's glyph, else defaultGlyph.
    const CGlyph& GlyphOf(int32_t code) const;
    const std::map<int32_t, CGlyph*>& GetGlyphs() const { return glyphs_; }

    // Frees every page image and makes count null entries; false (nothing changed) for a count
    // above kMaxPages. A negative count is 0.
    bool ResetPages(int32_t count);
    // Takes the image into page id (freeing the one there); deletes it when id is out of range.
    void SetPage(int32_t id, GfImage* image);
    // Null when the entry is empty or id is outside the pages.
    GfImage* GetPage(int32_t id) const;
    int32_t GetPageCount() const { return static_cast<int32_t>(pages_.size()); }

    // --- Text ---
    void SetEncoding(int32_t code) { encoding = code; }
    // The character at byte position of a text of end bytes, and the position after it. An
    // invalid character is -1 (1 byte in UTF-8, 2 in UTF-16).
    int32_t DecodeAt(const char* text, int32_t position, int32_t end, int32_t* next) const;
    int32_t GetTextByteLength(const char* text) const;
    // The first pair of `first`'s glyph whose second character is `second`; 0 without one.
    float GetKerningAmount(int32_t first, int32_t second) const;
    // The pen advance over the first n bytes: advances and kerning, offsets not counted.
    float GetTextWidth(const char* text, int32_t n) const;
    // The next line of the first n bytes from byte start, for a box maxWidth wide (0: only
    // line feeds break). False when start has reached n.
    bool BreakLine(const char* text, int32_t n, float maxWidth, int32_t start,
                   CTextLine* line) const;
    // The widest line and the lines' total height.
    GfVec2 MeasureBox(const char* text, float maxWidth, int32_t n) const;

    // One quad per glyph at the pen, y the top of the line; `extra` widens every space. Into
    // target when given, else through the canvas (GfCanvas::Get()).
    void DrawLine(float x, float y, const char* text, int32_t n, float extra, GfDraw* target) const;
    // Breaks, aligns (horizontal 0 left, 1 centre, 2 right, 3 justified; vertical 0 top,
    // 1 centre, 2 bottom) and draws; the text is not clipped to the box.
    void DrawTextInBox(float x, float y, float w, float h, const char* text, int32_t n,
                       int32_t horizontal, int32_t vertical, GfDraw* target) const;

private:
    static constexpr int32_t kTableBlock = 256;  // codes per block of the fast lookup table
    static constexpr int32_t kTableCodes = 0x10000;

    std::map<int32_t, CGlyph*> glyphs_;  // owned
    // The glyphs of the Basic Multilingual Plane again, in blocks made when first needed:
    // every character of every text is looked up several times per frame.
    CGlyph** table_[kTableCodes / kTableBlock] = {};
    std::vector<GfImage*> pages_;  // owned; an entry may be null
};

}  // namespace acGraphics
