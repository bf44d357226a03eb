// Figures of a set of levels that tell how they play: pair counts and how long the paths run.
#pragma once

#include <vector>

#include "tools/levelgen/levelkit/level.h"

namespace levelkit {

struct LevelSetFigures {
    int levels = 0;
    int firstPairs = 0;  // of the first level of the set
    int lastPairs = 0;   // and of the last
    int minPairs = 0;
    int maxPairs = 0;
    double meanPairs = 0;
    double meanPathCells = 0;  // cells per path, dots included
    // Share of all path cells that lie on paths at least as long as the board side.
    double longPathShare = 0;
    int bridges = 0;
    int tubes = 0;
    int walls = 0;
};

// The levels in their order of play; an empty list gives all zeros.
LevelSetFigures FiguresOf(const std::vector<Level>& levels);

}  // namespace levelkit
