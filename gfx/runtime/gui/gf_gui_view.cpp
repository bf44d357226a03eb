// GfGuiView: its class name and factories.
#include "gfx/runtime/gui/gf_gui_view.h"

#include <new>

#include "gfx/runtime/gf_auto_backup_render.h"
#include "gfx/runtime/gf_canvas.h"

// Adds a class name to the base control and gives derived controls a shared way to draw captions.
// Both Create overloads end in the float one, which allocates without throwing. DrawCaption sets
// the colour, font and, if needed, an unmirrored transform on the shared canvas, draws, and puts
// the transform back.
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

void GfGuiView::DrawCaption(const GfWString& text, const GfGuiColorSet& colors, GfFont* font,
                            const GfVec2i& alignment, bool keepReadable) {
    GfCanvas* canvas = GfCanvas::Get();
    if (text.IsEmpty() || !colors.isEnabled || canvas == nullptr) {
        return;
    }
    GfAutoBackupRenderState keepState;
    canvas->SetColor(colors.Get(GetState()).Modulate(defaultTint));
    if (font != nullptr) {
        canvas->SetFont(font);
    }
    const GfTransform2D transform = canvas->GetTransform();
    if (keepReadable && transform.a < 0.0f) {
        GfTransform2D readable = transform;
        readable.a = 1.0f;
        // A mirrored box extends to the left of tx, an unmirrored one to the right. With
        // localRect.x 0, width 100, a = -1 and tx = 300 the box covers 200..300; a = 1 with tx =
        // 200 covers the same span.
        readable.tx = transform.tx - localRect.w;
        canvas->SetTransform(readable);
    }
    canvas->DrawTextW(text.c_str(), localRect.x, localRect.y, localRect.w, localRect.h,
                      GfGuiAlignToText(alignment.x), GfGuiAlignToText(alignment.y));
    canvas->SetTransform(transform);
}
