// The skin scene over the menu, with the built data, clicked through the scene manager: what
// the record makes available, unlocking, the preview and its restyled buttons, the GUI tick
// a click asks for, and leaving: a pop for the skin in use, a new menu with emptied caches
// for another one, with toasts and token counters on the overlay through the change.
#include "game/scenes/skin_scene.h"

#include <gtest/gtest.h>

#include <string>

#include "game/board/g_board.h"
#include "game/scenes/choose_level_scene.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/menu_scene.h"
#include "game/scenes/scene_ids.h"
#include "game/scenes/toast.h"
#include "game/scenes/token_counter.h"
#include "game/skins/game_skin.h"
#include "gfx/runtime/anim/gf_animation_player.h"
#include "gfx/runtime/gui/gf_gui_button.h"
#include "gfx/runtime/gui/gf_gui_label.h"
#include "gfx/runtime/gui/gf_scene_gui.h"
#include "gfx/runtime/world/gf_game_object.h"
#include "gfx/runtime/world/gf_game_world.h"
#include "tests/game/e2e/skin_layout.h"
#include "tests/game/scenes/scene_fixture.h"

namespace {

constexpr int32_t kDefault = 0;
constexpr int32_t kWater = 1;
constexpr int32_t kDots = 2;
constexpr int32_t kNature = 3;
constexpr int32_t kPaper = 4;

// Frees of the caches, counted on the way to the fixture's own hooks.
struct FreeCount {
    static inline int images = 0;
    static inline int clips = 0;
    static inline GfAssetHooks next;
    static void Image(GfImage* image) {
        ++images;
        next.freeImage(image);
    }
    static void Clip(GfAnimationClip* clip) {
        ++clips;
        next.freeClip(clip);
    }
};

// Tells whether any control was ticked while the scene was inside a click's handling.
class ClickProbeScene : public SkinScene {
public:
    void OnClick(GfGuiControl* control) override {
        insideClick = true;
        SkinScene::OnClick(control);
        insideClick = false;
    }
    bool insideClick = false;
};

class TickProbe : public GfGuiControl {
public:
    explicit TickProbe(const ClickProbeScene* scene)
        : GfGuiControl(GfVec2(0.0f, 0.0f), GfVec2(1.0f, 1.0f), 0, 0), scene(scene) {}
    void Update() override {
        ++ticks;
        tickedInsideClick = tickedInsideClick || scene->insideClick;
    }
    const ClickProbeScene* scene;
    int ticks = 0;
    bool tickedInsideClick = false;
};

GameSceneCreatorFor<ClickProbeScene, 908> gClickProbeCreator;

class SkinSceneTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        UseBuiltData();
        FreeCount::images = FreeCount::clips = 0;
        FreeCount::next = GfAssets::GetHooks();
        GfAssetHooks hooks = FreeCount::next;
        hooks.freeImage = &FreeCount::Image;
        hooks.freeClip = &FreeCount::Clip;
        GfAssets::SetHooks(hooks);
    }

    // The menu, then the skin scene (or another id) pushed over it, as the menu's SKIN does.
    SkinScene* Open(int32_t sceneId = kSceneSkins) {
        game->SwitchScene(kSceneMenu);
        Step();
        menu = dynamic_cast<MenuScene*>(game->GetTopScene());
        game->PushScene(sceneId, false);
        Step();
        return dynamic_cast<SkinScene*>(game->GetTopScene());
    }

    // A press and a release on a control's centre, then the step its click is reported in.
    void ClickOn(GfGuiControl* control) {
        control->UpdateTransforms();
        const GfVec2 centre =
            control->world.Apply(GfVec2(control->localRect.w * 0.5f, control->localRect.h * 0.5f));
        Click(static_cast<int32_t>(centre.x), static_cast<int32_t>(centre.y));
        Step();
    }

    std::u16string Text(const char* key) { return assets->GetStrings().Get(key); }
    static std::u16string Shown(const GfGuiLabel* label) { return label->text.c_str(); }
    static int CheckedCount(const SkinScene* scene) {
        int count = 0;
        for (const GfGuiCheckButton* button : scene->skinButtons) {
            count += button->checked ? 1 : 0;
        }
        return count;
    }
    static const char* Face(const GfGuiButton* button, int32_t state) {
        return button->faceAnimations.entries[state].sourceName.c_str();
    }

    MenuScene* menu = nullptr;
};

}  // namespace

