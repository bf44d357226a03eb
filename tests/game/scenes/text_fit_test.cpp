// Every text of the game measured with the font it is shown in against the control it is shown
// on, in every language: the built fonts and texts, loaded as the game loads them, and the
// controls of the screens as the game builds them. A caption must stay inside its button's
// face; a wrapped text must fit its box as the game wraps it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "game/progress/player_settings.h"
#include "game/scenes/choose_level_scene.h"
#include "game/scenes/level_rules.h"
#include "game/scenes/menu_scene.h"
#include "game/scenes/message_box_scene.h"
#include "game/scenes/scene_ids.h"
#include "game/scenes/scene_text.h"
#include "game/scenes/score_panel.h"
#include "game/scenes/service_scenes.h"
#include "game/skins/game_skin.h"
#include "gfx/core/gf_locale_strings.h"
#include "gfx/runtime/font/gf_font.h"
#include "gfx/runtime/gui/gf_gui_button.h"
#include "gfx/runtime/gui/gf_gui_label.h"
#include "gfx/runtime/gui/gf_scene_gui.h"
#include "gfx/runtime/platform/gfx_system.h"
#include "tests/game/scenes/scene_fixture.h"
#include "tests/gfx/runtime/gf_test_scene_creator.h"

namespace {

// A bare scene to stand on while the skin changes.
struct BareScene : GfScene {
    explicit BareScene(int32_t /*id*/) {}
};
constexpr int32_t kBareScene = 961;
GfTestSceneCreator<BareScene> gBareCreator(kBareScene);

const char* const kLanguages[] = {"en", "ru", "de", "es", "fr", "tr", "it", "cz",      "pl",
                                  "lt", "ua", "be", "bg", "sq", "id", "ko", "zh_hans", "zh_hant"};

// The options' language button names each language by the key "LANG_" + its code in capitals.
std::string LanguageKey(const char* code) {
    std::string key = std::string("LANG_") + code;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return key;
}

// The button faces (skin:button.png, and the medium faces of the boxes, fitted into their
// slots) draw a dark rim about a tenth of the face's height in from its edge and round their
// ends with a radius of about a quarter of the height; the other skins' stitching, frames and
// snow reach no further in than a fifth of the height at the sides and an eighth at the top. A
// caption keeps clear of them: a quarter of the height at each side (20 units of a 240 x 80
// button, leaving 200 a line) and a tenth at the top and bottom, room for two lines of the
// normal font, whose line boxes then start an eighth down.
constexpr float kFaceSideShare = 0.25f;
constexpr float kFaceEdgeShare = 0.1f;

// A box's title sits in a band of the panel that holds one line.
constexpr int kTitleLines = 1;

enum class FontSlot { Current, Small, Normal, Large };

// One text as a control shows it: the box the game draws it in (the control's rectangle) and
// the font, and whether a button face frames it.
struct Shown {
    GfWString text;
    GfFont* font = nullptr;
    GfVec2 box;
    bool onFace = false;
};

std::string Utf8(const GfWString& text) {
    std::string out = text.ToUtf8().c_str();
    for (size_t i = 0; (i = out.find('\n', i)) != std::string::npos; i += 2) {
        out.replace(i, 1, "\\n");
    }
    return out;
}

std::string Units(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%g", static_cast<double>(value));
    return buffer;
}

std::u16string Str(const GfWString& text) {
    return std::u16string(text.c_str());
}

// Every button and label below the control that has a text, drawn in its own font or else the
// current one.
void CollectTexts(GfGuiControl* control, GfFont* current, std::vector<Shown>* out) {
    for (int i = 0; i < control->children.Count(); ++i) {
        GfGuiControl* child = control->children.At(i);
        Shown shown;
        if (auto* button = dynamic_cast<GfGuiButton*>(child)) {
            shown.text = button->text;
            shown.font = button->font;
            shown.onFace = true;
        } else if (auto* label = dynamic_cast<GfGuiLabel*>(child)) {
            shown.text = label->text;
            shown.font = label->font;
        }
        if (!shown.text.IsEmpty()) {
            if (shown.font == nullptr) {
                shown.font = current;
            }
            shown.box = GfVec2(child->localRect.w, child->localRect.h);
            out->push_back(shown);
        }
        CollectTexts(child, current, out);
    }
}

// A screen's keys: a control must show each (or, for a prefix, begin with it).
struct Expected {
    const char* key;
    bool prefix = false;
    int lines = 0;  // the most lines it may take; 0: as many as its box holds
};

class TextFitTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        UseBuiltData();
        // The game's three fonts, read as the game reads them; the normal one is current.
        small = GfxSystem::CreateFont(
            assets->ResolvePath("screen:fonts_universal_bin/small").c_str(), "");
        normal = GfxSystem::CreateFont(
            assets->ResolvePath("screen:fonts_universal_bin/normal").c_str(), "");
        large = GfxSystem::CreateFont(
            assets->ResolvePath("screen:fonts_universal_bin/large").c_str(), "");
        ASSERT_NE(small, nullptr);
        ASSERT_NE(normal, nullptr);
        ASSERT_NE(large, nullptr);
        ASSERT_EQ(normal->GetLoadResult(), 0);
        ASSERT_GT(normal->GetLineHeight(), 0);
        assets->SetSmallFont(small);
        assets->SetNormalFont(normal);
        assets->SetLargeFont(large);
        assets->SetDefaultFont(normal);
        canvas.SetFont(normal);
    }

    void TearDown() override {
        GfGame::Destroy();
        delete small;
        delete normal;
        delete large;
        GameSceneTest::TearDown();
    }

    // The texts of another language, as the options switch them.
    void UseLanguage(const char* code) {
        assets->AddAlias("locale", (std::string("locale/") + code).c_str());
        assets->GetStrings().Reload();
        language = code;
    }

    GfFont* Font(FontSlot slot) const {
        switch (slot) {
            case FontSlot::Small:
                return small;
            case FontSlot::Normal:
                return normal;
            case FontSlot::Large:
                return large;
            case FontSlot::Current:
                break;
        }
        return canvas.GetFont();
    }

    const char* FontName(GfFont* font) const {
        return font == small ? "small" : font == normal ? "normal" : font == large ? "large" : "?";
    }

    // Empty when the text fits; else what does not fit, where, and by how much.
    std::string Misfit(const std::string& where, const char* key, const Shown& shown,
                       int lines = 0) const {
        const GfVec2 size = shown.font->MeasureTextW(shown.text.c_str(), shown.box.x);
        const float side = shown.onFace ? shown.box.y * kFaceSideShare : 0.0f;
        const float edge = shown.onFace ? shown.box.y * kFaceEdgeShare : 0.0f;
        GfVec2 room(shown.box.x - 2.0f * side, shown.box.y - 2.0f * edge);
        if (lines > 0) {
            room.y = std::min(room.y, static_cast<float>(lines * shown.font->GetLineHeight()));
        }
        if (size.x <= room.x && size.y <= room.y) {
            return std::string();
        }
        return language + " " + key + " \"" + Utf8(shown.text) + "\": " + Units(size.x) + " x " +
               Units(size.y) + " units in the " + FontName(shown.font) + " font, room " +
               Units(room.x) + " x " + Units(room.y) + " in the " + Units(shown.box.x) + " x " +
               Units(shown.box.y) + (shown.onFace ? " button" : " box") + " of the " + where +
               (skinName.empty() ? "" : " in the " + skinName + " skin");
    }

    // Checks every expected key on the top scene's controls.
    void CheckScreen(const std::string& where, const std::vector<Expected>& keys) {
        GfScene* top = game->GetTopScene();
        ASSERT_NE(top, nullptr) << where;
        std::vector<Shown> shown;
        CollectTexts(top->gui, canvas.GetFont(), &shown);
        for (const Expected& expected : keys) {
            const std::u16string text = Str(SceneText(expected.key));
            EXPECT_FALSE(text.empty()) << language << " has no text for " << expected.key;
            bool found = false;
            for (const Shown& s : shown) {
                const std::u16string own = Str(s.text);
                if (expected.prefix ? own.rfind(text, 0) == 0 : own == text) {
                    found = true;
                    const std::string misfit = Misfit(where, expected.key, s, expected.lines);
                    EXPECT_TRUE(misfit.empty()) << misfit;
                }
            }
            EXPECT_TRUE(found) << language << " " << where << " shows no " << expected.key;
        }
    }

    // Runs the check in every language.
    void ForEachLanguage(const std::function<void()>& check) {
        for (const char* code : kLanguages) {
            SCOPED_TRACE(code);
            UseLanguage(code);
            check();
        }
    }

    // Runs the check in every skin, each with its own faces and panels loaded afresh, as the
    // game loads them after the skin changes.
    void ForEachSkin(const std::function<void()>& check) {
        for (int32_t index = 0; index < SaveRecord::kSkins; ++index) {
            game->SwitchScene(kBareScene);
            Step();
            assets->UnloadAnimationClips();
            assets->UnloadImages();
            PlayerSettings2::Instance().Record().skinIndex = index;
            skinName = GameSkinNameByIndex(index);
            SCOPED_TRACE(skinName);
            check();
        }
        skinName.clear();
    }

    MessageBoxScene* Box() const { return dynamic_cast<MessageBoxScene*>(game->GetTopScene()); }

    static constexpr int kBoxSteps = 15;  // the panel clip settles at its sixth frame, 24 a second

    GfFontImpl* small = nullptr;
    GfFontImpl* normal = nullptr;
    GfFontImpl* large = nullptr;
    std::string language = "en";
    std::string skinName;  // empty outside ForEachSkin
};

