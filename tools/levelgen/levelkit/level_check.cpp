// Constraint checks over a level's pairs, solutions and objects.
#include "tools/levelgen/levelkit/level_check.h"

#include <set>
#include <sstream>

namespace levelkit {
namespace {

// Same spelling as a point in the level text, so a reported cell can be searched for in the file.
std::string Where(const Cell& c) {
    std::ostringstream s;
    s << "(" << c.x << "," << c.y << ")";
    return s.str();
}

// True for a distance of one step along one axis: (2,3) and (2,4) give 0 + 1. Diagonal cells give
// 2 and equal cells 0, so a cell repeated in a row is reported both as visited twice and as no
// neighbour.
bool Adjacent(const Cell& a, const Cell& b) {
    const int dx = a.x > b.x ? a.x - b.x : b.x - a.x;
    const int dy = a.y > b.y ? a.y - b.y : b.y - a.y;
    return dx + dy == 1;
}

}  // namespace

// Collects problems instead of stopping at the first, in three passes: objects are placed on
// cells, paths are walked and entered into per-cell lists, then each cell is judged from those
// lists. One mistake can therefore give several lines.
std::vector<std::string> CheckLevel(const Level& level, int expectedSide) {
    std::vector<std::string> bad;
    auto report = [&bad](const std::string& line) { bad.push_back(line); };
    const int w = level.width;
    const int h = level.height;
    if (w != h) {
        report("board is not square");
    }
    if (expectedSide != 0 && (w != expectedSide || h != expectedSide)) {
        report("board is " + std::to_string(w) + "x" + std::to_string(h) + ", expected " +
               std::to_string(expectedSide));
    }
    // The only early return. Past it the per-cell tables hold between 9 and 400 entries, and width
    // and height stay separate because a board that is not square is still examined.
    if (w < 3 || h < 3 || w > 20 || h > 20) {
        report("board size out of 3..20");
        return bad;
    }
    const int pairCount = static_cast<int>(level.pairs.size());
    if (pairCount < 1) {
        report("no pairs");
    }
    // Both sides must be small: 10x10 allows 16 pairs, 10x12 already allows 32.
    const int maxPairs =
        (w <= kSmallBoardSide && h <= kSmallBoardSide) ? kMaxPairsSmall : kMaxPairs;
    if (pairCount > maxPairs) {
        report(std::to_string(pairCount) + " pairs, at most " + std::to_string(maxPairs));
    }

    // Per cell: the objects and the pairs passing through it.
    const int n = w * h;
    // A list per cell rather than one kind, so a second object on the same cell can be noticed.
    std::vector<std::vector<ObjectKind>> objectsAt(n);
    for (const LevelObject& o : level.objects) {
        // Reported and then left out of the table, so the later passes treat its cell as empty.
        if (o.kind == ObjectKind::Unknown) {
            report("object of unknown name at " + Where({o.x, o.y}));
            continue;
        }
        // Must come before the index is formed: on a board 5 wide, x 5 and y 0 would land on index
        // 5, which is the cell (0,1).
        if (o.x < 0 || o.y < 0 || o.x >= w || o.y >= h) {
            report(std::string(ObjectName(o.kind)) + " outside the board at " + Where({o.x, o.y}));
            continue;
        }
        objectsAt[o.x + o.y * w].push_back(o.kind);
    }
    for (int i = 0; i < n; ++i) {
        if (objectsAt[i].size() > 1) {
            report("several objects at " + Where({i % w, i / w}));
        }
    }
    // Gives -1 for a cell without an object. With several, the first listed one decides, as in the
    // prover's Build. The cell must lie on the board.
    auto kindAt = [&](const Cell& c) -> int {
        const auto& list = objectsAt[c.x + c.y * w];
        return list.empty() ? -1 : static_cast<int>(list[0]);
    };

    // Each list holds a pair at most once and in rising order, because only a pair's first visit
    // to a cell is entered.
    std::vector<std::vector<int>> pairsAt(n);
    std::set<int> endpoints;
    for (int p = 0; p < pairCount; ++p) {
        const auto& path = level.pairs[p];
        const std::string name = "pair " + std::to_string(p);
        if (static_cast<int>(path.size()) < kMinPathCells) {
            report(name + ": path of " + std::to_string(path.size()) + " cells, at least " +
                   std::to_string(kMinPathCells));
        }
        bool inside = true;
        for (const Cell& c : path) {
            if (c.x < 0 || c.y < 0 || c.x >= w || c.y >= h) {
                inside = false;
            }
        }
        // A pair with a stray point is left out completely, since its indices would be wrong.
        // Cells that only it covers are then reported as uncovered too.
        if (!inside) {
            report(name + ": point outside the board");
            continue;
        }
        std::set<int> seen;
        for (size_t i = 0; i < path.size(); ++i) {
            const int index = path[i].x + path[i].y * w;
            if (!seen.insert(index).second) {
                report(name + ": visits " + Where(path[i]) + " twice");
            } else {
                pairsAt[index].push_back(p);
            }
            if (i > 0 && !Adjacent(path[i - 1], path[i])) {
                report(name + ": " + Where(path[i - 1]) + " and " + Where(path[i]) +
                       " are not neighbours");
            }
        }
        // In a path of one cell both ends are the same cell, which would be reported as two dots
        // sharing it. A longer path that returns to its start is reported that way.
        if (path.size() >= 2) {
            for (const Cell* end : {&path.front(), &path.back()}) {
                if (!endpoints.insert(end->x + end->y * w).second) {
                    report(name + ": dot at " + Where(*end) + " shares its cell with another dot");
                }
                // Tubes count here as well as walls and bridges.
                if (kindAt(*end) >= 0) {
                    report(name + ": dot at " + Where(*end) + " lies on an object");
                }
            }
        }
    }

    for (int i = 0; i < n; ++i) {
        const Cell c{i % w, i / w};
        const int kind = kindAt(c);
        const auto& through = pairsAt[i];
        if (kind == static_cast<int>(ObjectKind::Wall)) {
            if (!through.empty()) {
                report("wall at " + Where(c) + " lies on a path");
            }
            // A wall needs no cover, so the rules below are for the other cells only.
            continue;
        }
        if (through.empty()) {
            report("cell " + Where(c) + " is neither covered nor a wall");
            continue;
        }
        for (size_t a = 0; a < through.size(); ++a) {
            const auto& path = level.pairs[through[a]];
            // A path never runs through another pair's dot.
            if (endpoints.count(i) != 0 && path.front() != c && path.back() != c) {
                report("pair " + std::to_string(through[a]) + " runs through a dot at " + Where(c));
            }
        }
        // How each pair passes the cell: 0 ends here, 1 straight along x, 2 along y, 3 turns.
        auto passOf = [&](int p) {
            const auto& path = level.pairs[p];
            for (size_t k = 0; k < path.size(); ++k) {
                if (path[k] != c) {
                    continue;
                }
                // Tested first, because an end has only one neighbour and the reads of k - 1 and k
                // + 1 below need both.
                if (k == 0 || k + 1 == path.size()) {
                    return 0;
                }
                const Cell& u = path[k - 1];
                const Cell& v = path[k + 1];
                // For (1,2), (2,2), (3,2) the middle cell shares y 2 with both neighbours, which
                // is a pass along x. With (2,3) as the last cell neither test holds and the pass
                // is a turn.
                if (u.y == c.y && v.y == c.y) {
                    return 1;
                }
                if (u.x == c.x && v.x == c.x) {
                    return 2;
                }
                return 3;
            }
            return 0;
        };
        if (kind == static_cast<int>(ObjectKind::Bridge)) {
            // These are two different pairs: one pair crossing the bridge twice is listed once and
            // fails this count.
            if (through.size() != 2) {
                report("bridge at " + Where(c) + " is crossed by " +
                       std::to_string(through.size()) + " paths, not 2");
                continue;
            }
            const int a = passOf(through[0]);
            const int b = passOf(through[1]);
            // Either pair may be the one along x. Two parallel passes, a turn or a path ending
            // here are refused.
            if (!((a == 1 && b == 2) || (a == 2 && b == 1))) {
                report("bridge at " + Where(c) +
                       " is not crossed straight, once along x and once along y");
            }
            continue;
        }
        if (through.size() > 1) {
            report("cell " + Where(c) + " is shared by several paths");
            continue;
        }
        // Exactly one pair is left at this point, so through[0] is the one to test. A path ending
        // in the tube gives 0 and fails as well.
        if (kind == static_cast<int>(ObjectKind::TubeH) && passOf(through[0]) != 1) {
            report("tube at " + Where(c) + " is not crossed along x");
        }
        if (kind == static_cast<int>(ObjectKind::TubeV) && passOf(through[0]) != 2) {
            report("tube at " + Where(c) + " is not crossed along y");
        }
    }
    return bad;
}

}  // namespace levelkit

namespace levelkit {

// Returns 0 for no shipped level, while CheckLevel takes 0 as any size, so a caller has to test
// the result before passing it on.
int ShippedSide(const std::string& folder, int levelIndex) {
    if (folder == "tutorial") {
        if (levelIndex < 0 || levelIndex >= 30) {
            return 0;
        }
        if (levelIndex == 0) {
            return 3;
        }
        if (levelIndex == 1) {
            return 4;
        }
        // Numbers 2 to 9 give side 5, 10 to 19 give 6, and 20 to 29 give 8.
        return levelIndex < 10 ? 5 : (levelIndex < 20 ? 6 : 8);
    }
    if (levelIndex < 0 || levelIndex >= 60) {
        return 0;
    }
    // The folder name must match exactly: "12x12" gives 12, while "11x11" and "12X12" give 0.
    for (int side : {8, 9, 10, 12, 14, 16, 18, 20}) {
        if (folder == std::to_string(side) + "x" + std::to_string(side)) {
            return side;
        }
    }
    return 0;
}

}  // namespace levelkit
