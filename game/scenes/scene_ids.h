// The game's scene ids, as the scene manager knows them, and the creator every scene class
// registers itself with.
#pragma once

#include <cstdint>
#include <new>

#include "gfx/runtime/gf_scene.h"
#include "gfx/runtime/gf_scene_creator.h"

constexpr int32_t kSceneMenu = 1;
constexpr int32_t kSceneGame = 2;
constexpr int32_t kSceneEditor = 3;
constexpr int32_t kSceneChooseLevel = 4;
constexpr int32_t kSceneRewardWait = 5;
constexpr int32_t kSceneOptions = 7;
constexpr int32_t kSceneSkins = 8;
constexpr int32_t kSceneEditorSetup = 9;
constexpr int32_t kSceneIntro = 12;
constexpr int32_t kSceneRate = 14;
constexpr int32_t kSceneMessageBox = 15;
constexpr int32_t kSceneCredits = 16;
constexpr int32_t kSceneLanguages = 17;

// The part every game creator shares: deleting a scene it made.
class GameSceneCreator : public GfSceneCreator {
public:
    void DestroyScene(GfScene* scene) override { delete scene; }
};

// The creator of a scene class made with new and no arguments. A scene file defines its
// registrar as a static object of this type, named after its class:
//     GameSceneCreatorFor<MenuScene, kSceneMenu> GfSceneCreator_MenuScene;
template <class Scene, int32_t Id>
class GameSceneCreatorFor : public GameSceneCreator {
public:
    GfScene* Create() override { return new (std::nothrow) Scene; }
    int32_t GetSceneId() override { return Id; }
};
