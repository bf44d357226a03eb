// The game's two particle emitters: ExplosionEmitter sprays from a point for a short burst,
// RectEmitter gives birth all over a rectangle and never stops.
#pragma once

#include <cstdint>

#include "gfx/core/gf_rect.h"
#include "gfx/core/gf_vec2.h"
#include "gfx/runtime/particles/gf_particle_emitter.h"

class GfImage;

// Particles born within maxRadius of the centre, flying straight out from it. Started at
// construction; it stops by itself after the given time.
class ExplosionEmitter : public GfParticleEmitter {
public:
    // Speeds in units per second, lifetimes and the stop time in seconds, rate in particles
    // per second. The texture is a sheet of columns x rows frames (at least 1 x 1).
    ExplosionEmitter(const GfVec2& centerPoint, float radius, float minSpeed, float maxSpeed,
                     float minSize, float maxSize, float minLifetime, float maxLifetime,
                     const char* texturePath, int32_t sheetColumns, int32_t sheetRows,
                     uint32_t rate, float stopSeconds);

    void Emit(IParticleContainer* container) override;

    GfImage* texture = nullptr;  // the asset cache's; null when missing
    int32_t columns = 1;
    int32_t rows = 1;
    GfVec2 center;
    float maxRadius = 0.0f;
    float speedMin = 0.0f;
    float speedMax = 0.0f;
    float sizeMin = 0.0f;
    float sizeMax = 0.0f;
    float rotationMin = 0.0f;  // degrees
    float rotationMax = 0.0f;
    float angularVelocityMin = 0.0f;  // degrees per second
    float angularVelocityMax = 0.0f;
    float lifetimeMin = 0.0f;  // seconds
    float lifetimeMax = 0.0f;
};

// Particles born anywhere in the rectangle, moving along a direction drawn per axis between
// directionMin and directionMax (not normalised) times a speed. Started at construction and
// never stopped; the creator sets the rotation ranges afterwards.
class RectEmitter : public GfParticleEmitter {
public:
    RectEmitter(const GfRect& area, const GfVec2& minDirection, const GfVec2& maxDirection,
                float minSpeed, float maxSpeed, float minSize, float maxSize, float minLifetime,
                float maxLifetime, const char* texturePath, int32_t sheetColumns, int32_t sheetRows,
                uint32_t rate);

    void Emit(IParticleContainer* container) override;

    GfImage* texture = nullptr;
    int32_t columns = 1;
    int32_t rows = 1;
    GfRect rect;
    GfVec2 directionMin;
    GfVec2 directionMax;
    float speedMin = 0.0f;
    float speedMax = 0.0f;
    float sizeMin = 0.0f;
    float sizeMax = 0.0f;
    float rotationMin = 0.0f;
    float rotationMax = 0.0f;
    float angularVelocityMin = 0.0f;
    float angularVelocityMax = 0.0f;
    float lifetimeMin = 0.0f;
    float lifetimeMax = 0.0f;
};
