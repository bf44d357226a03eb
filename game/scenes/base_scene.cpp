// Transitions between the game's screens, and the token counters' corner.
#include "game/scenes/base_scene.h"

#include <new>

#include "game/scenes/token_counter.h"
#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_delegate.h"
#include "gfx/core/gf_graphic_ref.h"
#include "gfx/runtime/anim/gf_animation.h"
#include "gfx/runtime/anim/gf_animation_player.h"
#include "gfx/runtime/gf_game.h"
#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/gui/gf_gui_button.h"
#include "gfx/runtime/gui/gf_scene_gui.h"

namespace {

// Runs one transition at a time. A public fade call passes BeginTransition, stores what its end
// action will need, sets transitionRunning and hands StartFade a clip and that action. StartFade
// lays a cover over the screen and either plays the clip, whose end calls the action, or calls the
// action directly. The action changes the scene or hides the cover, then clears transitionRunning
// so that the next request is accepted. The counter helpers at the end do not use this state.
constexpr const char* kFadeAnimation = "animation";
constexpr const char* kTokenIcon = "skin:paid/token.act";
constexpr float kCounterSide = 70.0f;  // units

GfGame* Game() {
    return GfGame::Instance();
}

}  // namespace

BaseScene::BaseScene() = default;

BaseScene::~BaseScene() = default;

void BaseScene::Tick() {
    KeepFadeOnTop();
    GfScene::Tick();
}

void BaseScene::Render() {
    KeepFadeOnTop();
    GfScene::Render();
}

void BaseScene::KeepFadeOnTop() {
    // Moving the cover changes the child list, so nothing is moved while controls are being
    // walked; a later Tick or Render tries again.
    if (!transitionRunning || transitionControl == nullptr || gui == nullptr ||
        GfGuiControl::IsWalking()) {
        return;
    }
    // Last moves the list's cursor to the final child and GetCurrent reads it, so a cover that is
    // already on top leaves the list untouched.
    if (!gui->children.Last() || gui->children.GetCurrent() == transitionControl) {
        return;
    }
    gui->RemoveChild(transitionControl);
    gui->AddChild(transitionControl);
}

bool BaseScene::BeginTransition() {
    if (transitionRunning) {
        return false;
    }
    // End actions are called back from the cover's own player, so they hide it rather than delete
    // it; the old control is deleted here, before the next transition makes a new one.
    if (transitionControl != nullptr) {
        if (gui != nullptr) {
            gui->RemoveAndDeleteChild(transitionControl);
        }
        transitionControl = nullptr;
    }
    return true;
}

void BaseScene::FadeIn() {
    if (!BeginTransition()) {
        return;
    }
    // Set before StartFade, which may call the end action before it returns. Set afterwards, the
    // flag would stay true with no clip left to clear it, and later requests would be refused.
    transitionRunning = true;
    StartFade(kFadeInClip, &BaseScene::EndFadeIn);
}

void BaseScene::FadeOutAndPop() {
    if (!BeginTransition()) {
        return;
    }
    targetSceneId = -1;
    transitionRunning = true;
    StartFade(kFadeOutClip, &BaseScene::EndPop);
}

void BaseScene::FadeOutAndPush(int32_t sceneId, const GfSceneParams& params, bool overlay) {
    if (!BeginTransition()) {
        return;
    }
    // These members hold the request until the clip ends. They are written after BeginTransition
    // has agreed, so a refused request cannot overwrite the target of the running one.
    targetSceneId = sceneId;
    pushOverlay = overlay;
    nextParams = params;
    transitionRunning = true;
    StartFade(kFadeOutClip, &BaseScene::EndPush);
}

void BaseScene::FadeOutAndPushNoParams(int32_t sceneId, bool overlay) {
    FadeOutAndPush(sceneId, GfSceneParams(), overlay);
}

void BaseScene::FadeOutAndSwitch(int32_t sceneId, const GfSceneParams& params) {
    if (!BeginTransition()) {
        return;
    }
    targetSceneId = sceneId;
    nextParams = params;
    transitionRunning = true;
    StartFade(kFadeOutClip, &BaseScene::EndSwitch);
}

