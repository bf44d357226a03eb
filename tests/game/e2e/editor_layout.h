// Where the editor's set-up screen and the editor put their controls on the 1024 x 600 screen,
// as their layouts work them out: the set-up's column of a caption and four 240 x 80 buttons
// with margins of 5 %, centred; the editor's tool bar (180 units wide, two 80-unit buttons a
// row with margins of 4 %) at the left and its file bar (90 units, one a row) at the right,
// both centred down the screen; the board beside a 50-unit bar.
#pragma once

#include "tests/game/e2e/dotweave_driver.h"

namespace editor_layout {

constexpr float kBoardBar = 50.0f;

// Row 0 is the caption; 1 Classic, 2 Tutorial, 3 Timer, 4 Back.
inline DotweaveDriver::Point SetupRow(int row) {
    const float pitch = 80.0f * 1.1f;
    return {512.0f, (600.0f - 5.0f * pitch) / 2.0f + pitch * (static_cast<float>(row) + 0.5f)};
}

constexpr float kPitch = 80.0f * 1.08f;

// In the order the landscape bar shows them.
enum Tool { kDot, kConnect, kWall, kMove, kTube1, kTube2, kBridge, kTrash };
inline DotweaveDriver::Point ToolButton(Tool tool) {
    const int index = static_cast<int>(tool);
    return {(180.0f - 2.0f * kPitch) / 2.0f + kPitch * (static_cast<float>(index % 2) + 0.5f),
            (600.0f - 4.0f * kPitch) / 2.0f + kPitch * (static_cast<float>(index / 2) + 0.5f)};
}

enum FileButton { kSave, kTest, kFlipX, kFlipY, kMenu };
inline DotweaveDriver::Point FileButtonAt(FileButton button) {
    return {1024.0f - 45.0f,
            (600.0f - 5.0f * kPitch) / 2.0f + kPitch * (static_cast<float>(button) + 0.5f)};
}

}  // namespace editor_layout
