// The options screen without a window, with the built data: the sizes a desktop is offered,
// the four rows and their controls, what each control does, the volume's round trip, Apply's
// way back to the menu, and the language choice switching the game's texts in every language.
#include "game/scenes/options_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/progress/player_settings.h"
#include "game/scenes/credits_scene.h"
#include "game/scenes/menu_scene.h"
#include "game/scenes/scene_ids.h"
#include "game/scenes/the_app.h"
#include "game/skins/game_skin.h"
#include "gfx/core/gf_locale_strings.h"
#include "gfx/runtime/gf_music_player.h"
#include "gfx/runtime/gui/gf_gui_button.h"
#include "gfx/runtime/gui/gf_gui_hlayout.h"
#include "gfx/runtime/gui/gf_gui_label.h"
#include "gfx/runtime/gui/gf_gui_slider.h"
#include "gfx/runtime/platform/gfx_settings.h"
#include "gfx/runtime/platform/gfx_sound_mixer.h"
#include "tests/game/scenes/scene_fixture.h"

namespace {

constexpr int kHalloweenSkin = 6;
constexpr int kNatureSkin = 3;

class OptionsSceneTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        UseBuiltData();
        GfxSoundMixer::SetAudioEnabled(true);
        GfxSoundMixer::SetMasterVolume(1.0f);
    }
    void TearDown() override {
        GfMusicPlayer::Destroy();
        GfxSoundMixer::SetAudioEnabled(true);
        GfxSoundMixer::SetMasterVolume(1.0f);
        GameSceneTest::TearDown();
    }

    // The screen as the menu's switch makes it: the scene manager owns it.
    OptionsScene* Open() {
        game->SwitchScene(kSceneOptions);
        Step();
        return dynamic_cast<OptionsScene*>(game->GetTopScene());
    }

    // A click in the middle of a control, where the player sees it, and a step after it: a
    // button takes no press in the step after its click is reported.
    void ClickOn(const GfGuiControl* control, int times = 1) {
        ASSERT_NE(control, nullptr);
        const GfVec2 centre =
            control->world.Apply(GfVec2(control->localRect.w / 2.0f, control->localRect.h / 2.0f));
        for (int i = 0; i < times; ++i) {
            Click(static_cast<int32_t>(centre.x), static_cast<int32_t>(centre.y));
            Step();
        }
    }

    static GfRect ScreenRect(const GfGuiControl* control) {
        const GfVec2 topLeft = control->world.Apply(GfVec2(0.0f, 0.0f));
        return GfRect(topLeft.x, topLeft.y, control->localRect.w, control->localRect.h);
    }

    std::u16string Text(const char* key) const {
        const char16_t* text = assets->GetStrings().Get(key);
        return text != nullptr ? text : u"";
    }
    static std::u16string Text(const GfGuiButton* button) { return button->text.c_str(); }
    static std::u16string Text(const GfGuiLabel* label) { return label->text.c_str(); }

    static SaveRecord& Record() { return PlayerSettings2::Instance().Record(); }
};

void ExpectRect(const GfRect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.w, w);
    EXPECT_FLOAT_EQ(r.h, h);
}

}  // namespace