// The largest score one level can give, and the largest total the level choice can show: every
// level solved with the whole clock left and no tip.
int32_t BestLevelScore(int32_t width) {
    return LevelScore(static_cast<float>(LevelTimeLimit(width)), width, 0);
}

int32_t HighestLevelScore() {
    int32_t best = 0;
    for (const BoardSize& size : kBoardSizeTable) {
        best = std::max(best, BestLevelScore(size.side));
    }
    return best;
}

TEST_F(TextFitTest, TheMenuButtonsAndTheQuitQuestionFitInEveryLanguageAndSkin) {
    ForEachSkin([&] {
        ForEachLanguage([&] {
            game->SwitchScene(kSceneMenu);
            Step();
            auto* menu = dynamic_cast<MenuScene*>(game->GetTopScene());
            ASSERT_NE(menu, nullptr);
            CheckScreen("main menu", {{"PLAY"}, {"TUTORIAL"}, {"SKIN"}, {"OPTIONS"}, {"EXIT"}});
            menu->OnBack();
            Step(kBoxSteps);
            ASSERT_NE(Box(), nullptr);
            CheckScreen(
                "quit question",
                {{"EXIT_WARNING"}, {"WARNING", false, kTitleLines}, {"BTN_YES"}, {"BTN_NO"}});
        });
    });
}

