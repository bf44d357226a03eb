// A level with half its pairs solved, drawn by the board's own objects in a real window in each
// of the eight skins, read back: pieces in their pair's colour where paths and dots are, the
// skin's own cell and wall images elsewhere, nothing beside the board.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/board/dot_palette.h"
#include "game/board/g_board.h"
#include "game/board/g_cell_object.h"
#include "game/board/g_dot_pair.h"
#include "game/board/g_grid_object.h"
#include "game/skins/game_skin.h"
#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_math.h"
#include "gfx/runtime/world/gf_game_world.h"
#include "tests/game/board/board_window_fixture.h"
#include "tests/gfx/runtime/sdl_leak_suppressions.h"

namespace {

// 6 x 6: pair A crosses pair B on the bridge, C runs through a horizontal tube, D stays
// unsolved; the rest is walls.
const char* const kLevel =
    "6 6 4 "
    "5 0 2 1 2 2 2 3 2 4 2 "     // A along row 2 over the bridge at (2,2)
    "5 2 0 2 1 2 2 2 3 2 4 "     // B down column 2
    "4 0 4 1 4 2 4 3 4 "         // C along row 4 through the tube at (1,4)
    "4 5 0 5 1 5 2 5 3 "         // D down column 5, left unsolved
    "21 BRIDGE 2 2 TUBE1 1 4 ";  // and the 19 walls
const GfVec2i kWalls[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {3, 0}, {3, 1}, {4, 0},
                          {4, 1}, {0, 3}, {1, 3}, {3, 3}, {4, 3}, {0, 5}, {1, 5},
                          {2, 5}, {3, 5}, {4, 5}, {5, 4}, {5, 5}};

class BoardPixels : public BoardWindow {
protected:
    // A board narrower than 8 cells is drawn at width / 8 of its 600-pixel square: 6 cells of
    // 75 pixels from (331, 75).
    static constexpr int kCellPx = 75;
    static constexpr int kLeft = 331;
    static constexpr int kTop = 75;

    void SetUp() override {
        std::string level = kLevel;
        for (const GfVec2i& w : kWalls) {
            level += "WALL " + std::to_string(w.x) + " " + std::to_string(w.y) + " ";
        }
        ASSERT_TRUE(folder.WriteText("levels/half.txt", level));
        for (int32_t i = 0; i < kGameSkinCount; ++i) {
            ASSERT_TRUE(WriteSkinImages(GameSkinNameByIndex(i), CellGrey(i)));
        }
        OpenWindow();
    }

    static int CellGrey(int32_t skin) { return 40 + 20 * skin; }

    // A cell image of its own grey per skin; piece sheets of 4 x 4 cells of 32 pixels, white in
    // their middle half and clear around it; a wall whose first frame is dark blue.
    bool WriteSkinImages(const std::string& skin, int grey) const {
        const std::string dir = "screen/high/gui/skin_" + skin + "/";
        auto piece = [](int x, int y) {
            const int cx = x % 32;
            const int cy = y % 32;
            const bool inside = cx >= 8 && cx < 24 && cy >= 8 && cy < 24;
            return inside ? GfColorRGBA(255, 255, 255, 255) : GfColorRGBA(0, 0, 0, 0);
        };
        const auto g = static_cast<uint8_t>(grey);
        return folder.WritePng(dir + "cell.png", 32, 32,
                               [g](int, int) { return GfColorRGBA(g, g, g, 255); }) &&
               folder.WritePng(dir + "dots_skin1.png", 128, 128, piece) &&
               folder.WritePng(dir + "dots_skin2.png", 128, 128, piece) &&
               folder.WritePng(dir + "wall.png", 128, 32, [](int x, int) {
                   return x < 32 ? GfColorRGBA(0, 0, 128, 255) : GfColorRGBA(255, 0, 255, 255);
               });
    }

    void DrawFrame(GBoard& board) {
        pixels = Capture([&board] { board.world->Draw(); });
    }
    // The pixel at a point of a cell, in tenths of the cell from its corner.
    BoardRgb At(const GfVec2i& cell, int tx = 5, int ty = 5) const {
        return Pixel(pixels, kLeft + cell.x * kCellPx + tx * kCellPx / 10,
                     kTop + cell.y * kCellPx + ty * kCellPx / 10);
    }

