// The menu: its column and buttons from the built data, the fallbacks without data, the slide,
// where each button leads, the question before quitting and the quit fade.
#include "game/scenes/menu_scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/scenes/gf_gui_screen_overlay.h"
#include "game/scenes/scene_ids.h"
#include "game/skins/game_skin.h"
#include "gfx/runtime/gui/gf_gui_button.h"
#include "gfx/runtime/gui/gf_gui_hlayout.h"
#include "gfx/runtime/gui/gf_scene_gui.h"
#include "tests/game/scenes/scene_fixture.h"
#include "tests/gfx/runtime/gf_test_scene_creator.h"

namespace {

// The menu with what its transitions will do in view.
class MenuProbe : public MenuScene {
public:
    // These read what OnClick has set up for the transition, so a test can check the destination
    // without letting the switch run.
    int32_t Target() const { return targetSceneId; }
    bool Overlay() const { return pushOverlay; }
    GfSceneParams& Params() { return nextParams; }
};

// Records the parameters a scene is made with.
class ParamsScene : public GfScene {
public:
    explicit ParamsScene(int32_t) {}
    // Copies the parameters out, because the test reads them after Init has returned. Handlers
    // among them are bare pointers, so the copy refers to the same objects.
    void Init(GfSceneParams* p) override { params = *p; }
    GfSceneParams params;
};

class MenuSceneTest : public GameSceneTest {
protected:
    // The menu is built outside the game's scene stack. The test owns it and has to drive it by
    // hand with Tick or Update.
    std::unique_ptr<MenuProbe> MakeMenu() {
        auto menu = std::make_unique<MenuProbe>();
        GfSceneParams none;
        menu->Init(&none);
        return menu;
    }
    static std::u16string Text(const GfGuiButton* b) { return b->text.c_str(); }
};

}  // namespace

TEST_F(MenuSceneTest, TheColumnHoldsTheFiveButtonsWithTheirTextsAndSpacing) {
    UseBuiltData();
    std::unique_ptr<MenuProbe> menu = MakeMenu();
    // button.png is 160 pixels high: 8 %.
    EXPECT_EQ(menu->buttonColumn->spacingY, 8);
    EXPECT_EQ(menu->buttonColumn->itemsPerRow, 1);
    const struct {
        GfGuiButton* button;
        const char* key;
        // Neighbouring centres lie 92.8 units apart. The column itself starts a screen's width to
        // the left, so these positions are within the column and not on the screen.
        float centreY;
    } rows[] = {{menu->playButton, "PLAY", 120.8f},
                {menu->tutorialButton, "TUTORIAL", 213.6f},
                {menu->skinButton, "SKIN", 306.4f},
                {menu->optionsButton, "OPTIONS", 399.2f},
                {menu->exitButton, "EXIT", 492.0f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        ASSERT_NE(row.button, nullptr);
        EXPECT_EQ(row.button->parent, menu->buttonColumn);
        EXPECT_EQ(Text(row.button), std::u16string(assets->GetStrings().Get(row.key)));
        // A caption could equal its table entry with both of them blank; this rules that out.
        EXPECT_FALSE(row.button->text.IsEmpty());
        EXPECT_FLOAT_EQ(row.button->position.x, 160.0f);
        EXPECT_NEAR(row.button->position.y, row.centreY, 1e-3);
        EXPECT_EQ(row.button->textColors.Get(0), menu->GetSkin()->titleColor);
    }
    // The logo in the top right third, the pile below it with the count on it.
    const GfRect logo = menu->logoControl->GetBounds();
    EXPECT_FLOAT_EQ(logo.x + logo.w, 1024.0f);
    // A third of the 600-unit screen height.
    EXPECT_FLOAT_EQ(logo.h, 200.0f);
    ASSERT_NE(menu->tokenPile, nullptr);
    EXPECT_EQ(menu->tokenPile->children.Count(), 1);
    // The pile's lower edge rests on the bottom of the screen.
    EXPECT_FLOAT_EQ(menu->tokenPile->GetBounds().y + menu->tokenPile->GetBounds().h, 600.0f);
}

TEST_F(MenuSceneTest, WithoutDataTheSpacingIsFourAndTheTextsAreEmpty) {
    std::unique_ptr<MenuProbe> menu = MakeMenu();
    EXPECT_EQ(menu->buttonColumn->spacingY, 4);
    // Both heights give a twentieth of the pixels: 80 / 20 = 4 and 160 / 20 = 8. The menu without
    // an image gets the same 4 as an 80-pixel one.
    EXPECT_EQ(MenuScene::ColumnSpacing(80), 4);
    EXPECT_EQ(MenuScene::ColumnSpacing(160), 8);
    // The buttons have to exist even without data; only their captions are missing.
    for (GfGuiButton* b : {menu->playButton, menu->tutorialButton, menu->skinButton,
                           menu->optionsButton, menu->exitButton}) {
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->text.IsEmpty());
    }
}

