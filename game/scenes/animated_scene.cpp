// The animated scene base: the chosen skin, its backdrop, and leaving by a switch.
#include "game/scenes/animated_scene.h"

#include <new>
#include "game/progress/player_settings.h"
#include "game/skins/game_skin.h"

#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/platform/gfx_system.h"
#include "gfx/runtime/world/gf_game_world.h"

AnimatedScene::AnimatedScene() {
    world = new (std::nothrow) GfGameWorld();
    if (world != nullptr) {
        const GfVec2 screen = GfGetScreenSize().ToVec2();
        world->SetView(screen, GfRect(0.0f, 0.0f, screen.x, screen.y), false);
    }
    skin = CreateGameSkin(GameSkinNameByIndex(PlayerSettings2::Instance().Record().ChosenSkin()));
}

AnimatedScene::~AnimatedScene() {
    delete skin;
    skin = nullptr;
    delete world;
    world = nullptr;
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
    if (world != nullptr) {
        world->Update();
    }
}

void AnimatedScene::GoToScene(int32_t sceneId) {
    FadeOutAndSwitch(sceneId, GfSceneParams());
}
