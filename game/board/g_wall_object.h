// GWallObject: a wall; no path enters its cell. Drawn as a pale square under the first frame
// of the skin's wall image.
#pragma once

#include "game/board/g_grid_object.h"

class GfImage;

class GWallObject : public GGridObject {
public:
    GWallObject(int32_t x, int32_t y);

    void Draw() override;

    GfImage* image = nullptr;  // the asset cache's; null when missing
    int32_t frameSize = 0;     // the image width divided by 4
    int32_t frameX = 0;
    int32_t frameY = 0;
};
