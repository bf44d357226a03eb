// The six controller kinds. Each per-particle rule is one inline function, used both by
// UpdateParticle and by the loop over a run.
#include "gfx/runtime/particles/gf_particle_controllers.h"

#include "gfx/core/gf_math.h"
#include "gfx/core/gf_random.h"

namespace {

// Through int32, keeping the low 8 bits, so no float outside 0..255 is ever cast to a byte.
inline uint8_t LowByte(float value) {
    // 300.7 becomes 300 and then 44 (300 - 256); -1.0 becomes 255. Values out of range wrap, they
    // are not clamped.
    return static_cast<uint8_t>(static_cast<uint32_t>(GfTruncToInt(value)) & 0xFFu);
}

// The run loops take the controller's values into locals first: every write to a particle's
// bytes may alias anything, and would otherwise make the compiler read them again each time.

struct ColourCurve {
    // Indexes 0 to 3 are red, green, blue and alpha in all three arrays, the same numbering At
    // takes. Holding floats means the bytes are converted once per curve, not once per particle.
    float start[4];
    float middle[4];
    float end[4];

    static void Channels(const GfColorRGBA& c, float* out) {
        out[0] = static_cast<float>(c.r);
        out[1] = static_cast<float>(c.g);
        out[2] = static_cast<float>(c.b);
        out[3] = static_cast<float>(c.a);
    }
    ColourCurve(const GfColorRGBA& a, const GfColorRGBA& b, const GfColorRGBA& c) {
        Channels(a, start);
        Channels(b, middle);
        Channels(c, end);
    }
    // With f within 0..1 the curve of three bytes stays within 0..255 (a weighted mean), so
    // the plain conversion is safe; the mask keeps to the low 8 bits all the same.
    uint8_t At(int channel, float f) const {
        // Channel values 0, 255, 0 at f = 0.5 give 0.5 x 255 = 127.5, stored as 127.
        const float v = GfQuadraticBezier(start[channel], middle[channel], end[channel], f);
        return static_cast<uint8_t>(static_cast<uint32_t>(static_cast<int32_t>(v)) & 0xFFu);
    }
};

// The position moves by the velocity from before the damping. With velocity 100, dt 0.02 and
// damping 0.95 the particle moves 2 units and leaves the step with velocity 95.
inline void Move(GfParticle& p, float dt) {
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
    p.velocity = p.velocity * p.damping;
}

// The caller passes gravity already multiplied by dt, so a run needs that product only once.
// Gravity 200 at dt 0.05 adds 10 to the velocity.
inline void Fall(GfParticle& p, float gravityDt) {
    p.velocity.y += gravityDt;
}

// No mass is divided out: the force acts as an acceleration, equal for every particle whatever its
// size.
inline void Push(GfParticle& p, const GfVec2& forceDt) {
    p.velocity += forceDt;
}

// Replaces the scale outright, so a scale given at birth does not survive the first step. The
// emitter ages particles after the controllers, so a particle of age 0 gets the first value
// exactly.
inline void Scale(GfParticle& p, const GfVec2& a, const GfVec2& b, const GfVec2& c) {
    p.scale = GfQuadraticBezierPoint(a, b, c, GfParticleLifeFraction(p));
}

// One life fraction serves all four channels. Alpha is overwritten too, so an alpha controller has
// to be added after this kind for its result to remain.
inline void Colour(GfParticle& p, const ColourCurve& curve) {
    const float f = GfParticleLifeFraction(p);
    p.colour = GfColorRGBA(curve.At(0, f), curve.At(1, f), curve.At(2, f), curve.At(3, f));
}

// The inputs are plain floats that nothing limits to 0..255, hence LowByte. Values 0, 255, 0 at a
// quarter of the life give 2 x 0.25 x 0.75 x 255 = 95.6, stored as 95.
inline void Alpha(GfParticle& p, float a, float b, float c) {
    p.colour.a = LowByte(GfQuadraticBezier(a, b, c, GfParticleLifeFraction(p)));
}

}  // namespace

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
    Fall(particle, gravity * dt);
}

