// The options screen in the real game in a real window: Apply's effect on the window, the
// settings file and the save record, read back by a restart; fullscreen's Apply as the game has
// it; and the screen as drawn, saved as options.png for the docs.
#include "game/scenes/options_scene.h"

#include <gtest/gtest.h>

#include <string>

#include "game/progress/player_settings.h"
#include "game/progress/save_record.h"
#include "game/scenes/menu_scene.h"
#include "game/scenes/scene_ids.h"
#include "game/skins/game_skin.h"
#include "gfx/core/gf_assets.h"
#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/gui/gf_gui_button.h"
#include "gfx/runtime/gui/gf_gui_slider.h"
#include "gfx/runtime/platform/gfx_sound_mixer.h"
#include "tests/game/scenes/app_window_fixture.h"
#include "tests/gfx/runtime/sdl_leak_suppressions.h"

namespace {

class OptionsInAWindow : public GameWindowTest {
protected:
    OptionsScene* Options() { return Show<OptionsScene>(kSceneOptions); }

    std::u16string Text(const char* key) const {
        const char16_t* text = GfAssets::Instance()->GetStrings().Get(key);
        return text != nullptr ? text : u"";
    }
    static std::u16string Text(const GfGuiButton* button) { return button->text.c_str(); }

    // The save record as the file holds it.
    bool SavedRecord(SaveRecord* record) const {
        const std::string bytes = PrefFile("gfstorage.dat");
        if (bytes.size() != static_cast<size_t>(SaveRecord::kBytes)) {
            return false;
        }
        record->Read(reinterpret_cast<const uint8_t*>(bytes.data()));
        return true;
    }

    // Passes until the window's drawable has the size (a window takes a moment to resize).
    bool WaitForWindow(int width, int height) {
        GfxSystem* platform = GfxSystem::Instance();
        for (int i = 0; i < 100; ++i) {
            if (platform->GetWindowWidth() == width && platform->GetWindowHeight() == height) {
                return true;
            }
            SDL_Delay(10);
            Pass();
        }
        return false;
    }

    static std::string SettingsText(const char* locale, const char* mode, int width, int height) {
        return std::string("locale = ") + locale + "\rwindowMode = " + mode +
               "\rwindowWidth = " + std::to_string(width) +
               "\rwindowHeight = " + std::to_string(height) + "\rshowConsole = no\r";
    }
};

}  // namespace

TEST_F(OptionsInAWindow, ApplyInAnUnchangedWindowWritesTheRecordButNotTheSettings) {
    ASSERT_NO_FATAL_FAILURE(Enter("options_gl_test", "default", 1024, 600));
    ASSERT_NO_FATAL_FAILURE(Start());
    OptionsScene* options = Options();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->initialWindowed);
    EXPECT_EQ(options->initialWidth, 1024);
    EXPECT_EQ(options->initialHeight, 600);
    EXPECT_EQ(options->ChosenSize().x, 1024);
    EXPECT_EQ(Text(options->resolutionButton), u"1024x600");
    EXPECT_STREQ(options->initialLocale.c_str(), "en");
    EXPECT_FALSE(PrefFileExists("gfstorage.dat"));

    ClickOn(options->applyButton);
    EXPECT_EQ(GfGame::Instance()->GetCurrentSceneId(), kSceneMenu);
    EXPECT_FALSE(PrefFileExists("gfx.settings"));
    EXPECT_EQ(PrefFile("gfstorage.dat").size(), static_cast<size_t>(SaveRecord::kBytes));
}

