// The two emitters' particles, drawn many times into a recording container: where they are
// born, how they move, and every drawn value within its range.
#include "game/skins/effect_emitters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "tests/game/skins/skin_fixture.h"

namespace {

using skin_test::SkinTest;

// Keeps a copy of each particle it is handed, with its key at the same index. Passing it straight
// to Emit shows particles as they are at birth, before any system has moved or aged them.
struct Recorder : IParticleContainer {
    void AddParticle(uint32_t key, const GfParticle& particle) override {
        keys.push_back(key);
        particles.push_back(particle);
    }
    std::vector<uint32_t> keys;
    std::vector<GfParticle> particles;
};

class Emitters : public SkinTest {
protected:
    void SetUp() override {
        SkinTest::SetUp();
        // The map is keyed by the resolved path, so "screen:anims/sheet.png" finds this entry. It
        // must be filled before an emitter is made, because the constructor already looks its
        // texture up. A size of -1 by -1 makes the image missing, and the emitter is then left
        // with a null texture.
        sizes["screen/high/anims/sheet.png"] = {64, 32};  // two 32 x 32 frames
        sizes["screen/high/anims/gone.png"] = {-1, -1};
    }

    // Works for both emitters because they name these fields alike. The bounds are read from the
    // emitter itself at the time of the check, so a test may widen a range after construction as
    // long as it does so before the first Emit.
    template <typename Emitter>
    static void CheckSprite(const Emitter& e, const std::vector<GfParticle>& made) {
        std::set<int32_t> frames;
        for (const GfParticle& p : made) {
            EXPECT_EQ(p.size.x, p.size.y) << "one draw for both sides";
            EXPECT_GE(p.size.x, e.sizeMin);
            EXPECT_LE(p.size.x, e.sizeMax);
            EXPECT_EQ(p.colour, GfColorRGBA(255, 255, 255, 255));
            EXPECT_GE(p.rotation, e.rotationMin);
            EXPECT_LE(p.rotation, e.rotationMax);
            EXPECT_GE(p.angularVelocity, e.angularVelocityMin);
            EXPECT_LE(p.angularVelocity, e.angularVelocityMax);
            EXPECT_GE(p.lifetime, e.lifetimeMin);
            EXPECT_LE(p.lifetime, e.lifetimeMax);
            EXPECT_EQ(p.age, 0.0f);
            EXPECT_EQ(p.image, e.texture);
            EXPECT_EQ(p.frameColumns, e.columns);
            EXPECT_EQ(p.frameRows, e.rows);
            frames.insert(p.frame);
        }
        // A 2 x 1 sheet gives {0, 1}. Comparing whole sets fails on a frame outside the sheet as
        // well as on one that did not turn up, so the caller must pass enough particles for every
        // cell to be drawn.
        std::set<int32_t> all;
        for (int32_t f = 0; f < e.columns * e.rows; ++f) {
            all.insert(f);
        }
        EXPECT_EQ(frames, all) << "every frame of the sheet, and no other";
    }
};

TEST_F(Emitters, AnExplosionFliesStraightOutFromItsCentreForItsBurst) {
    ExplosionEmitter e(GfVec2(50, -20), 60, 100, 250, 10, 20, 5, 10, "screen:anims/sheet.png", 2, 1,
                       100, 0.1f);
    EXPECT_FALSE(e.IsStopped());
    EXPECT_TRUE(e.IsStopTimerOn());
    // The last constructor argument is in seconds: 0.1 s becomes 100 ms.
    EXPECT_EQ(e.GetStopTimerMs(), 100u);
    EXPECT_EQ(e.GetRate(), 100u);
    ASSERT_NE(e.texture, nullptr);
    EXPECT_EQ(e.rotationMax, 0.0f);
    EXPECT_EQ(e.angularVelocityMax, 0.0f);
    // The constructor leaves rotation and spin at zero, which would make their range checks in
    // CheckSprite trivial. These wider ranges give the draws something to vary over.
    e.rotationMin = -10;
    e.rotationMax = 10;
    e.angularVelocityMin = -5;
    e.angularVelocityMax = 5;

    Recorder r;
    // Each direct call makes one particle and ignores the rate and the stop timer. Run by time,
    // 100 a second for 0.1 s would give only about 10, too few to probe the ranges.
    for (int i = 0; i < 500; ++i) {
        e.Emit(&r);
    }
    ASSERT_EQ(r.particles.size(), 500u);
    EXPECT_EQ(std::set<uint32_t>(r.keys.begin(), r.keys.end()), std::set<uint32_t>{0});
    float farthest = 0.0f;
    for (const GfParticle& p : r.particles) {
        const GfVec2 offset = p.position - GfVec2(50, -20);
        const float distance = offset.Length();
        // The distance starts just above zero, at about 0.01, because a particle exactly on the
        // centre would have no direction to fly in. The odd digits in these bounds leave room for
        // float rounding.
        EXPECT_GE(distance, 0.0099f);
        EXPECT_LE(distance, 60.001f);
        farthest = std::max(farthest, distance);
        const float speed = p.velocity.Length();
        EXPECT_GE(speed, 99.99f);
        EXPECT_LE(speed, 250.01f);
        // Along the offset, outward.
        EXPECT_NEAR(offset.x * p.velocity.y - offset.y * p.velocity.x, 0.0f,
                    0.01f * speed * distance);
        // The cross product above is near zero for inward flight too, so the positive dot product
        // is what proves the particle flies outward. The tolerance there scales with both lengths
        // and so allows a sine of 0.01, roughly half a degree.
        EXPECT_GT(offset.x * p.velocity.x + offset.y * p.velocity.y, 0.0f);
        EXPECT_GE(p.damping, 0.92f);
        EXPECT_LE(p.damping, 0.97f);
    }
    // The upper bound alone would also pass if every particle were born near the centre. This
    // shows that the births reach almost the full radius of 60.
    EXPECT_GT(farthest, 55.0f);
    CheckSprite(e, r.particles);
}

TEST_F(Emitters, ARectangleGivesBirthAllOverItAndNeverStops) {
    struct Case {
        const char* what;
        GfRect rect;
        GfVec2 dirMin, dirMax;
        float speedMin, speedMax;
        GfRect velocity;  // the box every velocity lies in: x, y, width, height
    };
    // The box comes from multiplying the extremes of direction and speed. For "drifting", x is
    // ±0.5 * 100, so -50 with width 100, and y runs from 0.5 * 40 = 20 to 1 * 100 = 100, so height
    // 80. For "reversed", y runs from -2 * 150 = -300 to -1 * 100 = -100.
    const Case cases[] = {
        // Straight up at 40..100.
        {"rising", {0, 300, 1024, 300}, {0, -1}, {0, -1}, 40, 100, {0, -100, 0, 60}},
        // Directions (-0.5..0.5, 0.5..1), not normalised, times 40..100.
        {"drifting", {0, 0, 1024, 300}, {-0.5f, 0.5f}, {0.5f, 1}, 40, 100, {-50, 20, 100, 80}},
        // A range given high first works the same.
        {"reversed", {10, 20, 30, 40}, {0, -1}, {0, -2}, 100, 150, {0, -300, 0, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectEmitter e(c.rect, c.dirMin, c.dirMax, c.speedMin, c.speedMax, 5, 20, 5, 15,
                      "screen:anims/sheet.png", 2, 1, 10);
        EXPECT_FALSE(e.IsStopped());
        EXPECT_FALSE(e.IsStopTimerOn());
        EXPECT_EQ(e.GetIntervalMs(), 100u);
        Recorder r;
        for (int i = 0; i < 400; ++i) {
            e.Emit(&r);
        }
        // Used as four running extremes, not as a rectangle: x and y hold the smallest position
        // seen and start at the far edges, w and h hold the largest and start at 0.
        GfRect spread(c.rect.x + c.rect.w, c.rect.y + c.rect.h, 0, 0);
        for (const GfParticle& p : r.particles) {
            EXPECT_GE(p.position.x, c.rect.x);
            EXPECT_LE(p.position.x, c.rect.x + c.rect.w);
            EXPECT_GE(p.position.y, c.rect.y);
            EXPECT_LE(p.position.y, c.rect.y + c.rect.h);
            spread.x = std::min(spread.x, p.position.x);
            spread.y = std::min(spread.y, p.position.y);
            spread.w = std::max(spread.w, p.position.x);
            spread.h = std::max(spread.h, p.position.y);
            EXPECT_GE(p.velocity.x, c.velocity.x - 1e-3f);
            EXPECT_LE(p.velocity.x, c.velocity.x + c.velocity.w + 1e-3f);
            EXPECT_GE(p.velocity.y, c.velocity.y - 1e-3f);
            EXPECT_LE(p.velocity.y, c.velocity.y + c.velocity.h + 1e-3f);
            EXPECT_GE(p.damping, 0.96f);
            EXPECT_LE(p.damping, 0.99f);
        }
        // The margin is 5 percent of each side, 51.2 of a width of 1024. It needs many draws to be
        // met reliably, so lowering the 400 above makes these four checks fail by chance.
        EXPECT_LT(spread.x - c.rect.x, c.rect.w * 0.05f) << "reaches the left edge";
        EXPECT_GT(spread.w - c.rect.x, c.rect.w * 0.95f) << "reaches the right edge";
        EXPECT_LT(spread.y - c.rect.y, c.rect.h * 0.05f) << "reaches the top edge";
        EXPECT_GT(spread.h - c.rect.y, c.rect.h * 0.95f) << "reaches the bottom edge";
        CheckSprite(e, r.particles);

        e.SetPosition(GfVec2(0, 0));  // as its system does every step
        // The 99 s are far longer than the 15 s that a particle lives at most, so an emitter that
        // ran dry after its first particles would show here.
        for (int i = 0; i < 300; ++i) {
            e.Update(330, &e, nullptr);
        }
        EXPECT_FALSE(e.IsStopped()) << "still going after 99 s";
        EXPECT_GT(e.GetParticleCount(), 0);
    }
}

TEST_F(Emitters, WithoutTheirTextureTheyStillMakeParticles) {
    ExplosionEmitter burst(GfVec2(0, 0), 10, 1, 2, 1, 2, 1, 2, "screen:anims/gone.png", 1, 1, 10,
                           1.0f);
    // A sheet of no cells counts as one cell.
    RectEmitter rain(GfRect(0, 0, 10, 10), GfVec2(0, 1), GfVec2(0, 1), 1, 2, 1, 2, 1, 2,
                     "screen:anims/gone.png", 0, 0, 10);
    EXPECT_EQ(burst.texture, nullptr);
    EXPECT_EQ(rain.texture, nullptr);
    // Zero columns and rows are raised to one, so the frame is still drawn from at least one cell.
    EXPECT_EQ(rain.columns, 1);
    EXPECT_EQ(rain.rows, 1);
    Recorder r;
    burst.Emit(&r);
    rain.Emit(&r);
    ASSERT_EQ(r.particles.size(), 2u);
    for (const GfParticle& p : r.particles) {
        EXPECT_EQ(p.image, nullptr);
        // With a single cell, frame 0 is the only possible draw.
        EXPECT_EQ(p.frame, 0);
    }
}

}  // namespace
