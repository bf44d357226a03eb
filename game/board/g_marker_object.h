// GMarkerObject: the mark a level places on each dot, tinted to stand out from its colour.
#pragma once

#include "game/board/g_grid_object.h"

class GMarkerObject : public GGridObject {
public:
    GMarkerObject(int32_t x, int32_t y, int32_t colour);

    int32_t colour = 0;
};
