// The piece slots of a board cell, their fades and their drawing.
#include "game/board/g_cell_object.h"

#include "game/board/dot_palette.h"
#include "game/skins/game_skin.h"
#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_math.h"
#include "gfx/runtime/gf_canvas.h"
#include "gfx/runtime/gf_draw.h"
#include "gfx/runtime/gf_image.h"

namespace {

// Holds the pieces laid in a board cell and turns them into layered draws that fade in over time.
// A refresh has a fixed order: BeginRefresh sets the old shapes aside, SetDot and AddPiece fill
// the slots, and EndRefresh compares old with new to restart the fades of newly filled slots.
// Update advances the fade, pulse and ripple values from which Draw takes its alphas; neither
// changes which pieces the cell holds.
constexpr float kFadeRate = 2.0f;        // per second: a fade or ripple phase lasts 0.5 s
constexpr float kPulseAfterFade = 0.9f;  // the shadow's pulse starts once the piece is in
constexpr int32_t kShadowAlphaFrom = 250;
constexpr float kShadowAlpha = 150.0f;
const GfColorRGBA kWhite(255, 255, 255, 255);
const GfColorRGBA kEditorCross(255, 0, 0, 50);

// Draw-list layers inside one cell's drawing, lowest first.
constexpr int32_t kListCell = 0;
constexpr int32_t kListEditorCross = 5;
constexpr int32_t kListHighlight = 10;
constexpr int32_t kListShadow = 19;
constexpr int32_t kListPiece = 20;

GfImage* Image(const char* path) {
    GfAssets* assets = GfAssets::Instance();
    return assets != nullptr ? assets->GetImage(path) : nullptr;
}

uint8_t AlphaOf(float value) {
    // The clamp comes before the narrowing, since a value such as 256 would otherwise wrap to 0.
    return static_cast<uint8_t>(GfClampInt(GfTruncToInt(value), 0, 255));
}

}  // namespace

GCellObject::GCellObject(int32_t x, int32_t y, const GfVec2i& boardSize, GameSkin* cellSkin)
    : GGridObject(GGridKind::Cell, x, y),
      boardWidth(boardSize.x),
      boardHeight(boardSize.y),
      skin(cellSkin) {
    AddClassName("GCellObject");
    cellImage = Image("skin:cell.png");
    dotSheets[0] = Image("skin:dots_skin1.png");
    dotSheets[1] = Image("skin:dots_skin2.png");
    if (skin != nullptr && skin->hasDotShadows) {
        shadowSheets[0] = Image("skin:dots_skin1_shadow.png");
        shadowSheets[1] = Image("skin:dots_skin2_shadow.png");
    }
}

void GCellObject::Update(float dt) {
    const float step = kFadeRate * dt;
    for (int32_t k = 0; k < kSlots; ++k) {
        fadeIn[k] = GfClamp(fadeIn[k] + step, 0.0f, 1.0f);
        // A fade from 0 passes 0.9 after about 0.45 s; the pulse then needs 0.5 s more to reach 1.
        if (fadeIn[k] > kPulseAfterFade) {
            pulse[k] = GfClamp(pulse[k] + step, 0.0f, 1.0f);
        }
    }
    if (rippleDelay > 0.0f) {
        rippleDelay -= dt;
    } else {
        ripplePhase = GfClamp(ripplePhase + step, 0.0f, 1.0f);
    }
}

