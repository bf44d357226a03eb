// One pair's rules on plain data: completion, truncation, cuts, the solution and its pieces.
#include "game/board/g_dot_pair.h"

#include <gtest/gtest.h>

#include "tests/game/board/board_fixture.h"

namespace {

// Dots at (0,0) and (3,0) of a 4 x 2 board.
GDotPair MakePair() {
    return GDotPair(0, GfVec2i(0, 0), GfVec2i(3, 0), 4);
}

struct CompletionCase {
    const char* path;
    bool complete;
};

TEST(GDotPair, CompletionDependsOnWhereThePathStarted) {
    const CompletionCase cases[] = {
        {"", false},
        {"0,0", false},
        {"3,0", false},
        {"0,0 1,0 2,0 3,0", true},
        {"3,0 2,0 1,0 0,0", true},
        {"0,0 1,0 2,0", false},
        {"0,0 0,1 1,1", false},
        // A path that starts on neither dot is complete on reaching A.
        {"1,1 0,1 0,0", true},
        {"1,1 2,1 3,1 3,0", false},
    };
    for (const CompletionCase& c : cases) {
        GDotPair pair = MakePair();
        SetPath(pair, c.path);
        EXPECT_EQ(pair.IsPathComplete(), c.complete) << c.path;
        EXPECT_EQ(pair.complete, c.complete) << c.path;
    }
}

TEST(GDotPair, JustCompletedMarksOnlyTheChangeThatCompleted) {
    GDotPair pair = MakePair();
    SetPath(pair, "0,0 1,0 2,0");
    EXPECT_FALSE(pair.justCompleted);
    pair.AddPoint(GfVec2i(3, 0));
    EXPECT_TRUE(pair.complete);
    EXPECT_TRUE(pair.justCompleted);
    pair.TruncateAt(GfVec2i(2, 0));
    EXPECT_FALSE(pair.complete);
    EXPECT_FALSE(pair.justCompleted);
}

TEST(GDotPair, TruncateAtACellNotOnThePathChangesNothing) {
    GDotPair pair = MakePair();
    SetPath(pair, "0,0 1,0 2,0 3,0");
    pair.justCompleted = true;
    pair.TruncateAt(GfVec2i(1, 1));
    EXPECT_EQ(PathText(pair), "0,0 1,0 2,0 3,0 *");
    EXPECT_TRUE(pair.justCompleted);
}

TEST(GDotPair, AddPointOnTheOwnPathMakesThatCellTheHead) {
    GDotPair pair = MakePair();
    SetPath(pair, "0,0 1,0 1,1 2,1");
    pair.AddPoint(GfVec2i(1, 0));
    EXPECT_EQ(PathText(pair), "0,0 1,0");
    // The search runs from the head, so a path that visits a cell twice is cut at the later.
    SetPath(pair, "0,0 1,0 1,1");
    pair.path.PushBack(GfVec2i(1, 0));
    pair.path.PushBack(GfVec2i(2, 0));
    pair.AddPoint(GfVec2i(1, 0));
    EXPECT_EQ(PathText(pair), "0,0 1,0 1,1 1,0");
}

struct CutCase {
    const char* path;
    const char* cell;
    const char* after;  // the path after PrepareCut, before the TruncateAt that follows
};

TEST(GDotPair, PrepareCutTurnsACompletePathSoItsLongerPartSurvives) {
    const CutCase cases[] = {
        {"0,0 1,0 2,0 3,0", "1,0", "3,0 2,0 1,0 0,0 *"},  // index 1 of 4: first half
        {"0,0 1,0 2,0 3,0", "2,0", "0,0 1,0 2,0 3,0 *"},  // 2 of 4: a tie keeps the first part
        {"3,0 2,0 1,0 0,0", "2,0", "0,0 1,0 2,0 3,0 *"},  // started at B: turned to start at A
        {"0,0 1,0 2,0", "1,0", "0,0 1,0 2,0"},            // not complete: never turned
        {"0,0 1,0 2,0 3,0", "1,1", "0,0 1,0 2,0 3,0 *"},  // not on the path
        {"1,1 0,1 0,0", "0,1", "1,1 0,1 0,0 *"},          // starts on neither dot
    };
    for (const CutCase& c : cases) {
        GDotPair pair = MakePair();
        SetPath(pair, c.path);
        pair.PrepareCut(Cell(c.cell));
        EXPECT_EQ(PathText(pair), c.after) << c.path << " cut at " << c.cell;
    }
}

TEST(GDotPair, ReversingNeedsACompletePathNotAlreadyStartingThere) {
    GDotPair pair = MakePair();
    SetPath(pair, "0,0 1,0 2,0 3,0");
    pair.ReverseToStartAtA();
    EXPECT_EQ(PathText(pair), "0,0 1,0 2,0 3,0 *");
    pair.ReverseToStartAtB();
    EXPECT_EQ(PathText(pair), "3,0 2,0 1,0 0,0 *");
    EXPECT_TRUE(pair.StartsAtB());
    SetPath(pair, "0,0 1,0");
    pair.ReverseToStartAtB();
    EXPECT_EQ(PathText(pair), "0,0 1,0");
}

TEST(GDotPair, RestoreSolutionAlwaysReplaysTheRipple) {
    GDotPair pair = MakePair();
    pair.RestoreSolution();  // no solution: nothing
    EXPECT_EQ(PathText(pair), "");
    EXPECT_FALSE(pair.justCompleted);
    for (const char* cell : {"0,0", "1,0", "2,0", "3,0"}) {
        pair.solution.PushBack(Cell(cell));
    }
    SetPath(pair, "0,0 1,0 2,0 3,0");
    pair.justCompleted = false;
    pair.RestoreSolution();
    EXPECT_EQ(PathText(pair), "0,0 1,0 2,0 3,0 *");
    EXPECT_TRUE(pair.justCompleted);
}

TEST(GDotPair, LastPointOfAnEmptyPathIsTheOrigin) {
    GDotPair pair = MakePair();
    GfVec2i head(9, 9);
    EXPECT_TRUE(pair.LastPoint(&head));
    EXPECT_EQ(head, GfVec2i(0, 0));
    SetPath(pair, "0,0 0,1");
    pair.LastPoint(&head);
    EXPECT_EQ(head, GfVec2i(0, 1));
}

TEST(GMiddleShape, NamesThePieceBetweenTwoNeighbours) {
    struct Case {
        const char* u;
        const char* v;
        int32_t shape;
    };
    // P is (1,1).
    const Case cases[] = {
        {"0,1", "2,1", GPiece::kStraightX},          {"2,1", "0,1", GPiece::kStraightX},
        {"1,0", "1,2", GPiece::kStraightY},          {"0,1", "1,0", GPiece::kCornerXMinusYMinus},
        {"1,0", "0,1", GPiece::kCornerXMinusYMinus}, {"0,1", "1,2", GPiece::kCornerXMinusYPlus},
        {"2,1", "1,0", GPiece::kCornerXPlusYMinus},  {"1,0", "2,1", GPiece::kCornerXPlusYMinus},
        {"2,1", "1,2", GPiece::kCornerXPlusYPlus},   {"1,2", "2,1", GPiece::kCornerXPlusYPlus},
        {"3,1", "1,3", GPiece::kCornerXPlusYPlus},  // not neighbours: read by sides only
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GMiddleShape(GfVec2i(1, 1), Cell(c.u), Cell(c.v)), c.shape)
            << c.u << " and " << c.v;
    }
}

}  // namespace
