// Where the menu puts its five buttons on the 1024 x 600 screen, as its layout works it out:
// a column 320 units wide at the left edge, buttons 240 x 80 with margins of 8 % of their size
// on each side (the button picture is 160 pixels high, and the spacing is its height / 20),
// the rows centred as a block of 80 + 4 x 92.8 units.
#pragma once

namespace menu_layout {

constexpr float kButtonWidth = 240.0f;
constexpr float kButtonHeight = 80.0f;
constexpr float kColumnCentreX = 160.0f;
constexpr float kFirstCentreY = 120.8f;
constexpr float kRowPitch = 92.8f;

enum Button { kPlay = 0, kTutorial, kSkin, kOptions, kExit, kButtonCount };

// The question box: its 620 x 380 panel (the size of "skin:panel.png") centred on the screen,
// its yes button on the panel clip's element "btn1" (200 x 76 at 90, 284 in the panel) and no
// on "btn2" (at 330, 284).
constexpr float kPanelLeft = 512.0f - 310.0f;
constexpr float kPanelTop = 300.0f - 190.0f;
constexpr float kQuestionYesX = kPanelLeft + 90.0f + 100.0f;
constexpr float kQuestionNoX = kPanelLeft + 330.0f + 100.0f;
constexpr float kQuestionButtonY = kPanelTop + 284.0f + 38.0f;

inline float CentreY(int button) {
    return kFirstCentreY + kRowPitch * static_cast<float>(button);
}

}  // namespace menu_layout
