// Cell placement of the objects on a board.
#include "game/board/g_grid_object.h"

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
