// Font test helpers: descriptors loaded from memory, page images that are only a size (their
// paths recorded), and a small hand-made font whose numbers are easy to follow.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_read_stream.h"
#include "gfx/runtime/font/bitmap_font.h"
#include "tests/gfx/runtime/gf_recording_canvas.h"

// While it lives, GfAssets' image loader makes 256 x 256 images without textures and records
// the path of every page asked for; the old hooks come back afterwards.
class GfFakePages {
public:
    GfFakePages() {
        saved_ = GfAssets::GetHooks();
        GfAssetHooks hooks = saved_;
        hooks.loadImage = &GfFakePages::Load;
        GfAssets::SetHooks(hooks);
        Paths().clear();
    }
    ~GfFakePages() { GfAssets::SetHooks(saved_); }
    GfFakePages(const GfFakePages&) = delete;
    GfFakePages& operator=(const GfFakePages&) = delete;

    // Paths asked for, in order; a path starting with "missing" loads nothing.
    static std::vector<std::string>& Paths() {
        static std::vector<std::string> paths;
        return paths;
    }

private:
    static GfImage* Load(const char* path) {
        Paths().push_back(path);
        if (std::strncmp(path, "missing", 7) == 0) {
            return nullptr;
        }
        return new GfFakeImage(256, 256);
    }

    GfAssetHooks saved_;
};

// The glyph's fields, its channel mask and kerning pairs in one line.
inline std::string GfDescribeGlyph(const acGraphics::CGlyph& g) {
    std::string out;
    for (int32_t v :
         {int32_t{g.x}, int32_t{g.y}, int32_t{g.width}, int32_t{g.height}, int32_t{g.xoffset},
          int32_t{g.yoffset}, int32_t{g.xadvance}, int32_t{g.page}}) {
        out += std::to_string(v) + " ";
    }
    out += "mask " + std::to_string(g.channelMask);
    for (const auto& pair : g.kerning) {
        out += " k" + std::to_string(pair.first) + ":" + std::to_string(pair.second);
    }
    return out;
}

// Every glyph and metric, for comparing two loads.
inline std::string GfDescribeFont(const acGraphics::CBitmapFont& font) {
    std::string out = std::to_string(font.lineHeight) + " " + std::to_string(font.scaleW) + " " +
                      std::to_string(font.scaleH) + " pages " +
                      std::to_string(font.GetPageCount()) + "\n";
    out += "default " + GfDescribeGlyph(font.defaultGlyph) + "\n";
    for (const auto& entry : font.GetGlyphs()) {
        out += std::to_string(entry.first) + ": " + GfDescribeGlyph(*entry.second) + "\n";
    }
    return out;
}

// Loads descriptor bytes as if read from path.
inline int32_t GfLoadFontBytes(acGraphics::CBitmapFont* font, const std::string& bytes,
                               const char* path = "fonts/test.fnt") {
    uint8_t* copy = new uint8_t[bytes.size() + 1];
    std::memcpy(copy, bytes.data(), bytes.size());
    GfRef<GfFile_r> stream = CreateMemoryReadFile(copy, static_cast<int32_t>(bytes.size()), true);
    if (!stream) {
        delete[] copy;
    }
    return font->LoadFromStream(stream, path);
}

// A font of round numbers on two pages of 100 x 100: lineHeight 20; 'a' and 'b' advance 10
// (page 0), 'A' 10, 'V' 11 with the pair (A, V, -2), the space 5, 'x' 10 on page 1; 'z' lies
// on page 7, which does not exist. Glyph rectangles are 8 x 12, drawn 1 right of and 2 below
// the pen. Every other character takes the all-zero default glyph.
inline const char* GfSmallFontText() {
    return "info face=\"Test\" size=16\n"
           "common lineHeight=20 base=16 scaleW=100 scaleH=100 pages=2 packed=0\n"
           "page id=0 file=\"test_0.png\"\n"
           "page id=1 file=\"test_1.png\"\n"
           "chars count=8\n"
           "char id=32 x=0  y=0  width=0 height=0  xoffset=0 yoffset=0 xadvance=5  page=0 "
           "chnl=15\n"
           "char id=97 x=10 y=0  width=8 height=12 xoffset=1 yoffset=2 xadvance=10 page=0 "
           "chnl=15\n"
           "char id=98 x=20 y=0  width=8 height=12 xoffset=1 yoffset=2 xadvance=10 page=0 "
           "chnl=15\n"
           "char id=65 x=30 y=0  width=8 height=12 xoffset=1 yoffset=2 xadvance=10 page=0 "
           "chnl=15\n"
           "char id=86 x=40 y=0  width=8 height=12 xoffset=1 yoffset=2 xadvance=11 page=0 "
           "chnl=15\n"
           "char id=120 x=10 y=20 width=8 height=12 xoffset=1 yoffset=2 xadvance=10 page=1 "
           "chnl=15\n"
           "char id=122 x=10 y=40 width=8 height=12 xoffset=1 yoffset=2 xadvance=10 page=7 "
           "chnl=15\n"
           "kernings count=1\n"
           "kerning first=65 second=86 amount=-2\n";
}

// The small font, its two pages fake images.
class GfSmallFontTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(GfLoadFontBytes(&font, GfSmallFontText()), 0); }

    GfFakePages pages;
    acGraphics::CBitmapFont font;
};
