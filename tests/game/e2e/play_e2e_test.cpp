// Playing the game as a player does: through the intro and the menu into the tutorial, the
// first levels played by dragging each stored solution from dot to dot, the completion box
// read back from the screen, the next level, and the progress still there after a restart;
// then the first level of every board size.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "game/progress/save_record.h"
#include "tests/game/e2e/board_on_screen.h"
#include "tests/game/e2e/dotweave_driver.h"
#include "tests/game/e2e/menu_layout.h"
#include "tests/game/e2e/play_layout.h"

namespace {

using Point = DotweaveDriver::Point;

constexpr const char* kSizes[] = {"8x8",   "9x9",   "10x10", "12x12",
                                  "14x14", "16x16", "18x18", "20x20"};

std::string Shot(const char* name) {
    return std::string(GF_SCREENSHOT_DIR) + "/" + name + ".png";
}

void SleepSeconds(double s) {
    std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

DotweaveFrame::Rgb Around(const DotweaveDriver& game, const DotweaveFrame& frame, Point p,
                          int half) {
    return frame.MeanOf(game.ToWindowX(p.x) - half, game.ToWindowY(p.y) - half, 2 * half, 2 * half);
}

// The menu has come in once its Play button stands out from the gap above it.
bool MenuShows(const DotweaveDriver& game, const DotweaveFrame& frame) {
    const float y = menu_layout::CentreY(menu_layout::kPlay);
    const Point face{menu_layout::kColumnCentreX - 80.0f, y + 20.0f};
    const Point gap{menu_layout::kColumnCentreX - 80.0f,
                    y - menu_layout::kButtonHeight / 2.0f - 6.0f};
    return Around(game, frame, face, 3).DistanceTo(Around(game, frame, gap, 2)) >= 40;
}

// Waits for the menu, then opens one of its screens and lets its level grid slide in.
bool OpenFromMenu(DotweaveDriver& game, menu_layout::Button button) {
    DotweaveFrame frame;
    if (!game.WaitFor([&](const DotweaveFrame& f) { return MenuShows(game, f); }, 30.0, &frame)) {
        return false;
    }
    SleepSeconds(2.5);  // the column's slide ends
    if (!game.Click(menu_layout::kColumnCentreX, menu_layout::CentreY(button))) {
        return false;
    }
    SleepSeconds(4.5);
    return true;
}

// Opens a level from the level choice, plays it by its stored solutions and waits for the
// completion box, whose frame ends in `box`. False, with the reason, when any of it fails.
::testing::AssertionResult PlayLevel(DotweaveDriver& game, Point levelButton,
                                     const std::string& levelPath, DotweaveFrame* inPlay,
                                     DotweaveFrame* box, DotweaveFrame* halfway = nullptr) {
    BoardOnScreen board;
    if (!LoadBoardOnScreen(game.Folder(), levelPath, &board)) {
        return ::testing::AssertionFailure() << levelPath << " does not load";
    }
    if (!game.Click(levelButton.x, levelButton.y)) {
        return ::testing::AssertionFailure() << "no click";
    }
    // The fades and the board's camera intro.
    SleepSeconds(2.0);
    if (!game.Grab(inPlay)) {
        return ::testing::AssertionFailure() << "no frame";
    }
    const size_t half = board.solutions.size() / 2;
    if (!PlaySolutions(game, board, 0, half) || (halfway != nullptr && !game.Grab(halfway)) ||
        !PlaySolutions(game, board, half)) {
        return ::testing::AssertionFailure() << "the drags failed";
    }
    // Solved: two seconds later the box comes. Its backdrop dims the whole screen (the menu
    // button too, which nothing else covers) and its OK button shows where the panel puts it.
    // A moment in, the bar's buttons are already disabled for the wait.
    SleepSeconds(0.3);
    DotweaveFrame solved;
    if (!game.Grab(&solved)) {
        return ::testing::AssertionFailure() << "no frame";
    }
    const DotweaveFrame::Rgb menu = Around(game, solved, play_layout::kMenuButton, 10);
    const DotweaveFrame::Rgb ok = Around(game, solved, play_layout::kBoxOk, 10);
    auto brightness = [](const DotweaveFrame::Rgb& c) { return c.r + c.g + c.b; };
    if (!game.WaitFor(
            [&](const DotweaveFrame& f) {
                return 2 * brightness(Around(game, f, play_layout::kMenuButton, 10)) <
                           brightness(menu) &&
                       Around(game, f, play_layout::kBoxOk, 10).DistanceTo(ok) >= 30;
            },
            8.0, box)) {
        inPlay->SavePng(Shot("play_e2e_failed_start"));
        box->SavePng(Shot("play_e2e_failed_end"));
        return ::testing::AssertionFailure()
               << "no completion box for " << levelPath << " (board at " << board.originX << ", "
               << board.originY << ", cell " << board.cellSize << ")\n"
               << game.Output();
    }
    SleepSeconds(0.5);  // the panel's clip has come in
    game.Grab(box);
    return ::testing::AssertionSuccess();
}

bool ReadRecord(const std::string& path, SaveRecord* record) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (bytes.size() != static_cast<size_t>(SaveRecord::kBytes)) {
        return false;
    }
    record->Read(bytes.data());
    return true;
}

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
