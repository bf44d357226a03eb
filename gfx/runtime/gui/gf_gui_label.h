// GfGuiLabel: a text in the control's rectangle, with a colour per state and its own font.
#pragma once

#include <cstdint>

#include "gfx/core/gf_vec2.h"
#include "gfx/core/gf_wstring.h"
#include "gfx/runtime/gui/gf_gui_view.h"

class GfFont;

class GfGuiLabel : public GfGuiView {
public:
    GfVec2i textAlignment;  // horizontal and vertical GUI alignment codes
    GfWString text;
    GfGuiColorSet textColors{true};
    GfFont* font;  // not owned; null draws with the current font

    GfGuiLabel(const GfVec2& position, const GfVec2& size, const GfWString& text,
               const GfVec2i& textAlignment, GfFont* font, int32_t alignH, int32_t alignV);
    ~GfGuiLabel() override;

    // Null when it cannot be allocated.
    static GfGuiLabel* Create(const GfVec2i& position, const GfVec2i& size, const GfWString& text,
                              const GfVec2i& textAlignment, GfFont* font, int32_t alignH,
                              int32_t alignV);
    static GfGuiLabel* Create(const GfVec2& position, const GfVec2& size, const GfWString& text,
                              const GfVec2i& textAlignment, GfFont* font, int32_t alignH,
                              int32_t alignV);

    // Under a horizontally mirrored parent the text is still drawn left to right, in place.
    void Draw() override;
};
