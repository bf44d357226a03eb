// GTubeObject: a tube; a path passes its cell only along its axis. Shows the skin's clip of
// its axis at the cell's centre.
#pragma once

#include "game/board/g_grid_object.h"

class GTubeObject : public GGridObject {
public:
    static constexpr int32_t kHorizontal = 0;  // "TUBE1"
    static constexpr int32_t kVertical = 1;    // "TUBE2"

    GTubeObject(int32_t x, int32_t y, int32_t tubeAxis);

    // A step between a and b runs along the axis: horizontal, same row and x at most 1 apart;
    // vertical, same column and y at most 1 apart. Any other axis allows nothing.
    bool AllowsStep(const GfVec2i& a, const GfVec2i& b) const;

    int32_t axis = kHorizontal;
};
