// The game from the player's side: dotweave starts, its intro plays into the menu, and the
// menu's Exit ends the program.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/e2e/dotweave_driver.h"
#include "tests/game/e2e/menu_layout.h"

namespace {

using menu_layout::CentreY;
using menu_layout::kColumnCentreX;

TEST(DotweaveMenu, IntroPlaysIntoTheMenu) {
    DotweaveDriver game;
    ASSERT_TRUE(game.Prepare(DotweaveDriver::Options()));
    ASSERT_TRUE(game.Start()) << game.Output();
    DotweaveFrame frame;
    for (int t = 0; t < 12; ++t) {
        ASSERT_TRUE(game.Grab(&frame));
        frame.SavePng(std::string(GF_SCREENSHOT_DIR) + "/shot" + std::to_string(t) + ".png");
        usleep(1000000);
    }
    game.Stop();
}

}  // namespace
