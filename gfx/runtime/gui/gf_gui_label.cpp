// GfGuiLabel: its text drawn through the canvas.
#include "gfx/runtime/gui/gf_gui_label.h"

#include <new>

// Shows a text in the control's rectangle. The label only holds the text, its alignment, font and
// state colours; Draw passes them to DrawCaption on each call, so a changed member shows at the
// next draw.
GfGuiLabel::GfGuiLabel(const GfVec2& position, const GfVec2& size, const GfWString& text,
                       const GfVec2i& textAlignment, GfFont* font, int32_t alignH, int32_t alignV)
    : GfGuiView(position, size, alignH, alignV),
      textAlignment(textAlignment),
      text(text),
      font(font) {
    AddClassName("GfGuiLabel");
}

GfGuiLabel::~GfGuiLabel() = default;

GfGuiLabel* GfGuiLabel::Create(const GfVec2i& position, const GfVec2i& size, const GfWString& text,
                               const GfVec2i& textAlignment, GfFont* font, int32_t alignH,
                               int32_t alignV) {
    // Only converts to float; the other overload does the allocation.
    return Create(position.ToVec2(), size.ToVec2(), text, textAlignment, font, alignH, alignV);
}

GfGuiLabel* GfGuiLabel::Create(const GfVec2& position, const GfVec2& size, const GfWString& text,
                               const GfVec2i& textAlignment, GfFont* font, int32_t alignH,
                               int32_t alignV) {
    return new (std::nothrow) GfGuiLabel(position, size, text, textAlignment, font, alignH, alignV);
}

void GfGuiLabel::Draw() {
    // The base goes first so that its visuals lie under the text.
    GfGuiView::Draw();
    DrawCaption(text, textColors, font, textAlignment, true);
}
