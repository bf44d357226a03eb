// The board's rules over all its pairs: refresh, the solved tests, flips and the lookups.
#include "game/board/g_board.h"

#include <gtest/gtest.h>

#include "game/board/g_grid_object.h"
#include "game/board/g_marker_object.h"
#include "tests/game/board/board_fixture.h"

namespace {

// In the picture a slash ends a row, a letter is a dot of a pair and a plus is a bridge. Pair 0
// runs down column 0 through the bridge; pair 1 has its dots at 2,0 and 2,1.
TEST(GBoard, LookupsFindTheFirstListedAndNothingOffTheBoard) {
    auto board = MakeBoard("A.B/+.B/A..");
    SetPath(*board->pairs[0], "0,0 0,1 0,2");
    board->AddWall(0, 1);  // listed after the bridge
    EXPECT_EQ(board->CellAt(GfVec2i(2, 2))->Cell(), GfVec2i(2, 2));
    EXPECT_EQ(board->CellAt(GfVec2i(3, 0)), nullptr);
    EXPECT_EQ(board->CellAt(GfVec2i(0, -1)), nullptr);
    EXPECT_EQ(board->ObjectAt(GfVec2i(0, 1))->kind, GGridKind::Bridge);
    EXPECT_EQ(board->ObjectAt(GfVec2i(1, 1)), nullptr);
    // Found through the path, since 0,1 is no dot of the pair. The next lookup finds pair 1 by its
    // dot, although this test laid no path for it.
    EXPECT_EQ(board->PairAt(GfVec2i(0, 1)), board->pairs[0]);
    EXPECT_EQ(board->PairAt(GfVec2i(2, 1)), board->pairs[1]);
    EXPECT_EQ(board->PairAt(GfVec2i(1, 1)), nullptr);
}

// One board and the paths drawn on it. Entry i of paths goes to pair i, so there may not be more
// entries than the picture has pairs; an empty string is a path without cells.
struct FillCase {
    const char* name;
    const char* picture;
    std::vector<const char*> paths;
    bool filled;
};

TEST(GBoard, FilledWhenEveryBareCellHoldsAWallListedFirst) {
    // A cell no path or dot covers counts as filled only if the first object listed there is a
    // wall. In "A.A/#+#" the path covers row 0 and two walls stand in row 1, but the bare bridge
    // between them leaves the board unfilled.
    const FillCase cases[] = {
        {"every cell covered", "A.A/B.B", {"0,0 1,0 2,0", "0,1 1,1 2,1"}, true},
        {"bare cells are walls", "A.A/###", {"0,0 1,0 2,0"}, true},
        {"an open path still covers its cells", "A.A/###", {"0,0 1,0"}, true},
        {"a bare cell", "A.A/#.#", {"0,0 1,0 2,0"}, false},
        {"a bare bridge", "A.A/#+#", {"0,0 1,0 2,0"}, false},
        {"a bare tube", "A.A/#|#", {"0,0 1,0 2,0"}, false},
        {"no objects at all", "A.A/...", {"0,0 1,0 2,0"}, false},
        {"dots alone cover their cells", "AA", {""}, true},
    };
    for (const FillCase& c : cases) {
        auto board = MakeBoard(c.picture);
        for (size_t i = 0; i < c.paths.size(); ++i) {
            SetPath(*board->pairs[static_cast<int32_t>(i)], c.paths[i]);
        }
        // SetPath is used instead of the pointer, so the cells are brought up to date with the
        // paths before the question is asked.
        board->Refresh();
        EXPECT_EQ(board->IsFilled(), c.filled) << c.name;
    }
}

TEST(GBoard, AWallListedAfterABridgeDoesNotFill) {
    auto board = MakeBoard("A.A/...");
    SetPath(*board->pairs[0], "0,0 1,0 2,0");
    board->AddWall(0, 1);
    board->AddWall(2, 1);
    board->AddBridge(1, 1);
    // This cell now holds a bridge and then a wall. Only the first listed counts, so the wall does
    // not help yet.
    board->AddWall(1, 1);
    board->Refresh();
    EXPECT_FALSE(board->IsFilled());
    // Taking the bridge away makes the wall the first object there. The answer changes without
    // another Refresh.
    board->RemoveObject(board->ObjectAt(GfVec2i(1, 1)));
    EXPECT_EQ(board->ObjectAt(GfVec2i(1, 1))->kind, GGridKind::Wall);
    EXPECT_TRUE(board->IsFilled());
}

TEST(GBoard, ABoardWithoutPairsIsNeverSolved) {
    auto board = MakeBoard("###");
    // Walls alone fill the board, so filled is not enough to mean solved. With no pairs the
    // connected test answers false rather than being true for want of a counterexample.
    EXPECT_TRUE(board->IsFilled());
    EXPECT_FALSE(board->AllPairsConnected());

    auto two = MakeBoard("A.A/B.B");
    SetPath(*two->pairs[0], "0,0 1,0 2,0");
    EXPECT_FALSE(two->AllPairsConnected());
    // Laid from the second dot back to the first: a pair is connected whichever end its path
    // starts from.
    SetPath(*two->pairs[1], "2,1 1,1 0,1");
    EXPECT_TRUE(two->AllPairsConnected());
}

TEST(GBoard, ACompletedPairRipplesAlongItsPathOnce) {
    auto board = MakeBoard("A..A");
    BoardPointer pointer(*board);
    // The drag stops at 2,0, one cell short of the second dot, so the pair is still open when the
    // values below are planted.
    pointer.Run("p 0,0 m 0,0 m 2,0");
    for (int32_t x = 0; x < 4; ++x) {
        // Neither value is one that a starting ripple leaves, so the checks after the last move
        // can only pass if the ripple was really started.
        board->CellAt(GfVec2i(x, 0))->rippleDelay = -1.0f;
        board->CellAt(GfVec2i(x, 0))->ripplePhase = 1.0f;
    }
    pointer.Run("m 3,0");
    for (int32_t x = 0; x < 4; ++x) {
        const GCellObject* cell = board->CellAt(GfVec2i(x, 0));
        // The delay grows by 0.1 for each step along the path, so the cell at 2,0 waits 0.2.
        EXPECT_FLOAT_EQ(cell->rippleDelay, 0.1f * static_cast<float>(x)) << x;
        EXPECT_EQ(cell->ripplePhase, 0.0f);
        EXPECT_TRUE(cell->onCompletePath);
    }
    // The flag has already been used up by the time the move returns, which is why a later Refresh
    // does not start the ripple again.
    EXPECT_FALSE(board->pairs[0]->justCompleted);

    // A later refresh leaves the ripple running; restoring the solution starts it again.
    board->CellAt(GfVec2i(2, 0))->ripplePhase = 0.5f;
    board->Refresh();
    EXPECT_EQ(board->CellAt(GfVec2i(2, 0))->ripplePhase, 0.5f);
    // The solution is stored from the right end to the left. Delays follow the order of the path,
    // so 0,0 becomes its fourth cell and waits 0.3, where it waited 0 before.
    for (const char* cell : {"3,0", "2,0", "1,0", "0,0"}) {
        board->pairs[0]->solution.PushBack(Cell(cell));
    }
    board->pairs[0]->RestoreSolution();
    board->Refresh();
    EXPECT_EQ(board->CellAt(GfVec2i(2, 0))->ripplePhase, 0.0f);
    EXPECT_FLOAT_EQ(board->CellAt(GfVec2i(0, 0))->rippleDelay, 0.3f);
}

TEST(GBoard, OnlyCellsOfACompletePathAreHighlighted) {
    auto board = MakeBoard(".A./B+B/.A.");
    SetPath(*board->pairs[0], "1,0 1,1 1,2");
    SetPath(*board->pairs[1], "0,1 1,1");
    board->Refresh();
    // Both paths lie on the bridge cell. B stops there unfinished, but the complete path of A is
    // enough to highlight it.
    EXPECT_TRUE(board->CellAt(GfVec2i(1, 1))->onCompletePath);
    EXPECT_FALSE(board->CellAt(GfVec2i(0, 1))->onCompletePath);
    EXPECT_FALSE(board->CellAt(GfVec2i(2, 1))->onCompletePath);  // a dot alone lays no piece
}

TEST(GBoard, ACellHoldsAtMostEightPieces) {
    // Nine paths over one bridge cell, and nine dots in one cell.
    auto board = MakeBoard("...");
    for (int32_t i = 0; i < 9; ++i) {
        GDotPair* pair = board->AddPair(i, GfVec2i(0, 0), GfVec2i(2, 0));
        SetPath(*pair, "0,0 1,0 2,0");
    }
    board->Refresh();
    for (int32_t x = 0; x < 3; ++x) {
        EXPECT_EQ(board->CellAt(GfVec2i(x, 0))->pieceCount, 8) << x;
    }
    const GCellObject* middle = board->CellAt(GfVec2i(1, 0));
    // The middle cell takes pieces in pair order until it is full, so colours 0 to 7 stay and the
    // ninth path's piece is dropped. A dot instead overwrites slot 0, which is why the end cell
    // below shows colour 8.
    for (int32_t k = 0; k < 8; ++k) {
        EXPECT_EQ(middle->pieceColour[k], k);
    }
    const GCellObject* dot = board->CellAt(GfVec2i(0, 0));
    EXPECT_EQ(dot->pieceShape[0], GPiece::kDot);
    EXPECT_EQ(dot->pieceColour[0], 8);  // the last dot written keeps slot 0
}

TEST(GBoard, PathPointsOffTheBoardLayNoPieces) {
    auto board = MakeBoard("A.A");
    GDotPair& pair = *board->pairs[0];
    // Both coordinates need their own range check. In a row by row index on this 3 x 1 board, -1,1
    // would come to 1 * 3 - 1 = 2, which is a real cell.
    SetPath(pair, "0,0 -1,0 -1,1 3,0 0,1");
    board->Refresh();
    EXPECT_EQ(Shapes(*board), "14 . 1");
}

TEST(GBoard, FlipsMirrorObjectsPathsAndDotsButNotSolutionsOrMarkers) {
    auto board = MakeBoard("A.#/|B./A.B");
    SetPath(*board->pairs[0], "0,0 0,1 0,2");
    SetPath(*board->pairs[1], "1,1 2,1");
    // A solution of one cell is enough to show below that flips leave it alone.
    board->pairs[0]->solution.PushBack(GfVec2i(0, 0));
    board->AddMarker(0, 0, 0);
    board->Refresh();
    const std::string before = Shapes(*board);

    board->FlipX();
    // With 3 columns x becomes 2 - x. The star ends the text of a complete pair, so the flip has
    // kept pair 0 complete; pair 1 was open and has none.
    EXPECT_EQ(PathText(*board->pairs[0]), "2,0 2,1 2,2 *");
    EXPECT_EQ(PathText(*board->pairs[1]), "1,1 0,1");
    EXPECT_EQ(board->pairs[1]->endpointB, GfVec2i(0, 2));
    EXPECT_EQ(board->ObjectAt(GfVec2i(0, 0))->kind, GGridKind::Wall);
    EXPECT_EQ(board->ObjectAt(GfVec2i(2, 1))->kind, GGridKind::Tube);
    // The pieces already match the mirrored paths, although the test calls no Refresh after the
    // flip.
    EXPECT_EQ(Shapes(*board), ". . 13/9 14 7/1 . 12");
    EXPECT_EQ(board->pairs[0]->solution[0], GfVec2i(0, 0));
    EXPECT_EQ(board->markers[0]->Cell(), GfVec2i(0, 0));
    board->FlipX();
    EXPECT_EQ(Shapes(*board), before);

    board->FlipY();
    EXPECT_EQ(PathText(*board->pairs[0]), "0,2 0,1 0,0 *");
    EXPECT_EQ(board->ObjectAt(GfVec2i(2, 2))->kind, GGridKind::Wall);
    board->FlipY();
    EXPECT_EQ(Shapes(*board), before);
    EXPECT_EQ(board->ObjectAt(GfVec2i(0, 1))->kind, GGridKind::Tube);
}

TEST(GBoard, RemovedPairsPassToTheCaller) {
    auto board = MakeBoard("A.A/B.B");
    GDotPair* b = board->pairs[1];
    // The pair leaves the list and its dots leave the cells, but the object is not freed. From
    // here the caller owns it, hence the delete at the end.
    board->RemovePair(b);
    EXPECT_EQ(board->pairs.count, 1);
    EXPECT_EQ(Shapes(*board), "1 . 1/. . .");
    delete b;
}

TEST(GBoard, AnEmptyBoardOutsideTheSizeLimitsHasNoCells) {
    for (const GfVec2i size : {GfVec2i(0, 5), GfVec2i(5, -1), GfVec2i(65, 3)}) {
        GBoard board(size.x, size.y, 88, nullptr);
        EXPECT_FALSE(board.loaded);
        EXPECT_EQ(board.cells.count, 0);
        EXPECT_EQ(board.width, 0);
        // A board without cells might count as filled, so it is the pair test that keeps it from
        // ever being solved.
        EXPECT_FALSE(board.IsFilled() && board.AllPairsConnected());
    }
    // 64 is the last width accepted, as 65 was refused above.
    GBoard largest(64, 64, 88, nullptr);
    EXPECT_TRUE(largest.loaded);
    EXPECT_EQ(largest.cells.count, 64 * 64);
}

}  // namespace
