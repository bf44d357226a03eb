// GfFontImpl: measuring and drawing through the font data, the platform's font factory and
// the text hooks.
#include "gfx/runtime/font/gf_font.h"

#include <new>

#include "gfx/core/gf_assets.h"
#include "gfx/runtime/platform/gfx_renderer.h"
#include "gfx/runtime/platform/gfx_system.h"

namespace {

using acGraphics::CBitmapFont;

// The width as an int32, truncated toward zero; NaN and out-of-range values cannot reach the
// conversion.
int32_t TruncateWidth(float width) {
    // NaN fails every ordering comparison, so the negated test brings it in here along with values
    // at or below -2^31.
    if (!(width > -2147483648.0f)) {
        // Only NaN differs from itself; it gives 0, the rest the lower bound.
        return width != width ? 0 : INT32_MIN;
    }
    // The bound is 2^31, which a float holds exactly, while INT32_MAX would round up to it. The
    // largest float below it, 2147483520, still fits the conversion.
    if (width >= 2147483648.0f) {
        return INT32_MAX;
    }
    return static_cast<int32_t>(width);
}

// Lets wide text pass through the font data's const char* parameters; callers select kUtf16 first
// so that the bytes are read as 16-bit units.
const char* Bytes(const char16_t* text) {
    return reinterpret_cast<const char*>(text);
}

// A plain function, so its address fits the hook table; the virtual call then picks the font's own
// drawing, or the empty base version.
void DrawTextHook(GfFont* font, const char* text, float x, float y, float w, float h,
                  int32_t horizontal, int32_t vertical, GfDraw* target) {
    font->DrawText(text, x, y, w, h, horizontal, vertical, target);
}

void DrawTextWHook(GfFont* font, const char16_t* text, float x, float y, float w, float h,
                   int32_t horizontal, int32_t vertical, GfDraw* target) {
    font->DrawTextW(text, x, y, w, h, horizontal, vertical, target);
}

}  // namespace

void GfInstallTextHooks() {
    GfxTextHooks hooks;
    hooks.drawText = &DrawTextHook;
    hooks.drawTextW = &DrawTextWHook;
    GfxSetTextHooks(hooks);
}

void GfFont::DrawText(const char*, float, float, float, float, int32_t, int32_t, GfDraw*) {}

void GfFont::DrawTextW(const char16_t*, float, float, float, float, int32_t, int32_t, GfDraw*) {}

// A null name or folder counts as empty. One trailing separator is dropped before "/" is added, so
// "fonts/" and "main" give "fonts/main.fnt", as "fonts" does; a folder of just "/" becomes empty
// and gives "main.fnt".
GfString_c GfFontImpl::DescriptorPath(const char* name, const char* folder) {
    GfString_c path(folder != nullptr ? folder : "");
    const int32_t chars = path.CharCount();
    if (chars > 0 && (path.c_str()[chars - 1] == '/' || path.c_str()[chars - 1] == '\\')) {
        path = GfString_c(path.c_str(), chars - 1);
    }
    if (!path.IsEmpty()) {
        path.Append("/");
    }
    path.Append(name != nullptr ? name : "");
    path.Append(".fnt");
    return path;
}

GfFontImpl::GfFontImpl(const char* name, const char* folder) {
    GfInstallTextHooks();
    loadResult = fontData.Load(DescriptorPath(name, folder).c_str());
}

GfFontImpl::~GfFontImpl() {
    // The slots are tested separately, not as alternatives, because one font may fill several.
    if (GfAssets* assets = GfAssets::Instance()) {
        if (assets->GetDefaultFont() == this) {
            assets->SetDefaultFont(nullptr);
        }
        if (assets->GetSmallFont() == this) {
            assets->SetSmallFont(nullptr);
        }
        if (assets->GetNormalFont() == this) {
            assets->SetNormalFont(nullptr);
        }
        if (assets->GetLargeFont() == this) {
            assets->SetLargeFont(nullptr);
        }
    }
    if (GfxRenderer* renderer = GfxRenderer::Current()) {
        renderer->ForgetFont(this);
    }
}

int32_t GfFontImpl::GetLineHeight() {
    return fontData.lineHeight;
}

int32_t GfFontImpl::GetTextWidth(const char* text) {
    // The encoding stays in fontData between calls, so an earlier wide call would otherwise still
    // govern how these bytes are read.
    fontData.SetEncoding(CBitmapFont::kBytes);
    return TruncateWidth(fontData.GetTextWidth(text, 0));
}

int32_t GfFontImpl::GetTextWidthW(const char16_t* text) {
    // Tests a whole 16-bit unit: U+0100 has one zero byte but is not an empty string.
    if (text == nullptr || text[0] == 0) {
        return 0;
    }
    fontData.SetEncoding(CBitmapFont::kUtf16);
    return TruncateWidth(fontData.GetTextWidth(Bytes(text), 0));
}

GfVec2 GfFontImpl::MeasureText(const char* text, float maxWidth) {
    fontData.SetEncoding(CBitmapFont::kBytes);
    return fontData.MeasureBox(text, maxWidth, 0);
}

GfVec2 GfFontImpl::MeasureTextW(const char16_t* text, float maxWidth) {
    if (text == nullptr || text[0] == 0) {
        return GfVec2(0.0f, 0.0f);
    }
    fontData.SetEncoding(CBitmapFont::kUtf16);
    return fontData.MeasureBox(Bytes(text), maxWidth, 0);
}

void GfFontImpl::DrawText(const char* text, float x, float y, float w, float h, int32_t horizontal,
                          int32_t vertical, GfDraw* target) {
    fontData.SetEncoding(CBitmapFont::kBytes);
    fontData.DrawTextInBox(x, y, w, h, text, 0, horizontal, vertical, target);
}

void GfFontImpl::DrawTextW(const char16_t* text, float x, float y, float w, float h,
                           int32_t horizontal, int32_t vertical, GfDraw* target) {
    fontData.SetEncoding(CBitmapFont::kUtf16);
    fontData.DrawTextInBox(x, y, w, h, Bytes(text), 0, horizontal, vertical, target);
}

GfFontImpl* GfxSystem::CreateFont(const char* name, const char* folder) {
    // Null means only that memory ran out; a descriptor that fails to load still yields a font,
    // with the failure in GetLoadResult.
    return new (std::nothrow) GfFontImpl(name, folder);
}
