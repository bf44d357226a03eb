// GfGameObject: anything that lives in a game world: a transform, an animation player,
// particle systems, timers, tasks and a state machine, ticked and rendered by its layer.
#pragma once

#include <cstdint>

#include "gfx/core/gf_array.h"
#include "gfx/core/gf_delegate.h"
#include "gfx/core/gf_rect.h"
#include "gfx/core/gf_string.h"
#include "gfx/core/gf_transform.h"
#include "gfx/core/gf_vec2.h"
#include "gfx/runtime/anim/gf_animation_player.h"
#include "gfx/runtime/gf_class.h"
#include "gfx/runtime/gf_timer_task.h"
#include "gfx/runtime/particles/gf_particle_system.h"
#include "gfx/runtime/world/gf_game_object_property.h"
#include "gfx/runtime/world/gf_game_object_state.h"
#include "gfx/runtime/world/gf_task.h"

class GfDraw;
class GfGameObjectGroup;
class GfGameWorld;
class b2Body;
class b2Contact;
struct b2ContactImpulse;
struct b2Manifold;

struct GfObjectTransform {
    GfVec2 position;
    GfVec2 offset;          // added to the position
    float rotation = 0.0f;  // degrees
    GfVec2 scale{1.0f, 1.0f};
    GfTransform2D screenMatrix;  // object to screen
    GfTransform2D inverseScreenMatrix;
    GfTransform2D worldMatrix;  // object to world
};

// How an attached object follows its parent.
enum class GfAttachMode : int32_t {
    Follow = 0,       // the parent's transform, and the attach point's position and angle
    Independent = 4,  // its own transform, as without a parent
};

// Made with new (or by a factory), handed to GfGameWorld::AddObject, killed with Kill; the
// world removes and deletes it after its layer's update. Never copied.
class GfGameObject : public GfClass, public GfTaskListener, public GfAnimationOwner {
public:
    static constexpr float kRadiansToDegrees = 57.29578f;

    GfGameObject();
    ~GfGameObject() override;

    virtual void SetPosition(const GfVec2& point) { transform.position = point; }
    // The engine's draw entry: the hooks below in the object's space, on the canvas.
    virtual void Render();
    // The engine's update entry, once per world update.
    virtual void Tick(float dt);
    virtual void PreDraw() {}
    // After the caller's transform is back, so it draws in the caller's space.
    virtual void PostDraw() {}
    virtual void Draw() {}
    virtual void Update(float) {}
    // In its layer, with its world.
    virtual void OnAdded() {}
    // Once, when first killed.
    virtual void OnKill() {}
    // Before it is deleted.
    virtual void OnRemove() {}
    virtual void OnBeginContact(GfGameObject*, b2Contact*) {}
    virtual void OnEndContact(GfGameObject*, b2Contact*) {}
    virtual void OnPreSolve(b2Contact*, const b2Manifold*) {}
    virtual void OnPostSolve(b2Contact*, const b2ContactImpulse*) {}
    // Its parent left the world: the link is cleared, and an object marked to die with its
    // parent is killed.
    virtual void OnParentRemoved();
    void OnTaskFinished(GfTask*) override {}
    // What the animation player fits its clip to.
    GfVec2 GetSize() const override { return size; }

    // By the world, when it queues and when it inserts the object.
    void SetWorld(GfGameWorld* newWorld, int32_t z, GfDraw* draw);
    // Also when the same text is passed; the hash is always computed again.
    void SetName(const char* text);
    void Kill();
    // By the world: OnRemove, then out of its groups, away from its parent and children, and
    // its body destroyed. Once.
    void Remove();
    // World coordinates: the player's local bounds (while it has an animation) or (0, 0) to
    // the size, from two corners through the world matrix.
    GfRect GetBounds() const;

    // --- Timers: the callback runs each time the period is full; false ends the timer ---
    bool AddTimer(float period, const GfDelegate<bool>& callback);
    // The first timer with an equal callback; false when there is none.
    bool RemoveTimer(const GfDelegate<bool>& callback);
    int32_t GetTimerCount() const;

    // --- Tasks: owned; updated until finished, then deleted ---
    bool AddTask(GfTask* task);
    // Deletes it; false when it is not this object's.
    bool RemoveTask(GfTask* task);
    int32_t GetTaskCount() const;

