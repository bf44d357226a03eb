// Pair counts and path lengths over a set of levels.
#include "tools/levelgen/levelkit/level_stats.h"

#include <algorithm>

namespace levelkit {

// Folds a list of levels into one set of figures in a single pass: the loop over the levels tracks
// the pair range and adds up paths, path cells and object kinds in whole numbers, and the
// divisions wait until it is done. The early return for an empty list is what makes front(),
// back() and the division by f.levels valid.
LevelSetFigures FiguresOf(const std::vector<Level>& levels) {
    LevelSetFigures f;
    if (levels.empty()) {
        return f;
    }
    f.levels = static_cast<int>(levels.size());
    f.firstPairs = static_cast<int>(levels.front().pairs.size());
    f.lastPairs = static_cast<int>(levels.back().pairs.size());
    f.minPairs = f.firstPairs;
    f.maxPairs = f.firstPairs;
    long pairs = 0;
    long cells = 0;
    long longCells = 0;
    for (const Level& level : levels) {
        const int n = static_cast<int>(level.pairs.size());
        f.minPairs = std::min(f.minPairs, n);
        f.maxPairs = std::max(f.maxPairs, n);
        pairs += n;
        const int side = std::min(level.width, level.height);
        for (const auto& path : level.pairs) {
            const long len = static_cast<long>(path.size());
            cells += len;
            // The shorter side is the measure: on a 14x16 board a path of 14 cells already counts,
            // and it counts with all its cells.
            if (len >= side) {
                longCells += len;
            }
        }
        for (const LevelObject& o : level.objects) {
            f.walls += o.kind == ObjectKind::Wall ? 1 : 0;
            f.bridges += o.kind == ObjectKind::Bridge ? 1 : 0;
            f.tubes += o.kind == ObjectKind::TubeH || o.kind == ObjectKind::TubeV ? 1 : 0;
        }
    }
    f.meanPairs = static_cast<double>(pairs) / f.levels;
    f.meanPathCells = pairs == 0 ? 0.0 : static_cast<double>(cells) / static_cast<double>(pairs);
    f.longPathShare =
        cells == 0 ? 0.0 : static_cast<double>(longCells) / static_cast<double>(cells);
    return f;
}

}  // namespace levelkit
