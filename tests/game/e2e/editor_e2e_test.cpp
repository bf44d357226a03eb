// Making a level in the editor as a developer does, with real pointer events: from the set-up
// screen through the level choice into an empty 8 x 8 board, dots, walls and paths placed by
// hand, the level saved (its file read back from disk), then played in a test play, whose
// completion leads back to the editor with the board as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/board/dot_palette.h"
#include "tests/game/e2e/board_on_screen.h"
#include "tests/game/e2e/dotweave_driver.h"
#include "tests/game/e2e/editor_layout.h"
#include "tests/game/e2e/play_layout.h"
#include "tests/game/e2e/play_steps.h"

namespace {

using Point = DotweaveDriver::Point;
using editor_layout::FileButtonAt;
using editor_layout::ToolButton;

struct Cell {
    int x, y;
};

// The level: seven pairs whose paths fill the board with four walls. Each path runs from the
// pair's first dot to its second.
const std::vector<std::vector<Cell>> kPaths = {
    {{0, 0},
     {1, 0},
     {2, 0},
     {3, 0},
     {4, 0},
     {5, 0},
     {6, 0},
     {7, 0},
     {7, 1},
     {6, 1},
     {5, 1},
     {4, 1}},
    {{0, 1}, {1, 1}, {2, 1}, {3, 1}},
    {{0, 2},
     {1, 2},
     {2, 2},
     {3, 2},
     {4, 2},
     {5, 2},
     {6, 2},
     {7, 2},
     {7, 3},
     {6, 3},
     {5, 3},
     {4, 3},
     {3, 3},
     {2, 3}},
    {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}},
    {{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {7, 6}, {7, 7}},
    {{0, 6}, {1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6}},
    {{0, 7}, {1, 7}, {2, 7}, {3, 7}, {4, 7}, {5, 7}, {6, 7}},
};
const std::vector<Cell> kWalls = {{0, 3}, {1, 3}, {6, 4}, {7, 4}};

// The level file the editor writes for it, line feed then carriage return after each line.
std::string ExpectedFile() {
    std::string text = "{(8,8)," + std::to_string(kPaths.size()) + "}\n\r";
    for (const std::vector<Cell>& path : kPaths) {
        text += "{" + std::to_string(path.size()) + ",";
        for (const Cell& c : path) {
            text += "(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")";
        }
        text += "}\n\r";
    }
    text += "{" + std::to_string(kWalls.size()) + "}\n\r";
    for (const Cell& c : kWalls) {
        text += "{WALL,(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")}\n\r";
    }
    return text;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int Brightness(const DotweaveFrame::Rgb& c) {
    return c.r + c.g + c.b;
}

// Waits until an OK box has come over the screen: its backdrop dims what `before` showed at
// `dimmed` (a button outside the panel) to less than half, and its button stands where
// `before` showed something else.
bool WaitForOkBox(DotweaveDriver& game, const DotweaveFrame& before, Point dimmed,
                  DotweaveFrame* box) {
    const DotweaveFrame::Rgb was = Around(game, before, play_layout::kBoxOk, 10);
    const int lit = Brightness(Around(game, before, dimmed, 10));
    const bool shown = game.WaitFor(
        [&](const DotweaveFrame& f) {
            return 2 * Brightness(Around(game, f, dimmed, 10)) < lit &&
                   Around(game, f, play_layout::kBoxOk, 10).DistanceTo(was) >= 30;
        },
        8.0, box);
    SleepSeconds(0.5);  // the panel's clip has come in
    return shown && game.Grab(box);
}

}  // namespace

