// GfParticle: one small sprite with a position, velocity, size, colour, rotation and a life.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/core/gf_color.h"
#include "gfx/core/gf_math.h"
#include "gfx/core/gf_vec2.h"

class GfImage;

// A plain value, copied into its emitter's layers; emitters fill in what they need.
struct GfParticle {
    GfVec2 previousPosition;  // where it was before the latest step
    GfVec2 position;          // its centre
    GfVec2 velocity;          // units per second
    GfVec2 size;
    GfVec2 scale{1.0f, 1.0f};      // drawn size = size x scale per component
    float damping = 0.95f;         // velocity factor per step
    float rotation = 0.0f;         // degrees
    float angularVelocity = 0.0f;  // degrees per second
    float lifetime = 1.0f;         // seconds
    float age = 0.0f;              // seconds, never past lifetime
    GfColorRGBA colour;
    GfImage* image = nullptr;  // not owned; nothing is drawn without one
    int32_t frame = 0;         // cell of the image's sheet, row by row
    int32_t frameColumns = 1;
    int32_t frameRows = 1;
};

// One layer of an emitter: its particles in the order they were born.
using GfParticleList = std::vector<GfParticle>;

// Seconds to whole milliseconds in float maths (0.033 s is 33 ms, not 32); NaN, negative and
// sub-millisecond times give 0.
inline uint32_t GfParticleSecondsToMs(float seconds) {
    const float ms = seconds * 1000.0f;
    return ms >= 1.0f ? static_cast<uint32_t>(GfMin(ms, 4294967040.0f)) : 0u;
}