TEST(OptionsSceneRules, WindowSizesAreThoseThatFitInsideTheDesktop) {
    const struct {
        GfVec2i desktop;
        std::vector<GfVec2i> offered;
    } cases[] = {
        {{1920, 1080}, {{800, 480}, {960, 540}, {1024, 600}, {1280, 720}, {1600, 900}}},
        {{1366, 768}, {{800, 480}, {960, 540}, {1024, 600}, {1280, 720}}},
        // Equal to the desktop on one side is too large.
        {{1280, 1024}, {{800, 480}, {960, 540}, {1024, 600}}},
        {{2560, 1440},
         {{800, 480}, {960, 540}, {1024, 600}, {1280, 720}, {1600, 900}, {1920, 1080}}},
        // The first size stays whatever the desktop.
        {{800, 480}, {{800, 480}}},
        {{0, 0}, {{800, 480}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desktop.x);
        OptionsScene scene;
        OptionsScene::FitWindowSizes(scene.resolutions, c.desktop);
        ASSERT_EQ(scene.resolutions.count, static_cast<int>(c.offered.size()));
        for (size_t i = 0; i < c.offered.size(); ++i) {
            EXPECT_EQ(scene.resolutions[static_cast<int>(i)].x, c.offered[i].x);
            EXPECT_EQ(scene.resolutions[static_cast<int>(i)].y, c.offered[i].y);
        }
    }
}

TEST(OptionsSceneRules, IndicesCycleAndLanguageKeysAreTheCodesInCapitals) {
    EXPECT_EQ(OptionsScene::NextIndex(0, 5), 1);
    EXPECT_EQ(OptionsScene::NextIndex(4, 5), 0);
    EXPECT_EQ(OptionsScene::NextIndex(17, 18), 0);
    EXPECT_EQ(OptionsScene::NextIndex(0, 1), 0);
    EXPECT_EQ(OptionsScene::NextIndex(9, 5), 0);
    EXPECT_EQ(OptionsScene::NextIndex(-3, 5), 0);
    EXPECT_STREQ(OptionsScene::LanguageLabelKey("zh_hans").c_str(), "LANG_ZH_HANS");
    EXPECT_STREQ(OptionsScene::LanguageLabelKey("en").c_str(), "LANG_EN");

    OptionsScene scene;
    ASSERT_EQ(scene.languages.count, 18);
    const char* order[] = {"en", "ru", "de", "es", "fr", "tr", "it", "cz",      "pl",
                           "lt", "ua", "be", "bg", "sq", "id", "ko", "zh_hans", "zh_hant"};
    for (int i = 0; i < 18; ++i) {
        EXPECT_STREQ(scene.languages[i]->c_str(), order[i]);
    }
}

TEST(OptionsSceneRules, EveryStoredVolumeComesBackFromItsSliderPlace) {
    for (int v = 0; v <= 1000; ++v) {
        const uint16_t volume = static_cast<uint16_t>(v);
        ASSERT_EQ(OptionsScene::VolumeFromSlider(OptionsScene::SliderValue(volume)), volume);
    }
    // A place between two thousandths keeps the lower one; outside 0..1 is clamped.
    EXPECT_EQ(OptionsScene::VolumeFromSlider(0.3333f), 333);
    EXPECT_EQ(OptionsScene::VolumeFromSlider(0.9999f), 999);
    EXPECT_EQ(OptionsScene::VolumeFromSlider(1.5f), 1000);
    EXPECT_EQ(OptionsScene::VolumeFromSlider(-0.2f), 0);
    EXPECT_FLOAT_EQ(OptionsScene::SliderValue(1500), 1.0f);
}

TEST_F(OptionsSceneTest, FourRowsOverTheApplyButtonWithTheirControlsInPlace) {
    Record().skinIndex = kNatureSkin;  // colours that differ from the plain skin's
    OptionsScene* options = Open();
    ASSERT_NE(options, nullptr);
    const GameSkin& skin = *options->GetSkin();

    ASSERT_NE(options->applyButton, nullptr);
    ExpectRect(options->applyButton->GetBounds(), 744.0f, 480.0f, 240.0f, 80.0f);
    EXPECT_EQ(Text(options->applyButton), Text("BTN_APPLY"));
    EXPECT_EQ(options->applyButton->textColors.Get(kGfGuiStateNormal), skin.titleColor);

    // Rows of 90, 100, 100 and 100 units with margins of 5 % of their height, centred as a
    // block in the 480 units above the button.
    ASSERT_NE(options->rowsLayout, nullptr);
    ExpectRect(options->rowsLayout->GetBounds(), 0.0f, 0.0f, 1024.0f, 480.0f);
    ASSERT_EQ(options->rowsLayout->children.Count(), 4);
    const float rowTops[] = {34.5f, 134.0f, 244.0f, 354.0f};
    const float rowHeights[] = {90.0f, 100.0f, 100.0f, 100.0f};
    GfGuiControl* rows[4] = {};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        rows[i] = options->rowsLayout->children.At(i);
        ExpectRect(ScreenRect(rows[i]), 0.0f, rowTops[i], 1024.0f, rowHeights[i]);
        EXPECT_TRUE(rows[i]->fillColors.isEnabled);
        EXPECT_EQ(rows[i]->fillColors.Get(kGfGuiStateNormal), skin.optionsRowColor);
        EXPECT_TRUE(rows[i]->IsVisible());
    }

    // Sound: the switch right of 372, the volume slider (its track's 360 x 36) from there on.
    EXPECT_EQ(options->soundButton->parent, rows[0]);
    ExpectRect(ScreenRect(options->soundButton), 302.0f, 44.5f, 70.0f, 70.0f);
    ExpectRect(ScreenRect(options->volumeSlider), 372.0f, 61.5f, 360.0f, 36.0f);
    // Window, language and markers: 240 x 80 on either side of the centre, 48 units apart.
    const struct {
        const GfGuiControl* control;
        int row;
        float x;
    } columns[] = {{options->windowModeButton, 1, 248.0f},
                   {options->resolutionButton, 1, 536.0f},
                   {options->languageButton, 2, 536.0f},
                   {options->markersButton, 3, 536.0f}};
    for (const auto& c : columns) {
        ASSERT_NE(c.control, nullptr);
        EXPECT_EQ(c.control->parent, rows[c.row]);
        ExpectRect(ScreenRect(c.control), c.x, rowTops[c.row] + 10.0f, 240.0f, 80.0f);
        EXPECT_EQ(static_cast<const GfGuiButton*>(c.control)->textColors.Get(0), skin.titleColor);
    }
    // The captions of the last two rows, in the skin's text colour and the normal font.
    for (int row : {2, 3}) {
        SCOPED_TRACE(row);
        const GfGuiLabel* caption = dynamic_cast<GfGuiLabel*>(rows[row]->children.At(0));
        ASSERT_NE(caption, nullptr);
        ExpectRect(ScreenRect(caption), 248.0f, rowTops[row] + 10.0f, 240.0f, 80.0f);
        EXPECT_EQ(Text(caption), Text(row == 2 ? "LANGUAGE" : "MARKERS"));
        EXPECT_EQ(caption->textColors.Get(0), skin.textColor);
        EXPECT_EQ(caption->font, assets->GetNormalFont());
        EXPECT_EQ(caption->textAlignment.x, kGfGuiAlignCenter);
    }

    // What the record holds when the screen opens: sound on, markers off, English.
    EXPECT_FALSE(options->soundButton->checked);
    EXPECT_EQ(Text(options->markersButton), Text("MARKERS_DISABLED"));
    EXPECT_EQ(Text(options->languageButton), Text("LANG_EN"));
    EXPECT_FALSE(Text(options->languageButton).empty());
}

