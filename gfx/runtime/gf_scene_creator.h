// GfSceneCreator: makes the scenes of one class by id, from a registry filled before main.
#pragma once

#include <cstdint>

class GfScene;

// One static creator per scene class registers itself on construction. The registry holds at
// most kMaxCreators; a further creator is refused with a diagnostic line, and registering the
// same creator again changes nothing. A creator leaves the registry when it is destroyed.
class GfSceneCreator {
public:
    static constexpr int32_t kMaxCreators = 64;

    GfSceneCreator();
    virtual ~GfSceneCreator();
    GfSceneCreator(const GfSceneCreator&) = delete;
    GfSceneCreator& operator=(const GfSceneCreator&) = delete;

    // A new scene of the creator's class; null when none could be made.
    virtual GfScene* Create() = 0;
    // Deletes the scene; null is ignored.
    virtual void DestroyScene(GfScene* scene) = 0;
    virtual int32_t GetSceneId() = 0;

    // The first registered creator, in registration order, answering the id; null for none.
    static GfSceneCreator* Find(int32_t sceneId);
    // True when the creator is in the registry afterwards (also when it already was); false
    // for null or when the registry is full.
    static bool Register(GfSceneCreator* creator);
    static void Unregister(GfSceneCreator* creator);
    static int32_t GetCount();
};
