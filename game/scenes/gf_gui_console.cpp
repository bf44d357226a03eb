// The console's lines: each new one pushes the older ones down and fades them.
#include "game/scenes/gf_gui_console.h"

#include "gfx/runtime/font/gf_font.h"
#include "gfx/runtime/gf_canvas.h"
#include "gfx/runtime/gui/gf_gui_label.h"

// Keeps its lines as child labels, and their order in the child list is the only record of their
// age. AddLine measures the new text at the console's width, moves the older labels down by that
// height, fades or deletes them by position, and inserts the new label in front.
GfGuiConsole::GfGuiConsole(const GfVec2& position, const GfVec2& size, GfFont* font, int32_t alignH,
                           int32_t alignV)
    : GfGuiControl(position, size, alignH, alignV), font(font) {
    AddClassName("GfGuiConsole");
}

void GfGuiConsole::AddLine(const GfWString& text) {
    if (text.IsEmpty()) {
        return;
    }
    GfFont* measure = font;
    if (measure == nullptr) {
        GfCanvas* canvas = GfCanvas::Get();
        measure = canvas != nullptr ? canvas->GetFont() : nullptr;
    }
    if (measure == nullptr) {
        return;
    }
    const float h = measure->MeasureTextW(text.c_str(), size.x).y;
    GfGuiLabel* line = GfGuiLabel::Create(GfVec2(0.0f, 0.0f), GfVec2(size.x, h), text,
                                          GfVec2i(kGfGuiAlignCenter, kGfGuiAlignCenter), font,
                                          kGfGuiAlignStart, kGfGuiAlignStart);
    if (line == nullptr) {
        return;
    }
    // The lines are the children, newest first.
    GfArray<GfGuiControl*> older;
    // Works on a copy, because deleting children would disturb a walk over the list itself.
    for (GfListIterator<GfGuiControl*> it(children); !it.IsAtEnd(); it.Next()) {
        older.PushBack(it.GetCurrent());
    }
    for (int32_t k = 0; k < older.count; ++k) {
        GfGuiControl* old = older[k];
        if (k >= kOlderLines) {
            RemoveAndDeleteChild(old);
            continue;
        }
        old->SetPosition(GfVec2(old->position.x, old->position.y + h));
        if (old->IsA("GfGuiLabel")) {
            GfGuiColorSet& colors = static_cast<GfGuiLabel*>(old)->textColors;
            GfColorRGBA color = colors.Get(kGfGuiStateNormal);
            // Set from the age, not from the previous alpha: k from 0 to 3 gives 205, 155, 105 and
            // 55.
            color.a = static_cast<uint8_t>(255 - kFadeStep * (k + 1));
            colors.Set(kGfGuiStateNormal, color);
        }
    }
    // older[0] still exists here, as deletion starts at index 4.
    InsertChild(line, older.count > 0 ? older[0] : nullptr);
}
