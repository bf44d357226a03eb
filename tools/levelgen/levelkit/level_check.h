// The rules a shipped level keeps so that its stored solution is a drawable, filling solve.
#pragma once

#include <string>
#include <vector>

#include "tools/levelgen/levelkit/level.h"

namespace levelkit {

constexpr int kMaxPairs = 32;       // one palette colour per pair
constexpr int kMaxPairsSmall = 16;  // boards up to kSmallBoardSide keep distinct tints
constexpr int kSmallBoardSide = 10;
constexpr int kMinPathCells = 3;

// Every broken rule as one line; empty when the level is sound. expectedSide 0 accepts any
// square size from 3 to 20.
std::vector<std::string> CheckLevel(const Level& level, int expectedSide);

}  // namespace levelkit

namespace levelkit {

// The board side a shipped level has by its folder ("tutorial", "8x8" .. "20x20") and its
// number; 0 for a folder the game does not read.
int ShippedSide(const std::string& folder, int levelIndex);

}  // namespace levelkit
