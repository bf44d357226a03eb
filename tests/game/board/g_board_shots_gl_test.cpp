// The game's own art: one 10 x 10 level with a bridge and a tube, half its pairs solved, drawn
// by the board's objects over each skin's background in a real window. The frames are kept
// as board-<skin>.png in the folder the test runs in (for the docs) and read back: the solved paths
// change exactly the cells they cover. Skipped while the data folder holds no skin art.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/board/g_board.h"
#include "game/board/g_dot_pair.h"
#include "game/board/g_grid_object.h"
#include "game/skins/game_skin.h"
#include "gfx/core/gf_assets.h"
#include "gfx/runtime/gf_canvas.h"
#include "gfx/runtime/world/gf_game_world.h"
#include "tests/game/board/board_window_fixture.h"
#include "tests/gfx/runtime/sdl_leak_suppressions.h"

namespace {

class BoardShots : public BoardWindow {
protected:
    void SetUp() override {
        const std::filesystem::path data = GF_DATA_DIR;
        if (!std::filesystem::exists(data / "screen.data")) {
            GTEST_SKIP() << "no built data folder";
        }
        for (const char* archive : {"screen.data", "levels.data"}) {
            std::filesystem::create_symlink(data / archive,
                                            std::filesystem::path(folder.root) / "data" / archive);
        }
        OpenWindow();
        ASSERT_TRUE(GfAssets::Instance()->MountArchive("screen.data"));
        ASSERT_TRUE(GfAssets::Instance()->MountArchive("levels.data"));
    }

    // The first 10 x 10 level holding a bridge and a tube.
    static std::string LevelWithBridgeAndTube() {
        for (int i = 0; i < 60; ++i) {
            char path[64];
            std::snprintf(path, sizeof(path), "levels/10x10/level%.2d.txt", i);
            GBoard board(path, 88, nullptr);
            bool bridge = false;
            bool tube = false;
            for (const GGridObject* o : board.objects) {
                bridge = bridge || o->kind == GGridKind::Bridge;
                tube = tube || o->kind == GGridKind::Tube;
            }
            if (bridge && tube) {
                return path;
            }
        }
        return "";
    }

    // Half the pairs: those that cross a bridge or a tube first, then the others in order.
    static std::vector<int32_t> HalfThePairs(const GBoard& board) {
        std::vector<int32_t> chosen;
        std::vector<int32_t> rest;
        for (int32_t i = 0; i < board.pairs.count; ++i) {
            bool crosses = false;
            for (const GfVec2i& c : board.pairs[i]->solution) {
                crosses = crosses || board.ObjectAt(c) != nullptr;
            }
            (crosses ? chosen : rest).push_back(i);
        }
        chosen.insert(chosen.end(), rest.begin(), rest.end());
        chosen.resize(static_cast<size_t>(board.pairs.count + 1) / 2);
        return chosen;
    }

    // The skin's background over the screen, as its plane draws it, then the board.
    std::vector<uint8_t> Frame(const GameSkin& skin, GBoard& board) {
        return Capture([&skin, &board] {
            GfCanvas* canvas = GfCanvas::Get();
            canvas->SetColor(skin.backgroundColor);
            canvas->DrawImage(skin.backgroundImage, 0, 0, kWidth, kHeight);
            canvas->SetColor(GfColorRGBA(255, 255, 255, 255));
            board.world->Draw();
        });
    }

    // How many pixels of a cell's middle differ between two frames (10 x 10 board: 60-pixel
    // cells from (256, 0)).
    static int Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                       const GfVec2i& cell) {
        int changed = 0;
        for (int y = 20; y < 40; ++y) {
            for (int x = 20; x < 40; ++x) {
                const size_t i = (static_cast<size_t>(cell.y * 60 + y) * kWidth +
                                  static_cast<size_t>(256 + cell.x * 60 + x)) *
                                 4;
                const int d = std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) +
                              std::abs(a[i + 2] - b[i + 2]);
                changed += d > 24 ? 1 : 0;
            }
        }
        return changed;
    }
};

TEST_F(BoardShots, HalfSolvedInEachSkin) {
    const std::string level = LevelWithBridgeAndTube();
    ASSERT_FALSE(level.empty());
    for (int32_t index = 0; index < kGameSkinCount; ++index) {
        // Clips are cached by the name asked for ("skin:bridge.act"), not by the skin's folder.
        GfAssets::Instance()->UnloadAnimationClips();
        std::unique_ptr<GameSkin> skin(CreateGameSkin(GameSkinNameByIndex(index)));
        SCOPED_TRACE(skin->name.c_str());
        if (GfAssets::Instance()->GetImage("skin:dots_skin1.png") == nullptr) {
            GTEST_SKIP() << "no skin art in the data folder";
        }
        GBoard board(level.c_str(), 88, skin.get());
        ASSERT_TRUE(board.loaded);
        for (int step = 0; step < 20; ++step) {
            board.UpdateCamera();
        }
        const std::vector<uint8_t> unsolved = Frame(*skin, board);

        std::set<std::pair<int, int>> covered;
        for (int32_t i : HalfThePairs(board)) {
            GDotPair& pair = *board.pairs[i];
            pair.RestoreSolution();
            for (int32_t k = 1; k + 1 < pair.solution.count; ++k) {
                covered.insert({pair.solution[k].x, pair.solution[k].y});
            }
        }
        board.Refresh();
        // Past the fades and far enough into the ripple for the highlight to settle.
        for (int step = 0; step < 300; ++step) {
            board.UpdateCamera();
        }
        const std::vector<uint8_t> half = Frame(*skin, board);
        SavePng(half,
                (startFolder / (std::string("board-") + skin->name.c_str() + ".png")).string());

        for (int32_t y = 0; y < board.height; ++y) {
            for (int32_t x = 0; x < board.width; ++x) {
                const GfVec2i cell(x, y);
                const bool dot =
                    board.PairAt(cell) != nullptr && board.PairAt(cell)->IsEndpoint(cell);
                if (dot) {
                    continue;  // shown before and after, its link aside
                }
                const int changed = Changed(unsolved, half, cell);
                if (covered.count({x, y}) != 0) {
                    EXPECT_GT(changed, 40) << "a solved path's cell " << x << "," << y;
                } else {
                    EXPECT_EQ(changed, 0) << "a cell no solved path covers " << x << "," << y;
                }
            }
        }
    }
}

}  // namespace
