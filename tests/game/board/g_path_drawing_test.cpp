// Presses and drags on small boards, each ending in the paths and the pieces it must leave.
#include "game/board/g_path_drawing.h"

#include <gtest/gtest.h>

#include "gfx/runtime/gf_screen.h"
#include "tests/game/board/board_fixture.h"

namespace {

// One scripted run: the picture becomes a board, the events are played on it in order, and the
// last three fields are what must be left at the end. Nothing is compared between events, so a row
// that tests an intermediate state has to stop there.
struct DragCase {
    const char* name;
    // Rows are separated by slashes and a letter marks a dot of that letter's pair. In the rows
    // below # is a wall, - and | are tubes along x and y, and + is a bridge.
    const char* picture;
    // p, m and r are press, move and release, each followed by the cell as x,y. A drag needs a
    // first move inside the pressed cell to take up the pair; "p 0,0 m 2,0 m 2,0" draws nothing.
    const char* events;
    // In pair order, which follows the letters: A's path comes before B's. An empty string is a
    // pair without a path, and a trailing * marks a complete one.
    std::vector<std::string> paths;  // per pair, as PathText writes them
    // Laid out like the picture, with one code per piece in a cell and a dot for none. A linked
    // dot has two pieces, so "15" is a dot plus its link towards x+. On a bridge the codes follow
    // pair order, not drawing order: both full bridge rows give "76", A's vertical piece first.
    const char* shapes;
    // Counts completions during the run, not pairs complete at the end: cutting a finished path
    // later leaves the count at 1.
    int32_t connects;
};

// Pieces: 1 dot, 2..5 dot linked y-, y+, x-, x+; 6 and 7 straight along x and y; 8..b open
// end linked x-, x+, y-, y+; c..f corners (x-,y-), (x-,y+), (x+,y-), (x+,y+).
const DragCase kDrags[] = {
    {"RowToTheOtherDot", "A.A", "p 0,0 m 0,0 m 2,0", {"0,0 1,0 2,0 *"}, "15 6 14", 1},
    {"FromDotBCompletesAtA", "A.A", "p 2,0 m 2,0 m 0,0", {"2,0 1,0 0,0 *"}, "15 6 14", 1},
    {"FirstMoveOffThePressedCellStartsNothing", "A.A", "p 0,0 m 2,0 m 2,0", {""}, "1 . 1", 0},
    {"DiagonalTargetGivesNoStep",
     "A../.../..A",
     "p 0,0 m 0,0 m 2,2",
     {"0,0"},
     "1 . ./. . ./. . 1",
     0},
    {"LongMoveStopsAtAWall",
     "A.#.A/.....",
     "p 0,0 m 0,0 m 4,0",
     {"0,0 1,0"},
     "15 8 . . 1/. . . . .",
     0},
    {"RoundAWallWithCorners",
     "A.#.A/.....",
     "p 0,0 m 0,0 m 4,0 m 1,1 m 4,1 m 4,0",
     {"0,0 1,0 1,1 2,1 3,1 4,1 4,0 *"},
     "15 d . . 13/. e 6 6 c",
     1},
    {"AnotherPairsDotBlocks",
     "A.B.A/..B..",
     "p 0,0 m 0,0 m 4,0",
     {"0,0 1,0", ""},
     "15 8 1 . 1/. . 1 . .",
     0},
    {"BackOntoTheOwnPathShortensIt",
     "A...A",
     "p 0,0 m 0,0 m 3,0 m 1,0",
     {"0,0 1,0"},
     "15 8 . . 1",
     0},
    {"BackOntoTheStartingDotLeavesOnePoint",
     "A..A",
     "p 0,0 m 0,0 m 2,0 m 0,0",
     {"0,0"},
     "1 . . 1",
     0},
    {"CompletionEndsTheDrawing",
     "A.A..",
     "p 0,0 m 0,0 m 4,0 m 3,0",
     {"0,0 1,0 2,0 *"},
     "15 6 14 . .",
     1},
    {"PressAndReleaseOnADotOfACompletePair",
     "A.A",
     "p 0,0 m 0,0 m 2,0 p 2,0 r 2,0",
     {"2,0"},
     "1 . 1",
     1},
    {"PressOnAnOpenPathCutsAndGoesOn",
     "A...A",
     "p 0,0 m 0,0 m 3,0 p 1,0 m 1,0 r 1,0",
     {"0,0 1,0"},
     "15 8 . . 1",
     0},
    {"PressInTheFirstHalfKeepsTheLongerPart",
     "A....A",
     "p 0,0 m 0,0 m 5,0 p 1,0 r 1,0",
     {"5,0 4,0 3,0 2,0 1,0"},
     "1 9 6 6 6 14",
     1},
    {"PressInTheSecondHalfKeepsTheFirstPart",
     "A....A",
     "p 0,0 m 0,0 m 5,0 p 4,0 r 4,0",
     {"0,0 1,0 2,0 3,0 4,0"},
     "15 6 6 6 8 1",
     1},
    {"PressAtTheMiddleKeepsTheFirstPart",
     "A....A",
     "p 0,0 m 0,0 m 5,0 p 3,0 r 3,0",
     {"0,0 1,0 2,0 3,0"},
     "15 6 6 8 . 1",
     1},
    {"DrawingOverAnOpenPathCutsIt",
     "A.B/.../A.B",
     "p 0,0 m 0,0 m 0,1 m 2,1 p 2,0 m 2,0 m 2,2",
     {"0,0 0,1 1,1", "2,0 2,1 2,2 *"},
     "13 . 13/e 8 7/1 . 12",
     1},
    {"CutInTheFirstHalfOfACompletePathTurnsItRound",
     "A...A/.B.B.",
     "p 0,0 m 0,0 m 4,0 p 1,1 m 1,1 m 1,0",
     {"4,0 3,0 2,0", "1,1 1,0"},
     "1 b 9 6 14/. 12 . 1 .",
     1},
    {"CutInTheSecondHalfOfACompletePath",
     "A...A/.B.B.",
     "p 0,0 m 0,0 m 4,0 p 3,1 m 3,1 m 3,0",
     {"0,0 1,0 2,0", "3,1 3,0"},
     "15 6 8 b 1/. 1 . 12 .",
     1},
    {"BridgeAcrossThenAlong",
     ".A./B+B/.A.",
     "p 1,0 m 1,0 m 1,2 p 0,1 m 0,1 m 2,1",
     {"1,0 1,1 1,2 *", "0,1 1,1 2,1 *"},
     ". 13 ./15 76 14/. 12 .",
     2},
    {"BridgeAlongThenAcross",
     ".A./B+B/.A.",
     "p 2,1 m 2,1 m 0,1 p 1,2 m 1,2 m 1,0",
     {"1,2 1,1 1,0 *", "2,1 1,1 0,1 *"},
     ". 13 ./15 76 14/. 12 .",
     2},
    {"PressOnABridgeTakesThePairListedFirst",
     ".A./B+B/.A.",
     "p 1,0 m 1,0 m 1,2 p 0,1 m 0,1 m 2,1 p 1,1 r 1,1",
     {"1,2 1,1", "0,1 1,1 2,1 *"},
     ". 1 ./15 b6 14/. 12 .",
     2},
    {"HorizontalTubeAlongItsAxis", "A-A", "p 0,0 m 0,0 m 2,0", {"0,0 1,0 2,0 *"}, "15 6 14", 1},
    {"VerticalTubeAlongItsAxis", "A/|/A", "p 0,0 m 0,0 m 0,2", {"0,0 0,1 0,2 *"}, "13/7/12", 1},
    {"TubeIsNotEnteredAcrossItsAxis",
     ".A./.-./.A.",
     "p 1,0 m 1,0 m 1,2",
     {"1,0"},
     ". 1 ./. . ./. 1 .",
     0},
    {"TubeIsLeftOnlyAlongItsAxis",
     "A-./..A",
     "p 0,0 m 0,0 m 1,0 m 1,1 m 2,0 m 2,1",
     {"0,0 1,0 2,0 2,1 *"},
     "15 6 d/. . 12",
     1},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DragCase. Failures then show the row's name instead of a dump of its bytes.
void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.name;
}

class Drag : public ::testing::TestWithParam<DragCase> {};

TEST_P(Drag, EndsInTheExpectedPathsAndPieces) {
    const DragCase& c = GetParam();
    auto board = MakeBoard(c.picture);
    // Must stop the test on a mismatch, because the loop below indexes c.paths by pair number.
    ASSERT_EQ(board->pairs.count, static_cast<int32_t>(c.paths.size()));
    BoardPointer pointer(*board);
    // One pointer plays the whole script, so connects adds up over several presses.
    pointer.Run(c.events);
    for (int32_t i = 0; i < board->pairs.count; ++i) {
        EXPECT_EQ(PathText(*board->pairs[i]), c.paths[i]) << "pair " << i;
    }
    EXPECT_EQ(Shapes(*board), c.shapes);
    EXPECT_EQ(pointer.connects, c.connects);
}

// The row names become test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Drags, Drag, ::testing::ValuesIn(kDrags),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PathDrawing, ReleaseInThePressedCellStartsTheDrawingThere) {
    auto board = MakeBoard("A..A");
    GPathDrawing drawing;
    const GfVec2i dot(3, 0);
    // The first cell is the pressed one, the second the cell now under the pointer; null means off
    // the board. Here the path starts at the pressed dot even though the pointer has gone.
    EXPECT_TRUE(drawing.BeginAt(*board, &dot, nullptr));  // pointer off the board
    EXPECT_EQ(drawing.pair, board->pairs[0]);
    EXPECT_EQ(drawing.head, dot);
    EXPECT_EQ(PathText(*board->pairs[0]), "3,0");

