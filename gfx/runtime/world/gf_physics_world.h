// GfPhysicsWorld: the thin wrapper over Box2D through which the engine reaches physics. Only
// its source file sees Box2D; everything else handles bodies and contacts as opaque pointers.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/core/gf_vec2.h"

class b2Body;
class b2Contact;
class b2World;
struct b2ContactImpulse;
struct b2Manifold;
class GfGameObject;

// Told of every contact of a physics world while it steps.
class GfPhysicsContactListener {
public:
    virtual ~GfPhysicsContactListener() = default;
    virtual void BeginContact(b2Contact* contact) = 0;
    virtual void EndContact(b2Contact* contact) = 0;
    virtual void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) = 0;
    virtual void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) = 0;
};

enum class GfPhysicsBodyType : int32_t { Static = 0, Kinematic = 1, Dynamic = 2 };

// Units are the physics world's own (metres, seconds, radians); the game world scales them.
// Forces applied to bodies stay until ClearForces, so a step split into fixed sub-steps pushes
// in every one of them.
class GfPhysicsWorld {
public:
    GfPhysicsWorld(const GfVec2& gravity, GfPhysicsContactListener* listener);
    ~GfPhysicsWorld();
    GfPhysicsWorld(const GfPhysicsWorld&) = delete;
    GfPhysicsWorld& operator=(const GfPhysicsWorld&) = delete;

    void Step(float seconds, int32_t velocityIterations, int32_t positionIterations);
    void ClearForces();

    // A body that carries the object (null: none) as its user data; null when the world is
    // stepping, as Box2D makes no body then.
    b2Body* CreateBody(GfPhysicsBodyType type, const GfVec2& position, float angle,
                       GfGameObject* object);
    // Fixtures, centred on the body; false for a null body or while stepping.
    bool AddBox(b2Body* body, float halfWidth, float halfHeight, float density);
    bool AddCircle(b2Body* body, float radius, float density);
    void ApplyForce(b2Body* body, const GfVec2& force);
    // A body destroyed from inside a step (a contact callback) goes once the step is over;
    // until then it carries no object, so no further contact reaches one through it.
    void DestroyBody(b2Body* body);
    int32_t GetBodyCount() const;

    static GfVec2 GetPosition(const b2Body* body);
    static float GetAngle(const b2Body* body);  // radians
    static GfVec2 GetVelocity(const b2Body* body);
    static GfGameObject* GetObject(const b2Body* body);
    // The objects of the bodies of a contact's two fixtures; null where a body carries none.
    static void GetObjects(const b2Contact* contact, GfGameObject** a, GfGameObject** b);

private:
    class Forwarder;

    b2World* world;
    Forwarder* forwarder;
    bool stepping = false;
    std::vector<b2Body*> doomed;  // destroyed during a step, freed after it
};
