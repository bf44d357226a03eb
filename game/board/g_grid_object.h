// GGridObject: a game object standing on one board cell (cell, wall, bridge, tube, marker),
// by its kind. It covers the cell: 100 x 100 world units from the cell's corner.
#pragma once

#include <cstdint>

#include "gfx/core/gf_vec2.h"
#include "gfx/runtime/world/gf_game_object.h"

enum class GGridKind : int32_t { Cell = 1, Wall = 2, Bridge = 3, Tube = 4, Marker = 5 };

class GGridObject : public GfGameObject {
public:
    static constexpr float kCellSize = 100.0f;  // world units per cell side

    // Stores the cell and puts the object's corner at (100 x, 100 y).
    void SetCell(const GfVec2i& cell);
    GfVec2i Cell() const { return GfVec2i(cellX, cellY); }

    int32_t cellX = 0;
    int32_t cellY = 0;
    GGridKind kind = GGridKind::Cell;

protected:
    GGridObject(GGridKind k, int32_t x, int32_t y);
    // Adds and plays the looping animation "idle" of a clip, centred on the cell.
    void PlayIdleClip(const char* clipPath);
};
