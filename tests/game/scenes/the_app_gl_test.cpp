// TheApp in a real window with the built data: the start-up's steps, the first scene, the
// virtual screen and its pointer conversion, and what shutdown releases; the virtual screen's
// maths for any window.
#include "game/scenes/the_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/progress/player_settings.h"
#include "game/progress/save_record.h"
#include "game/scenes/gf_game_services.h"
#include "game/scenes/scene_ids.h"
#include "game/scenes/toast.h"
#include "gfx/core/gf_assets.h"
#include "gfx/runtime/font/gf_font.h"
#include "gfx/runtime/gf_event_listener.h"
#include "gfx/runtime/gf_game.h"
#include "gfx/runtime/gf_music_player.h"
#include "gfx/runtime/gf_scene.h"
#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/gui/gf_scene_gui.h"
#include "gfx/runtime/platform/gfx_system.h"
#include "tests/gfx/runtime/gf_loop_window_fixture.h"
#include "tests/gfx/runtime/sdl_leak_suppressions.h"

namespace {

// Runs TheApp against the built data inside a window folder of its own. There is no SetUp here, so
// a test has to call Enter before it constructs TheApp.
class TheAppStartup : public GfLoopWindowTest {
protected:
    void Enter(int width, int height) {
        // An ASSERT leaves only the function it stands in, so the wrapper ends Enter here when the
        // window can't be made. Callers wrap Enter the same way.
        ASSERT_NO_FATAL_FAILURE(
            EnterWindowFolder("the_app_gl_test", "Dotweave", nullptr, width, height));
        // The large built data is linked, not copied. create_symlink makes no parent folders, so
        // dir_/data must already exist, and it throws if a link can't be made.
        for (const char* name : {"screen.data", "levels.data", "locale.data", "music"}) {
            std::filesystem::create_symlink(std::string(GF_DATA_DIR) + "/" + name,
                                            dir_ + "/data/" + name);
        }
        std::filesystem::copy_file(std::string(GF_DATA_DIR) + "/gfx_en.json",
                                   dir_ + "/data/gfx_en.json");
    }
    void TearDown() override {
        // The record and the two scales are globals that outlive a test. Without this reset a
        // later test in the same process would start with 42 tokens and scales of 1.25 and 1.2.
        PlayerSettings2::Instance().Record() = PlayerSettings2::FreshRecord();
        virtualScaleX = virtualScaleY = 1.0f;
        LeaveWindowFolder();
    }
};

}  // namespace

TEST(TheAppVirtualScreen, OrientationComesFromTheStartAndScalesFromTheWindow) {
    // The engine size picks the orientation, and the window size divided by the resulting screen
    // gives the scales: 1280 / 1024 = 1.25 and 720 / 600 = 1.2. A square engine size counts as
    // landscape.
    const struct {
        GfVec2i window, engine, size;
        float sx, sy;
    } cases[] = {
        {{1280, 720}, {1280, 720}, {1024, 600}, 1.25f, 1.2f},
        {{1024, 600}, {1024, 600}, {1024, 600}, 1.0f, 1.0f},
        {{720, 1280}, {720, 1280}, {600, 1024}, 1.2f, 1.25f},
        // Later a landscape window keeps the portrait screen; only the scales follow.
        {{1280, 720}, {600, 1024}, {600, 1024}, 1280.0f / 600.0f, 720.0f / 1024.0f},
        {{800, 800}, {800, 800}, {1024, 600}, 800.0f / 1024.0f, 800.0f / 600.0f},
        // No window size (minimised): the previous scales stay.
        {{0, 0}, {1024, 600}, {1024, 600}, 1.5f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window.x);
        // The last argument is the previous scale. Its odd values, 1.5 and 0.5, match no computed
        // row, so the zero-sized window can pass only by handing them back.
        const GfVirtualScreen v = GfComputeVirtualScreen(c.window, c.engine, GfVec2(1.5f, 0.5f));
        EXPECT_EQ(v.size.x, c.size.x);
        EXPECT_EQ(v.size.y, c.size.y);
        EXPECT_FLOAT_EQ(v.scale.x, c.sx);
        EXPECT_FLOAT_EQ(v.scale.y, c.sy);
    }
    EXPECT_STREQ(TheApp::ChooseLanguage(GfString_c("")).c_str(), "en");
    // The language becomes a folder name in the locale path, so a name with path parts falls back
    // to "en".
    EXPECT_STREQ(TheApp::ChooseLanguage(GfString_c("../../etc")).c_str(), "en");
    EXPECT_STREQ(TheApp::ChooseLanguage(GfString_c("zh_hant")).c_str(), "zh_hant");
}

