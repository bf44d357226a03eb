// Building the bars' square buttons.
#include "game/scenes/square_button.h"

#include "game/skins/game_skin.h"
#include "gfx/core/gf_graphic_ref.h"
#include "gfx/runtime/gui/gf_gui_button.h"

namespace {

// Creates a control of fixed size at (0, 0) and then dresses it from the skin. Both creators share
// DressFace, which gives the normal state one looping face image and tells normal, pressed and
// disabled apart by tint alone. What differs is added afterwards: an icon for the plain button, a
// checked face for the check button. The caller has to place the result.
void DressFace(GfGuiButton& button, const GameSkin& skin) {
    button.faceAnimations.SetState(GfGraphicRef(GfString_c(kSquareButtonFace)), kGfGuiStateNormal,
                                   GfPlayMode::Loop);
    button.faceTints.Set(kGfGuiStateNormal, skin.buttonColor);
    button.faceTints.Set(kGfGuiStatePressed, skin.buttonPressedColor);
    button.faceTints.Set(kGfGuiStateDisabled, skin.buttonDisabledColor);
}

}  // namespace

GfGuiButton* CreateSquareButton(GfGuiEventHandler* handler, const GameSkin& skin, const char* icon,
                                const GfColorRGBA& disabledIconTint) {
    GfGuiButton* button =
        GfGuiButton::Create(GfVec2i(0, 0), GfVec2i(kSquareButtonSide, kSquareButtonSide), handler,
                            kGfGuiAlignCenter, kGfGuiAlignCenter);
    // Null goes straight back to the caller, who has to test for it before placing the button.
    if (button == nullptr) {
        return nullptr;
    }
    DressFace(*button, skin);
    if (icon != nullptr) {
        button->iconAnimations.SetState(GfGraphicRef(GfString_c(icon)), kGfGuiStateNormal,
                                        GfPlayMode::Loop);
    }
    button->iconTints.Set(kGfGuiStateDisabled, disabledIconTint);
    return button;
}

GfGuiCheckButton* CreateSquareCheckButton(GfGuiEventHandler* handler, const GameSkin& skin) {
    GfGuiCheckButton* button =
        GfGuiCheckButton::Create(GfVec2i(0, 0), GfVec2i(kSquareButtonSide, kSquareButtonSide),
                                 handler, kGfGuiAlignCenter, kGfGuiAlignCenter);
    if (button == nullptr) {
        return nullptr;
    }
    DressFace(*button, skin);
    // Without state images the skin gets no checked face here, and the button has just the normal
    // one from DressFace.
    if (skin.hasButtonStateImages) {
        button->faceAnimations.SetState(GfGraphicRef(GfString_c("skin:button_size_clicked.png")),
                                        kGfGuiStateChecked, GfPlayMode::Loop);
    }
    return button;
}