// The boxes of a level in play and of the editor, opened as their screens open them.
TEST_F(TextFitTest, TheBoxesOfPlayAndOfTheEditorFitInEveryLanguageAndSkin) {
    enum class Kind { Ok, Text, Question, Price, Reward };
    struct BoxCase {
        const char* where;
        Kind kind;
        const char* textKey;  // null: no text, or one that is not a key
        const char* titleKey;
        const char* okKey;
        const char* noKey;
        FontSlot font;
        int32_t score;  // a score panel at the top when above 0
    };
    const int32_t best = HighestLevelScore();
    std::vector<BoxCase> cases = {
        {"restart question", Kind::Question, "REPLAY_WARNING", "REPLAY", "BTN_YES", "BTN_NO",
         FontSlot::Current, 0},
        {"tip offer", Kind::Price, "BUY_TIP", "USE_TIP", "BTN_YES", "BTN_NO", FontSlot::Current, 0},
        {"no-token box", Kind::Ok, "HOW_TO_GET_TOKEN", "TOKEN_REQURED", "BTN_OK", nullptr,
         FontSlot::Normal, 0},
        {"leave-level question", Kind::Question, "PROGRESS_WARNING", "WARNING", "BTN_YES", "BTN_NO",
         FontSlot::Current, 0},
        {"pause box", Kind::Text, "PAUSED_MSG", "PAUSED_TITLE", "PLAY", nullptr, FontSlot::Normal,
         0},
        {"level result", Kind::Ok, "LEVEL_COMPLETED", "CONGRATULATIONS", "BTN_OK", nullptr,
         FontSlot::Large, best},
        {"better result", Kind::Ok, "LEVEL_COMPLETED_BETTER", "CONGRATULATIONS", "BTN_OK", nullptr,
         FontSlot::Large, best},
        {"token reward", Kind::Reward, nullptr, "GOT_TOKEN", "BTN_OK", nullptr, FontSlot::Current,
         best},
        {"tutorial reward", Kind::Reward, nullptr, "EPISODE_COMPLETED_T", "BTN_OK", nullptr,
         FontSlot::Current, best},
        {"editor's unfinished-board box", Kind::Ok, "ERROR", "ERROR_CONNECT_ALL_DOTS", "BTN_OK",
         nullptr, FontSlot::Normal, 0},
        {"editor's saved box", Kind::Ok, nullptr, "SUCCESS", "BTN_OK", nullptr, FontSlot::Normal,
         0},
    };
    // The episode's key is built from its board size, as the game builds it.
    std::vector<std::string> episodeKeys;
    for (const BoardSize& size : kBoardSizeTable) {
        episodeKeys.push_back(std::string("EPISODE_COMPLETED_") + size.name);
    }
    for (const std::string& key : episodeKeys) {
        cases.push_back({"episode reward", Kind::Reward, nullptr, key.c_str(), "BTN_OK", nullptr,
                         FontSlot::Current, best});
    }

    ForEachSkin([&] {
        game->SwitchScene(kSceneMenu);
        Step();
        ForEachLanguage([&] {
            for (const BoxCase& c : cases) {
                SCOPED_TRACE(c.where);
                const GfWString text = c.textKey != nullptr
                                           ? SceneText(c.textKey)
                                           : GfWString(u"Level saved at\n'levels/8x8/level01.txt'");
                GfFont* font = c.font == FontSlot::Current ? nullptr : Font(c.font);
                if (c.score > 0) {
                    SetPendingScore(c.score);
                }
                switch (c.kind) {
                    case Kind::Ok:
                        ShowOkBox(text, SceneText(c.titleKey), nullptr, font);
                        break;
                    case Kind::Text:
                        ShowTextBox(text, SceneText(c.titleKey), SceneText(c.okKey), nullptr, font);
                        break;
                    case Kind::Question:
                        ShowQuestionBox(text, SceneText(c.titleKey), SceneText(c.okKey),
                                        SceneText(c.noKey), nullptr, nullptr, font);
                        break;
                    case Kind::Price:
                        ShowPriceQuestion(text, SceneText(c.titleKey), SceneText("1_CURRENCY"),
                                          SceneText(c.okKey), SceneText(c.noKey), nullptr, nullptr,
                                          font);
                        break;
                    case Kind::Reward:
                        ShowRewardBox(SceneText(c.titleKey), SceneText(c.okKey), 5, nullptr);
                        break;
                }
                // A score panel counts up by ten an update before it shows the whole score.
                Step(c.score > 0 ? c.score / ScorePanelBase::kCountStep + kBoxSteps : kBoxSteps);
                ASSERT_NE(Box(), nullptr);
                std::vector<Expected> keys = {{c.titleKey, false, kTitleLines}, {c.okKey}};
                if (c.textKey != nullptr) {
                    keys.push_back({c.textKey});
                }
                if (c.noKey != nullptr) {
                    keys.push_back({c.noKey});
                }
                if (c.score > 0) {
                    keys.push_back({"SCORE", true});
                }
                CheckScreen(c.where, keys);
                game->PopScene();
                Step();
            }
        });
    });
}