TEST_F(OptionsInAWindow, EverySettingIsAppliedKeptAndReadBackAfterARestart) {
    ASSERT_NO_FATAL_FAILURE(Enter("options_gl_test", "default", 1024, 600));
    ASSERT_NO_FATAL_FAILURE(Start());
    OptionsScene* options = Options();
    ASSERT_NE(options, nullptr);

    // The sizes this desktop offers; the one after the window's own, cycling.
    const GfVec2i desktop = GfxSystem::Instance()->GetDesktopSize();
    ASSERT_GE(options->resolutions.count, 2) << desktop.x << "x" << desktop.y;
    const GfVec2i next = options->resolutions[OptionsScene::NextIndex(options->resolutionIndex,
                                                                      options->resolutions.count)];
    ClickOn(options->resolutionButton);
    ASSERT_EQ(options->ChosenSize().x, next.x);
    ClickOn(options->languageButton);
    ClickOn(options->languageButton);
    ASSERT_STREQ(options->ChosenLanguage(), "de");
    ClickOn(options->markersButton);
    // A quarter of the slider: its 36-unit knob's centre travels over 324 units.
    const GfVec2 track = options->volumeSlider->world.Apply(GfVec2(0.0f, 0.0f));
    ClickAt(track.x + 18.0f + 81.0f + 0.5f, track.y + 18.0f);
    ASSERT_EQ(PlayerSettings2::Instance().Record().volume, 250);
    ClickOn(options->soundButton);

    // Sound and volume act at once; the sound switch writes the record at once too.
    EXPECT_FALSE(GfxSoundMixer::IsAudioEnabled());
    EXPECT_FLOAT_EQ(GfxSoundMixer::GetMasterVolume(), 0.25f);
    SaveRecord saved;
    ASSERT_TRUE(SavedRecord(&saved));
    EXPECT_EQ(saved.soundOn, 0);
    EXPECT_FALSE(PrefFileExists("gfx.settings"));
    // The window waits for Apply.
    EXPECT_EQ(GfxSystem::Instance()->GetWindowWidth(), 1024);

    ClickOn(options->applyButton);
    ASSERT_EQ(GfGame::Instance()->GetCurrentSceneId(), kSceneMenu);
    EXPECT_TRUE(WaitForWindow(next.x, next.y));
    EXPECT_EQ(PrefFile("gfx.settings"), SettingsText("de", "default", next.x, next.y));
    ASSERT_TRUE(SavedRecord(&saved));
    EXPECT_EQ(saved.soundOn, 0);
    EXPECT_EQ(saved.volume, 250);
    EXPECT_EQ(saved.markersOn, 1);
    const MenuScene* menu = dynamic_cast<MenuScene*>(GfGame::Instance()->GetTopScene());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Text(menu->playButton), u"Spielen");
    // The virtual screen keeps its size and follows the window's.
    EXPECT_EQ(GfGetScreenSize().x, 1024);
    EXPECT_FLOAT_EQ(virtualScaleX, static_cast<float>(next.x) / 1024.0f);

    // The player starts the game again.
    Stop();
    ASSERT_NO_FATAL_FAILURE(Start());
    GfxSystem* platform = GfxSystem::Instance();
    EXPECT_STREQ(platform->GetSetting("locale").c_str(), "de");
    EXPECT_EQ(platform->GetWindowMode(), 0);
    EXPECT_TRUE(WaitForWindow(next.x, next.y));
    const SaveRecord& loaded = PlayerSettings2::Instance().Record();
    EXPECT_EQ(loaded.soundOn, 0);
    EXPECT_EQ(loaded.volume, 250);
    EXPECT_EQ(loaded.markersOn, 1);
    EXPECT_FALSE(GfxSoundMixer::IsAudioEnabled());
    EXPECT_FLOAT_EQ(GfxSoundMixer::GetMasterVolume(), 0.25f);

    options = Options();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(Text(options->languageButton), u"Deutsch");
    EXPECT_EQ(Text(options->applyButton), Text("BTN_APPLY"));
    EXPECT_NE(Text("BTN_APPLY"), u"Apply");
    EXPECT_EQ(Text(options->markersButton), Text("MARKERS_ENABLED"));
    EXPECT_TRUE(options->soundButton->checked);
    EXPECT_FLOAT_EQ(options->volumeSlider->value, 0.25f);
    EXPECT_EQ(options->ChosenSize().x, next.x);
    EXPECT_EQ(options->ChosenSize().y, next.y);
    // Applied unchanged, it leaves the settings file as it was and the record's volume too.
    ClickOn(options->applyButton);
    EXPECT_EQ(PrefFile("gfx.settings"), SettingsText("de", "default", next.x, next.y));
    ASSERT_TRUE(SavedRecord(&saved));
    EXPECT_EQ(saved.volume, 250);
}

