// The scene manager inside the real loop and window: made at Init, fed by the default
// listener, stepped and drawn every step (checked on the read-back frame), ended at Shutdown.
#include "gfx/runtime/gf_game.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/runtime/gf_application.h"
#include "gfx/runtime/gf_frame_clock.h"
#include "gfx/runtime/gf_music_player.h"
#include "gfx/runtime/gf_scene.h"
#include "gfx/runtime/gf_scene_creator.h"
#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/platform/gfx_system.h"
#include "tests/gfx/runtime/gf_loop_window_fixture.h"
#include "tests/gfx/runtime/gf_test_scene_creator.h"
#include "tests/gfx/runtime/sdl_leak_suppressions.h"

namespace {

std::vector<std::string> gLog;
uint64_t gNow = 0;
uint64_t FakeNow() {
    return gNow;
}

constexpr int32_t kBackdropId = 201;  // fills the window red
constexpr int32_t kPanelId = 202;     // fills the left half blue

class PaintingScene : public GfScene {
public:
    explicit PaintingScene(int32_t id) : id(id) {}

    void Init(GfSceneParams*) override { Add("init"); }
    void Update() override { Add("tick"); }
    void OnDestroy() override {
        Add("destroy");
        if (logServices) {
            gLog.push_back("services at destroy: " + Services());
        }
    }
    void OnPointerDown(int32_t x, int32_t y, int32_t second) override {
        Add("down " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(second));
    }
    void OnWheel(bool down) override { Add(down ? "wheel down" : "wheel up"); }
    void Draw() override {
        GfxSystem* platform = GfxSystem::Instance();
        const GfVec2i size = GfGetScreenSize();
        if (id == kBackdropId) {
            platform->SetColor(GfColorRGBA(255, 0, 0, 255));
            platform->FillRect(0.0f, 0.0f, static_cast<float>(size.x), static_cast<float>(size.y));
        } else {
            platform->SetColor(GfColorRGBA(0, 0, 255, 255));
            platform->FillRect(0.0f, 0.0f, static_cast<float>(size.x / 2),
                               static_cast<float>(size.y));
        }
    }

    // Which engine services exist, as "game music converter" with "-" for a missing one.
    static std::string Services() {
        return std::string(GfGame::Instance() != nullptr ? "game" : "-") + " " +
               (GfMusicPlayer::Instance() != nullptr ? "music" : "-") + " " +
               (GfGetScreenCoordsConverter() != nullptr ? "converter" : "-");
    }
    static bool logServices;

private:
    void Add(const std::string& what) { gLog.push_back(std::to_string(id) + " " + what); }
    int32_t id;
};
bool PaintingScene::logServices = false;

using PaintingCreator = GfTestSceneCreator<PaintingScene>;

PaintingCreator gBackdropCreator(kBackdropId);
PaintingCreator gPanelCreator(kPanelId);

// Starts on the backdrop and reads each frame back before it is shown.
class SceneApp : public GfApplication {
public:
    void OnInit() override { GfGame::Instance()->SwitchScene(kBackdropId); }
    void AfterDraw() override {
        GfxSystem::Instance()->ReadPixels(&frame, &frameWidth, &frameHeight);
    }

    // Red, green and blue of a pixel of the last frame, top row first.
    std::vector<int> Pixel(int x, int y) const {
        const size_t at =
            (static_cast<size_t>(y) * static_cast<size_t>(frameWidth) + static_cast<size_t>(x)) * 4;
        if (at + 2 >= frame.size()) {
            return {};
        }
        return {frame[at], frame[at + 1], frame[at + 2]};
    }

    std::vector<uint8_t> frame;
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
};

void PushEvent(SDL_Event event) {
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

class GfGameInTheLoop : public GfLoopWindowTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EnterWindowFolder("gf_game_gl_test", "SceneTest", &FakeNow));
        gNow = 10000;
        gLog.clear();
    }
    void TearDown() override { LeaveWindowFolder(); }

    // One pass that is due for a step.
    static void Step(SceneApp* app) {
        gNow += 33;
        ASSERT_TRUE(app->RunFrame(false));
    }
};

// An installed module runs after the engine's own at Init and Shutdown.
GfApplicationModule MakeWatchingModule() {
    GfApplicationModule module;
    module.create = [] { gLog.push_back("module create: " + PaintingScene::Services()); };
    module.destroy = [] { gLog.push_back("module destroy: " + PaintingScene::Services()); };
    return module;
}
const GfApplicationModule gWatchingModule = MakeWatchingModule();

