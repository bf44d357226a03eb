// The generators' particle systems: one look each, built the same way.
#include "game/skins/effect_generators.h"

#include "game/skins/effect_emitters.h"
#include "gfx/runtime/particles/gf_particle_controllers.h"
#include "gfx/runtime/particles/gf_particle_renderer.h"
#include "gfx/runtime/world/gf_game_world.h"

namespace {

// Turns one set of values per effect into a running particle system. Each generator's OnAdded
// passes its own Look to Build, which fits an emitter to the world, adds a renderer and
// controllers, runs the system ahead and hands it to the generator's particles. Bubbles is the
// untouched default Look, and the other three functions override just the fields in which they
// differ, so a changed default also reaches each effect that leaves that field alone.
constexpr float kPrewarmSeconds = 5.0f;  // under way when first seen

// Which part of the world the particles are born in.
enum class Area { LowerHalf, Whole, UpperHalf };

struct Range {
    float min;
    float max;
};

// One effect, in the world's units, seconds and degrees; the defaults are the bubbles'.
struct Look {
    Area area = Area::LowerHalf;
    // Minus y is up, in keeping with the sign of gravity below.
    GfVec2 directionMin{0.0f, -1.0f};
    GfVec2 directionMax{0.0f, -1.0f};
    Range speed{40.0f, 100.0f};
    Range size{5.0f, 20.0f};
    Range lifetime{5.0f, 15.0f};
    const char* texture = "screen:anims/bubble.png";
    int32_t columns = 1;
    int32_t rows = 1;
    uint32_t rate = 10;  // particles per second
    Range rotation{0.0f, 0.0f};
    Range angularVelocity{0.0f, 0.0f};
    bool rotate = false;     // sprites turned by their rotation
    float gravity = -15.0f;  // positive is down
    // Passed in this order to the three-value alpha controller. Leaves keeps all three, Snow
    // replaces the middle one and Bunnies the first two.
    float alpha[3] = {100.0f, 220.0f, 50.0f};
    bool tinted = false;  // a "color" curve from colour0 through white to white
    // Read by Build only when tinted is set.
    GfColorRGBA colour0;
    bool pushed = false;  // a "random_force" renewed every second
    // Both bounds are ignored unless pushed is set.
    GfVec2 forceMin;
    GfVec2 forceMax;
};

const GfColorRGBA kWhite(255, 255, 255, 255);

Look Bubbles() {
    return Look();
}

Look Leaves() {
    Look l;
    l.area = Area::Whole;
    l.texture = "skin:leaf.png";
    l.columns = 2;
    l.rotation = {-100.0f, 100.0f};
    l.angularVelocity = {-50.0f, 50.0f};
    l.rotate = true;
    l.gravity = 15.0f;
    // Only ever to the right: the bounds are given high first.
    l.pushed = true;
    l.forceMin = GfVec2(100.0f, 0.0f);
    l.forceMax = GfVec2(0.0f, 0.0f);
    return l;
}

Look Bunnies() {
    Look l;
    l.directionMax = GfVec2(0.0f, -2.0f);
    l.speed = {100.0f, 150.0f};
    l.size = {50.0f, 100.0f};
    l.texture = "skin:bunny.png";
    // With the inherited lifetime of 5 to 15 s, one birth per second settles at roughly 5 to 15
    // live particles, against 50 to 150 at the default rate of 10.
    l.rate = 1;
    l.rotation = {-45.0f, 45.0f};
    l.angularVelocity = {-20.0f, 20.0f};
    l.rotate = true;
    // Downward, against an upward start: a particle rises, slows and drops back, which makes the
    // hop.
    l.gravity = 150.0f;
    l.alpha[0] = 240.0f;
    l.alpha[1] = 255.0f;
    l.tinted = true;
    l.colour0 = GfColorRGBA(1, 74, 76, 255);
    return l;
}

Look Snow() {
    Look l;
    l.area = Area::UpperHalf;
    // Both bounds have a positive y, so flakes start downward, while x spreads evenly to the left
    // and right.
    l.directionMin = GfVec2(-0.5f, 0.5f);
    l.directionMax = GfVec2(0.5f, 1.0f);
    l.texture = "skin:snow.png";
    l.columns = 2;
    l.rotation = {-100.0f, 100.0f};
    l.angularVelocity = {-50.0f, 50.0f};
    l.rotate = true;
    l.gravity = 20.0f;
    l.alpha[1] = 240.0f;
    l.pushed = true;
    l.forceMin = GfVec2(-30.0f, 0.0f);
    l.forceMax = GfVec2(30.0f, 0.0f);
    return l;
}

// The result starts at 0, 0 and takes just the width and height from the world. As y grows
// downward, a world of 800 by 600 gives (0, 300, 800, 300) for LowerHalf and (0, 0, 800, 300) for
// UpperHalf.
GfRect AreaOf(Area area, const GfRect& world) {
    const float w = world.w;
    const float h = world.h;
    switch (area) {
        case Area::LowerHalf:
            return GfRect(0.0f, h * 0.5f, w, h * 0.5f);
        case Area::UpperHalf:
            return GfRect(0.0f, 0.0f, w, h * 0.5f);
        case Area::Whole:
        default:
            return GfRect(0.0f, 0.0f, w, h);
    }
}

void Build(GfGameObject& generator, const Look& look) {
    const GfRect world =
        generator.GetWorld() != nullptr ? generator.GetWorld()->GetWorldRect() : GfRect();
    auto* emitter = new RectEmitter(AreaOf(look.area, world), look.directionMin, look.directionMax,
                                    look.speed.min, look.speed.max, look.size.min, look.size.max,
                                    look.lifetime.min, look.lifetime.max, look.texture,
                                    look.columns, look.rows, look.rate);
    // Set as fields because the constructor call doesn't carry them. This has to precede Prewarm,
    // or the particles born during it would miss these ranges.
    emitter->rotationMin = look.rotation.min;
    emitter->rotationMax = look.rotation.max;
    emitter->angularVelocityMin = look.angularVelocity.min;
    emitter->angularVelocityMax = look.angularVelocity.max;
    auto* renderer = new GfDefaultParticleRenderer();
    renderer->rotate = look.rotate;
    auto* system = new GfParticleSystem(emitter, renderer);
    system->AddController(new GfMovementParticleController());
    system->AddController(new GfGravityParticleController(look.gravity));
    system->AddController(
        new GfAlphaParticleController3(look.alpha[0], look.alpha[1], look.alpha[2]));
    // The same for all four effects, since Look has no field for scale.
    system->AddController(
        new GfScaleParticleController3(GfVec2(0.5f, 0.5f), GfVec2(2.0f, 2.0f), GfVec2(1.0f, 1.0f)));
    if (look.tinted) {
        system->AddController(new GfColorParticleController3(look.colour0, kWhite, kWhite));
    }
    if (look.pushed) {
        system->AddController(new GfRandomForceParticleController(look.forceMin, look.forceMax));
    }
    // Comes after the last AddController so that the seconds run ahead already include movement,
    // gravity and the optional tint and push. At the default rate of 10 they amount to about 50
    // births, at the bunnies' rate of 1 to about 5.
    system->Prewarm(kPrewarmSeconds);
    generator.GetParticles().AddSystem(system);
}

}  // namespace

EffectBubbleGenerator::EffectBubbleGenerator() {
    AddClassName("EffectBubbleGenerator");
}

// The system is built here and not in the constructor because Build needs the world's rectangle to
// place the emitter.
void EffectBubbleGenerator::OnAdded() {
    Build(*this, Bubbles());
}

EffectLeafGenerator::EffectLeafGenerator() {
    AddClassName("EffectLeafGenerator");
}

void EffectLeafGenerator::OnAdded() {
    Build(*this, Leaves());
}

EffectBunnyGenerator::EffectBunnyGenerator() {
    AddClassName("EffectBunnyGenerator");
}

void EffectBunnyGenerator::OnAdded() {
    Build(*this, Bunnies());
}

EffectSnowGenerator::EffectSnowGenerator() {
    AddClassName("EffectSnowGenerator");
}

void EffectSnowGenerator::OnAdded() {
    Build(*this, Snow());
}
