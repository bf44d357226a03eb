// CBitmapFont: loading, the glyph store, decoding, widths and line breaking.
#include "gfx/runtime/font/bitmap_font.h"

#include <new>

#include "gfx/core/gf_assets.h"
#include "gfx/runtime/font/font_loader.h"
#include "gfx/runtime/font/gf_text_decode.h"
#include "gfx/runtime/gf_image.h"

namespace acGraphics {

namespace {

// Builds up one font's data and measures text with it. Loading picks a loader by the first three
// bytes and hands it this font. Glyphs are owned by an ordered map, with codes below 0x10000
// mirrored in a block table that lookups read instead. Measuring goes bottom up: characters are
// decoded by the current encoding, their advances and kerning are summed into word widths, words
// are gathered into lines, and lines into a box. Encoding, glyphs and line height must therefore
// be set before a text is measured.
constexpr int32_t kSpace = 0x20;
constexpr int32_t kLineFeed = 0x0A;

}  // namespace

CBitmapFont::~CBitmapFont() {
    for (auto& entry : glyphs_) {
        delete entry.second;
    }
    // The blocks hold second pointers to glyphs already deleted through the map, so only the
    // pointer arrays are freed here.
    for (CGlyph**& block : table_) {
        delete[] block;
        block = nullptr;
    }
    for (GfImage* page : pages_) {
        delete page;
    }
}

int32_t CBitmapFont::Load(const char* path) {
    GfRef<GfFile_r> stream = GfAssets::OpenFile(path);
    if (!stream) {
        return -1;
    }
    return LoadFromStream(stream, path);
}

int32_t CBitmapFont::LoadFromStream(const GfRef<GfFile_r>& stream, const char* path) {
    if (!stream) {
        return -1;
    }
    // Zeros to start with, so that bytes a short read leaves unfilled cannot match the binary
    // mark.
    char magic[3] = {0, 0, 0};
    stream->Read(magic, 3);
    // The loader takes over this same stream, so the bytes read for the test must be put back in
    // front of it.
    stream->Seek(0, false);
    if (magic[0] == 'B' && magic[1] == 'M' && magic[2] == 'F') {
        CFontLoaderBinaryFormat loader(stream, this, path);
        return loader.Load();
    }
    CFontLoaderTextFormat loader(stream, this, path);
    return loader.Load();
}

// --- Glyphs and pages ---

bool CBitmapFont::AddGlyph(int32_t id, CGlyph* glyph) {
    if (glyph == nullptr) {
        return false;
    }
    if (id < 0 || glyphs_.count(id) != 0) {
        delete glyph;
        return false;
    }
    // The table comes before the map: if the block cannot be allocated, neither store has changed.
    // Id 0x1234 goes to block 0x12, entry 0x34. New blocks start zeroed, which is how a lookup
    // tells an absent glyph.
    if (id < kTableCodes) {
        CGlyph**& block = table_[id / kTableBlock];
        if (block == nullptr) {
            block = new (std::nothrow) CGlyph*[kTableBlock]();
            if (block == nullptr) {
                delete glyph;
                return false;
            }
        }
        block[id % kTableBlock] = glyph;
    }
    glyphs_[id] = glyph;
    return true;
}

CGlyph* CBitmapFont::FindGlyph(int32_t code) const {
    if (code < 0) {
        return nullptr;
    }
    // The map is not consulted for these codes, so a glyph stored there without its table entry
    // would never be found.
    if (code < kTableCodes) {
        CGlyph** block = table_[code / kTableBlock];
        return block != nullptr ? block[code % kTableBlock] : nullptr;
    }
    auto found = glyphs_.find(code);
    return found != glyphs_.end() ? found->second : nullptr;
}

const CGlyph& CBitmapFont::GlyphOf(int32_t code) const {
    const CGlyph* glyph = FindGlyph(code);
    return glyph != nullptr ? *glyph : defaultGlyph;
}

bool CBitmapFont::ResetPages(int32_t count) {
    if (count > kMaxPages) {
        return false;
    }
    for (GfImage* page : pages_) {
        delete page;
    }
    pages_.assign(static_cast<size_t>(count > 0 ? count : 0), nullptr);
    return true;
}

void CBitmapFont::SetPage(int32_t id, GfImage* image) {
    // The page list does not grow here; ResetPages has to make the entries first.
    if (id < 0 || id >= GetPageCount()) {
        delete image;
        return;
    }
    delete pages_[static_cast<size_t>(id)];
    pages_[static_cast<size_t>(id)] = image;
}

GfImage* CBitmapFont::GetPage(int32_t id) const {
    return id >= 0 && id < GetPageCount() ? pages_[static_cast<size_t>(id)] : nullptr;
}

// --- Text ---

int32_t CBitmapFont::DecodeAt(const char* text, int32_t position, int32_t end,
                              int32_t* next) const {
    // Position must be below end, since the single-byte case reads its byte without checking what
    // is available.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text) + position;
    const int32_t available = end - position;
    int32_t length = 1;
    int32_t code = -1;
    if (encoding == kUtf8) {
        code = GfDecodeUtf8(bytes, available, &length);
    } else if (encoding == kUtf16) {
        code = GfDecodeUtf16(bytes, available, &length, false);
    } else {
        code = bytes[0];
    }
    *next = position + (length > 0 ? length : 1);
    return code;
}

int32_t CBitmapFont::GetTextByteLength(const char* text) const {
    if (text == nullptr) {
        return 0;
    }
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text);
    int32_t n = 0;
    // A lone zero byte does not end UTF-16 text: a unit such as 0x0041 contains one. Both bytes of
    // a unit must be zero.
    if (encoding == kUtf16) {
        // A pair holds no zero unit, so counting units is walking the characters.
        while (n < INT32_MAX - 1 && (bytes[n] != 0 || bytes[n + 1] != 0)) {
            n += 2;
        }
        return n;
    }
    while (n < INT32_MAX && bytes[n] != 0) {
        ++n;
    }
    return n;
}

