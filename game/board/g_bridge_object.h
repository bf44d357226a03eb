// GBridgeObject: a bridge; any number of paths share its cell. Shows the skin's bridge clip
// at the cell's centre.
#pragma once

#include "game/board/g_grid_object.h"

class GBridgeObject : public GGridObject {
public:
    GBridgeObject(int32_t x, int32_t y);
};
