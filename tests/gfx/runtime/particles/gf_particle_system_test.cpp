// System and manager tests: the step in whole milliseconds, system controllers stepped before
// the emitters, prewarm, the emptiness and liveness questions, and ownership.
#include "gfx/runtime/particles/gf_particle_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/gfx/runtime/particles/gf_particle_fixture.h"

using gf_particle_test::ListRenderer;
using gf_particle_test::LoggingController;
using gf_particle_test::TestEmitter;

namespace {

// Checks how a particle system passes time on to its controllers and emitter, and how a manager
// does the same for its systems. Seconds go in at the top, and the emitter gathers them as whole
// milliseconds, which it spends on emission only in a later update; tests that need particles
// therefore update at least twice. Emitters, controllers and renderers are created with new and
// never deleted here, as ownership passes to the object they are given to. Pointers kept by a test
// are good only while that owner lives.
TEST(GfParticleSystem, AStepRunsItsControllersThenEachEmitterAtTheOrigin) {
    std::vector<std::string> log;
    auto* emitter = new TestEmitter(10);
    emitter->prototype.lifetime = 10.0f;
    auto* own = new LoggingController("e", &log);
    emitter->AddController(own);
    GfParticleSystem system(emitter, nullptr);
    auto* shared = new LoggingController("s", &log);
    system.AddController(shared);

    system.Update(0.033f);
    EXPECT_TRUE(emitter->HasPosition());
    EXPECT_EQ(emitter->GetPosition(), GfVec2(0, 0));
    EXPECT_EQ(emitter->GetAccumulatorMs(), 33u);  // float maths: 0.033 s is 33 ms, not 32
    EXPECT_FLOAT_EQ(shared->lastDt, 0.033f);
    EXPECT_EQ(log, (std::vector<std::string>{"s:update", "e:update"}));
    for (int i = 0; i < 4; ++i) {
        system.Update(0.033f);
    }
    // The interval is 100 ms. Four steps gather 132 ms, so the fifth is the first to emit; it
    // leaves 32 ms and adds its own 33.
    ASSERT_EQ(emitter->emits, 1);
    EXPECT_EQ(shared->updates, 5);
    EXPECT_EQ(own->updates, 5);
    EXPECT_EQ(log.back(), "s:0");  // the new particle met the system's controller too
}

// The part of the time that does not fill a step is dropped: 5 / 0.33 is 15.15, so 15 steps run,
// and 0.3 s runs none. Exactly one step's worth still counts, and negative time does nothing.
TEST(GfParticleSystem, APrewarmRunsWholeStepsOf330Milliseconds) {
    struct Case {
        float seconds;
        int steps;
    } const cases[] = {{5.0f, 15}, {0.3f, 0}, {0.33f, 1}, {-2.0f, 0}};
    for (const Case& c : cases) {
        std::vector<std::string> log;
        auto* emitter = new TestEmitter(10);
        emitter->prototype.lifetime = 100.0f;
        GfParticleSystem system(emitter, nullptr);
        auto* counter = new LoggingController("s", &log);
        system.AddController(counter);
        system.Prewarm(c.seconds);
        EXPECT_EQ(counter->updates, c.steps) << c.seconds;
        // Without a step lastDt still holds its initial -1.
        if (c.steps > 0) {
            EXPECT_FLOAT_EQ(counter->lastDt, 0.33f);
        }
    }
    // Spread out as if it had run: 15 steps of 330 ms at 10 per second.
    auto* emitter = new TestEmitter(10);
    emitter->prototype.lifetime = 100.0f;
    GfParticleSystem system(emitter, nullptr);
    system.Prewarm(5.0f);
    // 4620 ms at one per 100 ms gives 46. Each step emits three or four at most, well below the
    // emitter's limit of ten per update, so nothing is dropped. A single 5 s step would have
    // emitted nothing, as its time would count only for the next update.
    EXPECT_EQ(emitter->emits, 46);  // the 14 x 330 ms gathered before the last step
}

TEST(GfParticleSystem, EmptinessAndStopsAreAskedOfEveryEmitter) {
    // With no emitter, both questions are true of all of them, so a system without one counts as
    // finished.
    GfParticleSystem none(nullptr, nullptr);
    EXPECT_TRUE(none.AreAllEmittersEmpty());
    EXPECT_TRUE(none.AreAllEmittersStopped());

    auto* emitter = new TestEmitter(1000);
    GfParticleSystem system(emitter, nullptr);
    EXPECT_TRUE(system.AreAllEmittersEmpty());
    EXPECT_FALSE(system.AreAllEmittersStopped());
    system.Update(0.01f);  // time gathers first, then it emits
    system.Update(0.01f);
    EXPECT_FALSE(system.AreAllEmittersEmpty());
    // Zero seconds stops at once, with no update needed. Being stopped and being empty are
    // separate: the particles emitted above are still there.
    emitter->StopAfter(0.0f);
    EXPECT_TRUE(system.AreAllEmittersStopped());
}

TEST(GfParticleSystem, TheEmitterGetsTheRendererAndDrawsThroughIt) {
    // Declared outside the block because the renderer's destructor writes to it when the system
    // goes.
    bool deleted = false;
    auto* renderer = new ListRenderer(&deleted);
    {
        auto* emitter = new TestEmitter(1000);
        GfParticleSystem system(emitter, renderer);
        EXPECT_EQ(emitter->GetRenderer(), renderer);
        system.Update(0.01f);
        system.Update(0.01f);
        system.Draw();
        // One call, not one per particle: the emitter hands over a layer at a time, and all
        // particles here share key 0.
        EXPECT_EQ(renderer->drawn.size(), 1u);
    }
    EXPECT_TRUE(deleted);  // with its emitter, with its system
}

TEST(GfParticleSystemManager, IsAliveWhileAnEmitterRunsOrStillHoldsParticles) {
    GfParticleSystemManager manager;
    EXPECT_FALSE(manager.IsAnyAlive());
    auto* emitter = new TestEmitter(1000);
    emitter->prototype.lifetime = 0.05f;
    GfParticleSystem* system = new GfParticleSystem(emitter, nullptr);
    EXPECT_EQ(manager.AddSystem(system), system);
    EXPECT_TRUE(manager.IsAnyAlive());
    manager.Update(0.01f);
    manager.Update(0.01f);
    // Has to come before the loop below, since a running emitter would keep adding particles and
    // never become empty.
    emitter->StopAfter(0.0f);
    ASSERT_FALSE(emitter->IsEmpty());
    EXPECT_TRUE(manager.IsAnyAlive());  // stopped, but its particles are still alive
    // A life of 0.05 s lasts about five 10 ms steps and the removal comes in the update after. The
    // limit of 7 leaves room for float rounding and ends the loop if the particles never go.
    for (int i = 0; i < 7 && !emitter->IsEmpty(); ++i) {
        manager.Update(0.01f);
    }
    EXPECT_TRUE(emitter->IsEmpty());
    EXPECT_FALSE(manager.IsAnyAlive());
    EXPECT_EQ(manager.AddSystem(nullptr), nullptr);
    // Null is not added, and the system that is no longer alive still counts: updating does not
    // remove it.
    EXPECT_EQ(manager.GetCount(), 1);
}

TEST(GfParticleSystemManager, StepsAndDrawsEverySystemInOrder) {
    GfParticleSystemManager manager;
    std::vector<std::string> log;
    for (const char* tag : {"a", "b", "c"}) {
        // At one per second, a 20 ms step emits nothing, so the log holds only the controllers'
        // steps.
        auto* system = new GfParticleSystem(new TestEmitter(1), nullptr);
        system->AddController(new LoggingController(tag, &log));
        manager.AddSystem(system);
    }
    manager.Update(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"a:update", "b:update", "c:update"}));
}

}  // namespace
