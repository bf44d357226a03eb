// GfFont, the engine's font interface, and GfFontImpl, a bitmap font read from a BMFont
// descriptor and its page images.
#pragma once

#include <cstdint>

#include "gfx/core/gf_vec2.h"
#include "gfx/runtime/font/bitmap_font.h"

class GfDraw;

class GfFont {
public:
    virtual ~GfFont() = default;
    virtual int32_t GetLineHeight() = 0;
    // Widths are pen advances in pixels, truncated toward zero.
    virtual int32_t GetTextWidth(const char* text) = 0;
    virtual int32_t GetTextWidthW(const char16_t* text) = 0;
    // The size the text takes broken into lines for a box maxWidth wide (0: no limit).
    virtual GfVec2 MeasureText(const char* text, float maxWidth) = 0;
    virtual GfVec2 MeasureTextW(const char16_t* text, float maxWidth) = 0;

    // How the platform's text calls reach the glyphs (codes as GfCanvas::DrawText takes them):
    // into target when it is not null, else through the canvas. A font that cannot draw
    // ignores them.
    virtual void DrawText(const char* text, float x, float y, float w, float h, int32_t horizontal,
                          int32_t vertical, GfDraw* target);
    virtual void DrawTextW(const char16_t* text, float x, float y, float w, float h,
                           int32_t horizontal, int32_t vertical, GfDraw* target);
};

// 8-bit text is read one byte per character (the byte is the code), wide text as UTF-16.
// Every call sets the font data's encoding first, so one font serves both.
class GfFontImpl : public GfFont {
public:
    // Reads "<folder>/<name>.fnt" (the folder may be empty) through GfAssets. A font that does
    // not load is empty but usable: it measures 0 and draws nothing.
    GfFontImpl(const char* name, const char* folder);
    // Clears the asset manager's font slots and the platform's current font where they hold
    // this font, so nothing is left pointing at it.
    ~GfFontImpl() override;
    GfFontImpl(const GfFontImpl&) = delete;
    GfFontImpl& operator=(const GfFontImpl&) = delete;

    // The descriptor path the constructor reads.
    static GfString_c DescriptorPath(const char* name, const char* folder);

    int32_t GetLineHeight() override;
    int32_t GetTextWidth(const char* text) override;
    int32_t GetTextWidthW(const char16_t* text) override;
    GfVec2 MeasureText(const char* text, float maxWidth) override;
    GfVec2 MeasureTextW(const char16_t* text, float maxWidth) override;
    void DrawText(const char* text, float x, float y, float w, float h, int32_t horizontal,
                  int32_t vertical, GfDraw* target) override;
    void DrawTextW(const char16_t* text, float x, float y, float w, float h, int32_t horizontal,
                   int32_t vertical, GfDraw* target) override;

    acGraphics::CBitmapFont& GetFontData() { return fontData; }
    // The result of loading: 0, or -1 when the descriptor did not open or was refused.
    int32_t GetLoadResult() const { return loadResult; }

private:
    acGraphics::CBitmapFont fontData;
    int32_t loadResult = -1;
};

// Makes the platform's text calls draw through the fonts; done once when the first font is
// made, and harmless to repeat.
void GfInstallTextHooks();
