// The SAT proof of uniqueness: real solutions only, bridges and tubes by the game's rules.
#include "tools/levelgen/levelkit/level_prover.h"

#include <gtest/gtest.h>

#include "tools/levelgen/levelkit/level_check.h"

namespace levelkit {
namespace {

Level Parse(const std::string& text) {
    Level level;
    std::string error;
    EXPECT_TRUE(ParseLevel(text, &level, &error)) << error;
    return level;
}

TEST(LevelkitProver, ProvesForcedLevelsUnique) {
    const char* unique[] = {
        // Three rows whose dots leave no other way.
        "3 3 3  3 0 0 1 0 2 0  3 0 1 1 1 2 1  3 0 2 1 2 2 2",
        // One path crossing another on a bridge.
        "3 3 2  3 0 1 1 1 2 1  3 1 0 1 1 1 2  5 BRIDGE 1 1 WALL 0 0 WALL 2 0 WALL 0 2 WALL 2 2",
        // A tube the middle row runs along.
        "3 3 3  3 0 0 1 0 2 0  3 0 1 1 1 2 1  3 0 2 1 2 2 2  1 TUBE1 1 1",
    };
    for (const char* text : unique) {
        const ProofResult result = ProveUnique(Parse(text));
        EXPECT_EQ(result.status, ProofStatus::Unique) << text;
        EXPECT_GE(result.solverCalls, 2) << text;
    }
}

TEST(LevelkitProver, FindsTheSecondSolution) {
    // One pair from corner to corner of a 3x3 board: a row snake and a column snake both fill it.
    const Level level = Parse("3 3 1  9 0 0 1 0 2 0 2 1 1 1 0 1 0 2 1 2 2 2");
    ASSERT_TRUE(CheckLevel(level, 3).empty());
    const ProofResult result = ProveUnique(level);
    ASSERT_EQ(result.status, ProofStatus::Multiple);
    Level other = level;
    other.pairs = result.other;
    EXPECT_TRUE(CheckLevel(other, 3).empty()) << "the second solution is a real one";
    EXPECT_NE(FormatLevel(other), FormatLevel(level));
    EXPECT_EQ(other.pairs[0].front(), (Cell{0, 0}));
    EXPECT_EQ(other.pairs[0].back(), (Cell{2, 2}));
}

TEST(LevelkitProver, CutsStrayCyclesInsteadOfCountingThem) {
    // The band between the walls can be filled by a short link between the two dots plus a
    // ring of six cells; only the U through the whole band is a solution the player can draw.
    const Level level = Parse(
        "4 4 1  8 0 1 1 1 2 1 3 1 3 2 2 2 1 2 0 2  8 WALL 0 0 WALL 1 0 WALL 2 0 WALL 3 0 "
        "WALL 0 3 WALL 1 3 WALL 2 3 WALL 3 3");
    ASSERT_TRUE(CheckLevel(level, 4).empty());
    const ProofResult result = ProveUnique(level);
    EXPECT_EQ(result.status, ProofStatus::Unique);
    EXPECT_GT(result.solverCalls, 2) << "the ring must have been found and cut";
}

TEST(LevelkitProver, LetsPathsTurnOnABridgeAsThePlayerMay) {
    // Two pairs that can only meet by both turning on the bridge: the game accepts that.
    const Level level = Parse(
        "3 3 2  3 0 1 1 1 1 0  3 2 1 1 1 1 2  5 BRIDGE 1 1 WALL 0 0 WALL 2 0 WALL 0 2 WALL 2 2");
    EXPECT_EQ(ProveUnique(level).status, ProofStatus::Unique);
}

TEST(LevelkitProver, RejectsStoredPathsThatBreakTheRules) {
    const char* broken[] = {
        // The middle row runs across a vertical tube.
        "3 3 3  3 0 0 1 0 2 0  3 0 1 1 1 2 1  3 0 2 1 2 2 2  1 TUBE2 1 1",
        // A path through a wall.
        "3 3 3  3 0 0 1 0 2 0  3 0 1 1 1 2 1  3 0 2 1 2 2 2  1 WALL 1 2",
        // A cell left empty.
        "3 3 2  3 0 0 1 0 2 0  3 0 1 1 1 2 1",
    };
    for (const char* text : broken) {
        EXPECT_EQ(ProveUnique(Parse(text)).status, ProofStatus::StoredNotASolve) << text;
    }
}

TEST(LevelkitProver, RefusesLevelsItCannotEncode) {
    EXPECT_EQ(ProveUnique(Parse("3 3 0")).status, ProofStatus::Malformed);
    // A dot on a wall.
    EXPECT_EQ(ProveUnique(Parse("3 3 1  3 0 0 1 0 2 0  1 WALL 0 0")).status,
              ProofStatus::Malformed);
}

TEST(LevelkitProver, GivesTheSameAnswerUnderEveryTuning) {
    const Level twoWays = Parse("3 3 1  9 0 0 1 0 2 0 2 1 1 1 0 1 0 2 1 2 2 2");
    const Level oneWay = Parse("3 3 3  3 0 0 1 0 2 0  3 0 1 1 1 2 1  3 0 2 1 2 2 2");
    for (ProverTuning tuning : {ProverTuning::Search, ProverTuning::Proof, ProverTuning::Nearby}) {
        EXPECT_EQ(ProveUnique(twoWays, -1, tuning).status, ProofStatus::Multiple);
        EXPECT_EQ(ProveUnique(oneWay, -1, tuning).status, ProofStatus::Unique);
    }
}

TEST(LevelkitProver, LooksForASecondSolutionOnlyInsideTheWindow) {
    // Two pairs on a 4x3 board with two solutions; they differ in the middle row's left half,
    // never in the bottom row's right half.
    const Level level = Parse("4 3 2  6 0 2 0 1 0 0 1 0 2 0 3 0  6 3 1 3 2 2 2 2 1 1 1 1 2");
    std::vector<char> all(12, 1);
    std::vector<char> corner(12, 0);
    corner[2 + 2 * 4] = corner[3 + 2 * 4] = corner[3 + 1 * 4] = 1;
    const struct {
        const char* name;
        const std::vector<char>* window;
        ProofStatus expected;
    } cases[] = {
        {"whole board", &all, ProofStatus::Multiple},
        {"corner", &corner, ProofStatus::Unique},
        {"no window", nullptr, ProofStatus::Multiple},
    };
    for (const auto& c : cases) {
        for (ProverTuning tuning : {ProverTuning::Proof, ProverTuning::Nearby}) {
            const ProofResult result = ProveUniqueWithin(level, c.window, -1, tuning);
            EXPECT_EQ(result.status, c.expected) << c.name;
            if (result.status == ProofStatus::Multiple) {
                Level other = level;
                other.pairs = result.other;
                EXPECT_NE(FormatLevel(other), FormatLevel(level)) << c.name;
                EXPECT_NE(ProveUnique(other).status, ProofStatus::StoredNotASolve) << c.name;
            }
        }
    }
    const std::vector<char> wrongSize(11, 1);
    EXPECT_EQ(ProveUniqueWithin(level, &wrongSize).status, ProofStatus::Malformed);
}

}  // namespace
}  // namespace levelkit
