// The board's cells on screen, from the game's own layout code.
#include "tests/game/e2e/board_on_screen.h"

#include <unistd.h>

#include <memory>

#include "game/board/g_board.h"
#include "game/board/g_dot_pair.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/the_app.h"
#include "game/skins/game_skin.h"
#include "gfx/core/gf_assets.h"
#include "gfx/runtime/gf_frame_clock.h"
#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/world/gf_game_world.h"

DotweaveDriver::Point BoardOnScreen::CellCentre(int x, int y) const {
    return {originX + cellSize * (static_cast<float>(x) + 0.5f),
            originY + cellSize * (static_cast<float>(y) + 0.5f)};
}

namespace {

// The board the game would build in that folder, its camera settled, read into out: from the
// level file when levelPath is set, else an empty board side x side. False when it has no
// world, or when the file does not load.
bool ReadBoardOnScreen(const std::string& folder, const char* levelPath, int side, int bar,
                       BoardOnScreen* out) {
    char old[4096] = {};
    if (getcwd(old, sizeof(old)) == nullptr || chdir(folder.c_str()) != 0) {
        return false;
    }
    bool ok = false;
    if (GfAssets* assets = GfAssets::Create()) {
        TheApp::AddAliasesAndArchives(*assets);
        GfSetScreenSize(1024, 600);
        GfFrameClock::Instance().SetLastStepMs(33);
        std::unique_ptr<GameSkin> skin(CreateGameSkin("default"));
        std::unique_ptr<GBoard> board(levelPath != nullptr
                                          ? new GBoard(levelPath, bar, skin.get())
                                          : new GBoard(side, side, bar, skin.get()));
        for (int i = 0; i < 200 && board->world != nullptr; ++i) {
            board->UpdateCamera();
        }
        if ((levelPath == nullptr || board->loaded) && board->world != nullptr) {
            const GfTransform2D& view = board->world->GetViewMatrix();
            const GfVec2 origin = view.Apply(GfVec2(0.0f, 0.0f));
            const GfVec2 unit = view.Apply(GfVec2(100.0f, 0.0f));
            out->originX = origin.x;
            out->originY = origin.y;
            out->cellSize = unit.x - origin.x;
            out->width = board->width;
            out->height = board->height;
            out->solutions.clear();
            for (const GDotPair* pair : board->pairs) {
                std::vector<DotweaveDriver::Point> points;
                for (const GfVec2i& cell : pair->solution) {
                    points.push_back(out->CellCentre(cell.x, cell.y));
                }
                out->solutions.push_back(points);
            }
            ok = true;
        }
        board->Clear();
        board.reset();
        skin.reset();
        GfAssets::Destroy();
    }
    return chdir(old) == 0 && ok;
}

}  // namespace

bool LoadBoardOnScreen(const std::string& folder, const std::string& levelPath,
                       BoardOnScreen* out) {
    return ReadBoardOnScreen(folder, levelPath.c_str(), 0, GameScene::kBarSize, out);
}

bool EmptyBoardOnScreen(const std::string& folder, int side, int bar, BoardOnScreen* out) {
    return ReadBoardOnScreen(folder, nullptr, side, bar, out);
}

bool PlaySolutions(DotweaveDriver& game, const BoardOnScreen& board, size_t first, size_t last) {
    for (size_t i = first; i < board.solutions.size() && i < last; ++i) {
        std::vector<DotweaveDriver::Point> points = board.solutions[i];
        // A hand's drag first reports a move inside the pressed cell, where the game takes up
        // the pair; then one move a cell.
        if (points.size() >= 2) {
            const DotweaveDriver::Point a = points[0];
            const DotweaveDriver::Point b = points[1];
            points.insert(points.begin() + 1, {a.x + (b.x - a.x) * 0.2f, a.y + (b.y - a.y) * 0.2f});
        }
        if (!game.Drag(points, board.cellSize, 5)) {
            return false;
        }
    }
    return true;
}
