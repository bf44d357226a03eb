// The four generators' particle systems read back once they are in a 1024 x 600 world: the
// emitter, the renderer, the controllers in order with their values, the prewarm, where
// particles are born and which way the random forces push.
#include "game/skins/effect_generators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/skins/effect_emitters.h"
#include "game/skins/game_skin.h"
#include "gfx/runtime/particles/gf_particle_controllers.h"
#include "gfx/runtime/particles/gf_particle_renderer.h"
#include "tests/game/skins/skin_fixture.h"

namespace {

using skin_test::SkinTest;

// A stream drops trailing zeros, so (0.5, 2) reads "0.5,2". The expected strings in the table rely
// on that; std::to_string would print "0.500000".
std::string Text(const GfVec2& v) {
    std::ostringstream out;
    out << v.x << "," << v.y;
    return out.str();
}

// Goes through std::to_string, which prints a byte as a number, where a stream could print it as a
// character.
std::string Text(const GfColorRGBA& c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a);
}

// A controller's name and the values it was built with.
std::string Describe(GfParticleController* c) {
    // The name comes first, then the values of whichever known type the cast finds, so a gravity
    // of 15 reads "gravity 15". A controller of no listed type, such as the movement one, yields
    // its name alone. A new controller type needs its own branch here, or its values go unchecked.
    std::ostringstream out;
    out << c->GetName();
    if (auto* g = dynamic_cast<GfGravityParticleController*>(c)) {
        out << " " << g->gravity;
    } else if (auto* a = dynamic_cast<GfAlphaParticleController3*>(c)) {
        out << " " << a->alphaStart << " " << a->alphaMiddle << " " << a->alphaEnd;
    } else if (auto* s = dynamic_cast<GfScaleParticleController3*>(c)) {
        out << " " << Text(s->scaleStart) << " " << Text(s->scaleMiddle) << " "
            << Text(s->scaleEnd);
    } else if (auto* k = dynamic_cast<GfColorParticleController3*>(c)) {
        out << " " << Text(k->colourStart) << " " << Text(k->colourMiddle) << " "
            << Text(k->colourEnd);
    } else if (auto* f = dynamic_cast<GfRandomForceParticleController*>(c)) {
        out << " " << Text(f->forceMin) << " " << Text(f->forceMax) << " every " << f->period;
    }
    return out.str();
}

// Drops the key, since these tests look only at where particles are born and how they move.
struct Recorder : IParticleContainer {
    void AddParticle(uint32_t, const GfParticle& particle) override {
        particles.push_back(particle);
    }
    std::vector<GfParticle> particles;
};

// One row per generator: how to make it and what its system must hold afterwards. Two-element
// arrays are a minimum followed by a maximum.
struct Generator {
    const char* skin;  // whose folder "skin:" points into
    std::function<GfGameObject*()> make;
    GfRect rect;
    GfVec2 directionMin, directionMax;
    float speed[2], size[2], lifetime[2];
    const char* texture;  // resolved
    int columns, rows;
    uint32_t rate;
    float rotation[2], angularVelocity[2];
    bool rotate;
    std::vector<std::string> controllers;
    // Lower bound first, whatever order the controller was given. Two equal bounds mean that no
    // random force controller is expected at all.
    float forceX[2];  // where the random force pushes, if it has one
};

const char* const kMovement = "movement";
// Start, middle and end scale, in the form that Describe produces.
const char* const kSize = "size 0.5,0.5 2,2 1,1";