TEST_F(TextFitTest, TheLevelChoiceShowsTheHighestTotalScoreInEveryLanguage) {
    // Every level with its best score, so the strip shows the widest number it can.
    SaveRecord& record = PlayerSettings2::Instance().Record();
    for (int32_t e = 0; e < kBoardSizeCount; ++e) {
        record.episodeTotal[e + 1] =
            SaveRecord::kLevelsPerEpisode * BestLevelScore(kBoardSizeTable[e].side);
    }
    for (int32_t level = 0; level < SaveRecord::kTutorialLevels; ++level) {
        record.episodeTotal[0] += BestLevelScore(TutorialLevelSide(level));
    }
    ForEachLanguage([&] {
        game->SwitchScene(kSceneChooseLevel);
        Step(3);
        ASSERT_NE(dynamic_cast<ChooseLevelScene*>(game->GetTopScene()), nullptr);
        CheckScreen("level choice", {{"SCORE", true}});
    });
}

TEST_F(TextFitTest, TheRewardWaitAndItsErrorBoxFitInEveryLanguage) {
    ForEachLanguage([&] {
        game->SwitchScene(kSceneRewardWait);
        Step();
        auto* wait = dynamic_cast<RewardedAdsScene*>(game->GetTopScene());
        ASSERT_NE(wait, nullptr);
        CheckScreen("reward wait", {{"REWARD_TITLE"}, {"BTN_NO"}});
        // Nothing in the game starts the wait; were it running, its end would show the box.
        wait->waitTimer.paused = false;
        const int waitSteps =
            static_cast<int>(RewardedAdsScene::kWaitSeconds * 1000.0f) / static_cast<int>(kStepMs);
        Step(waitSteps + kBoxSteps);
        ASSERT_NE(Box(), nullptr);
        CheckScreen("reward wait's error box",
                    {{"REWARD_FAILED"}, {"ERROR", false, kTitleLines}, {"BTN_OK"}});
    });
}

