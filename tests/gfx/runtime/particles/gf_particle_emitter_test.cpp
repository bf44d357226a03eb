// Emitter tests: emission timing and its catch-up bound, the stop timer, ageing and removal
// of particles, the order controllers see them in, layers and positions.
#include "gfx/runtime/particles/gf_particle_emitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/gfx/runtime/particles/gf_particle_fixture.h"

using gf_particle_test::ListRenderer;
using gf_particle_test::LoggingController;
using gf_particle_test::TestEmitter;

namespace {

struct EmissionCase {
    const char* what;
    uint32_t rate;
    std::vector<uint32_t> stepsMs;
    std::vector<int> emitsAfterEach;      // total emissions after each update
    std::vector<uint32_t> accumulatorMs;  // after each update
};

void PrintTo(const EmissionCase& c, std::ostream* out) {
    *out << c.what;
}

class GfEmitterTiming : public ::testing::TestWithParam<EmissionCase> {};

TEST_P(GfEmitterTiming, EmitsFromTheTimeGatheredBeforeEachUpdate) {
    const EmissionCase& c = GetParam();
    TestEmitter emitter(c.rate);
    emitter.prototype.lifetime = 100.0f;
    emitter.SetPosition(GfVec2(0, 0));
    for (size_t i = 0; i < c.stepsMs.size(); ++i) {
        emitter.Update(c.stepsMs[i], &emitter, nullptr);
        EXPECT_EQ(emitter.emits, c.emitsAfterEach[i]) << c.what << ", update " << i + 1;
        EXPECT_EQ(emitter.GetAccumulatorMs(), c.accumulatorMs[i]) << c.what << ", update " << i + 1;
    }
    EXPECT_EQ(emitter.GetParticleCount(), emitter.emits);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GfEmitterTiming,
    ::testing::Values(
        // Interval 100 ms: the fifth 33 ms update is the first to find 100 ms gathered.
        EmissionCase{"rate 10",
                     10,
                     {33, 33, 33, 33, 33, 33, 33, 33},
                     {0, 0, 0, 0, 1, 1, 1, 2},
                     {33, 66, 99, 132, 65, 98, 131, 64}},
        // Interval 333 ms (integer division).
        EmissionCase{"rate 3", 3, {333, 1, 332, 1}, {0, 1, 1, 2}, {333, 1, 333, 1}},
        // A 2 s stall: the next update emits ten times, drops the rest, then adds its own time.
        EmissionCase{"stall", 10, {2000, 33, 33}, {0, 10, 10}, {2000, 33, 66}},
        // Above 1000 per second the interval is 0: ten per update, never more.
        EmissionCase{"rate 2000", 2000, {1, 1, 500}, {10, 20, 30}, {1, 1, 500}},
        // A rate of 0 never emits, however long it runs.
        EmissionCase{"rate 0", 0, {1000, 60000, 1000}, {0, 0, 0}, {0, 0, 0}}),
    [](const ::testing::TestParamInfo<EmissionCase>& info) {
        std::string name = info.param.what;
        for (char& ch : name) {
            if (ch == ' ')
                ch = '_';
        }
        return name;
    });

TEST(GfEmitter, NeverEmitsWhileStoppedOrWithoutAPosition) {
    TestEmitter notStarted(10, false);
    notStarted.SetPosition(GfVec2(1, 1));
    TestEmitter noPosition(1000);
    for (int i = 0; i < 5; ++i) {
        notStarted.Update(100, &notStarted, nullptr);
        noPosition.Update(100, &noPosition, nullptr);
    }
    EXPECT_EQ(notStarted.emits, 0);
    EXPECT_EQ(noPosition.emits, 0);
    // Time is not gathered while it cannot emit either.
    EXPECT_EQ(notStarted.GetAccumulatorMs(), 0u);
    notStarted.Start();
    notStarted.Update(100, &notStarted, nullptr);
    EXPECT_EQ(notStarted.emits, 0);
    notStarted.Update(100, &notStarted, nullptr);
    EXPECT_EQ(notStarted.emits, 1);
}

TEST(GfEmitter, StopAfterCountsDownAndStopsWhenLessThanAStepIsLeft) {
    TestEmitter emitter(10);
    emitter.SetPosition(GfVec2(0, 0));
    emitter.StopAfter(0.1f);
    EXPECT_TRUE(emitter.IsStopTimerOn());
    EXPECT_EQ(emitter.GetStopTimerMs(), 100u);
    const uint32_t readings[] = {67, 34, 1};
    for (uint32_t expected : readings) {
        emitter.Update(33, &emitter, nullptr);
        EXPECT_FALSE(emitter.IsStopped());
        EXPECT_EQ(emitter.GetStopTimerMs(), expected);
        emitter.StopAfter(5.0f);  // ignored while a stop is pending
        EXPECT_EQ(emitter.GetStopTimerMs(), expected);
    }
    emitter.Update(33, &emitter, nullptr);  // 1 < 33
    EXPECT_TRUE(emitter.IsStopped());
    EXPECT_FALSE(emitter.IsStopTimerOn());
    // Stopped: a new timer is refused, and nothing more is emitted.
    emitter.StopAfter(1.0f);
    EXPECT_FALSE(emitter.IsStopTimerOn());
    const int emitted = emitter.emits;
    for (int i = 0; i < 10; ++i) {
        emitter.Update(33, &emitter, nullptr);
    }
    EXPECT_EQ(emitter.emits, emitted);
}

TEST(GfEmitter, StopAfterWithNoWholeMillisecondStopsAtOnce) {
    for (float seconds : {0.0004f, 0.0f, -1.0f, -0.5e9f}) {
        TestEmitter emitter(10);
        emitter.SetPosition(GfVec2(0, 0));
        emitter.Update(90, &emitter, nullptr);
        ASSERT_EQ(emitter.GetAccumulatorMs(), 90u);
        emitter.StopAfter(seconds);
        EXPECT_TRUE(emitter.IsStopped()) << seconds;
        EXPECT_FALSE(emitter.IsStopTimerOn()) << seconds;
        EXPECT_EQ(emitter.GetAccumulatorMs(), 0u) << seconds;
    }
}

TEST(GfEmitter, AParticleLivesItsWholeLifeAndGoesInTheUpdateAfter) {
    TestEmitter emitter(1, false);
    GfParticle p;
    p.lifetime = 1.0f;
    emitter.AddParticle(0, p);
    const float ages[] = {0.3f, 0.6f, 0.9f, 1.0f};
    for (float age : ages) {
        emitter.Update(300, &emitter, nullptr);
        ASSERT_EQ(emitter.GetParticleCount(), 1);
        EXPECT_FLOAT_EQ((*emitter.GetLayer(0))[0].age, age);
    }
    emitter.Update(300, &emitter, nullptr);
    EXPECT_EQ(emitter.GetParticleCount(), 0);
    EXPECT_TRUE(emitter.IsEmpty());
}

TEST(GfEmitter, ExpiredNeighboursGoTogetherAndNoLiveParticleIsSkipped) {
    // Particles 0 and 1 are expired, 2 lives, 3 is expired, 4 lives; 5 has a lifetime of 0.
    TestEmitter emitter(1, false);
    std::vector<std::string> log;
    emitter.AddController(new LoggingController("c", &log));
    const float ages[] = {1.0f, 2.0f, 0.0f, 1.0f, 0.5f, 0.0f};
    const float lifetimes[] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f};
    for (int i = 0; i < 6; ++i) {
        GfParticle p;
        p.frame = i;
        p.age = ages[i];
        p.lifetime = lifetimes[i];
        p.position = GfVec2(static_cast<float>(i), 0);
        emitter.AddParticle(0, p);
    }
    emitter.Update(100, &emitter, nullptr);
    const GfParticleList& left = *emitter.GetLayer(0);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].frame, 2);
    EXPECT_EQ(left[1].frame, 4);
    EXPECT_FLOAT_EQ(left[0].age, 0.1f);
    EXPECT_FLOAT_EQ(left[1].age, 0.6f);
    EXPECT_EQ(left[1].previousPosition, GfVec2(4, 0));
    // The controller never saw an expired particle.
    EXPECT_EQ(log, (std::vector<std::string>{"c:update", "c:2", "c:4"}));
}

