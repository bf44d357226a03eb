// A fast look for the commonest second solution: two neighbouring pairs sharing their cells
// out another way. The SAT proof still decides; this only saves it calls.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/levelgen/levelkit/level.h"

namespace levelgen {

// Per cell, the axes a path may move along there: bit 0 along x, bit 1 along y (a free cell
// 3, a horizontal tube 1, a vertical one 2, a wall 0). A bridge cell is 0 too: pairs that
// cross one are left to the proof.
constexpr uint8_t kMoveX = 1;
constexpr uint8_t kMoveY = 2;

enum class SwapSearch { None, Found, OutOfBudget };

// Looks for paths p2 and q2, other than p and q, that join the same dots and cover exactly the
// cells p and q cover now. budget bounds the search steps.
SwapSearch FindLocalSwap(int width, int height, const std::vector<uint8_t>& axes,
                         const std::vector<levelkit::Cell>& p, const std::vector<levelkit::Cell>& q,
                         int budget, std::vector<levelkit::Cell>* p2,
                         std::vector<levelkit::Cell>* q2);

}  // namespace levelgen
