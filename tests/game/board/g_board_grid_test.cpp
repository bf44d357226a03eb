// The board's world: where a board is shown beside the button bar, the camera's intro and
// follow, and which cell lies under a screen point.
#include <gtest/gtest.h>

#include "game/board/g_board.h"
#include "game/board/g_cell_object.h"
#include "gfx/runtime/gf_frame_clock.h"
#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/world/gf_game_world.h"

namespace {

struct FitCase {
    int32_t screenW, screenH, cols, rows;
    GfRect shown;  // the world's screen rectangle
};

TEST(GBoardGrid, ShowsTheBoardInASquareBesideTheBar) {
    const FitCase cases[] = {
        {1024, 600, 8, 8, {256, 0, 600, 600}},
        {1024, 600, 20, 20, {256, 0, 600, 600}},
        {1024, 600, 5, 5, {368.5f, 112.5f, 375, 375}},
        {1024, 600, 3, 3, {443.5f, 187.5f, 225, 225}},
        {600, 1024, 8, 8, {0, 256, 600, 600}},
        {600, 1024, 5, 5, {112.5f, 368.5f, 375, 375}},
        {1024, 600, 12, 6, {256, 0, 600, 600}},    // not square: stretched into the square
        {1024, 1000, 10, 10, {88, 32, 936, 936}},  // the bar leaves less than the height
    };
    for (const FitCase& c : cases) {
        GfSetScreenSize(c.screenW, c.screenH);
        GBoard board(c.cols, c.rows, 88, nullptr);
        SCOPED_TRACE(std::to_string(c.screenW) + "x" + std::to_string(c.screenH) + ", board " +
                     std::to_string(c.cols) + "x" + std::to_string(c.rows));
        ASSERT_NE(board.world, nullptr);
        EXPECT_FLOAT_EQ(board.world->GetScreenOffset().x, c.shown.x);
        EXPECT_FLOAT_EQ(board.world->GetScreenOffset().y, c.shown.y);
        EXPECT_FLOAT_EQ(board.world->GetScreenSize().x, c.shown.w);
        EXPECT_FLOAT_EQ(board.world->GetScreenSize().y, c.shown.h);
        const float bw = 100.0f * c.cols;
        const float bh = 100.0f * c.rows;
        EXPECT_EQ(board.view, GfRect(0, 0, bw, bh));
        EXPECT_EQ(board.homeView, board.view);
        EXPECT_EQ(board.startView, GfRect(-bh / 2, -bh / 2, bw + bh, 2 * bh));
        EXPECT_EQ(board.world->GetWorldRect(), GfRect(0, 0, bw, bh));
        EXPECT_EQ(board.cells.count, c.cols * c.rows);
    }
    GfSetScreenSize(1024, 600);
}

TEST(GBoardGrid, TheIntroZoomsInForHalfASecondThenTheViewFollowsHalfway) {
    GfSetScreenSize(1024, 600);
    GfFrameClock::Instance().SetLastStepMs(33);
    GBoard board(6, 6, 88, nullptr);
    EXPECT_EQ(board.world->GetViewRect(), GfRect(-300, -300, 1200, 1200));
    for (int step = 1; step <= 15; ++step) {
        board.UpdateCamera();
        EXPECT_TRUE(board.cameraIntro) << step;
        const float t = 0.066f * step;
        EXPECT_NEAR(board.world->GetViewRect().x, -300 + 300 * t, 0.01f) << step;
        EXPECT_NEAR(board.world->GetViewRect().w, 1200 - 600 * t, 0.01f) << step;
    }
    board.UpdateCamera();
    EXPECT_FALSE(board.cameraIntro);
    EXPECT_EQ(board.world->GetViewRect(), board.view);

    board.view = GfRect(100, 200, 300, 400);
    board.UpdateCamera();
    EXPECT_EQ(board.world->GetViewRect(), GfRect(50, 100, 450, 500));
    board.UpdateCamera();
    EXPECT_EQ(board.world->GetViewRect(), GfRect(75, 150, 375, 450));
}

TEST(GBoardGrid, FindsTheCellUnderAScreenPoint) {
    GfSetScreenSize(1024, 600);
    GfFrameClock::Instance().SetLastStepMs(33);
    GBoard board(8, 8, 88, nullptr);
    GfVec2i cell;
    EXPECT_FALSE(board.CellUnderPoint(GfVec2(300, 300), &cell));  // not in the world yet
    for (int i = 0; i < 16; ++i) {
        board.UpdateCamera();
    }
    // The board fills (256, 0, 600, 600): a cell is 75 units on screen.
    struct PointCase {
        float x, y;
        bool found;
        GfVec2i cell;
    };
    const PointCase cases[] = {
        {256 + 37.5f, 37.5f, true, {0, 0}},
        {256 + 7 * 75 + 10, 7 * 75 + 10, true, {7, 7}},
        {256 + 3 * 75 + 1, 2 * 75 + 74, true, {3, 2}},
        {256 + 75, 40, true, {0, 0}},     // on the line between two cells: the first
        {256 + 75, 75, true, {0, 0}},     // at a corner of four
        {256 - 0.3f, 10, true, {0, 0}},   // less than a unit left of the board
        {256 + 10, -0.3f, true, {0, 0}},  // less than a unit above it
        {256 - 2, 10, false, {}},
        {256 + 601, 10, false, {}},
        {100, 300, false, {}},  // over the bar
    };
    for (const PointCase& c : cases) {
        GfVec2i found(-1, -1);
        EXPECT_EQ(board.CellUnderPoint(GfVec2(c.x, c.y), &found), c.found) << c.x << "," << c.y;
        if (c.found) {
            EXPECT_EQ(found, c.cell) << c.x << "," << c.y;
        }
    }
    GBoard none(0, 0, 88, nullptr);
    EXPECT_FALSE(none.CellUnderPoint(GfVec2(300, 300), &cell));
    none.UpdateCamera();  // nothing to move
}

}  // namespace
