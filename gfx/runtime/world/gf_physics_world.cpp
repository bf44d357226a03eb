// The Box2D 2.4 side of the wrapper: the world, its bodies and the contact forwarder.
#include "gfx/runtime/world/gf_physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <new>

namespace {

// Wraps a Box2D world: it makes bodies that carry a game object pointer, steps them, and passes
// contacts on to the engine's listener. Contact callbacks run inside Step, when Box2D allows no
// body to be made or destroyed. Creation is therefore refused during a step, while destruction is
// queued in a list that Step empties once Box2D has returned.
b2BodyType ToBox2d(GfPhysicsBodyType type) {
    switch (type) {
        case GfPhysicsBodyType::Kinematic:
            return b2_kinematicBody;
        case GfPhysicsBodyType::Dynamic:
            return b2_dynamicBody;
        default:
            return b2_staticBody;
    }
}

}  // namespace

// Box2D accepts only its own listener type, so this adapter relays each callback to the engine's
// interface. With a null listener the contacts are dropped.
class GfPhysicsWorld::Forwarder : public b2ContactListener {
public:
    explicit Forwarder(GfPhysicsContactListener* target) : listener(target) {}

    void BeginContact(b2Contact* contact) override {
        if (listener != nullptr) {
            listener->BeginContact(contact);
        }
    }
    void EndContact(b2Contact* contact) override {
        if (listener != nullptr) {
            listener->EndContact(contact);
        }
    }
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override {
        if (listener != nullptr) {
            listener->PreSolve(contact, oldManifold);
        }
    }
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override {
        if (listener != nullptr) {
            listener->PostSolve(contact, impulse);
        }
    }

private:
    GfPhysicsContactListener* listener;
};

GfPhysicsWorld::GfPhysicsWorld(const GfVec2& gravity, GfPhysicsContactListener* listener)
    : world(new b2World(b2Vec2(gravity.x, gravity.y))), forwarder(new Forwarder(listener)) {
    world->SetContactListener(forwarder);
    // Box2D would otherwise clear forces after each step, and a force would push only in the first
    // of several sub-steps.
    world->SetAutoClearForces(false);
}

GfPhysicsWorld::~GfPhysicsWorld() {
    // The world holds a pointer to the forwarder, so the forwarder is deleted after it.
    delete world;  // its bodies with it
    delete forwarder;
}

void GfPhysicsWorld::Step(float seconds, int32_t velocityIterations, int32_t positionIterations) {
    stepping = true;
    world->Step(seconds, velocityIterations, positionIterations);
    // Must be reset before the queue is emptied, since the flag makes DestroyBody queue instead of
    // destroy.
    stepping = false;
    for (b2Body* body : doomed) {
        world->DestroyBody(body);
    }
    doomed.clear();
}

void GfPhysicsWorld::ClearForces() {
    world->ClearForces();
}

b2Body* GfPhysicsWorld::CreateBody(GfPhysicsBodyType type, const GfVec2& position, float angle,
                                   GfGameObject* object) {
    if (world->IsLocked()) {
        return nullptr;
    }
    b2BodyDef def;
    def.type = ToBox2d(type);
    def.position.Set(position.x, position.y);
    def.angle = angle;
    // Stored as an integer, 0 for no object; GetObject casts it back.
    def.userData.pointer = reinterpret_cast<uintptr_t>(object);
    return world->CreateBody(&def);
}

bool GfPhysicsWorld::AddBox(b2Body* body, float halfWidth, float halfHeight, float density) {
    if (body == nullptr || world->IsLocked()) {
        return false;
    }
    b2PolygonShape shape;
    // Box2D takes half extents: 1 and 0.5 give a box 2 wide and 1 high.
    shape.SetAsBox(halfWidth, halfHeight);
    return body->CreateFixture(&shape, density) != nullptr;
}

bool GfPhysicsWorld::AddCircle(b2Body* body, float radius, float density) {
    if (body == nullptr || world->IsLocked()) {
        return false;
    }
    b2CircleShape shape;
    shape.m_radius = radius;
    return body->CreateFixture(&shape, density) != nullptr;
}

void GfPhysicsWorld::ApplyForce(b2Body* body, const GfVec2& force) {
    if (body != nullptr) {
        // The last argument wakes a sleeping body, which would otherwise ignore the force.
        body->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
    }
}

void GfPhysicsWorld::DestroyBody(b2Body* body) {
    if (body == nullptr) {
        return;
    }
    if (stepping || world->IsLocked()) {
        // Two contacts in one step may both ask for the same body; queuing it twice would destroy
        // it twice.
        if (std::find(doomed.begin(), doomed.end(), body) == doomed.end()) {
            // Destroying the body later still reports the end of its touching contacts, and by
            // then this side must name no object.
            body->GetUserData().pointer = 0;
            doomed.push_back(body);
        }
        return;
    }
    world->DestroyBody(body);
}

int32_t GfPhysicsWorld::GetBodyCount() const {
    // Queued bodies still exist in Box2D but count as gone here: 5 bodies with 2 queued give 3.
    return world->GetBodyCount() - static_cast<int32_t>(doomed.size());
}

GfVec2 GfPhysicsWorld::GetPosition(const b2Body* body) {
    const b2Vec2& p = body->GetPosition();
    return GfVec2(p.x, p.y);
}

float GfPhysicsWorld::GetAngle(const b2Body* body) {
    return body->GetAngle();
}

GfVec2 GfPhysicsWorld::GetVelocity(const b2Body* body) {
    const b2Vec2& v = body->GetLinearVelocity();
    return GfVec2(v.x, v.y);
}

GfGameObject* GfPhysicsWorld::GetObject(const b2Body* body) {
    // The const is cast away only to call GetUserData; the body is not changed.
    return body != nullptr
               ? reinterpret_cast<GfGameObject*>(const_cast<b2Body*>(body)->GetUserData().pointer)
               : nullptr;
}

void GfPhysicsWorld::GetObjects(const b2Contact* contact, GfGameObject** a, GfGameObject** b) {
    // A null contact leaves both fixtures null, so both outputs are still written, as null.
    const b2Fixture* fa = contact != nullptr ? contact->GetFixtureA() : nullptr;
    const b2Fixture* fb = contact != nullptr ? contact->GetFixtureB() : nullptr;
    *a = fa != nullptr ? GetObject(fa->GetBody()) : nullptr;
    *b = fb != nullptr ? GetObject(fb->GetBody()) : nullptr;
}
