// GBridgeObject: a bridge; any number of paths share its cell.
#pragma once

#include "game/board/g_grid_object.h"

class GBridgeObject : public GGridObject {
public:
    GBridgeObject(int32_t x, int32_t y);
};
