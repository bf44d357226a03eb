// Level files: what the reader makes of well-formed, odd and malformed files, and what the
// writer writes.
#include <gtest/gtest.h>

#include <string>

#include "game/board/g_board.h"
#include "game/board/g_dot_pair.h"
#include "game/board/g_grid_object.h"
#include "game/board/g_marker_object.h"
#include "game/board/g_tube_object.h"
#include "tests/game/board/board_fixture.h"
#include "tests/game/board/level_folder.h"

namespace {

// Feeds level texts through real files into GBoard's file constructor and compares the board that
// results. The table holds the reader's limits and failure cases, and one parameterised test
// writes each row to a file, loads it and checks sizes and counts. The plain tests after it look
// closer at number parsing, endpoint order, crowded cells and cut files, then save boards and
// compare the bytes. A text that fails in its size or pairs leaves an empty board, while one that
// fails in its objects keeps what was read.
struct ReadCase {
    const char* name;
    std::string text;
    // Independent of the sizes below: a list of objects that runs out gives false and still leaves
    // a board with its pairs.
    bool loaded;
    int32_t width;  // 0: the board is left empty, without cells
    int32_t height;
    int32_t pairs;
    // Objects kept, not the number the file announces: a count of 3 with one unknown name among
    // them gives 2.
    int32_t objects;
};

std::string Repeat(char c, size_t n) {
    return std::string(n, c);
}

// 40 two-cell pairs filling an 8 x 10 board.
std::string FortyPairs() {
    std::string text = "8 10 40";
    for (int i = 0; i < 40; ++i) {
        // Four pairs to a row, each lying on two neighbouring columns: i = 13 gives x = 2, y = 3,
        // which appends " 2 2 3 3 3", the points (2,3) and (3,3).
        const int x = (i % 4) * 2;
        const int y = i / 4;
        text += " 2 " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + 1) +
                " " + std::to_string(y);
    }
    return text;
}

// Stops before the object count, so a case appends its own, starting with a blank. It has to stay
// above kReads, which is built from it at run time in order of definition.
const std::string kRow = "3 1 1 3 0 0 1 0 2 0";  // a 3 x 1 board joined along its row

