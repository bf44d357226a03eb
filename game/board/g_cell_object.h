// GCellObject: one board cell with the up to eight path pieces the rules lay in it, drawn from
// the skin's 4 x 4 piece sheets in the pair colours, fading in as they appear.
#pragma once

#include <cstdint>

#include "game/board/g_grid_object.h"

class GameSkin;
class GfImage;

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

    // The images come from the asset cache (not owned); the shadow sheets only for a skin
    // with dot shadows.
    GCellObject(int32_t x, int32_t y, const GfVec2i& boardSize, GameSkin* skin);

    // Fades (0.5 s) and the ripple of the completed-path highlight.
    void Update(float dt) override;
    // Into the layer's draw list: the cell image (list layer 0), the editor's cross (5), the
    // highlight (10), dot shadows (19) and the pieces (20).
    void Draw() override;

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
    GfImage* cellImage = nullptr;
    GfImage* dotSheets[2] = {};     // colours 0..15, 16..31
    GfImage* shadowSheets[2] = {};  // null unless the skin has dot shadows
    bool editorSelected = false;
    int32_t boardWidth = 0;
    int32_t boardHeight = 0;
    float fadeIn[kSlots] = {};  // 0..1 per slot
    float pulse[kSlots] = {};   // 0..1 per slot, the shadow's fade once the piece is in
    float ripplePhase = 0.0f;   // 0..1, the completed-path highlight
    float rippleDelay = 0.0f;   // seconds before the phase runs
    GameSkin* skin = nullptr;   // not owned
};
