// The animated scene base: the chosen skin, its backdrop, and leaving by a switch.
#include "game/scenes/animated_scene.h"

#include "game/progress/player_settings.h"
#include "game/skins/game_skin.h"
#include "gfx/runtime/platform/gfx_system.h"

AnimatedScene::AnimatedScene() {
    skin = CreateGameSkin(GameSkinNameByIndex(PlayerSettings2::Instance().Record().ChosenSkin()));
}

AnimatedScene::~AnimatedScene() {
    delete skin;
    skin = nullptr;
}

void AnimatedScene::Draw() {
    if (GfxSystem* platform = GfxSystem::Instance(); platform != nullptr && platform->IsStarted()) {
        platform->FillScreen(0, 0, 0);
    }
}

void AnimatedScene::Update() {}

void AnimatedScene::GoToScene(int32_t sceneId) {
    FadeOutAndSwitch(sceneId, GfSceneParams());
}
