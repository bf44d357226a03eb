// The rules every shipped level keeps, one broken rule per case.
#include "tools/levelgen/levelkit/level_check.h"

#include <gtest/gtest.h>

#include <string>

namespace levelkit {
namespace {

// Feeds CheckLevel small boards written as text and compares its report, which is empty for a
// sound level. A text holds width, height and pair count, then each path as its length and x y
// cells, then optionally an object count and the objects as name x y. Parse turns it into a Level,
// CheckLevel lists the broken rules, and Joined makes one string to compare or search. Broken
// levels must still parse, since it is the check that has to reject them.
Level Parse(const std::string& text) {
    Level level;
    std::string error;
    EXPECT_TRUE(ParseLevel(text, &level, &error)) << error << " in " << text;
    return level;
}

// No lines give an empty string, so comparing with "" both tests for a clean report and prints the
// offending lines on failure.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) {
        out += l + "\n";
    }
    return out;
}

// Rows of a side x side board, each a pair cut into pieces of the given lengths.
std::string Rows(int side, const std::vector<int>& pieces) {
    std::string pairs;
    int count = 0;
    for (int y = 0; y < side; ++y) {
        // x runs on across the pieces of a row and restarts with the next row. With {3, 4, 3} the
        // pieces cover x 0-2, 3-6 and 7-9, so the lengths must add up to side or the row is left
        // short or overrun.
        int x = 0;
        for (int len : pieces) {
            pairs += " " + std::to_string(len);
            for (int k = 0; k < len; ++k, ++x) {
                pairs += " " + std::to_string(x) + " " + std::to_string(y);
            }
            ++count;
        }
    }
    // The header goes in front last, once the pairs are counted: Rows(8, {4, 4}) starts "8 8 16 4
    // 0 0 1 0 2 0 3 0".
    return std::to_string(side) + " " + std::to_string(side) + " " + std::to_string(count) + pairs;
}

TEST(LevelkitCheck, AcceptsSoundLevels) {
    const char* sound[] = {
        // Three straight rows.
        "3 3 3  3 0 0 1 0 2 0  3 0 1 1 1 2 1  3 0 2 1 2 2 2",
        // A bridge crossed once along x and once along y, corners walled.
        "3 3 2  3 0 1 1 1 2 1  3 1 0 1 1 1 2  5 BRIDGE 1 1 WALL 0 0 WALL 2 0 WALL 0 2 WALL 2 2",
        // A tube passed along its axis.
        "3 3 3  3 0 0 1 0 2 0  3 0 1 1 1 2 1  3 0 2 1 2 2 2  1 TUBE1 1 1",
    };
    for (const char* text : sound) {
        EXPECT_EQ(Joined(CheckLevel(Parse(text), 3)), "") << text;
    }
}

