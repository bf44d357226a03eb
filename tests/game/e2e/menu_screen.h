// Reading the menu off a frame of the real program: its five buttons show where the layout puts
// them once the column has slid in.
#pragma once

#include "tests/game/e2e/dotweave_driver.h"
#include "tests/game/e2e/menu_layout.h"

namespace menu_layout {

// A button's face stands out from the gap above it, at its left and right thirds (the
// caption sits in the middle).
inline bool ButtonShows(const DotweaveDriver& game, const DotweaveFrame& frame, int button) {
    const float top = CentreY(button) - kButtonHeight / 2.0f;
    const float gapY = top - 6.0f;
    for (float dx : {-kButtonWidth / 3.0f, kButtonWidth / 3.0f}) {
        const int x = game.ToWindowX(kColumnCentreX + dx);
        const DotweaveFrame::Rgb face =
            frame.MeanOf(x - 4, game.ToWindowY(CentreY(button) + 20.0f) - 2, 8, 4);
        const DotweaveFrame::Rgb gap = frame.MeanOf(x - 4, game.ToWindowY(gapY) - 1, 8, 2);
        if (face.DistanceTo(gap) < 40) {
            return false;
        }
    }
    return true;
}

inline bool MenuShows(const DotweaveDriver& game, const DotweaveFrame& frame) {
    for (int b = 0; b < kButtonCount; ++b) {
        if (!ButtonShows(game, frame, b)) {
            return false;
        }
    }
    return true;
}

}  // namespace menu_layout