// Points must lie on the board, but objects need not. In FewerObjectsThanCounted the wall at (0,1)
// is kept although the board is one row high, then the second WALL lacks its y and the load fails
// with one object.
const ReadCase kReads[] = {
    {"OnlyASizeAndNoPairs", "3 3 0", true, 3, 3, 0, 0},
    {"BracedForm", "{(3,2),1}\n\r{3,(0,0)(1,0)(2,0)}\n\r{1}\n\r{WALL,(0,1)}\n\r", true, 3, 2, 1, 1},
    {"BlankSeparated", "3 2 1 3 0 0 1 0 2 0 1 WALL 0 1", true, 3, 2, 1, 1},
    {"AnySeparators", "3;2\t1\r\n3=0.0;1,0|2,0\r1 WALL:0:1", true, 3, 2, 1, 1},
    {"UnknownNamesAreSkippedWithTheirCells", kRow + " 3 POST 1 1 wall 2 0 Tube2 1 0", true, 3, 1, 1,
     2},
    {"EndsAfterThePairs", kRow, true, 3, 1, 1, 0},
    {"NoObjectsCounted", kRow + " -2 WALL 0 0", true, 3, 1, 1, 0},
    {"FewerObjectsThanCounted", kRow + " 3 WALL 0 1 WALL 1", false, 3, 1, 1, 1},
    {"ObjectsOffTheBoardAreKept", kRow + " 1 BRIDGE 7 -2", true, 3, 1, 1, 1},
    {"ZeroByteEndsTheText", kRow + std::string(1, '\0') + " 1 WALL 2 2", true, 3, 1, 1, 0},
    {"Empty", "", false, 0, 0, 0, 0},
    {"NoHeight", "3", false, 0, 0, 0, 0},
    {"NoPairCount", "3 3", false, 0, 0, 0, 0},
    {"NoPointCount", "3 3 2 2 0 0 1 0", false, 0, 0, 0, 0},
    {"NoPoints", "3 3 1 0", false, 0, 0, 0, 0},
    {"NegativePointCount", "3 3 1 -1 0 0", false, 0, 0, 0, 0},
    {"CutInsideAPoint", "3 3 1 2 0 0 1", false, 0, 0, 0, 0},
    {"PointRightOfTheBoard", "3 3 1 2 0 0 3 0", false, 0, 0, 0, 0},
    {"PointAboveTheBoard", "3 3 1 2 0 0 0 -1", false, 0, 0, 0, 0},
    {"WidthZero", "0 3 0", false, 0, 0, 0, 0},
    {"HeightZero", "3 0 0", false, 0, 0, 0, 0},
    {"NegativeWidth", "-3 3 0", false, 0, 0, 0, 0},
    {"WidthAboveTheLimit", "65 3 0", false, 0, 0, 0, 0},
    {"HeightAboveTheLimit", "3 65 0", false, 0, 0, 0, 0},
    {"LargestBoard", "64 64 0", true, 64, 64, 0, 0},
    {"SmallestBoard", "1 1 1 1 0 0", true, 1, 1, 1, 0},
    {"HugeWidthSaturates", "99999999999999999999 3 0", false, 0, 0, 0, 0},
    {"HugeNegativeWidthSaturates", "-99999999999999999999 3 0", false, 0, 0, 0, 0},
    {"HugePairCountRunsOut", "3 3 99999999999999999999 2 0 0 1 0", false, 0, 0, 0, 0},
    {"HugePointCountRunsOut", "3 3 1 2147483647 0 0 1 0", false, 0, 0, 0, 0},
    {"HugeObjectCountRunsOut", kRow + " 2147483647 WALL 0 0", false, 3, 1, 1, 1},
    {"LongNameIsSkipped", kRow + " 2 " + Repeat('W', 300) + " 1 1 WALL 2 0", true, 3, 1, 1, 1},
    {"LongWallNameIsNoWall", kRow + " 1 WALL" + Repeat('L', 300) + " 1 1", true, 3, 1, 1, 0},
    {"LongNumberIsCut", "3 1 1 3 0 0 1 0 " + Repeat('9', 300) + " 0", false, 0, 0, 0, 0},
    {"MoreThan32Pairs", FortyPairs(), true, 8, 10, 40, 0},
    {"TwoDotsInOneCell", "3 1 2 3 0 0 1 0 2 0 2 2 0 0 0", true, 3, 1, 2, 0},
};

// GoogleTest finds this through the argument's namespace, so it must stay in the same one as
// ReadCase; failures then show the case's name instead of raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds the parameter through WithParamInterface because LevelFolder already brings in
// ::testing::Test; TestWithParam would bring it in a second time.
class LevelRead : public LevelFolder, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(LevelRead, GivesTheResultAndBoardItMust) {
    const ReadCase& c = GetParam();
    GBoard board(Write("case.txt", c.text).c_str(), 88, nullptr);
    EXPECT_EQ(board.loaded, c.loaded);
    EXPECT_EQ(board.width, c.width);
    EXPECT_EQ(board.height, c.height);
    EXPECT_EQ(board.cells.count, c.width * c.height);
    EXPECT_EQ(board.pairs.count, c.pairs);
    EXPECT_EQ(board.objects.count, c.objects);
    for (int32_t i = 0; i < board.pairs.count; ++i) {
        EXPECT_EQ(board.pairs[i]->colour, i);
        EXPECT_EQ(board.pairs[i]->boardWidth, c.width);
        // Loading fills a pair's solution and leaves its drawn path empty.
        EXPECT_EQ(board.pairs[i]->path.count, 0);
    }
    // The rules run on whatever was read.
    board.Refresh();
    // Bears on rows without pairs: a board with nothing to connect must not count as solved. Rows
    // with pairs pass here whatever the rules answer.
    EXPECT_FALSE(board.IsFilled() && board.AllPairsConnected() && c.pairs == 0);
}

// The name becomes the end of the test's name, so a new row needs a unique one made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Files, LevelRead, ::testing::ValuesIn(kReads),
                         [](const auto& info) { return std::string(info.param.name); });

class LevelFile : public LevelFolder {};