// Built on the first call and shared by all tests. The rows hold functions rather than objects,
// because a generator may be made only once its skin exists.
const std::vector<Generator>& GeneratorTable() {
    // clang-format off
    static const std::vector<Generator> table = {
        {"water", [] { return new EffectBubbleGenerator(); },
         {0, 300, 1024, 300}, {0, -1}, {0, -1}, {40, 100}, {5, 20}, {5, 15},
         "screen/high/anims/bubble.png", 1, 1, 10, {0, 0}, {0, 0}, false,
         {kMovement, "gravity -15", "alpha3 100 220 50", kSize},
         {0, 0}},
        {"nature", [] { return new EffectLeafGenerator(); },
         {0, 0, 1024, 600}, {0, -1}, {0, -1}, {40, 100}, {5, 20}, {5, 15},
         "screen/high/gui/skin_nature/leaf.png", 2, 1, 10, {-100, 100}, {-50, 50}, true,
         {kMovement, "gravity 15", "alpha3 100 220 50", kSize, "random_force 100,0 0,0 every 1"},
         {0, 100}},
        {"fluffaria", [] { return new EffectBunnyGenerator(); },
         {0, 300, 1024, 300}, {0, -1}, {0, -2}, {100, 150}, {50, 100}, {5, 15},
         "screen/high/gui/skin_fluffaria/bunny.png", 1, 1, 1, {-45, 45}, {-20, 20}, true,
         {kMovement, "gravity 150", "alpha3 240 255 50", kSize,
          "color 1,74,76,255 255,255,255,255 255,255,255,255"},
         {0, 0}},
        {"winter", [] { return new EffectSnowGenerator(); },
         {0, 0, 1024, 300}, {-0.5f, 0.5f}, {0.5f, 1}, {40, 100}, {5, 20}, {5, 15},
         "screen/high/gui/skin_winter/snow.png", 2, 1, 10, {-100, 100}, {-50, 50}, true,
         {kMovement, "gravity 20", "alpha3 100 240 50", kSize, "random_force -30,0 30,0 every 1"},
         {-30, 30}},
    };
    // clang-format on
    return table;
}

// Each generator joins a world after its skin is made, as the skin's start hook adds it.
class EffectGenerators : public SkinTest {
protected:
    // The order matters. The skin comes first because the generator's "skin:" paths resolve into
    // that skin's folder. The list of requested images is cleared next, so that it holds only what
    // the generator asks for and not what the skin loaded. The final update takes the queued
    // object into the world, after which its particle system can be read.
    GfGameObject* Start(const Generator& g) {
        skin.reset(CreateGameSkin(g.skin));
        asked.clear();
        GfGameObject* generator = g.make();
        world->AddObject(generator, kSkinDecorationLayer);
        world->Update();
        return generator;
    }
    std::unique_ptr<GameSkin> skin;
};

TEST_F(EffectGenerators, EachBuildsItsPrewarmedSystemOverTheWorld) {
    for (const Generator& g : GeneratorTable()) {
        SCOPED_TRACE(g.skin);
        GfGameObject* generator = Start(g);
        // Exactly one image is requested, and under its resolved path, which shows that the prefix
        // led to the right skin's folder.
        EXPECT_EQ(asked, std::vector<std::string>{g.texture});
        // The generator stays at the origin, so the emitter's rectangle can be read directly as an
        // area of the 1024 x 600 world.
        EXPECT_EQ(generator->GetTransform().position, GfVec2(0, 0));

        ASSERT_EQ(generator->GetParticles().GetCount(), 1);
        GfParticleSystem* system = generator->GetParticles().Get(0);
        ASSERT_EQ(system->GetEmitterCount(), 1);
        // The cast checks the emitter's type. The assertion after it has to stop the test, since
        // all the following lines read through this pointer.
        auto* e = dynamic_cast<RectEmitter*>(system->GetEmitter(0));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->rect, g.rect);
        EXPECT_EQ(e->directionMin, g.directionMin);
        EXPECT_EQ(e->directionMax, g.directionMax);
        EXPECT_EQ(e->speedMin, g.speed[0]);
        EXPECT_EQ(e->speedMax, g.speed[1]);
        EXPECT_EQ(e->sizeMin, g.size[0]);
        EXPECT_EQ(e->sizeMax, g.size[1]);
        EXPECT_EQ(e->lifetimeMin, g.lifetime[0]);
        EXPECT_EQ(e->lifetimeMax, g.lifetime[1]);
        EXPECT_NE(e->texture, nullptr);
        EXPECT_EQ(e->columns, g.columns);
        EXPECT_EQ(e->rows, g.rows);
        EXPECT_EQ(e->GetRate(), g.rate);
        EXPECT_EQ(e->rotationMin, g.rotation[0]);
        EXPECT_EQ(e->rotationMax, g.rotation[1]);
        EXPECT_EQ(e->angularVelocityMin, g.angularVelocity[0]);
        EXPECT_EQ(e->angularVelocityMax, g.angularVelocity[1]);
        EXPECT_EQ(e->GetControllerCount(), 0) << "all controllers are the system's";
        auto* renderer = dynamic_cast<GfDefaultParticleRenderer*>(e->GetRenderer());
        ASSERT_NE(renderer, nullptr);
        // Only the bubbles are drawn unrotated, and their rotation and spin ranges are zero as
        // well.
        EXPECT_EQ(renderer->rotate, g.rotate);
        EXPECT_FALSE(renderer->useFixedColour);
        EXPECT_FALSE(renderer->useBlendMode);
        // Comparing the whole list checks the order and the number of controllers along with their
        // values.
        std::vector<std::string> controllers;
        for (int32_t i = 0; i < system->GetControllerCount(); ++i) {
            controllers.push_back(Describe(system->GetController(i)));
        }
        EXPECT_EQ(controllers, g.controllers);

        // 5 s of prewarm: the particles of about 4.6 s of emission are on screen at once.
        EXPECT_GE(e->GetParticleCount(), static_cast<int32_t>(g.rate) * 4);
        // At a rate of 10 the two bounds are 40 and 51; for the bunnies, at 1 a second, they are 4
        // and 6. Lifetimes start at 5 s, so the prewarm is too short for deaths to thin the count
        // noticeably.
        EXPECT_LE(e->GetParticleCount(), static_cast<int32_t>(g.rate) * 5 + 1);
        EXPECT_FALSE(e->IsStopped());
        EXPECT_TRUE(generator->GetParticles().IsAnyAlive());
    }
}

