// The large buttons' faces and the corner button.
#include "game/scenes/large_button.h"

#include "gfx/core/gf_graphic_ref.h"
#include "gfx/core/gf_wstring.h"
#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/gui/gf_gui_button.h"

// Gives buttons their three image faces and builds one that is anchored to the bottom right of the
// screen. CreateCornerButton sends its button through SetLargeButtonFaces, which also serves
// buttons made elsewhere.
void SetLargeButtonFaces(GfGuiButton* button) {
    if (button == nullptr) {
        return;
    }
    // Pairs each image with the state that shows it, so a further look takes one more row.
    const struct {
        const char* path;
        int32_t state;
    } faces[] = {{kLargeButtonImage, kGfGuiStateNormal},
                 {kLargeButtonPressedImage, kGfGuiStatePressed},
                 {kLargeButtonDisabledImage, kGfGuiStateDisabled}};
    for (const auto& face : faces) {
        button->faceAnimations.SetState(GfGraphicRef(GfString_c(face.path)), face.state,
                                        GfPlayMode::Loop);
    }
}

GfGuiButton* CreateCornerButton(GfGuiEventHandler* handler, const GfWString& text) {
    const GfVec2i screen = GfGetScreenSize();
    // With end alignment the position is that of the bottom right corner. On a 1280 x 720 screen
    // it is (1240, 680), so the button covers x 1000 to 1240 and y 600 to 680.
    GfGuiButton* button = GfGuiButton::Create(
        GfVec2i(screen.x - kCornerButtonInset, screen.y - kCornerButtonInset),
        GfVec2i(kLargeButtonWidth, kLargeButtonHeight), handler, kGfGuiAlignEnd, kGfGuiAlignEnd);
    if (button != nullptr) {
        SetLargeButtonFaces(button);
        button->text = text;
    }
    return button;
}
