// Tests of the application's frame loop in a real window: pacing, order of a pass, ending.
#include "gfx/runtime/gf_application.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "gfx/korvu/korvu_context.h"
#include "gfx/runtime/gf_event_listener.h"
#include "gfx/runtime/gf_frame_clock.h"
#include "gfx/runtime/gui/gf_gui_button.h"
#include "gfx/runtime/platform/gfx_system.h"
#include "tests/gfx/runtime/gf_loop_window_fixture.h"
#include "tests/gfx/runtime/sdl_leak_suppressions.h"

namespace {

// Drives the application's frame loop under a fake clock and checks the order of everything it
// calls. The application hooks, the script context and the module hooks append to one shared log,
// which a test clears before a pass and compares as a whole after it, so a missing, extra or
// misplaced call fails. Time moves only when the fixture or a test changes gNow. Modules are
// registered statically and outlive an application object, so each test has to leave the table as
// it found it.
std::vector<std::string> gLog;
uint64_t gNow = 0;
uint64_t FakeNow() {
    return gNow;
}

class RecordingApp : public GfApplication {
public:
    void OnInit() override { gLog.push_back("OnInit"); }
    void OnShutdown() override { gLog.push_back("OnShutdown"); }
    // Logs the step length read from the shared frame clock, so the expected lines also prove that
    // the clock is set before the update hooks run.
    void OnUpdate() override {
        gLog.push_back("OnUpdate " + std::to_string(GfFrameClock::Instance().GetLastStepMs()));
    }
    void AfterUpdate() override { gLog.push_back("AfterUpdate"); }
    void BeforeDraw() override { gLog.push_back("BeforeDraw"); }
    void AfterDraw() override { gLog.push_back("AfterDraw"); }
    void AfterFrame() override { gLog.push_back("AfterFrame"); }
};

// Logs the time handed to the script contexts. A test only has to construct one for the loop to
// reach it, and its line must come before OnUpdate.
class RecordingContext : public KorvuContext {
public:
    void Update(uint32_t elapsedMs) override {
        gLog.push_back("Korvu " + std::to_string(elapsedMs));
    }
};

class NullListener : public GfEventListener {
public:
    // The window's own appearance may move the pointer: not logged.
    void OnPointer(int32_t, int32_t, int32_t, bool) override {}
    void OnWheel(bool) override {}
    void OnBack() override {}
};
// Defined before gModule, which keeps its address; both live for the whole program.
NullListener gListener;

GfApplicationModule MakeModule() {
    GfApplicationModule module;
    module.create = [] { gLog.push_back("create"); };
    module.update = [] { gLog.push_back("update"); };
    module.draw = [] { gLog.push_back("draw"); };
    module.resume = [] { gLog.push_back("resume"); };
    module.destroy = [] { gLog.push_back("destroy"); };
    module.listener = &gListener;
    return module;
}
// Installing and removing go by address, so the tests and TearDown must all use this one object.
const GfApplicationModule gModule = MakeModule();

// SDL_PushEvent returns 1 when the event was queued. A failed assertion here ends only this
// helper, not the test that called it.
void PushQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

class GfApplicationLoop : public GfLoopWindowTest {
protected:
    // The fake clock is handed over before any application exists. If the window cannot be set up,
    // the fatal failure ends SetUp and the test body is skipped.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EnterWindowFolder("gf_application_gl_test", "LoopTest", &FakeNow));
        gNow = 10000;
        gLog.clear();
    }
    // Runs after every test of the fixture, including those that never installed gModule.
    void TearDown() override {
        GfApplication::RemoveModule(&gModule);
        LeaveWindowFolder();
    }
};

}  // namespace