TEST_F(TheAppStartup, StartsEveryServiceAndSwitchesToTheIntro) {
    ASSERT_NO_FATAL_FAILURE(Enter(1280, 720));
    {
        // A saved record: its tokens must be what the game holds after start-up.
        SaveRecord saved = PlayerSettings2::FreshRecord();
        saved.tokens = 42;
        saved.volume = 1500;
        // Write gets only a pointer, so the buffer must have its full size beforehand.
        std::vector<uint8_t> bytes(SaveRecord::kBytes);
        saved.Write(bytes.data());
        // The save has to be on disk before the app starts, and ofstream does not create missing
        // folders.
        std::filesystem::create_directories(dir_ + "/Brixmoor/Dotweave");
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // app finds a complete file.
        std::ofstream(dir_ + "/Brixmoor/Dotweave/gfstorage.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    }
    TheApp app;
    // The constructor alone has to bring the graphics system up; Init builds on it.
    ASSERT_NE(GfxSystem::Instance(), nullptr);
    ASSERT_TRUE(GfxSystem::Instance()->IsStarted());
    app.Init();

    // This pointer is used again after Shutdown, so the assets object has to outlive that call.
    GfAssets* assets = GfAssets::Instance();
    EXPECT_STREQ(assets->ResolvePath("gui:menu.png").c_str(), "screen/high/gui/menu.png");
    EXPECT_STREQ(assets->ResolvePath("music:pop1.wav").c_str(), "music/pop1.wav");
    EXPECT_STREQ(assets->ResolvePath("locale:default.json").c_str(), "locale/en/default.json");
    EXPECT_NE(assets->FindInArchives("screen/high/gui/skin_default/button.png").archive, nullptr);
    EXPECT_NE(assets->FindInArchives("levels/tutorial/level00.txt").archive, nullptr);
    EXPECT_NE(assets->GetStrings().Get("PLAY"), nullptr);
    EXPECT_NE(assets->GetStrings().Get("LANG_EN"), nullptr);
    ASSERT_NE(assets->GetSmallFont(), nullptr);
    ASSERT_NE(assets->GetNormalFont(), nullptr);
    ASSERT_NE(assets->GetLargeFont(), nullptr);
    // One font object is reachable through three pointers, which is why each of them is checked
    // again after Shutdown.
    EXPECT_EQ(assets->GetDefaultFont(), assets->GetNormalFont());
    EXPECT_EQ(GfxSystem::Instance()->GetFont(), assets->GetNormalFont());
    EXPECT_GT(assets->GetNormalFont()->GetLineHeight(), 0);
    EXPECT_LE(assets->GetSmallFont()->GetLineHeight(), 20);  // three credit lines in 60 units

    GfMusicPlayer* music = GfMusicPlayer::Instance();
    ASSERT_NE(music->FindPlaylist("loop"), nullptr);
    EXPECT_EQ(music->FindPlaylist("loop")->tracks.Count(), 3);
    EXPECT_EQ(music->FindPlaylist("halloween")->tracks.Count(), 1);
    EXPECT_STREQ(music->GetCurrentTrack(), "music:ogg/floating_cities.ogg");

    EXPECT_EQ(PlayerSettings2::Instance().Record().tokens, 42u);
    ASSERT_NE(ToastMgr::Instance(), nullptr);
    EXPECT_EQ(ToastMgr::Instance()->parent, GfGame::Instance()->GetOverlayScene()->gui);
    EXPECT_NE(GfGameServices::Instance(), nullptr);
    EXPECT_FALSE(GfGame::Instance()->IsTimedEventDone(GfString_c("rate_event"), false));

    // The first pass carries out the switch to the intro.
    ASSERT_TRUE(app.RunFrame(false));
    // Init only requests the scene; the id is valid once a frame has run.
    EXPECT_EQ(GfGame::Instance()->GetCurrentSceneId(), kSceneIntro);
    EXPECT_EQ(GfGetScreenSize().x, 1024);
    EXPECT_EQ(GfGetScreenSize().y, 600);
    EXPECT_FLOAT_EQ(virtualScaleX, 1.25f);
    EXPECT_FLOAT_EQ(virtualScaleY, 1.2f);
    // The overlay is laid out in virtual units, 1024 wide, not in the window's 1280 pixels.
    EXPECT_FLOAT_EQ(GfGame::Instance()->GetOverlayScene()->gui->size.x, 1024.0f);

    // A press in the window's middle reaches the top scene in the middle of the screen.
    GfScene* intro = GfGame::Instance()->GetTopScene();
    // Emptied first so that the count of 1 below can only be this press.
    intro->events.Clear();
    // The listener takes window pixels and divides by the scales: 640 / 1.25 = 512 and 360 / 1.2 =
    // 300. No frame runs in between, so the event is still queued on the scene.
    GfxSystem::Instance()->GetEventListener()->OnPointer(GfEventListener::kPointerDown, 640, 360,
                                                         false);
    ASSERT_EQ(intro->events.Count(), 1);
    EXPECT_EQ(intro->events.At(0).x, 512);
    EXPECT_EQ(intro->events.At(0).y, 300);
    intro->events.Clear();

    // The game goes with this call, so intro must not be touched afterwards. The app's destructor
    // still runs at the end of the test, after this shutdown.
    app.Shutdown();
    EXPECT_EQ(GfGameServices::Instance(), nullptr);
    EXPECT_EQ(assets->GetSmallFont(), nullptr);
    EXPECT_EQ(assets->GetNormalFont(), nullptr);
    EXPECT_EQ(assets->GetDefaultFont(), nullptr);
    EXPECT_EQ(GfxSystem::Instance()->GetFont(), nullptr);
    EXPECT_EQ(GfGame::Instance(), nullptr);
}