void BaseScene::StartFade(const char* clipPath, EndAction end) {
    const GfVec2i screen = GfGetScreenSize();
    GfGuiButton* cover =
        GfGuiButton::Create(GfVec2i(0, 0), screen, nullptr, kGfGuiAlignStart, kGfGuiAlignStart);
    GfAnimation* animation = nullptr;
    if (cover != nullptr) {
        // A press on the cover only stops the press: no click sound.
        cover->hasClickSound = true;
        cover->clickSound = nullptr;
        GfRef<GfAnimationPlayer> player = cover->mainAnimations.NewPlayer(kGfGuiStateNormal);
        GfAssets* assets = GfAssets::Instance();
        if (player && assets != nullptr) {
            animation = player->AddAnimation(kFadeAnimation, assets->GetAnimationClip(clipPath),
                                             GfPlayMode::Once);
        }
        // Without length the clip's end would pass unseen, or not at all.
        if (animation != nullptr && animation->GetDuration() > 0.0f) {
            animation->AddCallbackAtEnd(GfDelegate<void>(this, end));
            player->SetFitMode(GfAnimationFit::Stretch);
            cover->mainAnimations.fitMode = GfGuiFit::Stretch;
            player->Play(kFadeAnimation, 0.0f);
        } else {
            // Null means that no clip will call the end action, so the test at the end calls it
            // directly. A cover or player that could not be made takes the same path.
            animation = nullptr;
            if (player) {
                player->Stop();
            }
        }
        transitionControl = cover;
        if (gui != nullptr) {
            gui->AddChild(cover);
        }
    }
    if (animation == nullptr) {
        (this->*end)();
    }
}

void BaseScene::EndFadeIn() {
    targetSceneId = -1;
    if (transitionControl != nullptr) {
        transitionControl->SetVisible(false);
    }
    transitionRunning = false;
}

void BaseScene::EndPop() {
    if (GfGame* game = Game()) {
        game->PopScene();
    }
    transitionRunning = false;
}

void BaseScene::EndPush() {
    if (GfGame* game = Game()) {
        game->PushScene(targetSceneId, nextParams, pushOverlay);
    }
    // This scene stays beneath the pushed one. A cover left visible would still take every press
    // once the scene is uncovered.
    if (transitionControl != nullptr) {
        transitionControl->SetVisible(false);
    }
    transitionRunning = false;
}

void BaseScene::EndSwitch() {
    if (GfGame* game = Game()) {
        game->SwitchScene(targetSceneId, nextParams);
    }
    transitionRunning = false;
}

namespace {

template <typename Counter>
Counter* PlaceCounter(GfGuiControl* parent, Counter* counter, bool withIcon) {
    // Null here is a failed nothrow new. Without a parent the counter is returned unattached, and
    // the caller has to place it.
    if (counter == nullptr) {
        return nullptr;
    }
    if (withIcon) {
        counter->mainAnimations.SetState(GfGraphicRef(GfString_c(kTokenIcon)), kGfGuiStateNormal,
                                         GfPlayMode::Loop);
    }
    if (parent != nullptr) {
        parent->AddChild(counter);
    }
    return counter;
}

// The anchor is the screen's top right point. With end alignment across and start alignment down,
// a 70-unit counter on a 720-wide screen covers x 650 to 720 and y 0 to 70.
GfVec2 CounterCorner() {
    return GfVec2(static_cast<float>(GfGetScreenSize().x), 0.0f);
}

GfFont* NormalFont() {
    GfAssets* assets = GfAssets::Instance();
    return assets != nullptr ? assets->GetNormalFont() : nullptr;
}

}  // namespace

TokenCounter* AddTokenCounter(GfGuiControl* parent, bool withIcon) {
    return PlaceCounter(parent,
                        new (std::nothrow)
                            TokenCounter(CounterCorner(), GfVec2(kCounterSide, kCounterSide),
                                         GfVec2i(kGfGuiAlignCenter, kGfGuiAlignCenter),
                                         NormalFont(), kGfGuiAlignEnd, kGfGuiAlignStart),
                        withIcon);
}

TokenCounterStatic* AddTokenCounterStatic(GfGuiControl* parent, int32_t value, bool withIcon) {
    return PlaceCounter(parent,
                        new (std::nothrow) TokenCounterStatic(
                            value, CounterCorner(), GfVec2(kCounterSide, kCounterSide),
                            GfVec2i(kGfGuiAlignCenter, kGfGuiAlignCenter), NormalFont(),
                            kGfGuiAlignEnd, kGfGuiAlignStart),
                        withIcon);
}
