// GfGuiHLayout: lays its children out in rows (one row, or itemsPerRow per row), centred or
// aligned as a block, with margins in percent of each child's size or spread evenly.
#pragma once

#include <cstdint>

#include "gfx/core/gf_vec2.h"
#include "gfx/runtime/gui/gf_gui_view.h"

// Children take part while visible and not excludedFromLayout. The layout runs when a child
// is added (unless suspended) and at EndUpdate; removing a child, resizing the layout or
// showing and hiding children does not run it.
class GfGuiHLayout : public GfGuiView {
public:
    int32_t contentAlignH = kGfGuiAlignCenter;  // 0 left, 1 right, 2 centre
    int32_t contentAlignV = kGfGuiAlignCenter;  // 0 top, 1 bottom, 2 centre
    int32_t itemsPerRow = 0;                    // 0 or less: every child in one row
    // Margins in percent of each child's width (height) on both sides; negative spreads the
    // children (rows) evenly over the layout.
    int32_t spacingX;
    int32_t spacingY;
    bool suspended = false;  // adding a child does not lay out

    GfGuiHLayout(const GfVec2& position, const GfVec2& size, int32_t spacingX, int32_t spacingY,
                 int32_t alignH, int32_t alignV);
    ~GfGuiHLayout() override;

    // Null when it cannot be allocated.
    static GfGuiHLayout* Create(const GfVec2i& position, const GfVec2i& size, int32_t spacingX,
                                int32_t spacingY, int32_t alignH, int32_t alignV);
    static GfGuiHLayout* CreateUniform(const GfVec2i& position, const GfVec2i& size,
                                       int32_t spacing, int32_t alignH, int32_t alignV);

    void OnChildAdded(GfGuiControl* child) override;

    void BeginUpdate() { suspended = true; }
    void EndUpdate();
    // Centres each child on its cell in the layout's localRect.
    void Layout();
};