TEST_F(OptionsInAWindow, FullscreenApplySetsTheModeAgainWithTheChosenSize) {
    ASSERT_NO_FATAL_FAILURE(Enter("options_gl_test", "fullscreenWindow", 1024, 600));
    ASSERT_NO_FATAL_FAILURE(Start());
    GfxSystem* platform = GfxSystem::Instance();
    const GfVec2i desktop = platform->GetDesktopSize();
    ASSERT_TRUE(WaitForWindow(desktop.x, desktop.y));
    OptionsScene* options = Options();
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(options->windowModeButton->checked);
    EXPECT_EQ(Text(options->windowModeButton), Text("WINDOW_MODE_FULLSCREEN"));
    EXPECT_FALSE(options->resolutionButton->IsEnabled());
    EXPECT_EQ(Text(options->resolutionButton), u"...");
    // The desktop-sized window is none of the sizes offered: the first is chosen.
    EXPECT_EQ(options->resolutionIndex, 0);

    // So even an Apply without a change sets fullscreen again, with 800 x 480 as the size the
    // settings file keeps for a later window.
    ClickOn(options->applyButton);
    ASSERT_EQ(GfGame::Instance()->GetCurrentSceneId(), kSceneMenu);
    EXPECT_EQ(PrefFile("gfx.settings"), SettingsText("en", "fullscreenWindow", 800, 480));
    EXPECT_EQ(platform->GetWindowMode(), 1);
    EXPECT_EQ(platform->GetWindowWidth(), desktop.x);

    // Windowed: the size button shows the chosen size, and Apply makes the window of it.
    options = Options();
    ASSERT_NE(options, nullptr);
    ClickOn(options->windowModeButton);
    EXPECT_TRUE(options->resolutionButton->IsEnabled());
    EXPECT_EQ(Text(options->resolutionButton), u"800x480");
    ClickOn(options->applyButton);
    EXPECT_TRUE(WaitForWindow(800, 480));
    EXPECT_EQ(platform->GetWindowMode(), 0);
    EXPECT_EQ(PrefFile("gfx.settings"), SettingsText("en", "default", 800, 480));
}

TEST_F(OptionsInAWindow, TheScreenShowsItsRowsUnderTheVeil) {
    ASSERT_NO_FATAL_FAILURE(Enter("options_gl_test", "default", 1024, 600));
    ASSERT_NO_FATAL_FAILURE(Start());
    PlayerSettings2::Instance().Record().markersOn = 1;
    OptionsScene* options = Options();
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(Pass(10));
    ASSERT_TRUE(GrabFrame());
    ASSERT_EQ(app_->frameWidth, 1024);
    EXPECT_TRUE(SaveFrame(DocsFolder() + "/options.png"));

    // Left of every control, a row shows the skin's row colour over what lies below it, which
    // shows between the rows.
    const GfColorRGBA row = options->GetSkin()->optionsRowColor;
    const float a = static_cast<float>(row.a) / 255.0f;
    const struct { int gapY, rowY; } bands[] = {{128, 140}, {238, 250}, {348, 360}};
    for (const auto& band : bands) {
        SCOPED_TRACE(band.rowY);
        const Rgb gap = Pixel(40, band.gapY);
        const Rgb inRow = Pixel(40, band.rowY);
        EXPECT_NEAR(inRow.r, gap.r * (1.0f - a) + row.r * a, 6.0f);
        EXPECT_NEAR(inRow.g, gap.g * (1.0f - a) + row.g * a, 6.0f);
        EXPECT_NEAR(inRow.b, gap.b * (1.0f - a) + row.b * a, 6.0f);
    }
    // The buttons stand out from their rows: their faces are opaque, the rows translucent.
    for (const GfGuiControl* control : {static_cast<const GfGuiControl*>(options->windowModeButton),
                                        static_cast<const GfGuiControl*>(options->languageButton),
                                        static_cast<const GfGuiControl*>(options->markersButton),
                                        static_cast<const GfGuiControl*>(options->applyButton)}) {
        const GfVec2 at = control->world.Apply(GfVec2(20.0f, 60.0f));
        const Rgb face = Pixel(static_cast<int>(at.x), static_cast<int>(at.y));
        EXPECT_GT(face.r + face.g + face.b, 200) << at.x << ", " << at.y;
    }
}