// Screens whose controls are sized by their layout rather than built here yet: each row is a
// text key on a control of the size and font the screen gives it.
TEST_F(TextFitTest, TheOptionsSkinCreditsAndLanguagesScreensFitInEveryLanguage) {
    struct Row {
        const char* where;
        const char* key;
        FontSlot font;
        GfVec2 box;
        bool onFace;
    };
    const GfVec2 screen = GfGetScreenSize().ToVec2();
    const GfVec2 button(240.0f, 80.0f);  // the large button of these screens
    const float cornerInset = 40.0f;     // the bottom-right button's inset on both axes
    const float aboveButton = screen.y - cornerInset - button.y;
    std::vector<Row> rows = {
        {"options", "BTN_APPLY", FontSlot::Current, button, true},
        {"options", "WINDOW_MODE_WINDOW", FontSlot::Current, button, true},
        {"options", "WINDOW_MODE_FULLSCREEN", FontSlot::Current, button, true},
        {"options", "LANGUAGE", FontSlot::Normal, button, false},
        {"options", "MARKERS", FontSlot::Normal, button, false},
        {"options", "MARKERS_ENABLED", FontSlot::Current, button, true},
        {"options", "MARKERS_DISABLED", FontSlot::Current, button, true},
        {"skin screen", "CHOOSE_SKIN", FontSlot::Normal, button, false},
        {"skin screen", "SKIN_DEFAULT", FontSlot::Current, button, true},
        {"skin screen", "SKIN_WATER", FontSlot::Current, button, true},
        {"skin screen", "SKIN_DOTS", FontSlot::Current, button, true},
        {"skin screen", "SKIN_NATURE", FontSlot::Current, button, true},
        {"skin screen", "SKIN_PAPER", FontSlot::Current, button, true},
        {"skin screen", "SKIN_FLUFFARIA", FontSlot::Current, button, true},
        {"skin screen", "SKIN_HALLOWEEN", FontSlot::Current, button, true},
        {"skin screen", "SKIN_WINTER", FontSlot::Current, button, true},
        {"skin screen", "BTN_APPLY", FontSlot::Current, button, true},
        {"skin screen", "BTN_UNLOCK", FontSlot::Current, button, true},
        {"skin screen", "UNLOCK_TEXT1", FontSlot::Normal, GfVec2(screen.x / 2, aboveButton), false},
        {"skin screen", "UNLOCK_TEXT2", FontSlot::Normal, GfVec2(screen.x / 2, aboveButton), false},
        {"skin screen", "UNLOCK_TEXT3", FontSlot::Normal, GfVec2(screen.x / 2, aboveButton), false},
        {"credits", "CREDITS_TEXT", FontSlot::Normal, GfVec2(screen.x, aboveButton), false},
        {"credits", "BTN_OK", FontSlot::Current, button, true},
        {"languages screen", "LANGUAGE", FontSlot::Large, GfVec2(screen.x, button.y), false},
    };
    // The language button names each language in that language.
    std::vector<std::string> languageKeys;
    for (const char* code : kLanguages) {
        languageKeys.push_back(LanguageKey(code));
    }
    for (const std::string& key : languageKeys) {
        rows.push_back({"options", key.c_str(), FontSlot::Current, button, true});
    }
    ForEachLanguage([&] {
        for (const Row& row : rows) {
            Shown shown;
            shown.text = SceneText(row.key);
            EXPECT_FALSE(shown.text.IsEmpty()) << language << " has no text for " << row.key;
            shown.font = Font(row.font);
            shown.box = row.box;
            shown.onFace = row.onFace;
            const std::string misfit = Misfit(row.where, row.key, shown);
            EXPECT_TRUE(misfit.empty()) << misfit;
        }
    });
}

