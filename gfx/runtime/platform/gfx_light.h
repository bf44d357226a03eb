// GfxLight: a point light of the platform's light stack, read by the lit shader programs.
#pragma once

#include "gfx/core/gf_color.h"

struct GfxLight {
    float x = 0.0f;  // in the coordinates the drawing uses, before the post-transform
    float y = 0.0f;
    float height = 0.0f;        // above the drawing plane, in the same units
    GfColorRGBA color;          // alpha is the intensity
    GfColorRGBA specularColor;  // alpha scales it
    float specularPower = 0.0f;
    float falloffConstant = 0.0f;
    float falloffLinear = 0.0f;
    float falloffQuadratic = 0.0f;

    bool operator==(const GfxLight& o) const {
        return x == o.x && y == o.y && height == o.height && color == o.color &&
               specularColor == o.specularColor && specularPower == o.specularPower &&
               falloffConstant == o.falloffConstant && falloffLinear == o.falloffLinear &&
               falloffQuadratic == o.falloffQuadratic;
    }
    bool operator!=(const GfxLight& o) const { return !(*this == o); }
};
