// The two-pair search the generator uses before the SAT proof: it must agree with the proof.
#include "tools/levelgen/local_swap.h"

#include <gtest/gtest.h>

#include "tools/levelgen/levelkit/level_prover.h"

namespace levelgen {
namespace {

using levelkit::Cell;
using levelkit::Level;

// Per cell, the axes the search may step along, from the level's objects.
std::vector<uint8_t> AxesOf(const Level& level) {
    std::vector<uint8_t> axes(level.width * level.height, kMoveX | kMoveY);
    for (const auto& o : level.objects) {
        uint8_t& a = axes[o.x + o.y * level.width];
        a = o.kind == levelkit::ObjectKind::TubeH   ? kMoveX
            : o.kind == levelkit::ObjectKind::TubeV ? kMoveY
                                                    : 0;
    }
    return axes;
}

Level TwoPairs(const std::vector<Cell>& p, const std::vector<Cell>& q,
               std::vector<levelkit::LevelObject> objects = {}) {
    Level level;
    level.width = 4;
    level.height = 3;
    level.pairs = {p, q};
    level.objects = std::move(objects);
    return level;
}

// On a board the two pairs fill alone, another sharing of their cells is a second solution.
TEST(LevelgenLocalSwap, FindsWhatTheProofFindsOnABoardOfTwoPairs) {
    // p runs along the top and down the left, q snakes through the rest; p can also take the
    // middle row's left half, leaving q the short way along the bottom.
    const std::vector<Cell> p{{0, 2}, {0, 1}, {0, 0}, {1, 0}, {2, 0}, {3, 0}};
    const std::vector<Cell> q{{3, 1}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}};
    // Here the dot at (1, 2) pins the winding pair to one way.
    const std::vector<Cell> winding{{3, 1}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {0, 1}, {0, 2}, {1, 2}};
    const std::vector<Cell> top{{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    const struct {
        const char* name;
        Level level;
        SwapSearch expected;
    } cases[] = {
        {"two ways", TwoPairs(p, q), SwapSearch::Found},
        // A tube on the top row forbids the other way's turn there.
        {"tube", TwoPairs(p, q, {{levelkit::ObjectKind::TubeH, 2, 0}}), SwapSearch::None},
        {"one way", TwoPairs(winding, top), SwapSearch::None},
    };
    for (const auto& c : cases) {
        std::vector<Cell> p2, q2;
        const auto& pairs = c.level.pairs;
        const SwapSearch found = FindLocalSwap(c.level.width, c.level.height, AxesOf(c.level),
                                               pairs[0], pairs[1], 100000, &p2, &q2);
        EXPECT_EQ(found, c.expected) << c.name;
        const auto proof = levelkit::ProveUnique(c.level);
        EXPECT_EQ(proof.status == levelkit::ProofStatus::Multiple, found == SwapSearch::Found)
            << c.name;
        if (found == SwapSearch::Found) {
            Level other = c.level;
            other.pairs = {p2, q2};
            EXPECT_NE(levelkit::ProveUnique(other).status, levelkit::ProofStatus::StoredNotASolve)
                << c.name << ": a real solution";
            EXPECT_NE(p2, pairs[0]) << c.name;
            EXPECT_EQ(p2.front(), pairs[0].front());
            EXPECT_EQ(p2.back(), pairs[0].back());
            EXPECT_EQ(q2.front(), pairs[1].front());
            EXPECT_EQ(q2.back(), pairs[1].back());
        }
    }
}

TEST(LevelgenLocalSwap, LeavesBridgesAndLongSearchesToTheProof) {
    const Level level = TwoPairs({{0, 2}, {0, 1}, {0, 0}, {1, 0}, {2, 0}, {3, 0}},
                                 {{3, 1}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}});
    std::vector<Cell> p2, q2;
    EXPECT_EQ(FindLocalSwap(4, 3, AxesOf(level), level.pairs[0], level.pairs[1], 1, &p2, &q2),
              SwapSearch::OutOfBudget);
    auto axes = AxesOf(level);
    axes[1 + 1 * 4] = 0;  // a bridge under q
    EXPECT_EQ(FindLocalSwap(4, 3, axes, level.pairs[0], level.pairs[1], 100000, &p2, &q2),
              SwapSearch::OutOfBudget);
}

}  // namespace
}  // namespace levelgen
