// Playing the game as a player does: through the intro and the menu into the tutorial, the
// first levels played by dragging each stored solution from dot to dot, the completion box
// read back from the screen, the next level, and the progress still there after a restart;
// then the first level of every board size.
#include <gtest/gtest.h>

#include <string>

#include "game/progress/save_record.h"
#include "tests/game/e2e/dotweave_driver.h"
#include "tests/game/e2e/menu_layout.h"
#include "tests/game/e2e/play_layout.h"
#include "tests/game/e2e/play_steps.h"

namespace {

using Point = DotweaveDriver::Point;

constexpr const char* kSizes[] = {"8x8",   "9x9",   "10x10", "12x12",
                                  "14x14", "16x16", "18x18", "20x20"};

// A level button is open when its face looks like the first one's.
bool LevelOpen(const DotweaveDriver& game, const DotweaveFrame& frame, Point first, Point level) {
    return Around(game, frame, level, 12).DistanceTo(Around(game, frame, first, 12)) < 20;
}

}  // namespace

TEST(DotweavePlay, TheFirstTutorialLevelsArePlayedSavedAndStillSolvedAfterARestart) {
    DotweaveDriver game;
    ASSERT_TRUE(game.Prepare(DotweaveDriver::Options()));
    ASSERT_TRUE(game.Start()) << game.Output();
    ASSERT_TRUE(OpenFromMenu(game, menu_layout::kTutorial)) << game.Output();

    DotweaveFrame choice;
    ASSERT_TRUE(game.Grab(&choice));
    choice.SavePng(Shot("play_e2e_tutorial_choice"));
    const Point first = play_layout::TutorialLevel(0);
    // Only the first level is open on a fresh record.
    EXPECT_FALSE(LevelOpen(game, choice, first, play_layout::TutorialLevel(1)));

    DotweaveFrame inPlay, box;
    ASSERT_TRUE(PlayLevel(game, first, "levels/tutorial/level00.txt", &inPlay, &box));
    inPlay.SavePng(Shot("play_e2e_tutorial_level1"));
    box.SavePng(Shot("play_e2e_tutorial_complete"));

    // OK goes back to the level choice, where the next level has opened.
    ASSERT_TRUE(game.Click(play_layout::kBoxOk.x, play_layout::kBoxOk.y));
    SleepSeconds(1.5);
    ASSERT_TRUE(game.Grab(&choice));
    choice.SavePng(Shot("play_e2e_tutorial_choice_after"));
    EXPECT_TRUE(LevelOpen(game, choice, first, play_layout::TutorialLevel(1)));
    ASSERT_TRUE(PlayLevel(game, play_layout::TutorialLevel(1), "levels/tutorial/level01.txt",
                          &inPlay, &box));
    box.SavePng(Shot("play_e2e_tutorial_complete2"));
    ASSERT_TRUE(game.Click(play_layout::kBoxOk.x, play_layout::kBoxOk.y));
    SleepSeconds(1.5);

    // Nothing is saved at exit: the record on disk is the one each solve wrote.
    game.Stop();
    int code = -1;
    ASSERT_TRUE(game.WaitForExit(5.0, &code));
    SaveRecord record;
    ASSERT_TRUE(ReadRecord(game.SaveFile(), &record));
    EXPECT_EQ(record.SolvedCount(0), 2);
    // No clock runs in the tutorial: 120 s left and 10 points a column.
    EXPECT_EQ(record.BestScore(0, 0), 120 + 10 * 3);
    EXPECT_EQ(record.BestScore(0, 1), 120 + 10 * 4);
    EXPECT_EQ(record.episodeTotal[0], 150 + 160);

    // Started again, the tutorial opens with the third level playable and the fourth not.
    ASSERT_TRUE(game.Start()) << game.Output();
    ASSERT_TRUE(OpenFromMenu(game, menu_layout::kTutorial)) << game.Output();
    ASSERT_TRUE(game.Grab(&choice));
    choice.SavePng(Shot("play_e2e_tutorial_choice_restart"));
    EXPECT_TRUE(LevelOpen(game, choice, first, play_layout::TutorialLevel(2)));
    EXPECT_FALSE(LevelOpen(game, choice, first, play_layout::TutorialLevel(3)));
    ASSERT_TRUE(PlayLevel(game, play_layout::TutorialLevel(2), "levels/tutorial/level02.txt",
                          &inPlay, &box));
}

// The first level of each board size from first to last-1, from the level choice's size bar;
// the record on disk then holds each solved.
static void PlayFirstLevels(int first, int last) {
    DotweaveDriver game;
    ASSERT_TRUE(game.Prepare(DotweaveDriver::Options()));
    ASSERT_TRUE(game.Start()) << game.Output();
    ASSERT_TRUE(OpenFromMenu(game, menu_layout::kPlay)) << game.Output();
    DotweaveFrame choice;
    ASSERT_TRUE(game.Grab(&choice));
    choice.SavePng(Shot("play_e2e_levelchoice"));

    for (int size = first; size < last; ++size) {
        SCOPED_TRACE(kSizes[size]);
        const Point sizeButton = play_layout::SizeButton(size);
        ASSERT_TRUE(game.Click(sizeButton.x, sizeButton.y));
        SleepSeconds(3.5);  // the grid slides in again
        DotweaveFrame inPlay, box, halfway;
        ASSERT_TRUE(PlayLevel(game, play_layout::ClassicLevel(0),
                              std::string("levels/") + kSizes[size] + "/level00.txt", &inPlay, &box,
                              &halfway));
        const std::string name = std::string("play_e2e_") + kSizes[size];
        halfway.SavePng(Shot((name + "_halfway").c_str()));
        box.SavePng(Shot((name + "_complete").c_str()));
        ASSERT_TRUE(game.Click(play_layout::kBoxOk.x, play_layout::kBoxOk.y));
        SleepSeconds(1.5);
    }
    game.Stop();
    int code = -1;
    ASSERT_TRUE(game.WaitForExit(5.0, &code));
    SaveRecord record;
    ASSERT_TRUE(ReadRecord(game.SaveFile(), &record));
    for (int size = first; size < last; ++size) {
        EXPECT_EQ(record.SolvedCount(size + 1), 1) << kSizes[size];
        EXPECT_GT(record.BestScore(size + 1, 0), 0) << kSizes[size];
    }
}

TEST(DotweavePlay, TheFirstLevelOfEachSmallerBoardSizeIsPlayedToItsCompletionBox) {
    PlayFirstLevels(0, 4);
}

TEST(DotweavePlay, TheFirstLevelOfEachLargerBoardSizeIsPlayedToItsCompletionBox) {
    PlayFirstLevels(4, 8);
}