float CBitmapFont::GetKerningAmount(int32_t first, int32_t second) const {
    // Looked up without the fallback, so a character drawn with defaultGlyph gets no kerning from
    // that glyph's pairs.
    const CGlyph* glyph = FindGlyph(first);
    if (glyph == nullptr) {
        return 0.0f;
    }
    for (const auto& pair : glyph->kerning) {
        if (pair.first == second) {
            return static_cast<float>(pair.second);
        }
    }
    return 0.0f;
}

float CBitmapFont::GetTextWidth(const char* text, int32_t n) const {
    if (text == nullptr) {
        return 0.0f;
    }
    if (n <= 0) {
        n = GetTextByteLength(text);
    }
    if (n <= 0) {
        return 0.0f;
    }
    float width = 0.0f;
    int32_t position = 0;
    int32_t code = DecodeAt(text, 0, n, &position);
    // Kerning is added only between two characters, and the last advance counts in full. With
    // advances 10 and 9 and a pair amount of -2, the width goes 10, 8, 17.
    for (;;) {
        width += static_cast<float>(GlyphOf(code).xadvance);
        if (position >= n) {
            return width;
        }
        const int32_t nextCode = DecodeAt(text, position, n, &position);
        width += GetKerningAmount(code, nextCode);
        code = nextCode;
    }
}

bool CBitmapFont::BreakLine(const char* text, int32_t n, float maxWidth, int32_t start,
                            CTextLine* line) const {
    if (text == nullptr || start >= n) {
        return false;
    }
    // An invalid UTF-16 character is neither a space nor a line feed, and neither is -1.
    const float space = static_cast<float>(GlyphOf(kSpace).xadvance);
    // Without a limit, spaces do not split words, so a whole line is measured as one word.
    const bool limited = maxWidth != 0.0f;
    *line = CTextLine();
    line->start = start;
    line->end = start;
    int32_t p = start;
    for (;;) {
        // One word: up to a space (when the width is limited), a line feed or the end.
        int32_t q = p;
        int32_t code = 0;
        int32_t after = p;
        while (q < n) {
            code = DecodeAt(text, q, n, &after);
            // On a break, q stays before the separator and after lies past it, so the separator is
            // left out of the word.
            if ((limited && code == kSpace) || code == kLineFeed) {
                break;
            }
            q = after;
        }
        float w = 0.0f;
        // An empty word must not reach GetTextWidth, which takes a count of 0 as the whole
        // remaining text.
        if (q > p) {
            ++line->words;
            w = GetTextWidth(text + p, q - p);
        }
        const float gap = line->words >= 2 ? space : 0.0f;
        // The first word of a line always fits, however wide; a word with nothing before it
        // on the line is never wrapped (that would start the same line again).
        if (line->words != 1 && limited && p > start && maxWidth < line->width + gap + w) {
            // The word at p stays counted though it moves to the next line. With words 20 wide, a
            // space of 5 and a limit of 50, "aa bb cc" reaches 45, then would need 70: the line
            // ends after "bb" with words 3 and next 6.
            line->wrapped = true;
            line->next = p;
            return true;
        }
        line->end = q;
        line->width += gap + w;
        if (q >= n || code == kLineFeed) {
            line->next = q >= n ? n : after;
            return true;
        }
        p = after;  // past the one space
    }
}

GfVec2 CBitmapFont::MeasureBox(const char* text, float maxWidth, int32_t n) const {
    if (text == nullptr) {
        return GfVec2(0.0f, 0.0f);
    }
    if (n <= 0) {
        n = GetTextByteLength(text);
    }
    if (n <= 0) {
        return GfVec2(0.0f, 0.0f);
    }
    float widest = 0.0f;
    int32_t lines = 0;
    CTextLine line;
    // Each call moves next beyond start, so the loop ends. An empty line between two line feeds
    // counts towards the height, but a line feed at the very end adds no further line: "a\n\nb"
    // has three lines, "a\n" one.
    for (int32_t start = 0; BreakLine(text, n, maxWidth, start, &line); start = line.next) {
        ++lines;
        if (line.width > widest) {
            widest = line.width;
        }
    }
    return GfVec2(widest, static_cast<float>(lines) * static_cast<float>(lineHeight));
}

}  // namespace acGraphics