TEST_F(OptionsSceneTest, TheVeilLiesOverTheBackdropAndUnderTheRows) {
    OptionsScene* options = Open();
    ASSERT_NE(options, nullptr);
    canvas.calls.clear();
    canvas.SetColor(GfColorRGBA(1, 2, 3, 4));
    options->Render();
    int veil = -1;
    int firstRow = -1;
    for (size_t i = 0; i < canvas.calls.size(); ++i) {
        const GfRecordingCanvas::Call& call = canvas.calls[i];
        if (call.kind != GfRecordingCanvas::Kind::FillRect) {
            continue;
        }
        if (call.color == GfColorRGBA(0, 0, 17, 85) && call.w == 1024.0f && call.h == 600.0f &&
            call.x == 0.0f && call.y == 0.0f) {
            EXPECT_EQ(veil, -1);
            veil = static_cast<int>(i);
        } else if (call.color == options->GetSkin()->optionsRowColor && firstRow < 0) {
            firstRow = static_cast<int>(i);
        }
    }
    ASSERT_GE(veil, 0);
    EXPECT_GT(firstRow, veil);

    // The veil gives back the colour it found, whatever the backdrop left in force.
    canvas.SetColor(GfColorRGBA(1, 2, 3, 4));
    options->AnimatedScene::Draw();
    const GfColorRGBA afterBackdrop = canvas.GetColor();
    canvas.SetColor(GfColorRGBA(1, 2, 3, 4));
    options->Draw();
    EXPECT_EQ(canvas.GetColor(), afterBackdrop);
}

TEST_F(OptionsSceneTest, TheSoundSwitchActsAtOnceAndStartsTheSkinsMusic) {
    Record().skinIndex = kHalloweenSkin;
    Record().volume = 400;
    ASSERT_NE(GfMusicPlayer::Create(), nullptr);
    TheApp::AddPlaylists(*GfMusicPlayer::Instance());
    OptionsScene* options = Open();
    ASSERT_NE(options, nullptr);
    // Opening applies the stored volume again.
    EXPECT_FLOAT_EQ(GfxSoundMixer::GetMasterVolume(), 0.4f);
    EXPECT_FLOAT_EQ(options->volumeSlider->value, 0.4f);

    ClickOn(options->soundButton);
    EXPECT_TRUE(options->soundButton->checked);
    EXPECT_EQ(Record().soundOn, 0);
    EXPECT_FALSE(GfxSoundMixer::IsAudioEnabled());
    EXPECT_STREQ(GfMusicPlayer::Instance()->GetCurrentTrack(), "");

    // On again with no music playing: a track of the halloween skin's own playlist.
    ClickOn(options->soundButton);
    EXPECT_FALSE(options->soundButton->checked);
    EXPECT_EQ(Record().soundOn, 1);
    EXPECT_TRUE(GfxSoundMixer::IsAudioEnabled());
    EXPECT_FLOAT_EQ(GfxSoundMixer::GetMasterVolume(), 0.4f);
    EXPECT_STREQ(GfMusicPlayer::Instance()->GetCurrentTrack(), "music:ogg/halloween.ogg");

    // A record that has the sound off opens with the switch checked and keeps it off.
    Record().soundOn = 0;
    options = Open();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->soundButton->checked);
    EXPECT_FALSE(GfxSoundMixer::IsAudioEnabled());
}

