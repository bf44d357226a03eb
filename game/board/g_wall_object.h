// GWallObject: a wall; no path enters its cell.
#pragma once

#include "game/board/g_grid_object.h"

class GWallObject : public GGridObject {
public:
    GWallObject(int32_t x, int32_t y);
};
