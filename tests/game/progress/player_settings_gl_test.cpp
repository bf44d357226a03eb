// The save record through the real platform: "gfstorage.dat" in the preference folder.
#include "game/progress/player_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/runtime/platform/gfx_system.h"
#include "tests/game/progress/save_record_fixture.h"
#include "tests/gfx/runtime/gf_loop_window_fixture.h"
#include "tests/gfx/runtime/sdl_leak_suppressions.h"

namespace {

class PlayerSettingsPlatform : public GfLoopWindowTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EnterWindowFolder("player_settings_gl_test", "SaveTest", nullptr));
        storagePath_ = dir_ + "/Brixmoor/SaveTest/gfstorage.dat";
    }
    void TearDown() override {
        GfxSystem::Destroy();
        LeaveWindowFolder();
    }

    std::string storagePath_;
};

}  // namespace

TEST_F(PlayerSettingsPlatform, RecordIsSavedToAndLoadedFromThePreferenceFolder) {
    ASSERT_TRUE(GfxSystem::Create());
    PlayerSettings2 settings;  // the platform's storage
    settings.Load();
    EXPECT_TRUE(SameRecord(settings.Record(), PlayerSettings2::FreshRecord()));

    settings.Record().tokens = 17;
    settings.Record().SetBestScore(4, 9, 321);
    settings.Record().RecomputeTotals();
    ASSERT_TRUE(settings.Save());
    EXPECT_EQ(FileBytes(storagePath_), RecordBytes(settings.Record()));

    PlayerSettings2 reloaded;
    reloaded.Load();
    EXPECT_TRUE(SameRecord(reloaded.Record(), settings.Record()));

    // Once the platform is gone a save fails, and says so, and the file keeps the last saved record.
    GfxSystem::Destroy();
    settings.Record().tokens = 99;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(settings.Save());
    EXPECT_NE(testing::internal::GetCapturedStdout().find("SAVE: "), std::string::npos);
    EXPECT_EQ(FileBytes(storagePath_), RecordBytes(reloaded.Record()));
}