TEST(GfEmitter, EachParticleMeetsEmitterControllersThenSystemControllersInOrder) {
    TestEmitter emitter(1, false);
    GfParticleControllerManager system;
    std::vector<std::string> log;
    emitter.AddController(new LoggingController("e1", &log));
    emitter.AddController(new LoggingController("e2", &log));
    system.AddController(new LoggingController("s1", &log));
    for (int i = 0; i < 3; ++i) {
        GfParticle p;
        p.frame = i;
        emitter.AddParticle(0, p);
    }
    emitter.Update(33, &emitter, &system);
    // The emitter's controllers are stepped by the emitter; the system's by their system.
    EXPECT_EQ(log[0], "e1:update");
    EXPECT_EQ(log[1], "e2:update");
    for (int i = 0; i < 3; ++i) {
        std::vector<std::string> seen;
        const std::string id = ":" + std::to_string(i);
        for (const std::string& line : log) {
            if (line.size() > id.size() &&
                line.compare(line.size() - id.size(), id.size(), id) == 0) {
                seen.push_back(line.substr(0, line.size() - id.size()));
            }
        }
        EXPECT_EQ(seen, (std::vector<std::string>{"e1", "e2", "s1"})) << "particle " << i;
    }
    EXPECT_EQ(std::count(log.begin(), log.end(), "s1:update"), 0);
}

