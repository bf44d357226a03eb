// Where the game shows a level's cells, worked out by the game's own board code for the
// 1024 x 600 screen beside the game scene's button bar, and the stored solutions as the
// pointer drags to play them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/game/e2e/dotweave_driver.h"

struct BoardOnScreen {
    int width = 0;
    int height = 0;
    // Per pair in file order: its solution's cell centres in virtual units.
    std::vector<std::vector<DotweaveDriver::Point>> solutions;
    // The centre of cell (x, y) in virtual units.
    DotweaveDriver::Point CellCentre(int x, int y) const;

    float originX = 0.0f, originY = 0.0f, cellSize = 0.0f;
};

// The level as the game reads it from the built data, once the board's camera has settled;
// false when it does not load. Runs in a working folder whose data/ holds the built data.
bool LoadBoardOnScreen(const std::string& folder, const std::string& levelPath, BoardOnScreen* out);
// An empty board side x side cells beside a bar of that many units, as the editor shows one.
bool EmptyBoardOnScreen(const std::string& folder, int side, int bar, BoardOnScreen* out);

// Drags the solutions of pairs first..last-1 in file order (all of them by default); false
// when the driver fails.
bool PlaySolutions(DotweaveDriver& game, const BoardOnScreen& board, size_t first = 0,
                   size_t last = SIZE_MAX);
