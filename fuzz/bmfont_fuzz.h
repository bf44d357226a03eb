// The body of the BMFont fuzz targets: one descriptor form reads the input, then the font is
// measured and drawn, in every encoding, at once and into a draw list.
//
// Page images are stand-ins with a size and no pixels. What must hold: the font stays within
// its bounds (page count, 16-bit fields by construction), the layout of every text ends, and
// drawing emits at most one quad per character, none for a font of zero scale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_read_stream.h"
#include "gfx/runtime/font/bitmap_font.h"
#include "gfx/runtime/font/font_loader.h"
#include "gfx/runtime/gf_canvas.h"
#include "gfx/runtime/gf_draw.h"
#include "gfx/runtime/gf_image.h"
#include "gfx/runtime/platform/gfx_renderer.h"

namespace gf_fuzz {

inline void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

class StandInPage : public GfImage {
public:
    int32_t GetWidth() const override { return 64; }
    int32_t GetHeight() const override { return 64; }
};

GfImage* LoadStandIn(const char* path) {
    Check(path != nullptr && std::strstr(path, "..") == nullptr &&
          std::strchr(path, ':') == nullptr);
    return new (std::nothrow) StandInPage();
}

// Counts quads and checks the primitives pair up.
class CountingCanvas : public GfCanvas {
public:
    int64_t quads = 0;
    bool open = false;

    void SetColor(const GfColorRGBA&) override {}
    GfColorRGBA GetColor() const override { return GfColorRGBA(255, 255, 255, 255); }
    void SetTransform(const GfTransform2D&) override {}
    GfTransform2D GetTransform() const override { return GfTransform2D(); }
    void SetBlendMode(int32_t) override {}
    int32_t GetBlendMode() const override { return 0; }
    void SetShader(int32_t) override {}
    int32_t GetShader() const override { return 0; }
    void SetFont(GfFont*) override {}
    GfFont* GetFont() const override { return nullptr; }
    int32_t GetUvLayout() const override { return 6; }
    void BeginPrimitive(GfImage* texture, int32_t) override {
        Check(!open && texture != nullptr);
        open = true;
    }
    void AddQuad(float, float, float, float, float, float, float, float, int32_t) override {
        Check(open);
        ++quads;
    }
    void AddLine(float, float, float, float, const GfColorRGBA&, const GfColorRGBA&) override {}
    void EndPrimitive() override {
        Check(open);
        open = false;
    }
    void FillRect(float, float, float, float) override {}
    void DrawRect(float, float, float, float) override {}
    void DrawImage(GfImage*, float, float, float, float) override {}
    void DrawImageRegion(GfImage*, float, float, float, float, float, float, float,
                         float) override {}
    void DrawText(const char*, float, float, float, float, int32_t, int32_t) override {}
    void DrawTextW(const char16_t*, float, float, float, float, int32_t, int32_t) override {}
    void PushLight(GfxLight*) override {}
    void PopLight() override {}
};

// Texts in the three encodings, with spaces, line feeds, invalid and cut-off characters.
constexpr char kByteText[] = "AV a  b\nlong words wrap here \xe9\xff";
constexpr char kUtf8Text[] = "A\xc3\xa9 \xe4\xb8\xad\n\n\xff\xc0 x\xe4\xb8";
// "A", " ", U+1F600, a lone low surrogate, a line feed, a high surrogate, ended by a zero unit
// (wide texts always are: the box height is measured over the whole text).
constexpr char kUtf16Text[] = "A\0 \0=\xd8\0\xde\0\xdc\n\0=\xd8\0";

struct Sample {
    int32_t encoding;
    const char* bytes;
    int32_t size;
    int32_t characters;  // at most
};

const Sample kSamples[] = {
    {acGraphics::CBitmapFont::kBytes, kByteText, sizeof kByteText - 1, sizeof kByteText - 1},
    {acGraphics::CBitmapFont::kUtf8, kUtf8Text, sizeof kUtf8Text - 1, sizeof kUtf8Text - 1},
    {acGraphics::CBitmapFont::kUtf16, kUtf16Text, sizeof kUtf16Text - 2, sizeof kUtf16Text / 2},
};

template <typename Loader>
int RunOne(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        GfAssetHooks hooks;
        hooks.loadImage = &LoadStandIn;
        GfAssets::SetHooks(hooks);
        return GfxRenderer::CreateRecording(256, 256) != nullptr;  // GfDraw captures its state
    }();
    Check(ready);
    if (size > (1u << 20)) {
        return 0;
    }
    uint8_t* copy = new uint8_t[size > 0 ? size : 1];
    if (size > 0) {
        std::memcpy(copy, data, size);
    }
    GfRef<GfFile_r> stream = CreateMemoryReadFile(copy, static_cast<int32_t>(size), true);
    if (!stream) {
        delete[] copy;
    }

    acGraphics::CBitmapFont font;
    {
        Loader loader(stream, &font, "fonts/fuzz.fnt");
        if (stream) {
            loader.Load();
        }
    }
    Check(font.GetPageCount() >= 0 && font.GetPageCount() <= acGraphics::CBitmapFont::kMaxPages);

    CountingCanvas canvas;
    GfCanvas::Install(&canvas);
    GfDraw list;
    for (const Sample& sample : kSamples) {
        font.SetEncoding(sample.encoding);
        for (float width : {0.0f, 1.0f, 37.5f, -3.0f}) {
            const GfVec2 box = font.MeasureBox(sample.bytes, width, sample.size);
            Check(box.y >= 0.0f || font.lineHeight < 0);
            for (int32_t horizontal = 0; horizontal < 4; ++horizontal) {
                const int64_t before = canvas.quads;
                font.DrawTextInBox(3, 4, width, 50, sample.bytes, sample.size, horizontal,
                                   horizontal % 3, nullptr);
                Check(!canvas.open);
                const int64_t drawn = canvas.quads - before;
                Check(drawn <= sample.characters);
                Check(drawn == 0 || (font.scaleW > 0 && font.scaleH > 0));
            }
            font.DrawTextInBox(0, 0, width, 10, sample.bytes, sample.size, 3, 2, &list);
            Check(!list.IsBatchOpen());
        }
    }
    GfCanvas::Install(nullptr);
    return 0;
}

}  // namespace gf_fuzz
