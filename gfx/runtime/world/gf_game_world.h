// GfGameWorld: game objects in layers ordered by z, inserted at the next update, ticked once
// per update, deleted once killed, and drawn through a view from world to screen; it may own
// a physics world whose contacts reach the objects.
#pragma once

#include <cstdint>

#include "gfx/core/gf_list.h"
#include "gfx/core/gf_rect.h"
#include "gfx/core/gf_transform.h"
#include "gfx/core/gf_vec2.h"
#include "gfx/runtime/gf_draw.h"
#include "gfx/runtime/platform/gfx_light.h"
#include "gfx/runtime/world/gf_physics_world.h"

class GfGameObject;

// Picks objects for GfGameWorld::FindObject.
class GfObjectsFilter {
public:
    virtual ~GfObjectsFilter() = default;
    virtual bool Matches(GfGameObject* object) = 0;
};

// The objects whose bounds overlap the 1 x 1 square at a point (touching edges count).
class GfObjectsFilterByArea : public GfObjectsFilter {
public:
    explicit GfObjectsFilterByArea(const GfVec2& point) : area(point.x, point.y, 1.0f, 1.0f) {}
    bool Matches(GfGameObject* object) override;

    GfRect area;
};

class GfGameWorld : public GfPhysicsContactListener {
public:
    struct Layer {
        int32_t z = 0;
        GfGameWorld* world = nullptr;
        GfList<GfGameObject*> objects;  // owned, in insertion order
        GfDraw draw;                    // objects may record into it; replayed after them
    };
    struct AddedObject {
        int32_t z = 0;
        GfGameObject* object = nullptr;
        bool done = false;
    };

    static constexpr int32_t kVelocityIterations = 2;
    static constexpr int32_t kPositionIterations = 4;

    // Takes the engine's screen size as it is now.
    GfGameWorld();
    // Removes and deletes every object, pending ones too, also those added meanwhile.
    ~GfGameWorld() override;
    GfGameWorld(const GfGameWorld&) = delete;
    GfGameWorld& operator=(const GfGameWorld&) = delete;

    // Objects of both bodies are told, A then B; a body without an object is skipped.
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;
    // Under the transform in force, lit by the world's light when it is on.
    virtual void Draw();
    // One step of the frame clock's delta x timeScale: physics, insertion, view, layers.
    virtual void Update();
    virtual void DrawLayers();

    // The view matrices follow at the next update.
    void SetView(const GfVec2& worldSize, const GfRect& view, bool flip);
    // Nothing for null. The layer exists at once; the object joins it at the next update.
    void AddObject(GfGameObject* object, int32_t z);
    Layer* GetOrCreateLayer(int32_t z);
    Layer* FindLayer(int32_t z) const;
    // The first object of that layer, in insertion order, that the filter takes.
    GfGameObject* FindObject(int32_t z, GfObjectsFilter* filter) const;
    GfVec2 ScreenToWorld(const GfVec2& point) const { return inverseViewMatrix.Apply(point); }

    // Makes the physics world (once; a second call keeps the first) and gives it.
    GfPhysicsWorld* CreatePhysics(const GfVec2& gravity);
    GfPhysicsWorld* GetPhysics() const { return physicsWorld; }
    float GetPhysicsScale() const { return physicsScale; }
    void SetPhysicsScale(float scale) { physicsScale = scale; }
    float GetFixedStep() const { return fixedStep; }

    const GfList<Layer*>& GetLayers() const { return layers; }
    int32_t GetPendingCount() const { return pending.Count(); }
    bool IsFlipY() const { return flipY; }
    const GfRect& GetWorldRect() const { return worldRect; }
    const GfRect& GetViewRect() const { return viewRect; }
    const GfTransform2D& GetViewMatrix() const { return viewMatrix; }
    const GfTransform2D& GetInverseViewMatrix() const { return inverseViewMatrix; }
    const GfTransform2D& GetScreenScale() const { return screenScale; }
    GfVec2 GetScreenOffset() const { return screenOffset; }
    void SetScreenOffset(const GfVec2& offset) { screenOffset = offset; }
    GfVec2 GetScreenSize() const { return screenSize; }
    // Where the view is shown: with the offset, the screen rectangle of the view.
    void SetScreenSize(const GfVec2& size) { screenSize = size; }
    bool IsLightOn() const { return lightOn; }
    void SetLightOn(bool on) { lightOn = on; }
    GfxLight& GetLight() { return light; }
    bool IsPaused() const { return paused; }
    void SetPaused(bool on) { paused = on; }
    float GetTimeScale() const { return timeScale; }
    void SetTimeScale(float scale) { timeScale = scale; }

private:
    void StepPhysics(float step);
    void InsertPending();
    void UpdateView();
    void UpdateLayer(Layer* layer, float step);
    // Removes and deletes every object of every layer and every pending one; true when it
    // found any (their removal may have added more).
    bool RemoveAll();

    GfList<Layer*> layers;  // owned, ascending z
    GfList<AddedObject> pending;
    bool flipY = false;
    GfPhysicsWorld* physicsWorld = nullptr;  // owned
    float physicsStepAccumulator = 0.0f;     // seconds
    float physicsScale = 1.0f;               // world units per physics unit
    float fixedStep = 0.01f;                 // seconds
    GfRect worldRect;
    GfRect viewRect;
    GfTransform2D viewMatrix;
    GfTransform2D inverseViewMatrix;
    GfVec2 screenOffset;
    GfVec2 screenSize;
    bool lightOn = false;
    GfxLight light;
    bool paused = false;
    float timeScale = 1.0f;
    GfTransform2D screenScale;
};
