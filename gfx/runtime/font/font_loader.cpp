// CFontLoader: the operations both descriptor forms share on the target font.
#include "gfx/runtime/font/font_loader.h"

#include <cstring>
#include <new>

#include "gfx/core/gf_assets.h"
#include "gfx/runtime/font/bitmap_font.h"

namespace acGraphics {

namespace {

// Applies descriptor values to one CBitmapFont: the readers of both forms fetch their bytes with
// ReadRest, then call the other methods record by record. Order matters, because SetMetrics makes
// the pages that LoadPageImage checks ids against, and DefineGlyph adds the glyphs that
// DefineKerningPair looks up. The methods use font_ without a null check, so each Load tests it
// first.
uint32_t ChannelMask(int32_t chnl) {
    switch (chnl) {
        case 1:
            return 0x00010000u;
        case 2:
            return 0x00000100u;
        case 4:
            return 0x00000001u;
        case 8:
            return 0x01000000u;
        default:
            return 0u;
    }
}

}  // namespace

CFontLoader::CFontLoader(const GfRef<GfFile_r>& stream, CBitmapFont* font, const char* path)
    : stream_(stream), font_(font), path_(path != nullptr ? path : "") {}

void CFontLoader::ReadRest(std::vector<uint8_t>* bytes) {
    bytes->clear();
    const int32_t size = stream_ ? stream_->GetSize() - stream_->Tell() : 0;
    if (size <= 0) {
        return;
    }
    bytes->resize(static_cast<size_t>(size));
    int32_t got = 0;
    // Read may return less than asked, so reading goes on from got until size is reached or a call
    // gives 0 or less.
    while (got < size) {
        const int32_t n = stream_->Read(bytes->data() + got, size - got);
        if (n <= 0) {
            break;
        }
        got += n;
    }
    // Cuts off the zero filler left by a short read, so a parser does not take it for file data.
    bytes->resize(static_cast<size_t>(got));
}

// The binary form's unsigned fields reach 65535, so a width of 40000 becomes 32767 here instead of
// wrapping to -25536.
int16_t CFontLoader::Saturate16(int64_t value) {
    if (value > INT16_MAX) {
        return INT16_MAX;
    }
    if (value < INT16_MIN) {
        return INT16_MIN;
    }
    return static_cast<int16_t>(value);
}

void CFontLoader::DefineGlyph(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                              int32_t xoffset, int32_t yoffset, int32_t xadvance, int32_t page,
                              int32_t chnl) {
    if (id < -1) {
        return;
    }
    CGlyph glyph;
    glyph.x = Saturate16(x);
    glyph.y = Saturate16(y);
    glyph.width = Saturate16(width);
    glyph.height = Saturate16(height);
    glyph.xoffset = Saturate16(xoffset);
    glyph.yoffset = Saturate16(yoffset);
    glyph.xadvance = Saturate16(xadvance);
    glyph.page = Saturate16(page);
    glyph.channelMask = ChannelMask(chnl);
    // Each record for id -1 replaces the default glyph, so here the last definition wins, unlike
    // for ordinary ids.
    if (id == -1) {
        font_->defaultGlyph = glyph;
        return;
    }
    if (font_->FindGlyph(id) != nullptr) {
        return;  // the first definition wins
    }
    CGlyph* record = new (std::nothrow) CGlyph(std::move(glyph));
    if (record != nullptr) {
        font_->AddGlyph(id, record);
    }
}

void CFontLoader::DefineKerningPair(int32_t first, int32_t second, int32_t amount) {
    // The cast turns a negative first into a large number, so one comparison refuses both sides of
    // the range.
    if (static_cast<uint32_t>(first) > 255u) {
        return;
    }
    if (CGlyph* glyph = font_->FindGlyph(first)) {
        glyph->kerning.emplace_back(second, amount);
    }
}

bool CFontLoader::SetMetrics(int32_t lineHeight, int32_t scaleW, int32_t scaleH,
                             int32_t pageCount) {
    // Comes first so that a refused count leaves the old metrics in place.
    if (!font_->ResetPages(pageCount)) {
        return false;
    }
    font_->lineHeight = Saturate16(lineHeight);
    font_->scaleW = Saturate16(scaleW);
    font_->scaleH = Saturate16(scaleH);
    return true;
}

void CFontLoader::LoadPageImage(int32_t id, const char* fileName) {
    if (fileName == nullptr || id < 0 || id >= font_->GetPageCount() ||
        std::strstr(fileName, "..") != nullptr || std::strchr(fileName, ':') != nullptr) {
        return;
    }
    const char* text = path_.c_str();
    const char* slash = std::strrchr(text, '/');
    GfString_c full;
    if (slash != nullptr) {
        // The + 1 keeps the slash: "fonts/a.fnt" gives "fonts/", and "a_0.png" then makes
        // "fonts/a_0.png".
        full = GfString_c(text, static_cast<int32_t>(slash - text) + 1);
    }
    full.Append(fileName);
    const char* start = full.c_str();
    while (*start == '/' || *start == '\\') {
        ++start;
    }
    GfImage* (*load)(const char*) = GfAssets::GetHooks().loadImage;
    font_->SetPage(id, load != nullptr && *start != '\0' ? load(start) : nullptr);
}

}  // namespace acGraphics