// The rule itself, on a menu button with the built normal font: a caption that reaches the
// face's rounded ends fails, the same words on two lines pass, and a third line does not fit;
// a box's title band takes one line although its slot is two lines high.
TEST_F(TextFitTest, ACaptionNearTheRimFailsTwoLinesFitTheFaceAndATitleTakesOne) {
    game->SwitchScene(kSceneMenu);
    Step();
    auto* menu = dynamic_cast<MenuScene*>(game->GetTopScene());
    ASSERT_NE(menu, nullptr);
    Shown shown;
    shown.font = normal;
    shown.box = GfVec2(menu->playButton->localRect.w, menu->playButton->localRect.h);
    shown.onFace = true;
    ASSERT_EQ(shown.box.x, static_cast<float>(MenuScene::kButtonWidth));

    shown.text = GfWString(u"Pantalla completa");
    const float wide = static_cast<float>(normal->GetTextWidthW(shown.text.c_str()));
    ASSERT_GT(wide, 200.0f);
    ASSERT_LT(wide, shown.box.x);
    const std::string misfit = Misfit("main menu", "PLAY", shown);
    EXPECT_NE(misfit.find("en PLAY \"Pantalla completa\": " + Units(wide) + " x 30 units"),
              std::string::npos)
        << misfit;
    EXPECT_NE(misfit.find("room 200 x 64 in the 240 x 80 button of the main menu"),
              std::string::npos)
        << misfit;

    shown.text = GfWString(u"Pantalla\ncompleta");
    EXPECT_EQ(Misfit("main menu", "PLAY", shown), "");
    shown.text = GfWString(u"Pantalla\ncompleta\nahora");
    EXPECT_NE(Misfit("main menu", "PLAY", shown), "");

    shown.onFace = false;
    shown.box = GfVec2(540.0f, 62.0f);
    shown.text = GfWString(u"Pantalla\ncompleta");
    EXPECT_EQ(Misfit("quit question", "WARNING", shown), "");
    EXPECT_NE(Misfit("quit question", "WARNING", shown, kTitleLines).find("room 540 x 30"),
              std::string::npos);
}

}  // namespace