TEST_F(SkinSceneTest, WhatTheRecordHoldsDecidesBetweenApplyAndUnlock) {
    const struct {
        const char* name;
        uint32_t tokens;
        int32_t skinIndex;
        uint8_t unlocked[kGameSkinCount];
        int32_t choose;  // a skin button clicked, or -1
        int32_t checked;
        bool apply, unlock, unlockEnabled;
        const char* info;
    } cases[] = {
        {"a new player", 1, 0, {1}, -1, kDefault, true, false, false, "UNLOCK_TEXT1"},
        {"a new player on water", 1, 0, {1}, kWater, kWater, false, true, false, "UNLOCK_TEXT3"},
        {"seven tokens on paper", 7, 0, {1}, kPaper, kPaper, false, true, true, "UNLOCK_TEXT2"},
        {"skin 0 with its byte clear", 1, 0, {0}, -1, kDefault, true, false, false, "UNLOCK_TEXT1"},
        {"water unlocked and in use",
         1,
         kWater,
         {1, 1},
         -1,
         kWater,
         true,
         false,
         false,
         "UNLOCK_TEXT1"},
        {"a damaged index", 9, 9, {1}, -1, kDefault, true, false, true, "UNLOCK_TEXT1"},
        {"a negative index", 1, -3, {1}, -1, kDefault, true, false, false, "UNLOCK_TEXT1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveRecord& record = PlayerSettings2::Instance().Record();
        record.tokens = c.tokens;
        record.skinIndex = c.skinIndex;
        std::copy(std::begin(c.unlocked), std::end(c.unlocked), record.skinUnlocked);
        SkinScene* scene = Open();
        ASSERT_NE(scene, nullptr);
        if (c.choose >= 0) {
            ClickOn(scene->skinButtons[c.choose]);
        }
        EXPECT_EQ(scene->previewIndex, c.checked);
        EXPECT_TRUE(scene->skinButtons[c.checked]->checked);
        EXPECT_EQ(CheckedCount(scene), 1);
        EXPECT_EQ(scene->applyButton->IsVisible(), c.apply);
        EXPECT_EQ(scene->unlockButton->IsVisible(), c.unlock);
        EXPECT_EQ(scene->unlockButton->IsEnabled(), c.unlockEnabled);
        EXPECT_EQ(Shown(scene->infoLabel), Text(c.info));
        EXPECT_FALSE(scene->infoLabel->text.IsEmpty());
    }
}

TEST_F(SkinSceneTest, TheControlsStandWhereTheScreenHasRoomForThem) {
    SkinScene* scene = Open();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(Shown(scene->titleLabel), Text("CHOOSE_SKIN"));
    // The left half, two to a row after the title, where the end-to-end test clicks them.
    for (int32_t i = 0; i < kGameSkinCount; ++i) {
        SCOPED_TRACE(i);
        const GfRect bounds = scene->skinButtons[i]->GetBounds();
        EXPECT_EQ(std::u16string(scene->skinButtons[i]->text.c_str()),
                  Text(SkinScene::kSkinLabels[i]));
        EXPECT_FLOAT_EQ(bounds.w, skin_layout::kButtonWidth);
        EXPECT_FLOAT_EQ(bounds.h, skin_layout::kButtonHeight);
        EXPECT_NEAR(bounds.x + bounds.w / 2.0f, skin_layout::SkinCentreX(i), 1e-3);
        EXPECT_NEAR(bounds.y + bounds.h / 2.0f, skin_layout::SkinCentreY(i), 1e-3);
        EXPECT_LE(bounds.x + bounds.w, 512.0f);
    }
    const GfRect title = scene->titleLabel->GetBounds();
    EXPECT_NEAR(title.x + title.w / 2.0f, skin_layout::kFirstCentreX, 1e-3);
    EXPECT_NEAR(title.y + title.h / 2.0f, skin_layout::kFirstCentreY, 1e-3);
    const GfRect apply = scene->applyButton->GetBounds();
    EXPECT_FLOAT_EQ(apply.x + apply.w / 2.0f, skin_layout::kActionCentreX);
    EXPECT_FLOAT_EQ(apply.y + apply.h / 2.0f, skin_layout::kActionCentreY);
    EXPECT_FLOAT_EQ(apply.x + apply.w, 984.0f);
    EXPECT_FLOAT_EQ(apply.y + apply.h, 560.0f);
    const GfRect unlock = scene->unlockButton->GetBounds();
    EXPECT_FLOAT_EQ(unlock.x, apply.x);
    EXPECT_FLOAT_EQ(unlock.y, apply.y);
    EXPECT_FLOAT_EQ(scene->infoLabel->GetBounds().x, 512.0f);
    EXPECT_FLOAT_EQ(scene->infoLabel->GetBounds().h, apply.y);

    // The price rides just left of the unlock button, level with it, and never changes.
    ASSERT_EQ(scene->unlockButton->children.Count(), 1);
    auto* price = dynamic_cast<TokenCounterStatic*>(scene->unlockButton->children.At(0));
    ASSERT_NE(price, nullptr);
    PlayerSettings2::Instance().Record().tokens = 40;
    Step();
    EXPECT_EQ(std::u16string(price->text.c_str()), u"5");
    scene->unlockButton->UpdateTransforms();
    price->UpdateTransforms();
    const GfVec2 priceRight = price->world.Apply(GfVec2(price->localRect.w, 0.0f));
    EXPECT_FLOAT_EQ(priceRight.x, unlock.x);
    EXPECT_FLOAT_EQ(price->world.Apply(GfVec2(0.0f, price->localRect.h * 0.5f)).y,
                    unlock.y + unlock.h * 0.5f);
}

TEST_F(SkinSceneTest, UnlockingSpendsFiveTokensAndStaysWithoutApplying) {
    SaveRecord& record = PlayerSettings2::Instance().Record();
    record.tokens = 7;
    SkinScene* scene = Open();
    ClickOn(scene->skinButtons[kPaper]);
    ClickOn(scene->unlockButton);
    EXPECT_EQ(record.tokens, 2u);
    EXPECT_EQ(record.skinUnlocked[kPaper], 1);
    EXPECT_TRUE(scene->applyButton->IsVisible());
    EXPECT_FALSE(scene->unlockButton->IsVisible());
    EXPECT_EQ(Shown(scene->infoLabel), Text("UNLOCK_TEXT1"));

    // Water cannot be paid for now: its unlock button is disabled, and unlocking does nothing.
    ClickOn(scene->skinButtons[kWater]);
    EXPECT_FALSE(scene->unlockButton->IsEnabled());
    EXPECT_EQ(Shown(scene->infoLabel), Text("UNLOCK_TEXT3"));
    ClickOn(scene->unlockButton);
    scene->Unlock();
    EXPECT_EQ(record.tokens, 2u);
    EXPECT_EQ(record.skinUnlocked[kWater], 0);

    // Back to the skin in use and Apply: the scene closes; paper stays unlocked.
    ClickOn(scene->skinButtons[kDefault]);
    ClickOn(scene->applyButton);
    EXPECT_EQ(game->GetSceneCount(), 1);
    EXPECT_EQ(game->GetTopScene(), menu);
    EXPECT_EQ(record.skinIndex, kDefault);
    EXPECT_EQ(record.skinUnlocked[kPaper], 1);
}

TEST_F(SkinSceneTest, ThePreviewRunsTheChosenSkinAndRestylesTheButtons) {
    SkinScene* scene = Open();
    // A marker in the scene's world tells a rebuilt world from the same one.
    constexpr int32_t kMarkerLayer = 42;
    scene->GetWorld()->AddObject(new GfGameObject(), kMarkerLayer);
    Step();
    ASSERT_NE(scene->GetWorld()->FindLayer(kMarkerLayer), nullptr);
    ClickOn(scene->skinButtons[kNature]);
    GameSkin* nature = scene->GetSkin();
    ASSERT_NE(nature, nullptr);
    EXPECT_STREQ(nature->name.c_str(), "nature");
    EXPECT_EQ(scene->GetWorld()->FindLayer(kMarkerLayer), nullptr);
    // The preview's skin has the alias: what loads now comes from its folder.
    EXPECT_STREQ(assets->ResolvePath("skin:button.png").c_str(),
                 "screen/high/gui/skin_nature/button.png");
    for (GfGuiButton* button : scene->skinButtons) {
        EXPECT_STREQ(Face(button, kGfGuiStateNormal), "screen:gui/skin_nature/button.png");
        EXPECT_STREQ(Face(button, kGfGuiStatePressed), "screen:gui/skin_nature/button_clicked.png");
        EXPECT_STREQ(Face(button, kGfGuiStateChecked), "screen:gui/skin_nature/button_clicked.png");
        EXPECT_STREQ(Face(button, kGfGuiStateDisabled),
                     "screen:gui/skin_nature/button_disabled.png");
        EXPECT_EQ(button->textColors.Get(kGfGuiStateNormal), nature->titleColor);
        EXPECT_NE(button->faceAnimations.ChosenPlayer(kGfGuiStateNormal), nullptr);
    }
    EXPECT_STREQ(Face(scene->applyButton, kGfGuiStateChecked),
                 "screen:gui/skin_nature/button_clicked.png");
    EXPECT_STREQ(Face(scene->unlockButton, kGfGuiStateNormal), "screen:gui/skin_nature/button.png");
    EXPECT_STREQ(Face(scene->unlockButton, kGfGuiStatePressed), "skin:button_clicked.png");
    EXPECT_EQ(scene->unlockButton->textColors.Get(kGfGuiStateNormal), nature->titleColor);
    EXPECT_EQ(scene->titleLabel->textColors.Get(kGfGuiStateNormal), nature->textColor);
    EXPECT_EQ(scene->infoLabel->textColors.Get(kGfGuiStateNormal), nature->textColor);

    // The backdrop is the nature skin's, in the new world: its background and its leaves.
    Step();
    EXPECT_NE(scene->GetWorld()->FindLayer(9), nullptr);
    EXPECT_NE(scene->GetWorld()->FindLayer(10), nullptr);
    EXPECT_EQ(scene->GetWorld()->FindLayer(15), nullptr);  // no overlay plane in nature

    // The same skin again rebuilds nothing, and it stays the one checked.
    scene->GetWorld()->AddObject(new GfGameObject(), kMarkerLayer);
    Step();
    ClickOn(scene->skinButtons[kNature]);
    EXPECT_NE(scene->GetWorld()->FindLayer(kMarkerLayer), nullptr);
    EXPECT_EQ(scene->GetSkin(), nature);
    EXPECT_TRUE(scene->skinButtons[kNature]->checked);
    EXPECT_EQ(CheckedCount(scene), 1);
}

TEST_F(SkinSceneTest, AClickTicksTheGuiAgainAfterTheGuiTickNotInsideIt) {
    auto* scene = dynamic_cast<ClickProbeScene*>(Open(908));
    ASSERT_NE(scene, nullptr);
    auto* probe = new TickProbe(scene);
    scene->gui->AddChild(probe);
    ClickOn(scene->skinButtons[kWater]);
    EXPECT_EQ(scene->previewIndex, kWater);
    EXPECT_FALSE(probe->tickedInsideClick);
    EXPECT_FALSE(scene->guiTickPending);

    // In the step of a click: the GUI's tick, then the one the rebuild asked for.
    probe->ticks = 0;
    scene->OnClick(scene->skinButtons[kDots]);
    EXPECT_EQ(probe->ticks, 1);  // outside any tick, the rebuild ticks at once
    probe->ticks = 0;
    probe->tickedInsideClick = false;
    ClickOn(scene->skinButtons[kNature]);
    EXPECT_FALSE(probe->tickedInsideClick);
    EXPECT_EQ(probe->ticks, 4);  // three steps, one of them with the extra tick
}

TEST_F(SkinSceneTest, ApplyingTheSkinInUseOnlyCloses) {
    SkinScene* scene = Open();
    GfImage* button = assets->GetImage("skin:button.png");
    ClickOn(scene->skinButtons[kPaper]);
    ClickOn(scene->skinButtons[kDefault]);
    ClickOn(scene->applyButton);
    EXPECT_EQ(game->GetSceneCount(), 1);
    EXPECT_EQ(game->GetTopScene(), menu);
    EXPECT_EQ(FreeCount::images + FreeCount::clips, 0);
    EXPECT_EQ(assets->GetImage("skin:button.png"), button);
    EXPECT_STREQ(assets->ResolvePath("skin:x").c_str(), "screen/high/gui/skin_default/x");
}

TEST_F(SkinSceneTest, ApplyingAnotherSkinRestartsAtANewMenuWithEmptiedCaches) {
    PlayerSettings2::Instance().Record().skinUnlocked[kNature] = 1;
    SkinScene* scene = Open();
    // On the overlay, which outlives the change: a toast showing and one waiting, in the
    // colours of a skin that goes with the scene, and a token counter whose icon and flash
    // come from the skin in use; the skin scene's own price is on screen too.
    new ToastMgr();
    ToastMgr::Instance()->Show(GfVec2(300.0f, 50.0f), GfWString(u"first"), scene->GetSkin());
    ToastMgr::Instance()->Show(GfVec2(300.0f, 50.0f), GfWString(u"second"), scene->GetSkin());
    TokenCounter* counter = AddTokenCounter(game->GetOverlayScene()->gui, true);
    ASSERT_NE(counter, nullptr);
    GfAnimationPlayer* oldIcon = counter->mainAnimations.ChosenPlayer(kGfGuiStateNormal);
    ASSERT_NE(oldIcon, nullptr);
    ASSERT_NE(oldIcon->GetCurrent(), nullptr);
    ClickOn(scene->skinButtons[kNature]);
    ASSERT_NE(ToastMgr::Instance()->current, nullptr);
    game->Draw();

    ClickOn(scene->applyButton);
    EXPECT_EQ(PlayerSettings2::Instance().Record().skinIndex, kNature);
    ASSERT_EQ(game->GetSceneCount(), 1);
    auto* newMenu = dynamic_cast<MenuScene*>(game->GetTopScene());
    ASSERT_NE(newMenu, nullptr);
    EXPECT_STREQ(newMenu->GetSkin()->name.c_str(), "nature");
    EXPECT_GT(FreeCount::images, 0);
    EXPECT_GT(FreeCount::clips, 0);
    EXPECT_STREQ(assets->ResolvePath("skin:button.png").c_str(),
                 "screen/high/gui/skin_nature/button.png");

    // Steps and frames go on at once over everything that lived through the change (a
    // sanitizer build reads nothing freed); the counter still follows the record, the toasts
    // still run.
    PlayerSettings2::Instance().Record().tokens = 12;
    for (int i = 0; i < 400; ++i) {
        Step();
        game->Draw();
    }
    EXPECT_EQ(std::u16string(counter->text.c_str()), u"12");
    EXPECT_EQ(ToastMgr::Instance()->current, nullptr);  // both shown and gone
    EXPECT_TRUE(ToastMgr::Instance()->queue.IsEmpty());

    // The overlay's graphics are the ones the caches hold now, from the new skin.
    GfAnimationPlayer* icon = counter->mainAnimations.ChosenPlayer(kGfGuiStateNormal);
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->GetCurrent(), nullptr);
    EXPECT_EQ(icon->GetCurrent()->GetClip(), assets->GetAnimationClip("skin:paid/token.act"));
    GfAnimationPlayer* flash = counter->overlayAnimations.ChosenPlayer(kGfGuiStateNormal);
    ASSERT_NE(flash, nullptr);
    ASSERT_NE(flash->GetAnimation("changed"), nullptr);
    EXPECT_EQ(flash->GetAnimation("changed")->GetClip(),
              assets->GetAnimationClip("skin:value_changed.act"));
}

