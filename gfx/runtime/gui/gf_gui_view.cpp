// GfGuiView: its class name and factories.
#include "gfx/runtime/gui/gf_gui_view.h"

#include <new>

GfGuiView::GfGuiView(const GfVec2& position, const GfVec2& size, int32_t alignH, int32_t alignV)
    : GfGuiControl(position, size, alignH, alignV) {
    AddClassName("GfGuiView");
}

GfGuiView::GfGuiView(int32_t alignH, int32_t alignV)
    : GfGuiView(GfVec2(), GfVec2(), alignH, alignV) {}

GfGuiView* GfGuiView::Create(const GfVec2i& position, const GfVec2i& size, int32_t alignH,
                             int32_t alignV) {
    return Create(position.ToVec2(), size.ToVec2(), alignH, alignV);
}

GfGuiView* GfGuiView::Create(const GfVec2& position, const GfVec2& size, int32_t alignH,
                             int32_t alignV) {
    return new (std::nothrow) GfGuiView(position, size, alignH, alignV);
}

void GfGuiView::Draw() {
    GfGuiControl::Draw();
}