void GCellObject::Draw() {
    GfCanvas* canvas = GfCanvas::Get();
    GfDraw* list = GetLayerDraw();
    if (canvas == nullptr || list == nullptr) {
        return;
    }
    const GfColorRGBA saved = canvas->GetColor();
    const float side = kCellSize;
    if (onCompletePath) {
        GfColorRGBA highlight = skin != nullptr ? skin->cellHighlightColor : kWhite;
        // 0 at the start of the flash, about 73 at its height, 32 once it has settled.
        highlight.a = AlphaOf(GfQuadraticBezier(0.0f, 128.0f, 32.0f, ripplePhase));
        canvas->SetColor(highlight);
        list->SetLayer(kListHighlight);
        list->FillRect(0.0f, 0.0f, side, side);
    }
    for (int32_t k = 0; k < kSlots; ++k) {
        const int32_t shape = pieceShape[k];
        if (shape == GPiece::kNone) {
            continue;
        }
        // Colours past the palette (a file with more than 32 pairs) wrap round.
        const int32_t colour = pieceColour[k] & (DotPalette::kColours - 1);
        // Pair 35 has wrapped to colour 3 here and uses sheet 0, while colour 20 uses sheet 1.
        GfImage* sheet = dotSheets[colour / 16];
        if (sheet == nullptr) {
            continue;
        }
        const uint8_t alpha = AlphaOf(fadeIn[k] * 255.0f);
        GfColorRGBA tint = DotPalette::Get(colour);
        tint.a = alpha;
        // One pixel inside the sheet's cell, so that neighbours never bleed in.
        const float frame = static_cast<float>(sheet->GetWidth() / 4);
        // With a sheet 256 wide, frame is 64: shape 14 lies in column 2, row 3, so sx is 129, sy
        // 193 and sw 62. Rows use the same step as columns, which takes square frames for granted.
        const float sx = frame * static_cast<float>(shape % 4) + 1.0f;
        const float sy = frame * static_cast<float>(shape / 4) + 1.0f;
        const float sw = frame - 2.0f;
        GfImage* shadow = shadowSheets[colour / 16];
        if (skin != nullptr && skin->hasDotShadows && alpha > kShadowAlphaFrom &&
            shadow != nullptr) {
            canvas->SetColor(GfColorRGBA(255, 255, 255, AlphaOf(pulse[k] * kShadowAlpha)));
            list->SetLayer(kListShadow);
            list->DrawImagePart(shadow, 0.0f, 2.0f, side, side + 4.0f, sx, sy, sw, sw);
        }
        canvas->SetColor(tint);
        list->SetLayer(kListPiece);
        list->DrawImagePart(sheet, 0.0f, 0.0f, side, side, sx, sy, sw, sw);
    }
    canvas->SetColor(kWhite);
    canvas->SetShader(0);
    if (editorSelected) {
        // A cross over the cell and its four neighbours, cut at the board's edges.
        const float left = cellX == 0 ? 0.0f : -side;
        const float right = cellX == boardWidth - 1 ? side : 2.0f * side;
        const float top = cellY == 0 ? 0.0f : -side;
        const float bottom = cellY == boardHeight - 1 ? side : 2.0f * side;
        canvas->SetColor(kEditorCross);
        list->SetLayer(kListEditorCross);
        list->FillRect(left, 0.0f, right - left, side);
        list->FillRect(0.0f, top, side, bottom - top);
    }
    canvas->SetColor(saved);
    list->SetLayer(kListCell);
    // Issued last, yet its list layer is the lowest, so the pieces still appear on top of it.
    list->DrawImage(cellImage, 0.0f, 0.0f, side, side);
}

void GCellObject::BeginRefresh() {
    pieceCount = 0;
    for (int32_t k = 0; k < kSlots; ++k) {
        previousShape[k] = pieceShape[k];
        pieceShape[k] = GPiece::kNone;
    }
    onCompletePath = false;
}

// Slot 0 is written whatever it holds, so a dot has to come before the pieces of its own pair. A
// second dot in the cell replaces the first but still raises the count.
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
    // Once set, the flag stays for this refresh: an incomplete pair sharing the cell cannot undo a
    // complete one.
    if (!onCompletePath) {
        onCompletePath = pairComplete;
    }
}

void GCellObject::EndRefresh() {
    for (int32_t k = 0; k < kSlots; ++k) {
        // Only the step from empty to filled counts: a dot link that turns into a straight, or a
        // changed colour, keeps its current fade.
        if (previousShape[k] == GPiece::kNone && pieceShape[k] != GPiece::kNone) {
            fadeIn[k] = 0.0f;
            pulse[k] = 0.0f;
        }
    }
}

void GCellObject::StartRipple(float delay) {
    // Phase 0 gives the highlight zero alpha, so it stays invisible until the delay has run out.
    ripplePhase = 0.0f;
    rippleDelay = delay;
}
