// The demo's sizes and colours, shared by its pictures, its screen and the checks that read
// its pixels back.
#pragma once

#include <cstdint>

namespace guidemo {

struct Rgba {
    uint8_t r, g, b, a;
};

constexpr int kButtonWidth = 140;  // px, every button face
constexpr int kButtonHeight = 48;
constexpr int kCheckSize = 44;    // px, the check box and its mark
constexpr int kTrackWidth = 320;  // px, the slider's track and fill
constexpr int kTrackHeight = 14;
constexpr int kKnobSize = 30;      // px, the slider's knob
constexpr int kPictureSize = 150;  // px, the board picture

// One face per visual state: its picture name and colours.
struct ButtonLook {
    const char* picture;
    Rgba top, bottom, border;
};
constexpr ButtonLook kButtonLooks[] = {
    {"button_normal", {80, 140, 230, 255}, {45, 95, 190, 255}, {160, 200, 255, 255}},
    {"button_hover", {120, 180, 255, 255}, {70, 130, 225, 255}, {220, 235, 255, 255}},
    {"button_pressed", {30, 60, 135, 255}, {45, 85, 170, 255}, {100, 140, 210, 255}},
    {"button_disabled", {95, 98, 110, 255}, {75, 78, 90, 255}, {125, 128, 140, 255}},
};

constexpr Rgba kCheckMarkColour{90, 220, 120, 255};
constexpr Rgba kTrackColour{48, 52, 70, 255};
constexpr Rgba kFillColour{250, 165, 45, 255};

// The screen behind the panels, the panels, and the lamp that a click turns from red to green.
constexpr Rgba kScreenColour{18, 22, 34, 255};
constexpr Rgba kPanelColour{32, 38, 58, 255};
constexpr Rgba kPanelFrame{70, 80, 112, 255};
constexpr Rgba kLampOff{200, 60, 60, 255};
constexpr Rgba kLampOn{70, 200, 100, 255};

}  // namespace guidemo