TEST_F(LevelFile, EveryFormReadsTheSameLevel) {
    const std::string forms[] = {
        "{(3,2),1}\n\r{3,(0,0)(1,0)(2,0)}\n\r{3}\n\r{WALL,(0,1)}\n\r{bridge,(1,1)}\n\r"
        "{Tube2,(2,1)}\n\r",
        "3 2 1 3 0 0 1 0 2 0 3 WALL 0 1 BRIDGE 1 1 TUBE2 2 1",
        "3\t2;1 (3; 0=0 1.0 2|0) 3 [wall 0 1] [BrIdGe 1 1] [tube2 2 1]\r\n",
    };
    // The pair is written as {0,} because the writer takes the drawn path, and nothing has been
    // drawn since loading. Names come out in capitals however they were read.
    const std::string written =
        "{(3,2),1}\n\r{0,}\n\r{3}\n\r{WALL,(0,1)}\n\r{BRIDGE,(1,1)}\n\r{TUBE2,(2,1)}\n\r";
    for (const std::string& text : forms) {
        GBoard board(Write("form.txt", text).c_str(), 88, nullptr);
        EXPECT_TRUE(board.loaded) << text;
        EXPECT_EQ(board.FormatLevel().c_str(), written) << text;
        // The cast holds because the third object in each form is a tube.
        EXPECT_EQ(static_cast<GTubeObject*>(board.objects[2])->axis, GTubeObject::kVertical);
    }
}

TEST_F(LevelFile, NumbersAreReadByTheirLeadingDigits) {
    // "A" and "ten" have no leading digits and read as 0, "007" as 7, and "-1-2" is one token that
    // reads as -1.
    GBoard board(Write("n.txt", "3x 2y 2 2 1 0 A 1 1 -0 ten 1 WALL 007 -1-2").c_str(), 88, nullptr);
    ASSERT_TRUE(board.loaded);
    EXPECT_EQ(board.width, 3);
    EXPECT_EQ(board.height, 2);
    EXPECT_EQ(board.pairs[0]->endpointA, GfVec2i(1, 0));
    EXPECT_EQ(board.pairs[0]->endpointB, GfVec2i(0, 1));
    EXPECT_EQ(board.pairs[1]->endpointA, GfVec2i(0, 0));  // "-0" and "ten"
    ASSERT_EQ(board.objects.count, 1);
    EXPECT_EQ(board.objects[0]->Cell(), GfVec2i(7, -1));
    EXPECT_EQ(board.pairs[1]->solution.count, 1);
    // A cut token reads as its first 255 characters; the rest of its run is skipped.
    GBoard cut(Write("c.txt", kRow + " 1 WALL " + Repeat('0', 299) + "1 0").c_str(), 88, nullptr);
    ASSERT_EQ(cut.objects.count, 1);
    // The x token has 300 characters. Read whole it would give 1, and if its last 45 characters
    // became a token of their own they would give y = 1, so (0,0) rules out both.
    EXPECT_EQ(cut.objects[0]->Cell(), GfVec2i(0, 0));
}

TEST_F(LevelFile, PairsTakeTheirColourAndDotsFromTheFileOrder) {
    GBoard board(Write("p.txt", "4 2 2 2 3 0 2 0 4 0 1 1 1 1 0 0 0").c_str(), 88, nullptr);
    ASSERT_EQ(board.pairs.count, 2);
    // Endpoint A is the first point listed for the pair and B the last, wherever they lie on the
    // board.
    EXPECT_EQ(board.pairs[0]->endpointA, GfVec2i(3, 0));  // written from B to A: swapped
    EXPECT_EQ(board.pairs[0]->endpointB, GfVec2i(2, 0));
    EXPECT_EQ(board.pairs[1]->colour, 1);
    EXPECT_EQ(board.pairs[1]->endpointA, GfVec2i(0, 1));
    EXPECT_EQ(board.pairs[1]->endpointB, GfVec2i(0, 0));
    EXPECT_EQ(board.pairs[1]->solution.count, 4);
    // One marker per dot, row by row, in its pair's colour.
    ASSERT_EQ(board.markers.count, 4);
    const GfVec2i cells[] = {{0, 0}, {2, 0}, {3, 0}, {0, 1}};
    const int32_t colours[] = {1, 0, 0, 1};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(board.markers[i]->Cell(), cells[i]);
        EXPECT_EQ(board.markers[i]->colour, colours[i]);
    }
}

