// The figures levelgen prints for a set of levels.
#include "tools/levelgen/levelkit/level_stats.h"

#include <gtest/gtest.h>

namespace levelkit {
namespace {

// A 4x4 board: a path of four cells is a side long, one of three is not.
Level Board(std::vector<std::vector<Cell>> pairs, std::vector<LevelObject> objects = {}) {
    Level level;
    level.width = 4;
    level.height = 4;
    level.pairs = std::move(pairs);
    level.objects = std::move(objects);
    return level;
}

TEST(LevelkitStats, CountsPairsAndCellsOnPathsASideLong) {
    const std::vector<Cell> row0{{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    const std::vector<Cell> shortRun{{0, 1}, {1, 1}, {2, 1}};
    const std::vector<Cell> longRun{{0, 2}, {1, 2}, {2, 2}, {3, 2}, {3, 3}, {2, 3}};
    const std::vector<Level> levels{
        Board({row0, shortRun, longRun}, {{ObjectKind::Wall, 3, 1}, {ObjectKind::Bridge, 1, 3}}),
        Board({shortRun}, {{ObjectKind::TubeH, 1, 1}, {ObjectKind::TubeV, 0, 0}}),
    };
    const LevelSetFigures f = FiguresOf(levels);
    EXPECT_EQ(f.levels, 2);
    EXPECT_EQ(f.firstPairs, 3);
    EXPECT_EQ(f.lastPairs, 1);
    EXPECT_EQ(f.minPairs, 1);
    EXPECT_EQ(f.maxPairs, 3);
    EXPECT_DOUBLE_EQ(f.meanPairs, 2.0);
    EXPECT_DOUBLE_EQ(f.meanPathCells, 16.0 / 4);
    EXPECT_DOUBLE_EQ(f.longPathShare, 10.0 / 16);  // the two short runs are not counted
    EXPECT_EQ(f.walls, 1);
    EXPECT_EQ(f.bridges, 1);
    EXPECT_EQ(f.tubes, 2);
}

TEST(LevelkitStats, GivesZerosForNoLevels) {
    const LevelSetFigures f = FiguresOf({});
    EXPECT_EQ(f.levels, 0);
    EXPECT_EQ(f.meanPairs, 0);
    EXPECT_EQ(f.longPathShare, 0);
}

}  // namespace
}  // namespace levelkit
