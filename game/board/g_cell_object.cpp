// The piece slots of a board cell.
#include "game/board/g_cell_object.h"

GCellObject::GCellObject(int32_t x, int32_t y, const GfVec2i& boardSize, GameSkin* cellSkin)
    : GGridObject(GGridKind::Cell, x, y),
      boardWidth(boardSize.x),
      boardHeight(boardSize.y),
      skin(cellSkin) {}

void GCellObject::BeginRefresh() {
    pieceCount = 0;
    for (int32_t k = 0; k < kSlots; ++k) {
        previousShape[k] = pieceShape[k];
        pieceShape[k] = GPiece::kNone;
    }
    onCompletePath = false;
}

void GCellObject::SetDot(int32_t colour) {
    pieceColour[0] = colour;
    pieceShape[0] = GPiece::kDot;
    if (pieceCount < kSlots) {
        ++pieceCount;
    }
}

void GCellObject::AddPiece(int32_t colour, int32_t shape, bool pairComplete) {
    if (pieceCount >= kSlots) {
        return;
    }
    pieceColour[pieceCount] = colour;
    pieceShape[pieceCount] = shape;
    ++pieceCount;
    if (!onCompletePath) {
        onCompletePath = pairComplete;
    }
}

void GCellObject::EndRefresh() {
    for (int32_t k = 0; k < kSlots; ++k) {
        if (previousShape[k] == GPiece::kNone && pieceShape[k] != GPiece::kNone) {
            fadeIn[k] = 0.0f;
            pulse[k] = 0.0f;
        }
    }
}

void GCellObject::StartRipple(float delay) {
    ripplePhase = 0.0f;
    rippleDelay = delay;
}