TEST(GfEmitter, DrawsNonEmptyLayersInAscendingKeyOrder) {
    bool deleted = false;  // outlives the emitter, which deletes the last renderer
    TestEmitter emitter(1, false);
    auto* renderer = new ListRenderer(&deleted);
    emitter.SetRenderer(renderer);
    const uint32_t keys[] = {7, 2, 5, 2};
    for (int i = 0; i < 4; ++i) {
        GfParticle p;
        p.frame = i;
        p.lifetime = keys[i] == 5 ? 0.0f : 1.0f;
        emitter.AddParticle(keys[i], p);
    }
    emitter.Update(10, &emitter, nullptr);  // the only particle of layer 5 goes
    emitter.Draw();
    ASSERT_EQ(renderer->drawn.size(), 2u);
    ASSERT_EQ(renderer->drawn[0].size(), 2u);
    EXPECT_EQ(renderer->drawn[0][0].frame, 1);  // key 2, in the order added
    EXPECT_EQ(renderer->drawn[0][1].frame, 3);
    ASSERT_EQ(renderer->drawn[1].size(), 1u);
    EXPECT_EQ(renderer->drawn[1][0].frame, 0);  // key 7
    // Replacing the renderer deletes the old one; so does the emitter's end.
    emitter.SetRenderer(new ListRenderer(&deleted));
    EXPECT_TRUE(deleted);
}

TEST(GfEmitter, DrawsNothingWithoutARenderer) {
    TestEmitter emitter(1, false);
    emitter.AddParticle(0, GfParticle());
    emitter.Draw();  // must not crash
    EXPECT_EQ(emitter.GetParticleCount(), 1);
}

TEST(GfEmitter, SetPositionKeepsThePreviousOneFromTheSecondCallOn) {
    TestEmitter emitter(1, false);
    EXPECT_FALSE(emitter.HasPosition());
    emitter.SetPosition(GfVec2(3, 4));
    EXPECT_TRUE(emitter.HasPosition());
    EXPECT_EQ(emitter.GetPreviousPosition(), GfVec2(3, 4));
    EXPECT_EQ(emitter.GetPosition(), GfVec2(3, 4));
    emitter.SetPosition(GfVec2(5, 6));
    EXPECT_EQ(emitter.GetPreviousPosition(), GfVec2(3, 4));
    EXPECT_EQ(emitter.GetPosition(), GfVec2(5, 6));
}

}  // namespace
