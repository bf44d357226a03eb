// The engine's six particle controllers: movement, gravity, a random force, and scale, colour
// and alpha along a quadratic curve over each particle's life.
#pragma once

#include "gfx/core/gf_color.h"
#include "gfx/core/gf_vec2.h"
#include "gfx/runtime/gf_timer_task.h"
#include "gfx/runtime/particles/gf_particle_controller.h"

// Position and rotation follow the velocities; the velocity is damped once per step,
// whatever the step's length.
class GfMovementParticleController final : public GfParticleController {
public:
    GfMovementParticleController();
    void UpdateParticle(GfParticle& particle, float dt) override;
    void UpdateParticles(GfParticle* particles, int32_t count, float dt) override;
};

// Adds gravity x dt to the vertical velocity (units per second squared; positive is down on
// screen).
class GfGravityParticleController final : public GfParticleController {
public:
    explicit GfGravityParticleController(float gravity);
    void UpdateParticle(GfParticle& particle, float dt) override;
    void UpdateParticles(GfParticle* particles, int32_t count, float dt) override;

    float gravity;
};

// One force shared by all its particles, drawn afresh between forceMin and forceMax every
// period seconds; (0, 0) until the first draw.
class GfRandomForceParticleController final : public GfParticleController {
public:
    GfRandomForceParticleController(const GfVec2& forceMin, const GfVec2& forceMax);
    void Update(float dt) override;
    void UpdateParticle(GfParticle& particle, float dt) override;
    void UpdateParticles(GfParticle* particles, int32_t count, float dt) override;

    GfVec2 force;
    GfTimerTask timer;
    GfVec2 forceMin;
    GfVec2 forceMax;
    float period = 1.0f;  // seconds
};

// The curves below run over the life fraction clamp(age / lifetime, 0, 1) (1 for a lifetime
// of 0): they start at the first value, end at the last and bend toward the middle one.

class GfScaleParticleController3 final : public GfParticleController {
public:
    GfScaleParticleController3(const GfVec2& scaleStart, const GfVec2& scaleMiddle,
                               const GfVec2& scaleEnd);
    void UpdateParticle(GfParticle& particle, float dt) override;
    void UpdateParticles(GfParticle* particles, int32_t count, float dt) override;

    GfVec2 scaleStart;
    GfVec2 scaleMiddle;
    GfVec2 scaleEnd;
};

// Every channel, truncated and kept to its low 8 bits.
class GfColorParticleController3 final : public GfParticleController {
public:
    GfColorParticleController3(const GfColorRGBA& colourStart, const GfColorRGBA& colourMiddle,
                               const GfColorRGBA& colourEnd);
    void UpdateParticle(GfParticle& particle, float dt) override;
    void UpdateParticles(GfParticle* particles, int32_t count, float dt) override;

    GfColorRGBA colourStart;
    GfColorRGBA colourMiddle;
    GfColorRGBA colourEnd;
};

// Alpha only (0..255 as floats), truncated toward zero and kept to its low 8 bits; red,
// green and blue are left alone.
class GfAlphaParticleController3 final : public GfParticleController {
public:
    GfAlphaParticleController3(float alphaStart, float alphaMiddle, float alphaEnd);
    void UpdateParticle(GfParticle& particle, float dt) override;
    void UpdateParticles(GfParticle* particles, int32_t count, float dt) override;

    float alphaStart;
    float alphaMiddle;
    float alphaEnd;
};

// clamp(age / lifetime, 0, 1); 1 when the lifetime is 0 or less, 0 for an age that is not a
// number, so the fraction is always within 0..1.
inline float GfParticleLifeFraction(const GfParticle& particle) {
    if (!(particle.lifetime > 0.0f)) {
        return 1.0f;
    }
    const float f = particle.age / particle.lifetime;
    return f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f;
}