    GfGameObjectState& GetState() { return state; }
    // The state to enter at the next tick.
    void SetState(int32_t id, const GfGameObjectState::Handler& draw,
                  const GfGameObjectState::Handler& update, const GfGameObjectState::Handler& enter,
                  const GfGameObjectState::Handler& exit);

    // Kills the object once that much time has passed in ticks of an unpaused world.
    void SetLifetime(float seconds);
    bool IsLifetimeOn() const { return lifetimeOn; }
    int32_t GetLifetimeMs() const { return lifetimeMs; }

    GfGameObjectPropertyList& GetProperties() { return properties; }

    // Follows the parent from the next tick on. Refused (false) for itself or an object
    // attached below it; null detaches. attachPoint names a layer of the parent's animation.
    bool Attach(GfGameObject* newParent, const char* attachPoint, GfAttachMode mode,
                bool dieWithParentToo);
    void Detach();
    GfGameObject* GetParent() const { return parent; }
    int32_t GetChildCount() const { return children.count; }
    GfGameObject* GetChild(int32_t index) const { return children.items[index]; }

    // Not owned while the object lives; destroyed by Remove in the world's physics.
    void SetBody(b2Body* newBody) { body = newBody; }
    b2Body* GetBody() const { return body; }

    GfGameWorld* GetWorld() const { return world; }
    int32_t GetLayerZ() const { return layerZ; }
    GfDraw* GetLayerDraw() const { return layerDraw; }
    bool IsDead() const { return dead; }
    bool IsRemoved() const { return removed; }
    const GfString_c& GetName() const { return name; }
    uint32_t GetNameHash() const { return nameHash; }
    bool IsVisible() const { return visible; }
    void SetVisible(bool on) { visible = on; }
    bool IsActive() const { return active; }
    void SetActive(bool on) { active = on; }
    bool IsAnimationHidden() const { return hideAnimation; }
    void SetAnimationHidden(bool on) { hideAnimation = on; }
    int32_t GetShader() const { return shader; }
    void SetShader(int32_t index) { shader = index; }
    void SetSize(const GfVec2& newSize) { size = newSize; }
    GfObjectTransform& GetTransform() { return transform; }
    const GfObjectTransform& GetTransform() const { return transform; }
    GfParticleSystemManager& GetParticles() { return particles; }
    GfAnimationPlayer* GetPlayer() const { return player; }
    bool WasUpdatedThisFrame() const { return updatedThisFrame; }
    // By the world, before it ticks its layers.
    void ClearUpdatedThisFrame() { updatedThisFrame = false; }

private:
    friend class GfGameObjectGroup;

    struct Timer {
        GfTimerTask task;
        float period = 0.0f;
        GfDelegate<bool> callback;
        bool removed = false;  // during a walk; deleted once it is over
    };
    struct TaskEntry {
        GfTask* task = nullptr;  // owned
        bool removed = false;
    };

    void RunTimers(float dt);
    void RunTasks(float dt);
    void UpdateTransform(float dt);
    // Frees what was removed during walks, once no walk is running.
    void Sweep();
    // Out of its groups and away from its parent and children.
    void Unlink();

    GfGameWorld* world = nullptr;
    GfArray<Timer*> timers;  // owned
    int32_t layerZ = -1;
    bool removed = false;
    bool dead = false;
    int32_t lifetimeMs = 0;
    bool lifetimeOn = false;
    b2Body* body = nullptr;
    GfString_c name;
    uint32_t nameHash = 0;
    bool visible = true;
    bool active = true;
    bool hideAnimation = false;
    GfDraw* layerDraw = nullptr;
    GfArray<GfGameObjectGroup*> groups;
    int32_t shader = 0;
    GfParticleSystemManager particles;
    GfAnimationPlayer* player;  // one reference held
    GfVec2 size;
    GfObjectTransform transform;
    GfGameObjectState state;
    GfArray<TaskEntry> tasks;
    GfGameObjectPropertyList properties;
    GfAttachMode attachMode = GfAttachMode::Follow;
    GfGameObject* parent = nullptr;
    bool dieWithParent = false;
    GfString_c attachPoint;
    GfArray<GfGameObject*> children;
    bool updatedThisFrame = false;
    int32_t walking = 0;  // timer and task walks running
};