TEST_F(LevelFile, TwoDotsInOneCellShareItsFirstSlot) {
    // Ten one-cell pairs on one cell: the last dot keeps slot 0, the count stops at 8.
    std::string text = "2 1 11 2 0 0 1 0";
    for (int i = 0; i < 10; ++i) {
        // One point at (1,0), which serves as both ends of the pair.
        text += " 1 1 0";
    }
    GBoard board(Write("d.txt", text).c_str(), 88, nullptr);
    ASSERT_TRUE(board.loaded);
    const GCellObject* cell = board.CellAt(GfVec2i(1, 0));
    EXPECT_EQ(cell->pieceCount, 8);
    EXPECT_EQ(cell->pieceShape[0], GPiece::kDot);
    EXPECT_EQ(cell->pieceColour[0], 10);
    // Markers go by cell here: however many dots share (1,0), it gets one, and (0,0) has the
    // other.
    EXPECT_EQ(board.markers.count, 2);
}

TEST_F(LevelFile, AMissingFileLeavesTheBoardEmpty) {
    GBoard board("levels/none.txt", 88, nullptr);
    EXPECT_FALSE(board.loaded);
    EXPECT_EQ(board.width, 0);
    EXPECT_EQ(board.cells.count, 0);
    EXPECT_FALSE(board.IsFilled() && board.AllPairsConnected());
}

TEST_F(LevelFile, ACutFileNeverGivesHalfABoard) {
    // Each number is a single digit, so a cut can drop a number but not shorten it into another
    // valid one.
    const std::string whole =
        "{(4,2),2}\n\r{4,(0,0)(1,0)(2,0)(3,0)}\n\r{3,(2,1)(1,1)(0,1)}\n\r{1}\n\r"
        "{WALL,(3,1)}\n\r";
    const size_t pairsEnd = whole.find("{1}");
    for (size_t n = 0; n <= whole.size(); ++n) {
        GBoard board(Write("cut.txt", whole.substr(0, n)).c_str(), 88, nullptr);
        if (board.cells.count == 0) {
            EXPECT_FALSE(board.loaded) << n;
            EXPECT_EQ(board.pairs.count, 0) << n;
            EXPECT_EQ(board.width, 0) << n;
            EXPECT_LT(n, pairsEnd) << n;
        } else {
            EXPECT_EQ(board.pairs.count, 2) << n;
            EXPECT_EQ(board.cells.count, 8) << n;
            // The object count is the character at pairsEnd + 1. Cut before it, the file simply
            // ends after the pairs and loads; once it is there, the load fails until the wall can
            // be read in full.
            EXPECT_EQ(board.loaded, board.objects.count == 1 || n < pairsEnd + 2) << n;
        }
    }
}

TEST_F(LevelFile, WritesEachPairsDrawnPathWithLineFeedThenCarriageReturn) {
    auto board = MakeBoard("A.A/###");
    SetPath(*board->pairs[0], "0,0 1,0 2,0");
    ASSERT_TRUE(board->SaveLevel("levels/saved.txt"));
    EXPECT_EQ(Read("saved.txt"),
              "{(3,2),1}\n\r{3,(0,0)(1,0)(2,0)}\n\r{3}\n\r{WALL,(0,1)}\n\r{WALL,(1,1)}\n\r"
              "{WALL,(2,1)}\n\r");

    // Read back, the drawn path is the solution; the file replaces the old one whole.
    GBoard again("levels/saved.txt", 88, nullptr);
    ASSERT_TRUE(again.loaded);
    EXPECT_EQ(again.pairs[0]->solution.count, 3);
    // Copies the solution into the path, which loading left empty; Refresh then brings the cells
    // up to date before the rules are asked.
    again.pairs[0]->RestoreSolution();
    again.Refresh();
    EXPECT_TRUE(again.AllPairsConnected() && again.IsFilled());
    again.FlipX();
    ASSERT_TRUE(again.SaveLevel("levels/saved.txt"));
    EXPECT_EQ(Read("saved.txt").substr(0, 32), "{(3,2),1}\n\r{3,(2,0)(1,0)(0,0)}\n\r");
    EXPECT_FALSE(std::filesystem::exists(root_ + "/data/levels/saved.txt.tmp"));
}

TEST_F(LevelFile, SavingWhereNoFileCanBeWrittenFails) {
    auto board = MakeBoard("A.A");
    // The writer does not create folders, so a missing one is a failure.
    EXPECT_FALSE(board->SaveLevel("levels/missing/folder.txt"));
    EXPECT_FALSE(board->SaveLevel(""));
    EXPECT_FALSE(board->SaveLevel(nullptr));
}

}  // namespace
