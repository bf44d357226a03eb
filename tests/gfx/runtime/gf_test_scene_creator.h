// A scene creator for tests: makes a Scene(id) for its id and deletes what it made.
#pragma once

#include <cstdint>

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
