// Where the skin scene puts its controls on the 1024 x 600 screen, as its layout works it out
// (the scene test checks these against the scene): the title and the eight skin buttons
// (240 x 80, margins of 1 % of their size) two to a row, centred in the left half; Apply and
// Unlock at the same place, 40 units in from the bottom right corner.
#pragma once

namespace skin_layout {

constexpr float kButtonWidth = 240.0f;
constexpr float kButtonHeight = 80.0f;
constexpr float kFirstCentreX = 133.6f;
constexpr float kColumnPitch = 244.8f;
constexpr float kFirstCentreY = 137.6f;
constexpr float kRowPitch = 81.6f;
constexpr float kActionCentreX = 1024.0f - 40.0f - kButtonWidth / 2.0f;
constexpr float kActionCentreY = 600.0f - 40.0f - kButtonHeight / 2.0f;

enum Skin { kDefault = 0, kWater, kDots, kNature, kPaper, kFluffaria, kHalloween, kWinter };

// The title takes the first place of the flow, so skin i is its item i + 1.
inline float SkinCentreX(int skin) {
    return kFirstCentreX + kColumnPitch * static_cast<float>((skin + 1) % 2);
}
inline float SkinCentreY(int skin) {
    return kFirstCentreY + kRowPitch * static_cast<float>((skin + 1) / 2);
}

}  // namespace skin_layout
