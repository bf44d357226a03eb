// The six controller kinds. Each per-particle rule is one inline function, used both by
// UpdateParticle and by the loop over a run.
#include "gfx/runtime/particles/gf_particle_controllers.h"

#include "gfx/core/gf_math.h"
#include "gfx/core/gf_random.h"

namespace {

// Through int32, keeping the low 8 bits, so no float outside 0..255 is ever cast to a byte.
inline uint8_t LowByte(float value) {
    return static_cast<uint8_t>(static_cast<uint32_t>(GfTruncToInt(value)) & 0xFFu);
}

inline uint8_t CurveChannel(uint8_t start, uint8_t middle, uint8_t end, float f) {
    return LowByte(GfQuadraticBezier(static_cast<float>(start), static_cast<float>(middle),
                                     static_cast<float>(end), f));
}

inline void Move(GfParticle& p, float dt) {
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
    p.velocity = p.velocity * p.damping;
}

inline void Fall(GfParticle& p, float gravity, float dt) {
    p.velocity.y += gravity * dt;
}

inline void Push(GfParticle& p, const GfVec2& force, float dt) {
    p.velocity += force * dt;
}

inline void Scale(GfParticle& p, const GfVec2& a, const GfVec2& b, const GfVec2& c) {
    p.scale = GfQuadraticBezierPoint(a, b, c, GfParticleLifeFraction(p));
}

inline void Colour(GfParticle& p, const GfColorRGBA& a, const GfColorRGBA& b,
                   const GfColorRGBA& c) {
    const float f = GfParticleLifeFraction(p);
    p.colour = GfColorRGBA(CurveChannel(a.r, b.r, c.r, f), CurveChannel(a.g, b.g, c.g, f),
                           CurveChannel(a.b, b.b, c.b, f), CurveChannel(a.a, b.a, c.a, f));
}

inline void Alpha(GfParticle& p, float a, float b, float c) {
    p.colour.a = LowByte(GfQuadraticBezier(a, b, c, GfParticleLifeFraction(p)));
}

}  // namespace

float GfParticleLifeFraction(const GfParticle& particle) {
    if (!(particle.lifetime > 0.0f)) {
        return 1.0f;
    }
    return GfClamp01(particle.age / particle.lifetime);
}

// --- Movement ---

GfMovementParticleController::GfMovementParticleController() : GfParticleController("movement") {}

void GfMovementParticleController::UpdateParticle(GfParticle& particle, float dt) {
    Move(particle, dt);
}

void GfMovementParticleController::UpdateParticles(GfParticle* particles, int32_t count, float dt) {
    for (int32_t i = 0; i < count; ++i) {
        Move(particles[i], dt);
    }
}

// --- Gravity ---

GfGravityParticleController::GfGravityParticleController(float g)
    : GfParticleController("gravity"), gravity(g) {}

void GfGravityParticleController::UpdateParticle(GfParticle& particle, float dt) {
    Fall(particle, gravity, dt);
}

void GfGravityParticleController::UpdateParticles(GfParticle* particles, int32_t count, float dt) {
    for (int32_t i = 0; i < count; ++i) {
        Fall(particles[i], gravity, dt);
    }
}

// --- Random force ---

GfRandomForceParticleController::GfRandomForceParticleController(const GfVec2& minimum,
                                                                 const GfVec2& maximum)
    : GfParticleController("random_force"), forceMin(minimum), forceMax(maximum) {}

void GfRandomForceParticleController::Update(float dt) {
    if (timer.Update(dt, period)) {
        force.x = GfRandomFloat(forceMin.x, forceMax.x);
        force.y = GfRandomFloat(forceMin.y, forceMax.y);
    }
}

void GfRandomForceParticleController::UpdateParticle(GfParticle& particle, float dt) {
    Push(particle, force, dt);
}

void GfRandomForceParticleController::UpdateParticles(GfParticle* particles, int32_t count,
                                                      float dt) {
    for (int32_t i = 0; i < count; ++i) {
        Push(particles[i], force, dt);
    }
}

// --- Scale curve ---

GfScaleParticleController3::GfScaleParticleController3(const GfVec2& start, const GfVec2& middle,
                                                       const GfVec2& end)
    : GfParticleController("size"), scaleStart(start), scaleMiddle(middle), scaleEnd(end) {}

void GfScaleParticleController3::UpdateParticle(GfParticle& particle, float) {
    Scale(particle, scaleStart, scaleMiddle, scaleEnd);
}

void GfScaleParticleController3::UpdateParticles(GfParticle* particles, int32_t count, float) {
    for (int32_t i = 0; i < count; ++i) {
        Scale(particles[i], scaleStart, scaleMiddle, scaleEnd);
    }
}

// --- Colour curve ---

GfColorParticleController3::GfColorParticleController3(const GfColorRGBA& start,
                                                       const GfColorRGBA& middle,
                                                       const GfColorRGBA& end)
    : GfParticleController("color"), colourStart(start), colourMiddle(middle), colourEnd(end) {}

void GfColorParticleController3::UpdateParticle(GfParticle& particle, float) {
    Colour(particle, colourStart, colourMiddle, colourEnd);
}

void GfColorParticleController3::UpdateParticles(GfParticle* particles, int32_t count, float) {
    for (int32_t i = 0; i < count; ++i) {
        Colour(particles[i], colourStart, colourMiddle, colourEnd);
    }
}

// --- Alpha curve ---

GfAlphaParticleController3::GfAlphaParticleController3(float start, float middle, float end)
    : GfParticleController("alpha3"), alphaStart(start), alphaMiddle(middle), alphaEnd(end) {}

void GfAlphaParticleController3::UpdateParticle(GfParticle& particle, float) {
    Alpha(particle, alphaStart, alphaMiddle, alphaEnd);
}

void GfAlphaParticleController3::UpdateParticles(GfParticle* particles, int32_t count, float) {
    for (int32_t i = 0; i < count; ++i) {
        Alpha(particles[i], alphaStart, alphaMiddle, alphaEnd);
    }
}
