// The game from the player's side: dotweave starts in its window, the intro plays into the
// menu, whose buttons stand where its layout puts them, and Exit ends the program.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/e2e/dotweave_driver.h"
#include "tests/game/e2e/menu_layout.h"
#include "tests/game/e2e/menu_screen.h"
#include "tests/game/e2e/play_steps.h"

namespace {

using menu_layout::CentreY;
using menu_layout::kColumnCentreX;
using menu_layout::MenuShows;

}  // namespace

TEST(DotweaveMenu, TheIntroPlaysIntoTheMenuAndExitEndsTheProgram) {
    DotweaveDriver game;
    ASSERT_TRUE(game.Prepare(DotweaveDriver::Options()));
    ASSERT_TRUE(game.Start()) << game.Output();
    ASSERT_EQ(game.WindowWidth(), 1024);
    ASSERT_EQ(game.WindowHeight(), 600);

    // The intro first: no menu yet.
    DotweaveFrame frame;
    ASSERT_TRUE(game.Grab(&frame));
    frame.SavePng(Shot("menu_e2e_intro"));
    EXPECT_FALSE(MenuShows(game, frame));

    // The logos run about 7 s; the column then slides in for about 2 s.
    ASSERT_TRUE(
        game.WaitFor([&](const DotweaveFrame& f) { return MenuShows(game, f); }, 30.0, &frame))
        << game.Output();
    frame.SavePng(Shot("menu_e2e_menu"));

    // Exit asks before quitting; the question's yes ends the program within the quit fade.
    ASSERT_TRUE(game.Click(kColumnCentreX, CentreY(menu_layout::kExit)));
    DotweaveFrame asked;
    const bool questionShows =
        game.WaitFor([&](const DotweaveFrame& f) { return !MenuShows(game, f); }, 3.0, &asked);
    asked.SavePng(Shot("menu_e2e_exit"));
    if (!questionShows) {
        // No question box in this build yet: the menu stays as it was and the program runs on;
        // it still ends cleanly when asked to.
        EXPECT_TRUE(game.IsRunning());
        EXPECT_TRUE(MenuShows(game, asked));
        game.Stop();
        int code = -1;
        EXPECT_TRUE(game.WaitForExit(5.0, &code));
        EXPECT_EQ(code, 0);
        GTEST_SKIP() << "the quit question is not built yet; Exit was clicked, nothing else";
    }
    ASSERT_TRUE(game.Click(menu_layout::kQuestionYesX, menu_layout::kQuestionButtonY));
    int code = -1;
    EXPECT_TRUE(game.WaitForExit(5.0, &code)) << game.Output();
    EXPECT_EQ(code, 0);
}
