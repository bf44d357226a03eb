// GfGuiLabel: its text drawn through the canvas.
#include "gfx/runtime/gui/gf_gui_label.h"

#include <new>

#include "gfx/runtime/gf_auto_backup_render.h"
#include "gfx/runtime/gf_canvas.h"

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
    return Create(position.ToVec2(), size.ToVec2(), text, textAlignment, font, alignH, alignV);
}

GfGuiLabel* GfGuiLabel::Create(const GfVec2& position, const GfVec2& size, const GfWString& text,
                               const GfVec2i& textAlignment, GfFont* font, int32_t alignH,
                               int32_t alignV) {
    return new (std::nothrow) GfGuiLabel(position, size, text, textAlignment, font, alignH, alignV);
}

void GfGuiLabel::Draw() {
    GfGuiView::Draw();
    GfCanvas* canvas = GfCanvas::Get();
    if (text.IsEmpty() || !textColors.isEnabled || canvas == nullptr) {
        return;
    }
    GfAutoBackupRenderState keepState;
    canvas->SetColor(textColors.Get(GetState()).Modulate(defaultTint));
    if (font != nullptr) {
        canvas->SetFont(font);
    }
    const GfTransform2D transform = canvas->GetTransform();
    if (transform.a < 0.0f) {
        GfTransform2D readable = transform;
        readable.a = 1.0f;
        readable.tx = transform.tx - localRect.w;
        canvas->SetTransform(readable);
    }
    canvas->DrawTextW(text.c_str(), localRect.x, localRect.y, localRect.w, localRect.h,
                      GfGuiAlignToText(textAlignment.x), GfGuiAlignToText(textAlignment.y));
    canvas->SetTransform(transform);
}