    std::vector<uint8_t> pixels;
};

TEST_F(BoardPixels, HalfSolvedInEachSkin) {
    for (int32_t index = 0; index < kGameSkinCount; ++index) {
        std::unique_ptr<GameSkin> skin(CreateGameSkin(GameSkinNameByIndex(index)));
        SCOPED_TRACE(skin->name.c_str());
        GBoard board("levels/half.txt", 88, skin.get());
        ASSERT_TRUE(board.loaded);
        ASSERT_EQ(board.pairs.count, 4);
        ASSERT_EQ(board.objects.count, 21);
        for (int32_t i = 0; i < 3; ++i) {
            board.pairs[i]->RestoreSolution();
        }
        board.Refresh();
        for (int step = 0; step < 20; ++step) {  // past the intro and the fades
            board.UpdateCamera();
        }
        DrawFrame(board);

        const GfColorRGBA a = DotPalette::Get(0);
        const GfColorRGBA b = DotPalette::Get(1);
        const GfColorRGBA c = DotPalette::Get(2);
        const GfColorRGBA d = DotPalette::Get(3);
        const auto g = static_cast<uint8_t>(CellGrey(index));
        const GfColorRGBA cellGrey(g, g, g, 255);
        EXPECT_TRUE(BoardNear(At({0, 2}), a)) << At({0, 2});
        EXPECT_TRUE(BoardNear(At({4, 2}), a)) << At({4, 2});
        EXPECT_TRUE(BoardNear(At({2, 1}), b)) << At({2, 1});
        // The bridge cell holds both pairs' pieces; the later pair's lies on top.
        EXPECT_TRUE(BoardNear(At({2, 2}), b)) << At({2, 2});
        EXPECT_TRUE(BoardNear(At({1, 4}), c)) << "through the tube: " << At({1, 4});
        EXPECT_TRUE(BoardNear(At({3, 4}), c)) << At({3, 4});
        // D is unsolved: its dots show, the cells between them only the skin's cell image.
        EXPECT_TRUE(BoardNear(At({5, 0}), d)) << At({5, 0});
        EXPECT_TRUE(BoardNear(At({5, 3}), d)) << At({5, 3});
        EXPECT_TRUE(BoardNear(At({5, 1}), cellGrey)) << At({5, 1});
        EXPECT_TRUE(BoardNear(At({5, 2}, 1, 1), cellGrey)) << At({5, 2}, 1, 1);
        EXPECT_TRUE(BoardNear(At({0, 0}), GfColorRGBA(0, 0, 128, 255))) << "a wall";
        EXPECT_TRUE(BoardNear(At({4, 5}, 1, 9), GfColorRGBA(0, 0, 128, 255))) << "a wall";
        // Outside a piece's middle the cell image shows, lit on a complete path by the skin's
        // highlight at the alpha its ripple has reached.
        const float phase = board.CellAt({3, 2})->ripplePhase;
        const float alpha = static_cast<float>(GfTruncToInt(GfQuadraticBezier(0, 128, 32, phase)));
        EXPECT_GT(alpha, 30.0f);
        const GfColorRGBA lit = skin->cellHighlightColor;
        auto blend = [&](uint8_t over) {
            return static_cast<uint8_t>(g + (over - g) * alpha / 255.0f);
        };
        const BoardRgb corner = At({3, 2}, 1, 1);
        EXPECT_TRUE(BoardNear(corner, GfColorRGBA(blend(lit.r), blend(lit.g), blend(lit.b), 255)))
            << corner;
        EXPECT_TRUE(BoardNear(At({4, 4}, 1, 1), cellGrey)) << "off every path";
        // Nothing beside the board: over the bar, and in the inset around a narrow board.
        for (const GfVec2i& off : {GfVec2i(100, 300), GfVec2i(kLeft - 3, 300),
                                   GfVec2i(600, kTop - 3), GfVec2i(kLeft + 6 * kCellPx + 2, 300)}) {
            const BoardRgb p = Pixel(pixels, off.x, off.y);
            EXPECT_EQ(p.r + p.g + p.b, 0) << off.x << "," << off.y;
        }
    }
}

}  // namespace