// The log since the last call.
std::vector<std::string> Take() {
    std::vector<std::string> taken = gLog;
    gLog.clear();
    return taken;
}

}  // namespace

TEST_F(GfGameInTheLoop, RunsFromInitToShutdownAndDrawsTheVisibleScenes) {
    SceneApp app;
    ASSERT_TRUE(GfxSystem::Instance() != nullptr && GfxSystem::Instance()->IsStarted());
    app.Init();
    ASSERT_NE(GfGame::Instance(), nullptr);
    EXPECT_EQ(GfxSystem::Instance()->GetEventListener(), GfDefaultEventListener::Instance());
    EXPECT_EQ(GfGetScreenSize(), GfVec2i(GfxSystem::Instance()->GetWindowWidth(),
                                         GfxSystem::Instance()->GetWindowHeight()));
    EXPECT_NE(GfGetScreenCoordsConverter(), nullptr);
    EXPECT_TRUE(gLog.empty());  // the switch waits for the first step

    Step(&app);
    EXPECT_EQ(Take(), (std::vector<std::string>{"201 init", "201 tick"}));
    ASSERT_EQ(app.frameWidth, GfGetScreenSize().x);
    EXPECT_EQ(app.Pixel(20, 60), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(app.Pixel(140, 60), (std::vector<int>{255, 0, 0}));

    // A press goes SDL, the default listener, the manager, the top scene's queue.
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_RIGHT;
    press.button.x = 40;
    press.button.y = 30;
    PushEvent(press);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    PushEvent(wheel);
    GfGame::Instance()->PushScene(kPanelId, true);
    Step(&app);
    // The wheel went straight through while polling; the press waited for the tick.
    EXPECT_EQ(Take(), (std::vector<std::string>{"201 wheel up", "201 down 40,30,1", "201 tick",
                                                "202 init", "202 tick"}));
    EXPECT_EQ(app.Pixel(20, 60), (std::vector<int>{0, 0, 255}));   // the panel on top
    EXPECT_EQ(app.Pixel(140, 60), (std::vector<int>{255, 0, 0}));  // the backdrop under it

    // With the stack emptied nothing is drawn: the frame stays cleared to black.
    GfGame::Instance()->PopScene();
    GfGame::Instance()->PopScene();
    Step(&app);
    EXPECT_EQ(Take(), (std::vector<std::string>{"202 tick", "202 destroy", "201 destroy"}));
    EXPECT_EQ(app.Pixel(20, 60), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(app.Pixel(140, 60), (std::vector<int>{0, 0, 0}));

    GfGame::Instance()->SwitchScene(kBackdropId);
    Step(&app);
    Take();
    app.Shutdown();
    EXPECT_EQ(Take(), (std::vector<std::string>{"201 destroy"}));
    EXPECT_EQ(GfGame::Instance(), nullptr);
    EXPECT_EQ(GfGetScreenCoordsConverter(), nullptr);
}

TEST_F(GfGameInTheLoop, ServicesStartAndEndInAFixedOrder) {
    ASSERT_TRUE(GfApplication::InstallModule(&gWatchingModule));
    class WatchingApp : public SceneApp {
    public:
        void OnInit() override {
            gLog.push_back("OnInit: " + PaintingScene::Services());
            SceneApp::OnInit();
        }
        void OnShutdown() override { gLog.push_back("OnShutdown: " + PaintingScene::Services()); }
    };
    PaintingScene::logServices = true;
    {
        WatchingApp app;
        EXPECT_EQ(PaintingScene::Services(), "- - -");
        app.Init();
        EXPECT_EQ(Take(), (std::vector<std::string>{"module create: game music converter",
                                                    "OnInit: game music converter"}));
        Step(&app);
        Take();
        app.Shutdown();
        // The scene manager ends first, then the music player; the converter goes after every
        // module.
        const std::vector<std::string> expected = {
            "OnShutdown: game music converter", "201 destroy",
            "services at destroy: game music converter", "module destroy: - - converter"};
        EXPECT_EQ(Take(), expected);
        EXPECT_EQ(PaintingScene::Services(), "- - -");
    }
    PaintingScene::logServices = false;
    GfApplication::RemoveModule(&gWatchingModule);
}