// Bubbles and bunnies are born in the lower half and rise, snow in the upper half and falls.
TEST_F(EffectGenerators, ParticlesAreBornInTheirPartOfTheWorldAndMoveTheirWay) {
    for (const Generator& g : GeneratorTable()) {
        SCOPED_TRACE(g.skin);
        GfGameObject* generator = Start(g);
        // Emitting into the recorder bypasses the system, so gravity and random forces have not
        // yet touched the velocities checked below.
        GfParticleEmitter* e = generator->GetParticles().Get(0)->GetEmitter(0);
        Recorder born;
        for (int i = 0; i < 200; ++i) {
            e->Emit(&born);
        }
        for (const GfParticle& p : born.particles) {
            EXPECT_GE(p.position.y, g.rect.y);
            EXPECT_LE(p.position.y, g.rect.y + g.rect.h);
            // The y axis points down, so a negative direction rises. The leaves take this branch
            // too, as they set off upward at -1, and only the snow, with 0.5 to 1, takes the
            // other. Speeds start at 40, so no velocity can be zero.
            if (g.directionMax.y < 0) {
                EXPECT_LT(p.velocity.y, 0.0f) << "rises";
            } else {
                EXPECT_GT(p.velocity.y, 0.0f) << "falls";
            }
        }
    }
}

TEST_F(EffectGenerators, RandomForcesPushOnlyWithinTheirRange) {
    for (const Generator& g : GeneratorTable()) {
        SCOPED_TRACE(g.skin);
        GfGameObject* generator = Start(g);
        GfParticleSystem* system = generator->GetParticles().Get(0);
        // Stays null when the system has no such controller, which is the expected result for the
        // bubbles and the bunnies.
        GfRandomForceParticleController* force = nullptr;
        for (int32_t i = 0; i < system->GetControllerCount(); ++i) {
            if (auto* f =
                    dynamic_cast<GfRandomForceParticleController*>(system->GetController(i))) {
                force = f;
            }
        }
        if (g.forceX[0] == g.forceX[1]) {
            EXPECT_EQ(force, nullptr);
            continue;
        }
        ASSERT_NE(force, nullptr);
        // Each extreme starts at the opposite bound, so the first force drawn can replace both.
        float lowest = g.forceX[1], highest = g.forceX[0];
        for (int second = 0; second < 200; ++second) {
            // One second is the controller's whole period, so each call brings a new draw and the
            // loop sees 200 of them.
            force->Update(1.0f);
            // The leaves' controller is built with 100 as its minimum and 0 as its maximum, so
            // this also checks that a range given high first stays within 0 to 100.
            EXPECT_GE(force->force.x, g.forceX[0]);
            EXPECT_LE(force->force.x, g.forceX[1]);
            EXPECT_EQ(force->force.y, 0.0f);
            lowest = std::min(lowest, force->force.x);
            highest = std::max(highest, force->force.x);
        }
        const float span = g.forceX[1] - g.forceX[0];
        // For the leaves the span is 100, so the forces must go below 5 and above 95. For the snow
        // it is 60, so they must go below -27 and above 27.
        EXPECT_LT(lowest - g.forceX[0], span * 0.05f);
        EXPECT_GT(highest - g.forceX[0], span * 0.95f);
    }
}

}  // namespace