TEST(LevelkitCheck, RejectsEachBrokenRule) {
    struct Case {
        std::string text;
        int side;
        const char* expected;  // a piece of the report line
    };
    // The middle and bottom rows of a 3x3 board, both sound, so that many cases vary only the top
    // row or the objects. They add two to the pair count a case must state.
    const std::string rows = " 3 0 1 1 1 2 1  3 0 2 1 2 2 2";
    const Case cases[] = {
        {"3 3 3  3 0 0 1 0 2 0" + rows, 4, "expected 4"},
        {"4 3 3  4 0 0 1 0 2 0 3 0" + rows, 0, "not square"},
        {"3 3 0  3 WALL 0 0 WALL 1 0 WALL 2 0", 3, "no pairs"},
        {"3 3 3  2 0 0 1 0" + rows + " 1 WALL 2 0", 3, "at least 3"},
        {"3 3 3  3 0 0 2 0 1 0" + rows, 3, "not neighbours"},
        {"3 3 3  4 0 0 1 0 2 0 1 0" + rows, 3, "twice"},
        {"3 3 3  3 0 0 1 0 2 0  3 0 0 0 1 1 1" + std::string(" 3 0 2 1 2 2 2 1 WALL 2 1"), 3,
         "shares its cell with another dot"},
        {"3 3 3  3 0 0 1 0 2 0" + rows + " 1 WALL 0 0", 3, "lies on an object"},
        {"3 3 3  3 0 0 1 0 2 0" + rows + " 1 WALL 1 1", 3, "wall at (1,1) lies on a path"},
        {"3 3 2  3 0 0 1 0 2 0  3 0 2 1 2 2 2", 3, "neither covered nor a wall"},
        {"3 3 3  3 0 0 1 0 2 0  3 0 1 1 1 1 0  3 0 2 1 2 2 2 1 WALL 2 1", 3, "shared by several"},
        {"3 3 3  3 0 0 1 0 2 0  4 2 2 2 1 2 0 1 0  4 0 1 1 1 1 2 0 2", 3, "runs through a dot"},
        {"3 3 3  3 0 0 1 0 2 0" + rows + " 1 BRIDGE 1 1", 3, "crossed by 1 paths"},
        {"3 3 2  3 0 1 1 1 1 0  3 2 1 1 1 1 2  5 BRIDGE 1 1 WALL 0 0 WALL 2 0 WALL 0 2 WALL 2 2", 3,
         "not crossed straight"},
        {"3 3 3  3 0 0 1 0 2 0" + rows + " 1 TUBE2 1 1", 3, "not crossed along y"},
        {"3 3 3  3 0 0 1 0 2 0  3 0 1 0 2 1 2  3 1 1 2 1 2 2  1 TUBE1 0 2", 3,
         "not crossed along x"},
        {"3 3 3  3 0 0 1 0 2 0" + rows + " 1 WALL 5 5", 3, "outside the board"},
        {"3 3 3  3 0 0 1 0 2 0" + rows + " 1 CRATE 1 1", 3, "unknown name"},
        {"3 3 3  3 0 0 1 0 2 0" + rows + " 2 TUBE1 1 1 TUBE1 1 1", 3, "several objects"},
        {Rows(10, {3, 4, 3}), 10, "30 pairs, at most 16"},
        {Rows(12, {4, 4, 4}), 12, "36 pairs, at most 32"},
        {"2 2 1  4 0 0 1 0 1 1 0 1", 0, "out of 3..20"},
    };
    for (const Case& c : cases) {
        const std::string report = Joined(CheckLevel(Parse(c.text), c.side));
        // Only the expected piece has to appear, as one text can break several rules: the board
        // without pairs also leaves six cells bare.
        EXPECT_NE(report.find(c.expected), std::string::npos)
            << c.text << "\nexpected: " << c.expected << "\nreport: " << report;
    }
}

TEST(LevelkitCheck, AllowsMorePairsOnBigBoards) {
    EXPECT_EQ(Joined(CheckLevel(Parse(Rows(8, {4, 4})), 8)), "");    // 16: the small boards' limit
    // The same two pieces per row as its neighbours, but 10x10 still has the limit of 16, while
    // 12x12 may go up to 32.
    EXPECT_NE(Joined(CheckLevel(Parse(Rows(10, {5, 5})), 10)), "");  // 20
    EXPECT_EQ(Joined(CheckLevel(Parse(Rows(12, {6, 6})), 12)), "");  // 24
    EXPECT_EQ(Joined(CheckLevel(Parse(Rows(16, {8, 8})), 16)), "");  // 32: the palette
}

// Probes both sides of the steps: tutorial level 9 is still 5 wide and level 10 is 6. An index
// past the folder's last level, 29 or 59, or an unknown folder gives 0.
TEST(LevelkitCheck, KnowsTheShippedBoardSides) {
    EXPECT_EQ(ShippedSide("tutorial", 0), 3);
    EXPECT_EQ(ShippedSide("tutorial", 1), 4);
    EXPECT_EQ(ShippedSide("tutorial", 9), 5);
    EXPECT_EQ(ShippedSide("tutorial", 10), 6);
    EXPECT_EQ(ShippedSide("tutorial", 29), 8);
    EXPECT_EQ(ShippedSide("tutorial", 30), 0);
    EXPECT_EQ(ShippedSide("14x14", 59), 14);
    EXPECT_EQ(ShippedSide("14x14", 60), 0);
    EXPECT_EQ(ShippedSide("11x11", 0), 0);
}

}  // namespace
}  // namespace levelkit
