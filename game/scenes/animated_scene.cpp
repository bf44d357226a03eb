// The animated scene base: the chosen skin's backdrop, and leaving by a switch.
#include "game/scenes/animated_scene.h"

#include <new>

#include "game/progress/player_settings.h"
#include "game/skins/game_skin.h"
#include "game/skins/game_skin_runner.h"
#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/platform/gfx_system.h"
#include "gfx/runtime/world/gf_game_world.h"

// Builds a scene's skin runner and world, steps them and draws them behind the controls.
// Construction goes through StartBackdrop, which also serves later skin changes, since deleting
// the null pointers of a new scene does nothing. Each Update steps the runner and then the world
// it animates, and Draw shows the result.
AnimatedScene::AnimatedScene() {
    StartBackdrop(GameSkinNameByIndex(PlayerSettings2::Instance().Record().ChosenSkin()));
}

AnimatedScene::~AnimatedScene() {
    // The world first: its planes and decorations point at the runner's skin.
    delete world;
    world = nullptr;
    delete skinRunner;
    skinRunner = nullptr;
    skin = nullptr;
}

void AnimatedScene::StartBackdrop(const char* skinName) {
    delete world;
    world = nullptr;
    delete skinRunner;
    skinRunner = new GameSkinRunner(skinName);
    skin = skinRunner->skin;
    world = new (std::nothrow) GfGameWorld();
    if (world != nullptr) {
        const GfVec2 screen = GfGetScreenSize().ToVec2();
        world->SetView(screen, GfRect(0.0f, 0.0f, screen.x, screen.y), false);
    }
    // The view is set before the runner starts, so the backdrop is placed in a world that already
    // has its size.
    skinRunner->Start(world);
}

void AnimatedScene::Draw() {
    if (GfxSystem* platform = GfxSystem::Instance(); platform != nullptr && platform->IsStarted()) {
        platform->FillScreen(0, 0, 0);
    }
    if (world != nullptr) {
        world->Draw();
    }
}

void AnimatedScene::Update() {
    // Without a world the runner is not stepped either.
    if (world == nullptr) {
        return;
    }
    skinRunner->Update(world);
    world->Update();
}

void AnimatedScene::GoToScene(int32_t sceneId) {
    FadeOutAndSwitch(sceneId, GfSceneParams());
}
