// Where the level choice and the completion box put their buttons on the 1024 x 600 screen,
// as their layouts work them out: the level grid beside the 81-unit bars, 70-unit buttons
// with margins of 8 % across and 2 % down, centred as a block in 862 x 551 units; the size
// column at the right edge with margins of 3 %; the OK button on the panel clip's "btn0"
// (200 x 76 at 210, 284 in the 620 x 380 panel); the game scene's menu button.
#pragma once

#include "tests/game/e2e/dotweave_driver.h"

namespace play_layout {

constexpr float kBar = 81.0f;
constexpr float kButton = 70.0f;
constexpr float kGridWidth = 1024.0f - 2.0f * kBar;
constexpr float kGridHeight = 600.0f - 49.0f;
constexpr float kPitchX = kButton * 1.16f;
constexpr float kPitchY = kButton * 1.04f;

// The centre of level button `index` in a grid of `perRow` across and `rows` down.
inline DotweaveDriver::Point LevelButton(int index, int perRow, int rows) {
    const float totalW = kPitchX * static_cast<float>(perRow);
    const float totalH = kButton + kPitchY * static_cast<float>(rows - 1);
    const int col = index % perRow;
    const int row = index / perRow;
    return {kBar + kGridWidth / 2.0f - totalW / 2.0f + kPitchX * (static_cast<float>(col) + 0.5f),
            kGridHeight / 2.0f - totalH / 2.0f + kPitchY * static_cast<float>(row) +
                kButton * 0.02f + kButton / 2.0f};
}
inline DotweaveDriver::Point TutorialLevel(int index) {
    return LevelButton(index, 5, 6);
}
inline DotweaveDriver::Point ClassicLevel(int index) {
    return LevelButton(index, 10, 6);
}
// The board-size check button `index` (0: 8x8 ... 7: 20x20).
inline DotweaveDriver::Point SizeButton(int index) {
    return {1024.0f - kBar / 2.0f,
            kButton * 0.03f + kButton / 2.0f + kButton * 1.06f * static_cast<float>(index)};
}

// The level choice's back button, first in the bar at the left edge, laid out as the size bar.
constexpr DotweaveDriver::Point kChoiceBackButton{kBar / 2.0f, kButton * 0.03f + kButton / 2.0f};

// The game scene's menu button, first in its bar at the left edge (88 units, margins 5 %).
constexpr DotweaveDriver::Point kMenuButton{44.0f, 3.5f + 35.0f};

constexpr DotweaveDriver::Point kBoxOk{512.0f - 310.0f + 210.0f + 100.0f,
                                       300.0f - 190.0f + 284.0f + 38.0f};

}  // namespace play_layout
