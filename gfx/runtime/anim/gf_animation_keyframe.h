// GfAnimationKeyframe: one pose of an animation layer, or a frame-only marker that holds the
// pose before it until its frame.
#pragma once

#include <cstdint>

#include "gfx/core/gf_color.h"
#include "gfx/core/gf_static_string.h"
#include "gfx/core/gf_vec2.h"

class GfImage;

// A marker is a whole record too (isFull 0, every other field at its default), so nothing
// that reads one by mistake reads garbage.
struct GfAnimationKeyframe {
    static constexpr int32_t kTextChars = 255;  // name and image path, without the terminator

    int32_t isFull = 0;
    int32_t frame = 0;
    GfStaticString_c<kTextChars> name;
    uint32_t nameHash = 0;                   // GfHashString of name, kept in step by SetName
    GfStaticString_c<kTextChars> imagePath;  // already joined to the clip's folder
    int32_t imageKey = -1;  // frame under which the layer's image tables hold the image
    int32_t rows = 1;
    int32_t columns = 1;
    int32_t cell = 0;  // row by row from the top left
    GfVec2 position;
    GfVec2 size;
    GfVec2 pivot;  // the point of the picture that lands on position and that it turns about
    float rotation = 0.0f;  // degrees
    uint8_t visible = 0;
    GfColorRGBA colour{255, 255, 255, 255};
    int32_t blend = 0;  // the canvas's blend-mode code

    GfAnimationKeyframe() = default;
    // A full keyframe.
    GfAnimationKeyframe(int32_t frame, const char* name, const char* imagePath, int32_t imageKey,
                        int32_t rows, int32_t columns, int32_t cell, const GfVec2& position,
                        const GfVec2& size, const GfVec2& pivot, float rotation, bool visible,
                        const GfColorRGBA& colour, int32_t blend);
    static GfAnimationKeyframe Marker(int32_t frame);

    void SetName(const char* text);

    // The cell's top-left pixel and size in the image: the image split into columns x rows
    // equal cells (integer division). (0, 0) for a null image; rows or columns below 1 count
    // as 1.
    GfVec2i GetCellOrigin(const GfImage* image) const;
    GfVec2i GetCellSize(const GfImage* image) const;
};
