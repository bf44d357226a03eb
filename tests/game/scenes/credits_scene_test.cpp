// The credits and languages screens without a window, with the built data and fonts: the OK
// button's corner, the text areas and their looks, OK's way back to the menu, and the whole
// credits text standing in its area, unwrapped, in every language.
#include "game/scenes/credits_scene.h"

#include <gtest/gtest.h>

#include <string>

#include "game/progress/player_settings.h"
#include "game/scenes/menu_scene.h"
#include "game/scenes/scene_ids.h"
#include "game/scenes/the_app.h"
#include "game/skins/game_skin.h"
#include "gfx/runtime/font/gf_font.h"
#include "gfx/runtime/gui/gf_gui_button.h"
#include "gfx/runtime/gui/gf_gui_hlayout.h"
#include "gfx/runtime/gui/gf_gui_label.h"
#include "gfx/runtime/gui/gf_scene_gui.h"
#include "gfx/runtime/platform/gfx_settings.h"
#include "gfx/runtime/platform/gfx_system.h"
#include "tests/game/scenes/scene_fixture.h"

namespace {

constexpr int kNatureSkin = 3;

class CreditsSceneTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        UseBuiltData();
        normal = Font("screen:fonts_universal_bin/normal");
        large = Font("screen:fonts_universal_bin/large");
        assets->SetNormalFont(normal);
        assets->SetLargeFont(large);
    }
    void TearDown() override {
        GfGame::Destroy();
        delete normal;
        delete large;
        GameSceneTest::TearDown();
    }

    GfFont* Font(const char* path) {
        return GfxSystem::CreateFont(assets->ResolvePath(path).c_str(), "");
    }

    template <class Scene>
    Scene* Open(int32_t id) {
        game->SwitchScene(id);
        Step();
        return dynamic_cast<Scene*>(game->GetTopScene());
    }

    std::u16string Text(const char* key) const {
        const char16_t* text = assets->GetStrings().Get(key);
        return text != nullptr ? text : u"";
    }

    GfFont* normal = nullptr;
    GfFont* large = nullptr;
};

void ExpectRect(const GfRect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.w, w);
    EXPECT_FLOAT_EQ(r.h, h);
}

// The OK button both screens share, as a player meets it.
void ExpectOkButton(const OkButtonScene& scene, const std::u16string& okText) {
    ASSERT_NE(scene.okButton, nullptr);
    ExpectRect(scene.okButton->GetBounds(), 744.0f, 480.0f, 240.0f, 80.0f);
    EXPECT_EQ(scene.okButton->faceTints.Get(kGfGuiStateNormal), GfColorRGBA(255, 255, 255, 100));
    EXPECT_EQ(std::u16string(scene.okButton->text.c_str()), okText);
    EXPECT_FALSE(okText.empty());
    EXPECT_EQ(scene.okButton->handler, static_cast<const GfGuiEventHandler*>(&scene));
}

}  // namespace

TEST_F(CreditsSceneTest, TheCreditsFillTheScreenAboveTheOkButton) {
    CreditsScene* credits = Open<CreditsScene>(kSceneCredits);
    ASSERT_NE(credits, nullptr);
    ExpectOkButton(*credits, Text("BTN_OK"));
    ASSERT_NE(credits->creditsLabel, nullptr);
    ExpectRect(credits->creditsLabel->GetBounds(), 0.0f, 0.0f, 1024.0f, 480.0f);
    EXPECT_EQ(std::u16string(credits->creditsLabel->text.c_str()), Text("CREDITS_TEXT"));
    EXPECT_FALSE(Text("CREDITS_TEXT").empty());
    EXPECT_EQ(credits->creditsLabel->font, normal);

    // Drawn centred both ways in that area, in its own pale colour, in the normal font.
    canvas.calls.clear();
    credits->Render();
    int drawn = 0;
    for (const GfRecordingCanvas::Call& call : canvas.calls) {
        if (call.kind != GfRecordingCanvas::Kind::DrawText || call.text != Text("CREDITS_TEXT")) {
            continue;
        }
        ++drawn;
        EXPECT_FLOAT_EQ(call.w, 1024.0f);
        EXPECT_FLOAT_EQ(call.h, 480.0f);
        EXPECT_EQ(call.horizontal, 1);
        EXPECT_EQ(call.vertical, 1);
        EXPECT_EQ(call.color, GfColorRGBA(240, 245, 255, 255));
        EXPECT_EQ(call.font, normal);
    }
    EXPECT_EQ(drawn, 1);
}

