// Every shipped level, played as a player would: each stored solution dragged from its first
// dot cell by cell to the other completes the board, and the level writes back byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/board/g_board.h"
#include "game/board/g_dot_pair.h"
#include "gfx/core/gf_assets.h"
#include "gfx/runtime/gf_screen.h"
#include "tests/game/board/board_fixture.h"

namespace {

std::vector<std::string> ShippedLevels() {
    std::vector<std::string> out;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(GF_LEVELS_DIR, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".txt") {
            out.push_back(entry.path().string());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Drags every pair's solution in file order, at the screen points of the cells' centres; the
// first problem found, or empty.
std::string Replay(GBoard& board) {
    BoardPointer pointer(board, true);
    for (int32_t i = 0; i < board.pairs.count; ++i) {
        const GDotPair& pair = *board.pairs[i];
        const GfArray<GfVec2i> solution = pair.solution;
        pointer.Press(solution[0]);
        pointer.Move(solution[0]);
        for (int32_t k = 1; k < solution.count; ++k) {
            pointer.Move(solution[k]);
        }
        pointer.Release(solution[solution.count - 1]);
        if (!pair.complete) {
            return "pair " + std::to_string(i) + " does not complete: " + PathText(pair);
        }
        if (pointer.connects != i + 1) {
            return "pair " + std::to_string(i) + " played " + std::to_string(pointer.connects) +
                   " connect sounds in all";
        }
    }
    for (int32_t i = 0; i < board.pairs.count; ++i) {
        const GDotPair& pair = *board.pairs[i];
        bool same = pair.path.count == pair.solution.count;
        for (int32_t k = 0; same && k < pair.path.count; ++k) {
            same = pair.path[k] == pair.solution[k];
        }
        if (!same) {
            return "pair " + std::to_string(i) + " was cut by a later one: " + PathText(pair);
        }
    }
    if (!board.AllPairsConnected()) {
        return "not every pair is connected";
    }
    if (!board.IsFilled()) {
        return "the board is not filled";
    }
    return "";
}

TEST(ShippedLevels, EverySolutionDrawnByPointerSolvesItsLevel) {
    const std::vector<std::string> levels = ShippedLevels();
    ASSERT_FALSE(levels.empty()) << GF_LEVELS_DIR;
    for (const std::string& path : levels) {
        GfAssets::Create();
        GfSetScreenSize(1024, 600);
        GBoard board(path.c_str(), 88, nullptr);
        ASSERT_TRUE(board.loaded) << path;
        const std::string problem = Replay(board);
        EXPECT_EQ(problem, "") << path;
        // Drawn from dot A along the solution, every path is written as the file stores it.
        EXPECT_EQ(board.FormatLevel().c_str(), FileBytes(path)) << path;
        GfAssets::Destroy();
    }
}

}  // namespace