TEST_F(SkinSceneTest, AfterApplyingTheLevelChoiceAndTheGameComeInTheNewSkin) {
    PlayerSettings2::Instance().Record().skinUnlocked[kPaper] = 1;
    SkinScene* scene = Open();
    ClickOn(scene->skinButtons[kPaper]);
    ClickOn(scene->applyButton);
    auto* newMenu = dynamic_cast<MenuScene*>(game->GetTopScene());
    ASSERT_NE(newMenu, nullptr);

    // The menu's tutorial, once it has come in, then its first level, as a player goes on.
    Step(60);
    ASSERT_FALSE(newMenu->IsTransitionRunning());
    newMenu->OnClick(newMenu->tutorialButton);
    Step(60);
    auto* choice = dynamic_cast<ChooseLevelScene*>(game->GetTopScene());
    ASSERT_NE(choice, nullptr);
    EXPECT_STREQ(choice->GetSkin()->name.c_str(), "paper");
    ASSERT_GT(choice->levelButtons.count, 0);
    choice->OnClick(choice->levelButtons[0]);
    Step(60);
    auto* play = dynamic_cast<GameScene*>(game->GetTopScene());
    ASSERT_NE(play, nullptr);
    EXPECT_STREQ(play->GetSkin()->name.c_str(), "paper");
    ASSERT_NE(play->board, nullptr);
    EXPECT_EQ(play->board->skin, play->GetSkin());
    EXPECT_STREQ(assets->ResolvePath("skin:button.png").c_str(),
                 "screen/high/gui/skin_paper/button.png");
}