    GPathDrawing idle;
    const GfVec2i empty(1, 0);
    const GfVec2i other(2, 0);
    // True does not mean that a drawing began, as IsDrawing shows below. Only a pointer that is
    // over a different cell of the board gives false.
    EXPECT_TRUE(idle.BeginAt(*board, &empty, &empty));  // no pair there: nothing, yet true
    EXPECT_TRUE(idle.BeginAt(*board, nullptr, &empty));
    EXPECT_FALSE(idle.BeginAt(*board, &empty, &other));
    EXPECT_FALSE(idle.IsDrawing());
}

TEST(PathDrawing, EveryStepOfALongMoveRefreshesTheBoard) {
    // The fade of each new piece starts from 0 at its own step; a piece that only changed
    // shape keeps its fade.
    auto board = MakeBoard("A...A");
    BoardPointer pointer(*board);
    pointer.Run("p 0,0 m 0,0 m 1,0");
    GCellObject* first = board->CellAt(GfVec2i(1, 0));
    // Set to full by hand so that a restarted fade would show as 0 after the next move.
    first->fadeIn[0] = 1.0f;
    // Two steps in one move, to (2,0) and then (3,0). The first turns the open end at (1,0) into a
    // straight piece.
    pointer.Run("m 3,0");
    EXPECT_EQ(first->pieceShape[0], GPiece::kStraightX);
    EXPECT_EQ(first->fadeIn[0], 1.0f);
    EXPECT_EQ(board->CellAt(GfVec2i(3, 0))->pieceShape[0], GPiece::kEndXMinus);
    EXPECT_EQ(board->CellAt(GfVec2i(3, 0))->fadeIn[0], 0.0f);
}

