// GfGuiView: the plain view every concrete control derives from.
#pragma once

#include <cstdint>

#include "gfx/core/gf_vec2.h"
#include "gfx/core/gf_wstring.h"
#include "gfx/runtime/gui/gf_gui_control.h"

class GfFont;

class GfGuiView : public GfGuiControl {
public:
    GfGuiView(const GfVec2& position, const GfVec2& size, int32_t alignH, int32_t alignV);
    explicit GfGuiView(int32_t alignH = kGfGuiAlignStart, int32_t alignV = kGfGuiAlignStart);

    // Null when it cannot be allocated.
    static GfGuiView* Create(const GfVec2i& position, const GfVec2i& size, int32_t alignH,
                             int32_t alignV);
    static GfGuiView* Create(const GfVec2& position, const GfVec2& size, int32_t alignH,
                             int32_t alignV);

    // What every control draws.
    void Draw() override;

protected:
    // A text in localRect, aligned by GUI codes (horizontal, vertical), in the state's colour
    // times the default tint and the font (null: the current one); nothing for an empty text
    // or a colour table that is off. With keepReadable, a horizontally mirrored transform is
    // undone for the text, which stays in place.
    void DrawCaption(const GfWString& text, const GfGuiColorSet& colors, GfFont* font,
                     const GfVec2i& alignment, bool keepReadable);
};