TEST(DotweaveEditor, ALevelIsMadeByHandSavedToDiskAndTestPlayedBackToTheEditor) {
    DotweaveDriver game;
    DotweaveDriver::Options options;
    options.program = DOTWEAVE_EDITOR_START_EXE;
    ASSERT_TRUE(game.Prepare(options));
    // Without the level archive no level loads: the editor opens each as an empty board of its
    // size, and a saved level is read back from its own file.
    std::filesystem::remove(game.Folder() + "/data/levels.data");
    ASSERT_TRUE(game.Start()) << game.Output();

    // The set-up screen: its dark blue veil, and the Classic button standing out of it.
    DotweaveFrame frame;
    ASSERT_TRUE(game.WaitFor(
        [&](const DotweaveFrame& f) {
            const DotweaveFrame::Rgb corner = Around(game, f, {20.0f, 20.0f}, 5);
            return corner.b >= 8 && corner.b > corner.r + 6 && corner.b > corner.g + 6 &&
                   Around(game, f, editor_layout::SetupRow(1), 5).DistanceTo(corner) >= 40;
        },
        20.0, &frame))
        << game.Output();
    SleepSeconds(0.5);
    ASSERT_TRUE(game.Grab(&frame));
    frame.SavePng(Shot("editor_e2e_setup"));

    const Point classic = editor_layout::SetupRow(1);
    ASSERT_TRUE(game.Click(classic.x, classic.y));
    SleepSeconds(4.5);  // the fade and the level grid's slide
    ASSERT_TRUE(game.Grab(&frame));
    frame.SavePng(Shot("editor_e2e_choice"));
    const Point first = play_layout::ClassicLevel(0);
    ASSERT_TRUE(game.Click(first.x, first.y));
    SleepSeconds(2.5);  // the board's camera intro

    BoardOnScreen board;
    ASSERT_TRUE(
        EmptyBoardOnScreen(game.Folder(), 8, static_cast<int>(editor_layout::kBoardBar), &board));
    auto at = [&](const Cell& c) { return board.CellCentre(c.x, c.y); };
    DotweaveFrame empty;
    ASSERT_TRUE(game.Grab(&empty));
    empty.SavePng(Shot("editor_e2e_empty"));
    // An empty board: every cell alike.
    const DotweaveFrame::Rgb bare = Around(game, empty, at({3, 3}), 4);
    EXPECT_LT(Around(game, empty, at({0, 0}), 4).DistanceTo(bare), 12);
    EXPECT_LT(Around(game, empty, at({7, 7}), 4).DistanceTo(bare), 12);

    // The dots, pair by pair, then the walls.
    Point tool = ToolButton(editor_layout::kDot);
    ASSERT_TRUE(game.Click(tool.x, tool.y));
    SleepSeconds(0.3);
    for (const std::vector<Cell>& path : kPaths) {
        ASSERT_TRUE(game.Click(at(path.front()).x, at(path.front()).y));
        SleepSeconds(0.15);
        ASSERT_TRUE(game.Click(at(path.back()).x, at(path.back()).y));
        SleepSeconds(0.15);
    }
    tool = ToolButton(editor_layout::kWall);
    ASSERT_TRUE(game.Click(tool.x, tool.y));
    SleepSeconds(0.3);
    for (const Cell& c : kWalls) {
        ASSERT_TRUE(game.Click(at(c).x, at(c).y));
        SleepSeconds(0.15);
    }
    SleepSeconds(0.8);  // the dots fade in
    DotweaveFrame placed;
    ASSERT_TRUE(game.Grab(&placed));
    placed.SavePng(Shot("editor_e2e_placed"));
    for (size_t i = 0; i < kPaths.size(); ++i) {
        // The white pair's dots are told from the cells by their outline only.
        const GfColorRGBA colour = DotPalette::Get(static_cast<int32_t>(i));
        const bool white = colour.r > 200 && colour.g > 200 && colour.b > 200;
        for (const Cell& dot : {kPaths[i].front(), kPaths[i].back()}) {
            if (white) {
                EXPECT_GE(Around(game, placed, at(dot), 12).DistanceTo(bare), 8);
            } else {
                EXPECT_GE(Around(game, placed, at(dot), 4).DistanceTo(bare), 40)
                    << dot.x << "," << dot.y;
            }
        }
    }
    for (const Cell& c : kWalls) {
        EXPECT_GE(Around(game, placed, at(c), 4).DistanceTo(bare), 30) << c.x << "," << c.y;
    }
    // Between two dots the cells are still bare.
    EXPECT_LT(Around(game, placed, at({3, 0}), 4).DistanceTo(bare), 12);

    // The paths, dragged from dot to dot.
    tool = ToolButton(editor_layout::kConnect);
    ASSERT_TRUE(game.Click(tool.x, tool.y));
    SleepSeconds(0.3);
    board.solutions.clear();
    for (const std::vector<Cell>& path : kPaths) {
        std::vector<Point> points;
        for (const Cell& c : path) {
            points.push_back(at(c));
        }
        board.solutions.push_back(points);
    }
    ASSERT_TRUE(PlaySolutions(game, board, 0, 4));
    // A first dot of an eighth pair, its cross marking where its partner may not go.
    tool = ToolButton(editor_layout::kDot);
    ASSERT_TRUE(game.Click(tool.x, tool.y));
    SleepSeconds(0.3);
    ASSERT_TRUE(game.Click(at({3, 6}).x, at({3, 6}).y));
    SleepSeconds(0.8);
    DotweaveFrame making;
    ASSERT_TRUE(game.Grab(&making));
    making.SavePng(Shot("editor_e2e_making"));
    EXPECT_GE(Around(game, making, at({3, 0}), 4).DistanceTo(bare), 40);  // on the first path
    EXPECT_GE(Around(game, making, at({3, 6}), 4).DistanceTo(bare), 40);  // the new dot
    EXPECT_LT(Around(game, making, at({5, 6}), 4).DistanceTo(bare), 12);  // not drawn yet
    // Another tool drops the half-placed pair.
    tool = ToolButton(editor_layout::kConnect);
    ASSERT_TRUE(game.Click(tool.x, tool.y));
    SleepSeconds(0.5);
    DotweaveFrame dropped;
    ASSERT_TRUE(game.Grab(&dropped));
    EXPECT_LT(Around(game, dropped, at({3, 6}), 4).DistanceTo(bare), 12);
    ASSERT_TRUE(PlaySolutions(game, board, 4));
    SleepSeconds(0.8);
    DotweaveFrame made;
    ASSERT_TRUE(game.Grab(&made));
    made.SavePng(Shot("editor_e2e_made"));

    // Saved: the box, and the file in a folder of its own under data/.
    const std::string saved = game.Folder() + "/data/levels/8x8/level00.txt";
    ASSERT_FALSE(std::filesystem::exists(saved));
    Point button = FileButtonAt(editor_layout::kSave);
    ASSERT_TRUE(game.Click(button.x, button.y));
    DotweaveFrame box;
    ASSERT_TRUE(WaitForOkBox(game, made, FileButtonAt(editor_layout::kMenu), &box))
        << game.Output();
    box.SavePng(Shot("editor_e2e_saved"));
    EXPECT_EQ(ReadFile(saved), ExpectedFile());
    ASSERT_TRUE(game.Click(play_layout::kBoxOk.x, play_layout::kBoxOk.y));
    SleepSeconds(1.0);

    // The test play: the game scene plays levels/test.txt, the same level.
    button = FileButtonAt(editor_layout::kTest);
    ASSERT_TRUE(game.Click(button.x, button.y));
    SleepSeconds(2.5);  // the game's fade-in and camera intro
    EXPECT_EQ(ReadFile(game.Folder() + "/data/levels/test.txt"), ExpectedFile());
    BoardOnScreen play;
    ASSERT_TRUE(LoadBoardOnScreen(game.Folder(), "levels/test.txt", &play));
    DotweaveFrame inPlay;
    ASSERT_TRUE(game.Grab(&inPlay));
    inPlay.SavePng(Shot("editor_e2e_test_play"));
    // The level's dots, without the editor's paths: play starts afresh.
    const DotweaveFrame::Rgb playBare = Around(game, inPlay, play.CellCentre(3, 0), 4);
    EXPECT_GE(Around(game, inPlay, play.CellCentre(0, 0), 4).DistanceTo(playBare), 40);
    EXPECT_LT(Around(game, inPlay, play.CellCentre(3, 6), 4).DistanceTo(playBare), 12);
    ASSERT_TRUE(PlaySolutions(game, play));
    // The box comes two seconds after the solve, over the solved board.
    DotweaveFrame solved;
    ASSERT_TRUE(game.Grab(&solved));
    ASSERT_TRUE(WaitForOkBox(game, solved, play_layout::kMenuButton, &box)) << game.Output();
    box.SavePng(Shot("editor_e2e_test_complete"));
    ASSERT_TRUE(game.Click(play_layout::kBoxOk.x, play_layout::kBoxOk.y));

    // Back in the editor once the game has faded out, its board unchanged.
    const Point dot = ToolButton(editor_layout::kDot);
    DotweaveFrame back;
    EXPECT_TRUE(game.WaitFor(
        [&](const DotweaveFrame& f) {
            return Around(game, f, dot, 6).DistanceTo(Around(game, made, dot, 6)) < 20;
        },
        8.0, &back));
    SleepSeconds(0.5);
    ASSERT_TRUE(game.Grab(&back));
    back.SavePng(Shot("editor_e2e_back"));
    for (const Cell& c : {Cell{3, 0}, Cell{0, 3}, Cell{5, 5}, Cell{7, 7}}) {
        EXPECT_LT(Around(game, back, at(c), 4).DistanceTo(Around(game, made, at(c), 4)), 20)
            << c.x << "," << c.y;
    }
    EXPECT_LT(Around(game, back, dot, 6).DistanceTo(Around(game, made, dot, 6)), 20);
    game.Stop();
}