TEST_F(CreditsSceneTest, TheLanguagesScreenShowsItsTitleInTheSkinsTextColour) {
    PlayerSettings2::Instance().Record().skinIndex = kNatureSkin;
    LanguagesScene* languages = Open<LanguagesScene>(kSceneLanguages);
    ASSERT_NE(languages, nullptr);
    ExpectOkButton(*languages, Text("BTN_OK"));
    ASSERT_NE(languages->titleLabel, nullptr);
    ExpectRect(languages->titleLabel->GetBounds(), 0.0f, 0.0f, 1024.0f, 80.0f);
    EXPECT_EQ(std::u16string(languages->titleLabel->text.c_str()), Text("LANGUAGE"));
    EXPECT_EQ(languages->titleLabel->font, large);
    EXPECT_EQ(languages->titleLabel->textColors.Get(0), GfColorRGBA(32, 64, 0, 255));
    EXPECT_EQ(languages->titleLabel->textAlignment.x, kGfGuiAlignCenter);
    EXPECT_EQ(languages->titleLabel->textAlignment.y, kGfGuiAlignCenter);
}

TEST_F(CreditsSceneTest, OkGoesStraightToTheMenuWhichSlidesIn) {
    for (int32_t id : {kSceneCredits, kSceneLanguages}) {
        SCOPED_TRACE(id);
        OkButtonScene* scene = Open<OkButtonScene>(id);
        ASSERT_NE(scene, nullptr);
        // A click on the text does nothing.
        Click(512, 40);
        ASSERT_EQ(game->GetCurrentSceneId(), id);
        scene->OnClick(scene->gui);
        Step();
        ASSERT_EQ(game->GetCurrentSceneId(), id);

        // The release on OK switches within its own step, without a fade.
        game->OnPointerEvent(864, 520, 0, GfScene::kPointerDown);
        Step();
        ASSERT_EQ(game->GetCurrentSceneId(), id);
        game->OnPointerEvent(864, 520, 0, GfScene::kPointerUp);
        Step();
        ASSERT_EQ(game->GetCurrentSceneId(), kSceneMenu);
        MenuScene* menu = dynamic_cast<MenuScene*>(game->GetTopScene());
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->sliding);
        EXPECT_LT(menu->buttonColumn->position.x, -500.0f);
        Step(120);
        EXPECT_FALSE(menu->sliding);
        EXPECT_FLOAT_EQ(menu->buttonColumn->position.x, 0.0f);
    }
}

TEST_F(CreditsSceneTest, TheWholeCreditsTextStandsInItsAreaInEveryLanguage) {
    ASSERT_GT(normal->GetLineHeight(), 0);
    for (int32_t i = 0; i < kGfxLanguageCount; ++i) {
        const char* code = GfxLanguageCode(i);
        SCOPED_TRACE(code);
        assets->AddAlias("locale", (std::string("locale/") + code).c_str());
        assets->GetStrings().Reload();
        CreditsScene* credits = Open<CreditsScene>(kSceneCredits);
        ASSERT_NE(credits, nullptr);
        const GfWString& text = credits->creditsLabel->text;
        ASSERT_FALSE(text.IsEmpty());
        const GfRect area = credits->creditsLabel->GetBounds();
        // The area's width breaks no line: the text is as tall as it is unbroken, and all of it
        // fits the area's height, so nothing is cut off and nothing needs to scroll.
        const GfVec2 unbroken = normal->MeasureTextW(text.c_str(), 0.0f);
        const GfVec2 boxed = normal->MeasureTextW(text.c_str(), area.w);
        EXPECT_LE(unbroken.x, area.w);
        EXPECT_FLOAT_EQ(boxed.y, unbroken.y);
        EXPECT_LE(boxed.y, area.h);
        EXPECT_GE(boxed.y, 10.0f * static_cast<float>(normal->GetLineHeight()));
    }
}
