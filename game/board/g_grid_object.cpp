// Cell placement of the objects on a board, and the idle clip of bridges and tubes.
#include "game/board/g_grid_object.h"

#include "gfx/core/gf_assets.h"

// Places objects on the board's grid. The constructor sizes one to a full cell and hands its
// coordinates to SetCell, which keeps the integer cell and the world position in step: cell (2, 3)
// puts the corner at (200, 300).
GGridObject::GGridObject(GGridKind k, int32_t x, int32_t y) : kind(k) {
    AddClassName("GGridObject");
    SetSize(GfVec2(kCellSize, kCellSize));
    SetCell(GfVec2i(x, y));
}

void GGridObject::SetCell(const GfVec2i& cell) {
    cellX = cell.x;
    cellY = cell.y;
    SetPosition(
        GfVec2(kCellSize * static_cast<float>(cell.x), kCellSize * static_cast<float>(cell.y)));
}

void GGridObject::PlayIdleClip(const char* clipPath) {
    GfAssets* assets = GfAssets::Instance();
    GfAnimationClip* clip = assets != nullptr ? assets->GetAnimationClip(clipPath) : nullptr;
    // Half a cell, 50 units each way, moves the clip from the object's corner to its centre.
    GetTransform().offset = GfVec2(kCellSize / 2, kCellSize / 2);
    if (GetPlayer()->AddAnimation("idle", clip, GfPlayMode::Loop) != nullptr) {
        GetPlayer()->Play("idle");
    }
}
