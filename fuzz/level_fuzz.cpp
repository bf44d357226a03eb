// libFuzzer target for the level reader: whatever a level file holds, the board it gives is
// played by the rules (solutions restored and drawn, flips, the solved tests) and written back;
// what is written reads back to the same text.
//
// Input: the level file's bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/board/g_board.h"
#include "game/board/g_cell_object.h"
#include "game/board/g_dot_pair.h"
#include "game/board/g_path_drawing.h"
#include "gfx/runtime/gf_frame_clock.h"
#include "gfx/runtime/gf_screen.h"

namespace {

void Check(bool holds) {
    if (!holds) {
        __builtin_trap();
    }
}

void CheckCells(const GBoard& board) {
    for (const GCellObject* cell : board.cells) {
        Check(cell->pieceCount >= 0 && cell->pieceCount <= GCellObject::kSlots);
    }
}

// A board read from text, as LoadLevel reads a file's.
struct TextBoard {
    explicit TextBoard(const char* text) : board("", 88, nullptr) {
        board.loaded = board.ReadLevel(text, 88);
        board.Refresh();
    }
    GBoard board;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        GfSetScreenSize(1024, 600);  // the boards' worlds fit their cells to it
        GfFrameClock::Instance().SetLastStepMs(33);
        return true;
    }();
    (void)ready;
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    TextBoard read(text.data());
    GBoard& board = read.board;
    Check(board.cells.count == board.width * board.height);
    Check(board.cells.count > 0 || (!board.loaded && board.pairs.count == 0));
    CheckCells(board);

    // Each solution drawn from its first cell, one step per cell, as a player drags it.
    GPathDrawing drawing;
    for (GDotPair* pair : board.pairs) {
        const GfArray<GfVec2i> solution = pair->solution;
        drawing.BeginAt(board, &solution.items[0], &solution.items[0]);
        for (int32_t k = 1; k < solution.count && drawing.IsDrawing(); ++k) {
            drawing.ExtendToward(board, solution.items[k]);
        }
        drawing.Stop();
    }
    CheckCells(board);
    board.UpdateCamera();
    GfVec2i cell;
    if (board.CellUnderPoint(GfVec2(500, 300), &cell)) {
        Check(board.CellAt(cell) != nullptr);
    }
    (void)board.IsFilled();
    (void)board.AllPairsConnected();
    board.FlipX();
    board.FlipY();
    CheckCells(board);

    // The solutions written as drawn paths read back to the same text.
    for (GDotPair* pair : board.pairs) {
        pair->RestoreSolution();
    }
    board.Refresh();
    CheckCells(board);
    const GfString_c written = board.FormatLevel();
    if (board.cells.count > 0) {
        TextBoard again(written.c_str());
        Check(again.board.loaded);
        for (GDotPair* pair : again.board.pairs) {
            pair->RestoreSolution();
        }
        Check(std::strcmp(again.board.FormatLevel().c_str(), written.c_str()) == 0);
    }
    return 0;
}
