// Controller tests: each kind on a worked example, the curves against hand-computed values,
// bytes kept to their low 8 bits, and the run form giving what the per-particle form gives.
#include "gfx/runtime/particles/gf_particle_controllers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gfx/core/gf_hash.h"

namespace {

GfParticle AtLife(float age, float lifetime) {
    // Everything except age and lifetime keeps its default.
    GfParticle p;
    p.age = age;
    p.lifetime = lifetime;
    return p;
}

TEST(GfParticleControllers, MovementMovesThenDampsOncePerStep) {
    GfMovementParticleController movement;
    GfParticle p;
    p.velocity = GfVec2(10, 0);
    p.angularVelocity = 90;
    // The step moves with the old velocity, 10 x 0.1 = 1, and then multiplies it by the default
    // damping: 10 x 0.95 = 9.5. The second step therefore adds only 0.95 and ends at 1.95, with a
    // velocity of 9.025.
    movement.UpdateParticle(p, 0.1f);
    EXPECT_FLOAT_EQ(p.position.x, 1.0f);
    EXPECT_FLOAT_EQ(p.velocity.x, 9.5f);
    // The rotation grows by 90 x 0.1 = 9 and takes no part in the damping of the velocity.
    EXPECT_FLOAT_EQ(p.rotation, 9.0f);
    movement.UpdateParticle(p, 0.1f);
    EXPECT_FLOAT_EQ(p.position.x, 1.95f);
    EXPECT_FLOAT_EQ(p.velocity.x, 9.025f);
    // The damping does not depend on the step's length.
    GfParticle q;
    q.velocity = GfVec2(0, 10);
    // A step of length 0 moves nothing but still takes its 5 percent. The same time split into
    // more steps therefore slows a particle more.
    movement.UpdateParticle(q, 0.0f);
    EXPECT_FLOAT_EQ(q.velocity.y, 9.5f);
}

TEST(GfParticleControllers, GravityChangesOnlyTheVerticalVelocity) {
    GfGravityParticleController gravity(-15.0f);
    GfParticle p;
    p.velocity = GfVec2(2, 1);
    gravity.UpdateParticle(p, 0.1f);
    // Each step adds -15 x 0.1 = -1.5, so the velocity goes from 1 to -0.5 and then to -2.
    EXPECT_FLOAT_EQ(p.velocity.y, -0.5f);
    gravity.UpdateParticle(p, 0.1f);
    EXPECT_FLOAT_EQ(p.velocity.y, -2.0f);
    EXPECT_FLOAT_EQ(p.velocity.x, 2.0f);
    // Gravity does not move the particle. That is left to the movement controller, so without one
    // the velocity would have no visible effect.
    EXPECT_EQ(p.position, GfVec2(0, 0));
}

TEST(GfParticleControllers, MovementBeforeGravityMovesWithThePreviousStepsVelocity) {
    GfMovementParticleController movement;
    GfGravityParticleController gravity(10.0f);
    GfParticle p;
    // A damping of 1 switches the slowdown off, which leaves round numbers to compare.
    p.damping = 1.0f;
    for (int i = 0; i < 2; ++i) {
        // The order of the two calls is the point of the test. With gravity first, the steps would
        // move by 2.5 and 5 and end at 7.5 instead of 2.5.
        movement.UpdateParticle(p, 0.5f);
        gravity.UpdateParticle(p, 0.5f);
    }
    // Step 1 moves by 0, step 2 by 5 x 0.5.
    EXPECT_FLOAT_EQ(p.position.y, 2.5f);
    EXPECT_FLOAT_EQ(p.velocity.y, 10.0f);
}

TEST(GfParticleControllers, RandomForceChangesEveryPeriodAndIsSharedByItsParticles) {
    GfRandomForceParticleController random(GfVec2(-3, 10), GfVec2(3, 20));
    GfParticle a;
    GfParticle b;
    b.velocity = GfVec2(1, 1);
    for (int step = 1; step <= 2; ++step) {
        random.Update(0.4f);
        // The force stays zero until the first period of 1 s is full, since 0.4 and 0.8 do not
        // reach it.
        EXPECT_EQ(random.force, GfVec2(0, 0)) << "step " << step;
    }
    random.Update(0.4f);  // 1.2 s gathered: a new force, 0.2 s kept
    EXPECT_NEAR(random.timer.elapsed, 0.2f, 1e-6f);
    // This is a copy, so the check at the end can notice a force that was changed too early.
    const GfVec2 force = random.force;
    EXPECT_GE(force.x, -3.0f);
    EXPECT_LE(force.x, 3.0f);
    EXPECT_GE(force.y, 10.0f);
    EXPECT_LE(force.y, 20.0f);
    // The draw happens in Update and not per particle. Both particles therefore gain the same
    // force x 0.5, whatever velocity they had before.
    random.UpdateParticle(a, 0.5f);
    random.UpdateParticle(b, 0.5f);
    EXPECT_FLOAT_EQ(a.velocity.x, force.x * 0.5f);
    EXPECT_FLOAT_EQ(a.velocity.y, force.y * 0.5f);
    EXPECT_FLOAT_EQ(b.velocity.x, 1.0f + force.x * 0.5f);
    // Nothing changes until the next period is full.
    random.Update(0.7f);
    EXPECT_EQ(random.force, force);
}

struct CurveCase {
    float age;
    float lifetime;
    float alpha;
    float scale;
    GfColorRGBA colour;
};

TEST(GfParticleControllers, CurvesFollowTheQuadraticBezierOverTheLifeFraction) {
    GfAlphaParticleController3 alpha(100, 220, 50);
    // For the scale, half life gives 0.25 x 0.5 + 0.5 x 2 + 0.25 x 1 = 1.375. The middle value
    // pulls the curve towards itself but is not reached.
    GfScaleParticleController3 scale(GfVec2(0.5f, 0.5f), GfVec2(2, 2), GfVec2(1, 1));
    GfColorParticleController3 colour(GfColorRGBA(0, 100, 255, 10), GfColorRGBA(255, 0, 0, 200),
                                      GfColorRGBA(100, 50, 0, 255));
    // Half life: 0.25 start + 0.5 middle + 0.25 end, truncated (alpha 147.5, red 152.5,
    // green 37.5, blue 63.75, alpha channel 166.25).
    const CurveCase cases[] = {
        {0.0f, 2.0f, 100, 0.5f, GfColorRGBA(0, 100, 255, 10)},
        {1.0f, 2.0f, 147, 1.375f, GfColorRGBA(152, 37, 63, 166)},
        {2.0f, 2.0f, 50, 1.0f, GfColorRGBA(100, 50, 0, 255)},
        {5.0f, 2.0f, 50, 1.0f, GfColorRGBA(100, 50, 0, 255)},  // the fraction is clamped
        {-1.0f, 2.0f, 100, 0.5f, GfColorRGBA(0, 100, 255, 10)},
        {0.0f, 0.0f, 50, 1.0f, GfColorRGBA(100, 50, 0, 255)},  // lifetime 0: the end
    };
    for (const CurveCase& c : cases) {
        GfParticle p = AtLife(c.age, c.lifetime);
        // Recognisable channel values show that the alpha controller changes the fourth channel
        // and leaves the other three.
        p.colour = GfColorRGBA(1, 2, 3, 4);
        alpha.UpdateParticle(p, 0.1f);
        EXPECT_EQ(p.colour, GfColorRGBA(1, 2, 3, static_cast<uint8_t>(c.alpha)))
            << "alpha at age " << c.age << " of " << c.lifetime;
        scale.UpdateParticle(p, 0.1f);
        EXPECT_FLOAT_EQ(p.scale.x, c.scale) << "age " << c.age;
        EXPECT_FLOAT_EQ(p.scale.y, c.scale) << "age " << c.age;
        // The colour controller writes all four channels, alpha included, so it has to run after
        // the alpha check. In an effect that uses both, the later one decides the alpha.
        colour.UpdateParticle(p, 0.1f);
        EXPECT_EQ(p.colour, c.colour) << "age " << c.age << " of " << c.lifetime;
    }
}

TEST(GfParticleControllers, AlphaOutsideTheByteRangeKeepsItsLowEightBits) {
    struct {
        float value;
        // The fraction is dropped first and the low byte kept afterwards: 300 - 256 = 44, 255.9
        // becomes 255 and 256 wraps to 0. On the negative side -1 wraps to 255, while -0.5 is cut
        // to 0.
        uint8_t expected;
    } const cases[] = {{300.0f, 44}, {255.9f, 255}, {256.0f, 0}, {-1.0f, 255}, {-0.5f, 0}};
    for (const auto& c : cases) {
        // With three equal points the curve is constant, as the weights 0.25, 0.5 and 0.25 add up
        // to 1. The age therefore does not affect the result.
        GfAlphaParticleController3 alpha(c.value, c.value, c.value);
        GfParticle p = AtLife(0.5f, 1.0f);
        alpha.UpdateParticle(p, 0.1f);
        EXPECT_EQ(p.colour.a, c.expected) << c.value;
    }
}

TEST(GfParticleControllers, EachKindCarriesItsNameAndItsHash) {
    GfMovementParticleController movement;
    GfGravityParticleController gravity(1);
    GfRandomForceParticleController random{GfVec2(), GfVec2()};
    GfScaleParticleController3 scale{GfVec2(), GfVec2(), GfVec2()};
    GfColorParticleController3 colour{GfColorRGBA(), GfColorRGBA(), GfColorRGBA()};
    GfAlphaParticleController3 alpha(0, 0, 0);
    // The names do not all follow the class names: the scale controller is called "size" and the
    // alpha one "alpha3". Code that looks a controller up by name or hash depends on these exact
    // strings.
    const std::pair<const GfParticleController*, const char*> kinds[] = {
        {&movement, "movement"}, {&gravity, "gravity"}, {&random, "random_force"},
        {&scale, "size"},        {&colour, "color"},    {&alpha, "alpha3"}};
    for (const auto& kind : kinds) {
        EXPECT_STREQ(kind.first->GetName(), kind.second);
        EXPECT_EQ(kind.first->GetNameHash(), GfHashString(kind.second));
    }
}

TEST(GfParticleControllers, ANameIsCutToThirtyOneCharacters) {
    // The base class needs UpdateParticle to be overridden before it can be created, so this class
    // adds an empty one and inherits the constructors.
    class Named : public GfParticleController {
    public:
        using GfParticleController::GfParticleController;
        void UpdateParticle(GfParticle&, float) override {}
    };
    Named named("0123456789012345678901234567890123456789");
    EXPECT_STREQ(named.GetName(), "0123456789012345678901234567890");
    // The hash is taken from the shortened name, so a hash of the full 40 characters would not
    // find this controller. Two long names that share their first 31 characters would also be
    // indistinguishable.
    EXPECT_EQ(named.GetNameHash(), GfHashString("0123456789012345678901234567890"));
}

// The run form is what the emitter uses; it must do exactly what the per-particle form does.
TEST(GfParticleControllers, RunFormMatchesTheParticleForm) {
    std::vector<std::unique_ptr<GfParticleController>> kinds;
    kinds.emplace_back(new GfMovementParticleController);
    kinds.emplace_back(new GfGravityParticleController(-9.5f));
    auto* random = new GfRandomForceParticleController(GfVec2(-1, -2), GfVec2(4, 5));
    random->period = 0.0f;  // a new force on every step
    // Without this call the force would still be (0, 0) and the comparison would show nothing.
    // Update is not called again, so both forms work with the same force.
    random->Update(0.1f);
    // The vector takes over ownership here, so the period and the force are set through the raw
    // pointer beforehand.
    kinds.emplace_back(random);
    kinds.emplace_back(new GfScaleParticleController3(GfVec2(0.1f, 3), GfVec2(2, 1), GfVec2(1, 0)));
    kinds.emplace_back(new GfColorParticleController3(
        GfColorRGBA(10, 200, 30, 0), GfColorRGBA(250, 5, 99, 128), GfColorRGBA(0, 60, 255, 255)));
    kinds.emplace_back(new GfAlphaParticleController3(0, 255, 17));
    for (const auto& kind : kinds) {
        std::vector<GfParticle> one(7);
        // Each particle gets its own velocity, spin and age, so a run form that reused the first
        // particle's values for the others would be noticed. Particle 0 covers the case where all
        // of them are zero.
        for (size_t i = 0; i < one.size(); ++i) {
            one[i].velocity = GfVec2(static_cast<float>(i), -static_cast<float>(i) * 2);
            one[i].angularVelocity = 30.0f * static_cast<float>(i);
            one[i].age = 0.15f * static_cast<float>(i);
            one[i].damping = 0.9f;
        }
        // The copy has to be made before the loop below changes the originals, so that both forms
        // start from the same values.
        std::vector<GfParticle> run = one;
        for (GfParticle& p : one) {
            kind->UpdateParticle(p, 0.033f);
        }
        kind->UpdateParticles(run.data(), static_cast<int32_t>(run.size()), 0.033f);
        for (size_t i = 0; i < one.size(); ++i) {
            // The comparison is exact, with no tolerance. A faster run form must therefore do the
            // same float operations in the same order, not merely come close.
            EXPECT_EQ(run[i].position, one[i].position) << kind->GetName() << " " << i;
            EXPECT_EQ(run[i].velocity, one[i].velocity) << kind->GetName() << " " << i;
            EXPECT_EQ(run[i].rotation, one[i].rotation) << kind->GetName() << " " << i;
            EXPECT_EQ(run[i].scale, one[i].scale) << kind->GetName() << " " << i;
            EXPECT_EQ(run[i].colour, one[i].colour) << kind->GetName() << " " << i;
        }
    }
}

}  // namespace