TEST(PathDrawing, AStepIntoAnyOtherPairsDotIsRefused) {
    // A's stale path lies on B's dot (an editor's leftover), so PairAt there names A; the dot
    // still blocks C.
    auto board = MakeBoard("A.C.C/A.B.B");
    SetPath(*board->pairs[0], "0,0 1,0 1,1 2,1");
    // Guards the premise: if PairAt named B here, the refusal below would no longer test the stale
    // path.
    ASSERT_EQ(board->PairAt(GfVec2i(2, 1)), board->pairs[0]);
    GPathDrawing drawing;
    drawing.pair = board->pairs[2];
    // Pair and head are set directly, as if C had been pressed on its dot at (2,0), so NextStep is
    // tested without a press.
    drawing.head = GfVec2i(2, 0);
    GfVec2i next;
    EXPECT_FALSE(drawing.NextStep(*board, GfVec2i(2, 1), &next));
    // The target is two cells away, but next is the adjacent cell: NextStep gives one step at a
    // time.
    EXPECT_TRUE(drawing.NextStep(*board, GfVec2i(4, 0), &next));
    EXPECT_EQ(next, GfVec2i(3, 0));
}

TEST(PathDrawing, ScreenPointsReachTheRulesThroughTheCellUnderThem) {
    GfSetScreenSize(1024, 600);
    auto board = MakeBoard("A.A./....");
    // 4 cells wide: drawn at half the 600-pixel square, (406, 150) to (706, 450), the two rows
    // stretched to 150 pixels each.
    BoardPointer pointer(*board, true);
    const GfVec2 dot = pointer.At(GfVec2i(0, 0));
    EXPECT_EQ(dot, GfVec2(406 + 37.5f, 150 + 75));
    // Cells are 75 wide and 150 tall, so from the centre 30 each way stays inside, while 40 to the
    // right passes the edge 37.5 away.
    EXPECT_FALSE(GPathDrawing::PointerLeftPressedCell(*board, dot, dot + GfVec2(30, 30)));
    EXPECT_TRUE(GPathDrawing::PointerLeftPressedCell(*board, dot, dot + GfVec2(40, 0)));
    EXPECT_FALSE(GPathDrawing::PointerLeftPressedCell(*board, dot, GfVec2(10, 10)));  // off it

    GPathDrawing drawing;
    EXPECT_TRUE(drawing.BeginPathAt(*board, dot, GfVec2(10, 10)));  // starts at the press
    EXPECT_EQ(drawing.pair, board->pairs[0]);
    EXPECT_FALSE(drawing.ExtendPath(*board, GfVec2(10, 10)));  // off the board: no step
    // The target lies one cell beyond the second dot; the path completes at (2,0) and the drawing
    // ends there.
    EXPECT_TRUE(drawing.ExtendPath(*board, pointer.At(GfVec2i(3, 0))));
    EXPECT_EQ(PathText(*board->pairs[0]), "0,0 1,0 2,0 *");
    EXPECT_FALSE(drawing.IsDrawing());
}

}  // namespace
