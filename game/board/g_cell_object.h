// GCellObject: one board cell with the up to eight path pieces the rules lay in it.
#pragma once

#include <cstdint>

#include "game/board/g_grid_object.h"

class GameSkin;

// Piece shape codes. Code c is drawn from column c mod 4, row c div 4 of a 4 x 4 sheet. The
// links of the dot family run y-, y+, x-, x+; those of the open ends x-, x+, y-, y+.
namespace GPiece {
constexpr int32_t kNone = 0;
constexpr int32_t kDot = 1;
constexpr int32_t kDotYMinus = 2;
constexpr int32_t kDotYPlus = 3;
constexpr int32_t kDotXMinus = 4;
constexpr int32_t kDotXPlus = 5;
constexpr int32_t kStraightX = 6;
constexpr int32_t kStraightY = 7;
constexpr int32_t kEndXMinus = 8;
constexpr int32_t kEndXPlus = 9;
constexpr int32_t kEndYMinus = 10;
constexpr int32_t kEndYPlus = 11;
constexpr int32_t kCornerXMinusYMinus = 12;
constexpr int32_t kCornerXMinusYPlus = 13;
constexpr int32_t kCornerXPlusYMinus = 14;
constexpr int32_t kCornerXPlusYPlus = 15;
}  // namespace GPiece

class GCellObject : public GGridObject {
public:
    static constexpr int32_t kSlots = 8;

    GCellObject(int32_t x, int32_t y, const GfVec2i& boardSize, GameSkin* skin);

    // Every slot empty; what the slots held becomes previousShape.
    void BeginRefresh();
    // The dot of an endpoint always takes slot 0; it counts as a piece but never past 8.
    void SetDot(int32_t colour);
    // Into the next free slot; nothing when all 8 are taken. The cell is on a complete path
    // once any complete pair laid a piece in it.
    void AddPiece(int32_t colour, int32_t shape, bool pairComplete);
    // A slot that was empty and now holds a piece fades in afresh.
    void EndRefresh();
    // The highlight starts its flash after the delay (seconds).
    void StartRipple(float delay);

    int32_t pieceColour[kSlots] = {};
    int32_t pieceShape[kSlots] = {};
    int32_t previousShape[kSlots] = {};
    bool onCompletePath = false;
    int32_t pieceCount = 0;
    bool editorSelected = false;
    int32_t boardWidth = 0;
    int32_t boardHeight = 0;
    float fadeIn[kSlots] = {};  // 0..1 per slot
    float pulse[kSlots] = {};   // 0..1 per slot, the shadow's fade once the piece is in
    float ripplePhase = 0.0f;   // 0..1, the completed-path highlight
    float rippleDelay = 0.0f;   // seconds before the phase runs
    GameSkin* skin = nullptr;   // not owned
};