TEST_F(SkinSceneTest, BackAppliesAnAvailableSkinAndOtherwiseRestoresTheOneInUse) {
    // A locked preview: the alias returns to the skin in use, then the scene closes.
    SkinScene* scene = Open();
    ClickOn(scene->skinButtons[kWater]);
    scene->OnBack();
    EXPECT_STREQ(assets->ResolvePath("skin:x").c_str(), "screen/high/gui/skin_default/x");
    Step();
    EXPECT_EQ(game->GetSceneCount(), 1);
    EXPECT_EQ(game->GetTopScene(), menu);
    EXPECT_EQ(PlayerSettings2::Instance().Record().skinIndex, kDefault);

    // An available one is applied.
    PlayerSettings2::Instance().Record().skinUnlocked[kWater] = 1;
    scene = Open();
    ClickOn(scene->skinButtons[kWater]);
    scene->OnBack();
    Step();
    EXPECT_EQ(PlayerSettings2::Instance().Record().skinIndex, kWater);
    ASSERT_EQ(game->GetSceneCount(), 1);
    EXPECT_STREQ(dynamic_cast<MenuScene*>(game->GetTopScene())->GetSkin()->name.c_str(), "water");
}

TEST_F(SkinSceneTest, OnceALeaveIsQueuedFurtherClicksAndBackAreIgnored) {
    SkinScene* scene = Open();
    ClickOn(scene->skinButtons[kPaper]);
    ClickOn(scene->skinButtons[kDefault]);
    // Apply, then in the same step another skin and Back: one pop, the menu stays.
    scene->OnClick(scene->applyButton);
    scene->OnClick(scene->skinButtons[kWater]);
    scene->OnClick(scene->applyButton);
    scene->OnBack();
    EXPECT_EQ(scene->previewIndex, kDefault);
    EXPECT_STREQ(assets->ResolvePath("skin:x").c_str(), "screen/high/gui/skin_default/x");
    Step();
    EXPECT_EQ(game->GetSceneCount(), 1);
    EXPECT_EQ(game->GetTopScene(), menu);
    EXPECT_EQ(PlayerSettings2::Instance().Record().skinIndex, kDefault);
}