TEST_F(MenuSceneTest, TheColumnSlidesInFromTheLeftAndSnapsHome) {
    std::unique_ptr<MenuProbe> menu = MakeMenu();
    EXPECT_FLOAT_EQ(menu->buttonColumn->position.x, -1024.0f);
    // Each 33 ms step closes 13.2 % of the distance; the last 0.05 units are jumped.
    float previous = -1024.0f;
    int steps = 0;
    // The bound of 200 ends the loop if the slide never settles, and the checks after it then fail
    // instead of the test hanging.
    while (menu->sliding && steps < 200) {
        menu->Update();
        ++steps;
        // The column may only move right, so an overshoot that swings back would fail here.
        EXPECT_GE(menu->buttonColumn->position.x, previous);
        previous = menu->buttonColumn->position.x;
    }
    EXPECT_FALSE(menu->sliding);
    // What is left after n steps is 1024 * 0.868^n. That is about 0.051 after 70 steps and 0.044
    // after 71, so the 71st is the first to come under 0.05 and jump home.
    EXPECT_EQ(steps, 71);
    EXPECT_FLOAT_EQ(menu->buttonColumn->position.x, 0.0f);
    EXPECT_FLOAT_EQ(menu->buttonColumn->position.y, 0.0f);
}

TEST_F(MenuSceneTest, EachButtonLeadsWhereItSays) {
    const struct {
        const char* name;
        // A pointer to member, because each row makes a new menu and the button can only be looked
        // up once that menu exists.
        GfGuiButton* MenuScene::*button;
        // Play and tutorial open the same scene; only the mode parameter tells them apart.
        int32_t target;
        int32_t mode;  // the "mode" parameter, 0 for none
    } rows[] = {{"play", &MenuScene::playButton, kSceneChooseLevel, 0},
                {"tutorial", &MenuScene::tutorialButton, kSceneChooseLevel, 1},
                {"skins", &MenuScene::skinButton, kSceneSkins, 0},
                {"options", &MenuScene::optionsButton, kSceneOptions, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<MenuProbe> menu = MakeMenu();
        menu->Tick();  // the fade-in, without a clip, ends at once
        ASSERT_FALSE(menu->IsTransitionRunning());
        menu->OnClick(menu.get()->*row.button);
        EXPECT_EQ(menu->Target(), row.target);
        EXPECT_FALSE(menu->Overlay());
        // For a row without a mode, Get still yields a parameter that reads 0. The Contains check
        // after it tells a missing key from one set to 0, and shows that Get did not add it.
        EXPECT_EQ(menu->Params().Get(GfString_c("mode"))->GetInt(), row.mode);
        EXPECT_EQ(menu->Params().Contains(GfString_c("mode")), row.mode != 0);
    }
}

TEST_F(MenuSceneTest, ExitAsksFirstAndYesFadesToBlackOverEveryScene) {
    // The question's box, standing in until there is one.
    std::unique_ptr<GfTestSceneCreator<ParamsScene>> box;
    if (GfSceneCreator::Find(kSceneMessageBox) == nullptr) {
        box = std::make_unique<GfTestSceneCreator<ParamsScene>>(kSceneMessageBox);
    }
    UseBuiltData();
    game->SwitchScene(kSceneMenu);
    // The switch is queued, so the menu is on top only after a step. The box pushed by the click
    // below needs one too.
    Step();
    MenuScene* menu = static_cast<MenuScene*>(game->GetTopScene());
    menu->OnClick(menu->exitButton);
    Step();
    ASSERT_EQ(game->GetCurrentSceneId(), kSceneMessageBox);
    // The menu stays on the stack under the question.
    ASSERT_EQ(game->GetSceneCount(), 2);
    if (box != nullptr) {
        GfSceneParams& p = static_cast<ParamsScene*>(game->GetTopScene())->params;
        EXPECT_EQ(p.Get(GfString_c("type"))->GetInt(), 1);
        EXPECT_EQ(std::u16string(p.Get(GfString_c("text"))->GetWString().c_str()),
                  std::u16string(assets->GetStrings().Get("EXIT_WARNING")));
        EXPECT_EQ(p.Get(GfString_c("no_handler"))->GetPointer(), nullptr);
        // Yes: the box is closed and its handler run.
        std::unique_ptr<GfDelegate<void>> yes(
            static_cast<GfDelegate<void>*>(p.Get(GfString_c("ok_handler"))->GetPointer()));
        // The handler travels as a bare pointer and ParamsScene never deletes it, so the test
        // takes ownership.
        ASSERT_NE(yes, nullptr);
        // The pop is queued as well; the step lets the menu come back on top before the handler
        // runs.
        game->PopScene();
        Step();
        yes->Invoke();
        GfGuiControl* overlay = game->GetOverlayScene()->gui;
        // Last moves the list's cursor and reports whether there is a child, so it has to come
        // before GetCurrent.
        ASSERT_TRUE(overlay->children.Last());
        auto* fade = dynamic_cast<GfGuiScreenOverlay*>(overlay->children.GetCurrent());
        ASSERT_NE(fade, nullptr);
        EXPECT_FLOAT_EQ(fade->duration, 0.3f);
        Step();
        // The first step still shows the colour for time zero, fully transparent.
        EXPECT_EQ(fade->fillColors.Get(0), GfColorRGBA(0, 0, 0, 0));
        Step(8);  // 0.3 s is passed in the 10th step
        EXPECT_FALSE(fade->finished);
        Step();
        EXPECT_TRUE(fade->finished);
    }
}

namespace {

struct Counter {
    void Hit() { ++hits; }
    int hits = 0;
};

}  // namespace

TEST_F(MenuSceneTest, TheScreenFadeDarkensOverItsTimeAndFinishesOnce) {
    // Declared before the fade so that it outlives it: the delegate holds the counter's address.
    Counter counter;
    std::unique_ptr<GfGuiScreenOverlay> fade(CreateScreenFade(
        GfColorRGBA(0, 0, 0, 255), 0.3f, GfDelegate<void>(&counter, &Counter::Hit)));
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->size.x, 1024.0f);
    EXPECT_TRUE(fade->IsInputEnabled());
    // Each tick shows the time passed before it, at 33 ms a tick: the second gives 255 * 0.033 /
    // 0.3 = 28 and the tenth 252. The eleventh would pass 255 and is held there.
    const int alphas[] = {0, 28, 56, 84, 112, 140, 168, 196, 224, 252, 255, 255};
    for (int expected : alphas) {
        fade->Tick();
        EXPECT_EQ(fade->fillColors.Get(0).a, expected);
    }
    // Ticks well past the end, where a handler run on each finished tick would raise the count
    // above one.
    for (int i = 0; i < 20; ++i) {
        fade->Tick();
    }
    EXPECT_EQ(counter.hits, 1);
}
