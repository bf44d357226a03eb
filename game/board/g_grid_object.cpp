// Cell placement of the objects on a board.
#include "game/board/g_grid_object.h"

void GGridObject::SetCell(const GfVec2i& cell) {
    cellX = cell.x;
    cellY = cell.y;
}