void GfGravityParticleController::UpdateParticles(GfParticle* particles, int32_t count, float dt) {
    const float gravityDt = gravity * dt;
    for (int32_t i = 0; i < count; ++i) {
        Fall(particles[i], gravityDt);
    }
}

// --- Random force ---

GfRandomForceParticleController::GfRandomForceParticleController(const GfVec2& minimum,
                                                                 const GfVec2& maximum)
    : GfParticleController("random_force"), forceMin(minimum), forceMax(maximum) {}

void GfRandomForceParticleController::Update(float dt) {
    if (timer.Update(dt, period)) {
        // The components are drawn independently, so the force can lie anywhere in the rectangle
        // between forceMin and forceMax, not just on the line joining them.
        force.x = GfRandomFloat(forceMin.x, forceMax.x);
        force.y = GfRandomFloat(forceMin.y, forceMax.y);
    }
}

void GfRandomForceParticleController::UpdateParticle(GfParticle& particle, float dt) {
    Push(particle, force * dt);
}

void GfRandomForceParticleController::UpdateParticles(GfParticle* particles, int32_t count,
                                                      float dt) {
    // The force changes only in Update, so one product holds for the whole run.
    const GfVec2 forceDt = force * dt;
    for (int32_t i = 0; i < count; ++i) {
        Push(particles[i], forceDt);
    }
}

// --- Scale curve ---

GfScaleParticleController3::GfScaleParticleController3(const GfVec2& start, const GfVec2& middle,
                                                       const GfVec2& end)
    : GfParticleController("size"), scaleStart(start), scaleMiddle(middle), scaleEnd(end) {}

// The step length is not used: the scale follows from the age alone, so it does not depend on how
// many steps led there.
void GfScaleParticleController3::UpdateParticle(GfParticle& particle, float) {
    Scale(particle, scaleStart, scaleMiddle, scaleEnd);
}

void GfScaleParticleController3::UpdateParticles(GfParticle* particles, int32_t count, float) {
    const GfVec2 a = scaleStart;
    const GfVec2 b = scaleMiddle;
    const GfVec2 c = scaleEnd;
    for (int32_t i = 0; i < count; ++i) {
        Scale(particles[i], a, b, c);
    }
}

// --- Colour curve ---

GfColorParticleController3::GfColorParticleController3(const GfColorRGBA& start,
                                                       const GfColorRGBA& middle,
                                                       const GfColorRGBA& end)
    : GfParticleController("color"), colourStart(start), colourMiddle(middle), colourEnd(end) {}

void GfColorParticleController3::UpdateParticle(GfParticle& particle, float) {
    // Builds the whole curve, twelve conversions, for a single particle; the run version below
    // builds it once for all of its particles.
    Colour(particle, ColourCurve(colourStart, colourMiddle, colourEnd));
}

void GfColorParticleController3::UpdateParticles(GfParticle* particles, int32_t count, float) {
    const ColourCurve curve(colourStart, colourMiddle, colourEnd);
    for (int32_t i = 0; i < count; ++i) {
        Colour(particles[i], curve);
    }
}

// --- Alpha curve ---

GfAlphaParticleController3::GfAlphaParticleController3(float start, float middle, float end)
    : GfParticleController("alpha3"), alphaStart(start), alphaMiddle(middle), alphaEnd(end) {}

void GfAlphaParticleController3::UpdateParticle(GfParticle& particle, float) {
    Alpha(particle, alphaStart, alphaMiddle, alphaEnd);
}

void GfAlphaParticleController3::UpdateParticles(GfParticle* particles, int32_t count, float) {
    const float a = alphaStart;
    const float b = alphaMiddle;
    const float c = alphaEnd;
    for (int32_t i = 0; i < count; ++i) {
        // Writes only the alpha byte, so after a colour controller it replaces that curve's alpha
        // and keeps its red, green and blue.
        Alpha(particles[i], a, b, c);
    }
}
