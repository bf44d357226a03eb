// GMarkerObject: the mark a level places on each dot, tinted to stand out from its colour;
// shown only when the player's markers option was on when it was made.
#pragma once

#include "game/board/g_grid_object.h"
#include "gfx/core/gf_color.h"

class GfImage;

class GMarkerObject : public GGridObject {
public:
    GMarkerObject(int32_t x, int32_t y, int32_t colour);

    void Draw() override;

    // Light colours get a dark mark and dark ones a light mark.
    static GfColorRGBA TintFor(int32_t colour);
    // Which of the image's three frames marks a colour.
    static int32_t FrameFor(int32_t colour);

    int32_t colour = 0;
    GfImage* image = nullptr;  // the asset cache's; null when missing
    int32_t frameSize = 0;     // the image width divided by 3
    int32_t frameX = 0;
    int32_t frameY = 0;
    GfColorRGBA tint;
};