TEST_F(OptionsSceneTest, TheSliderStoresWholeThousandthsAndAppliesThem) {
    OptionsScene* options = Open();
    ASSERT_NE(options, nullptr);
    GfGuiSlider* slider = options->volumeSlider;
    slider->SetValue(0.3333f);
    EXPECT_EQ(Record().volume, 333);
    EXPECT_FLOAT_EQ(GfxSoundMixer::GetMasterVolume(), 0.333f);

    // A press on the track: the knob's centre (36 wide) travels over 324 units.
    const GfRect track = ScreenRect(slider);
    Click(static_cast<int32_t>(track.x) + 18 + 81, static_cast<int32_t>(track.y + 18.0f));
    EXPECT_EQ(Record().volume, 250);
    EXPECT_FLOAT_EQ(GfxSoundMixer::GetMasterVolume(), 0.25f);
    Click(static_cast<int32_t>(track.x) + 2, static_cast<int32_t>(track.y + 18.0f));
    EXPECT_EQ(Record().volume, 0);
    EXPECT_FLOAT_EQ(GfxSoundMixer::GetMasterVolume(), 0.0f);
}

TEST_F(OptionsSceneTest, OpeningAndApplyingKeepsEveryStoredVolume) {
    std::vector<uint16_t> volumes;
    for (int v = 0; v <= 1000; ++v) {
        volumes.push_back(static_cast<uint16_t>(v));
    }
    // A damaged record's volume above 1000 plays as 1000 and is kept as it is.
    volumes.push_back(1500);
    volumes.push_back(65535);
    for (uint16_t volume : volumes) {
        Record().volume = volume;
        OptionsScene* options = Open();
        ASSERT_NE(options, nullptr);
        ClickOn(options->applyButton);
        ASSERT_EQ(game->GetCurrentSceneId(), kSceneMenu);
        ASSERT_EQ(Record().volume, volume);
    }
}

TEST_F(OptionsSceneTest, WindowModeAndSizeButtonsFollowEachOther) {
    OptionsScene* options = Open();
    ASSERT_NE(options, nullptr);
    // No platform: windowed, with only the first size to offer.
    ASSERT_TRUE(options->windowModeButton->checked);
    EXPECT_EQ(Text(options->windowModeButton), Text("WINDOW_MODE_WINDOW"));
    EXPECT_TRUE(options->resolutionButton->IsEnabled());
    EXPECT_EQ(Text(options->resolutionButton), u"800x480");
    ClickOn(options->resolutionButton);
    EXPECT_EQ(options->resolutionIndex, 0);
    EXPECT_EQ(Text(options->resolutionButton), u"800x480");

    // Fullscreen: the size button reads "..." and takes no click.
    ClickOn(options->windowModeButton);
    EXPECT_FALSE(options->windowModeButton->checked);
    EXPECT_EQ(Text(options->windowModeButton), Text("WINDOW_MODE_FULLSCREEN"));
    EXPECT_FALSE(options->resolutionButton->IsEnabled());
    EXPECT_EQ(Text(options->resolutionButton), u"...");
    const bool checkedBefore = options->resolutionButton->checked;
    ClickOn(options->resolutionButton);
    EXPECT_EQ(options->resolutionButton->checked, checkedBefore);

    ClickOn(options->windowModeButton);
    EXPECT_TRUE(options->resolutionButton->IsEnabled());
    EXPECT_EQ(Text(options->resolutionButton), u"800x480");
}

