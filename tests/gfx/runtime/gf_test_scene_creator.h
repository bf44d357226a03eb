// A scene creator for tests: makes a Scene(id) for its id and deletes what it made; and a
// run of pushes through a real scene manager.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "gfx/runtime/gf_game.h"
#include "gfx/runtime/gf_scene_creator.h"

template <typename Scene>
class GfTestSceneCreator : public GfSceneCreator {
public:
    explicit GfTestSceneCreator(int32_t id) : id(id) {}
    GfScene* Create() override { return new Scene(id); }
    void DestroyScene(GfScene* scene) override { delete scene; }
    int32_t GetSceneId() override { return id; }

private:
    int32_t id;
};

// Pushes a Scene(id) for each id in turn, each over the last and built in its own step, as the
// game stacks its screens; then destroys the scene manager with them.
template <typename Scene>
void GfPushScenesInTurn(std::initializer_list<int32_t> ids) {
    std::vector<std::unique_ptr<GfTestSceneCreator<Scene>>> creators;
    for (int32_t id : ids) {
        creators.push_back(std::make_unique<GfTestSceneCreator<Scene>>(id));
    }
    GfGame::Create();
    for (int32_t id : ids) {
        GfGame::Instance()->PushScene(id, false);
        GfGame::Instance()->Update();
    }
    GfGame::Destroy();
}