TEST_F(GfApplicationLoop, FrameRateSettingsAndInitReplacingThem) {
    RecordingApp app;
    ASSERT_EQ(GfApplication::Instance(), &app);
    EXPECT_EQ(app.GetSleepMs(), 1);
    EXPECT_EQ(app.GetFps(), 30);

    struct Case {
        int32_t fps;
        int32_t extra;
        uint32_t stepMs;
        uint32_t maxStepMs;
    };
    // The step is 1000 / fps in whole milliseconds, and the cap is the step times (1 + extra). So
    // 30 with 1 extra gives 33 and 66, while 3000 gives a step of 0.
    const Case cases[] = {
        {30, 0, 33, 33},
        {30, 1, 33, 66},
        {60, 0, 16, 16},
        {1000, 0, 1, 1},
        {3000, 0, 0, 0},
        // A rate below 1 counts as 1; negative extra steps as none.
        {0, 0, 1000, 1000},
        {-5, 0, 1000, 1000},
        {30, -3, 33, 33},
        // The product stays within 31 bits.
        {1, 2147483647, 1000, 2147483647u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        app.SetFrameRate(c.fps, c.extra);
        EXPECT_EQ(app.GetStepMs(), c.stepMs);
        EXPECT_EQ(app.GetMaxStepMs(), c.maxStepMs);
    }
    app.SetFrameRate(30, 0);
    // Init replaces the rate set just before: the cap goes from 33 back to 66, which means one
    // extra step.
    app.Init();
    EXPECT_EQ(app.GetStepMs(), 33u);
    EXPECT_EQ(app.GetMaxStepMs(), 66u);
    EXPECT_EQ(app.GetFps(), 30);
    app.Shutdown();
}

TEST_F(GfApplicationLoop, PassesStepAtMostOnceAndDrawOnlyAfterAStep) {
    ASSERT_TRUE(GfApplication::InstallModule(&gModule));
    RecordingApp app;
    RecordingContext context;
    app.Init();
    // Init takes the listener from the installed module and hands it to the platform.
    EXPECT_EQ(GfxSystem::Instance()->GetEventListener(), &gListener);
    EXPECT_EQ(gLog, (std::vector<std::string>{"create", "OnInit"}));

    // The first pass always steps, with one minimum step as its delta.
    gLog.clear();
    ASSERT_TRUE(app.RunFrame(false));
    EXPECT_EQ(gLog, (std::vector<std::string>{"Korvu 33", "OnUpdate 33", "update", "AfterUpdate",
                                              "BeforeDraw", "draw", "AfterDraw", "AfterFrame"}));

    // 20 ms later: poll and sleep only.
    gNow += 20;
    gLog.clear();
    ASSERT_TRUE(app.RunFrame(false));
    EXPECT_EQ(gLog, (std::vector<std::string>{"AfterFrame"}));
    // A forced draw draws without a step.
    gLog.clear();
    ASSERT_TRUE(app.RunFrame(true));
    EXPECT_EQ(gLog, (std::vector<std::string>{"BeforeDraw", "draw", "AfterDraw", "AfterFrame"}));

    // After a stall: one step, its delta capped at 66 ms.
    gNow += 500;
    gLog.clear();
    ASSERT_TRUE(app.RunFrame(false));
    EXPECT_EQ(gLog, (std::vector<std::string>{"Korvu 66", "OnUpdate 66", "update", "AfterUpdate",
                                              "BeforeDraw", "draw", "AfterDraw", "AfterFrame"}));
    // The step after the stall counts from the current time, not from the 66 ms it reported. If
    // the rest of the stall were still owed, this pass, 32 ms later, would step; the minimum is
    // 33.
    gNow += 32;
    gLog.clear();
    ASSERT_TRUE(app.RunFrame(false));
    EXPECT_EQ(gLog, (std::vector<std::string>{"AfterFrame"}));

    // The script machine's pause flag: the step runs without advancing the contexts.
    KorvuSetPaused(true);
    EXPECT_TRUE(GfApplication::IsPaused());
    // Completes the 33 ms since the last step, so a step is due although the scripts are paused.
    gNow += 1;
    gLog.clear();
    ASSERT_TRUE(app.RunFrame(false));
    EXPECT_EQ(gLog, (std::vector<std::string>{"OnUpdate 33", "update", "AfterUpdate", "BeforeDraw",
                                              "draw", "AfterDraw", "AfterFrame"}));

    gLog.clear();
    // Resume clears the pause flag and calls the module's resume hook at once, without waiting for
    // a pass.
    app.Resume();
    EXPECT_FALSE(GfApplication::IsPaused());
    EXPECT_FALSE(KorvuIsPaused());
    EXPECT_EQ(gLog, (std::vector<std::string>{"resume"}));
    app.Shutdown();
}

TEST_F(GfApplicationLoop, QuitEventEndsTheLoopBeforeAnyUpdateAndShutdownStillRuns) {
    ASSERT_TRUE(GfApplication::InstallModule(&gModule));
    RecordingApp app;
    // Queued before Run, so the first poll finds it. Run still returns true: that result tells
    // that the platform started, not how the loop ended.
    PushQuit();
    EXPECT_TRUE(app.Run());
    EXPECT_EQ(gLog, (std::vector<std::string>{"create", "OnInit", "OnShutdown", "destroy"}));
}

TEST_F(GfApplicationLoop, QuitRequestEndsTheLoopAfterTheStepThatMadeIt) {
    class QuittingApp : public RecordingApp {
    public:
        void OnUpdate() override {
            RecordingApp::OnUpdate();
            // The request does not cut the pass short: drawing and AfterFrame still follow, then
            // the loop ends. No module is installed here, so the log holds only the application's
            // own hooks.
            GfxSystem::Instance()->RequestQuit();
        }
    };
    QuittingApp app;
    EXPECT_TRUE(app.Run());
    EXPECT_EQ(gLog, (std::vector<std::string>{"OnInit", "OnUpdate 33", "AfterUpdate", "BeforeDraw",
                                              "AfterDraw", "AfterFrame", "OnShutdown"}));
}

TEST_F(GfApplicationLoop, ModulesInstallOnceInOrderAndTheTableIsBounded) {
    // One more module than the table holds. They have no hooks, as only the table is under test.
    GfApplicationModule modules[GfApplication::kMaxModules + 1];
    EXPECT_FALSE(GfApplication::InstallModule(nullptr));
    for (int i = 0; i < GfApplication::kMaxModules; ++i) {
        EXPECT_TRUE(GfApplication::InstallModule(&modules[i]));
    }
    // The table is full at this point, so success shows that a known module is found before room
    // is looked for.
    EXPECT_TRUE(GfApplication::InstallModule(&modules[0]));  // already there
    EXPECT_FALSE(GfApplication::InstallModule(&modules[GfApplication::kMaxModules]));
    // Also removes the last module, which was refused and is not in the table.
    for (GfApplicationModule& module : modules) {
        GfApplication::RemoveModule(&module);
    }
    // Room again once removed; modules without hooks are skipped.
    EXPECT_TRUE(GfApplication::InstallModule(&modules[0]));
    RecordingApp app;
    app.Init();
    EXPECT_TRUE(app.RunFrame(false));
    app.Shutdown();
    GfApplication::RemoveModule(&modules[0]);
}

TEST_F(GfApplicationLoop, SceneManagerRunsWithoutTheProgramNamingIt) {
    // This program never names the scene manager: the application must keep and start it
    // anyway, its default listener taking the platform's events.
    RecordingApp app;
    app.Init();
    GfEventListener* listener = GfxSystem::Instance()->GetEventListener();
    ASSERT_NE(listener, nullptr);
    // typeid gives the dynamic type through the reference. Its name may be mangled, so the test
    // looks for the class name inside it rather than for an equal string.
    EXPECT_NE(std::string(typeid(*listener).name()).find("GfDefaultEventListener"),
              std::string::npos)
        << typeid(*listener).name();
    app.Shutdown();
}

TEST_F(GfApplicationLoop, ShutdownForgetsTheDefaultClickSoundBeforeTheSoundsAreFreed) {
    class ClickingApp : public RecordingApp {
    public:
        void OnInit() override {
            RecordingApp::OnInit();
            // Stands for a sound of the cache (never played): it must not outlive the cache.
            GfGuiButton::SetDefaultClickSound(reinterpret_cast<GfSound*>(this));
        }
    } app;
    // Init runs OnInit, which sets the sound. The pointer is really the application's address, so
    // it may be compared but never used as a sound.
    app.Init();
    EXPECT_NE(GfGuiButton::GetDefaultClickSound(), nullptr);
    app.Shutdown();
    EXPECT_EQ(GfGuiButton::GetDefaultClickSound(), nullptr);
}