TEST_F(OptionsSceneTest, TheLanguageButtonCyclesThroughTheEighteenNames) {
    OptionsScene* options = Open();
    ASSERT_NE(options, nullptr);
    for (int i = 1; i <= 18; ++i) {
        ClickOn(options->languageButton);
        const int index = i % 18;
        SCOPED_TRACE(index);
        EXPECT_EQ(options->languageIndex, index);
        const GfString_c key = OptionsScene::LanguageLabelKey(GfxLanguageCode(index));
        EXPECT_EQ(Text(options->languageButton), Text(key.c_str()));
        EXPECT_FALSE(Text(options->languageButton).empty());
    }
    EXPECT_STREQ(options->ChosenLanguage(), "en");
}

TEST_F(OptionsSceneTest, MarkersToggleInTheRecordAndApplyLeadsToTheMenuAtOnce) {
    OptionsScene* options = Open();
    ASSERT_NE(options, nullptr);
    ClickOn(options->markersButton);
    EXPECT_EQ(Record().markersOn, 1);
    EXPECT_EQ(Text(options->markersButton), Text("MARKERS_ENABLED"));
    ClickOn(options->markersButton, 2);
    EXPECT_EQ(Record().markersOn, 1);

    // The release on Apply switches to the menu within its own step: no fade.
    const GfVec2 centre = options->applyButton->world.Apply(GfVec2(120.0f, 40.0f));
    game->OnPointerEvent(static_cast<int32_t>(centre.x), static_cast<int32_t>(centre.y), 0,
                         GfScene::kPointerDown);
    Step();
    ASSERT_EQ(game->GetCurrentSceneId(), kSceneOptions);
    game->OnPointerEvent(static_cast<int32_t>(centre.x), static_cast<int32_t>(centre.y), 0,
                         GfScene::kPointerUp);
    Step();
    EXPECT_EQ(game->GetCurrentSceneId(), kSceneMenu);
    EXPECT_NE(dynamic_cast<MenuScene*>(game->GetTopScene()), nullptr);
}

TEST_F(OptionsSceneTest, OnceApplyHasQueuedTheSwitchNothingMoreIsTaken) {
    OptionsScene* options = Open();
    ASSERT_NE(options, nullptr);
    options->OnBack();
    EXPECT_TRUE(options->leaving);
    // Clicks handled later in the same step change nothing the record was saved with.
    options->OnClick(options->markersButton);
    options->OnValueChanged(options->volumeSlider, 0.9f);
    options->OnClick(options->languageButton);
    EXPECT_EQ(Record().markersOn, 0);
    EXPECT_EQ(Record().volume, 500);
    EXPECT_EQ(options->languageIndex, 0);
    Step();
    EXPECT_EQ(game->GetCurrentSceneId(), kSceneMenu);
}

TEST_F(OptionsSceneTest, ChoosingALanguageSwitchesTheGamesTextsToIt) {
    for (int i = 0; i < kGfxLanguageCount; ++i) {
        const char* code = GfxLanguageCode(i);
        SCOPED_TRACE(code);
        // What the language's own file says, read on its own.
        GfLocaleStrings expected;
        ASSERT_TRUE(expected.AddFile((std::string("locale/") + code + "/default.json").c_str(),
                                     true, false));

        // From English each time: the menu's Options, then the language button to the code.
        OptionsScene* options = Open();
        ASSERT_NE(options, nullptr);
        while (options->languageIndex != i) {
            ClickOn(options->languageButton);
        }
        ClickOn(options->applyButton);
        ASSERT_EQ(game->GetCurrentSceneId(), kSceneMenu);
        const MenuScene* menu = dynamic_cast<MenuScene*>(game->GetTopScene());
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(expected.Get("PLAY"), nullptr);
        EXPECT_EQ(Text(menu->playButton), std::u16string(expected.Get("PLAY")));
        if (i != 0) {
            EXPECT_NE(Text(menu->playButton), u"Play");
        }
        // The other screens are built in it too.
        game->SwitchScene(kSceneLanguages);
        Step();
        const LanguagesScene* languages = dynamic_cast<LanguagesScene*>(game->GetTopScene());
        ASSERT_NE(languages, nullptr);
        EXPECT_EQ(Text(languages->titleLabel), std::u16string(expected.Get("LANGUAGE")));
        EXPECT_EQ(Text(languages->okButton), std::u16string(expected.Get("BTN_OK")));
        options = Open();
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(Text(options->applyButton), std::u16string(expected.Get("BTN_APPLY")));
        // The language names stay each in its own language.
        EXPECT_EQ(Text(options->languageButton), Text("LANG_EN"));

        // Back to English for the next round (no platform: the setting always reads empty).
        ClickOn(options->applyButton);
        ASSERT_EQ(Text("PLAY"), u"Play");
    }
}
