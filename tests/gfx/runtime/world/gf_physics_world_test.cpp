// Physics through the wrapper: fixed steps with forces held across them, bodies followed by
// their objects, contacts handed to both objects, and bodies destroyed only outside a step.
#include "gfx/runtime/world/gf_physics_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/gfx/runtime/world/gf_world_fixture.h"

using gf_world_test::Probe;
using gf_world_test::WorldTest;

namespace {

// Notes every contact it is told of, with the other object.
class Toucher : public Probe {
public:
    using Probe::Probe;
    void OnBeginContact(GfGameObject* other, b2Contact*) override {
        begins.push_back(other);
        if (onBegin)
            onBegin();
    }
    void OnEndContact(GfGameObject* other, b2Contact*) override { ends.push_back(other); }
    void OnPreSolve(b2Contact*, const b2Manifold*) override { ++preSolves; }
    void OnPostSolve(b2Contact*, const b2ContactImpulse*) override { ++postSolves; }
    std::vector<GfGameObject*> begins;
    std::vector<GfGameObject*> ends;
    int preSolves = 0;
    int postSolves = 0;
    std::function<void()> onBegin;
};

class GfPhysicsTest : public WorldTest {
protected:
    GfPhysicsTest() { world.SetView(GfVec2(1024, 600), GfRect(0, 0, 1024, 600), false); }

    // A dynamic 1 x 1 box at (x, y) carrying the object (null: none).
    b2Body* Box(GfGameObject* object, float x, float y, GfPhysicsBodyType type) {
        b2Body* body = world.GetPhysics()->CreateBody(type, GfVec2(x, y), 0.0f, object);
        EXPECT_TRUE(world.GetPhysics()->AddBox(body, 0.5f, 0.5f, 1.0f));
        if (object != nullptr) {
            object->SetBody(body);
        }
        return body;
    }

    // A faller just above a static ground, both with objects, gravity pulling it down.
    void FallerOverGround(float height) {
        world.CreatePhysics(GfVec2(0, -10));
        faller = new Toucher("faller", &log);
        ground = new Toucher("ground", &log);
        world.AddObject(faller, 0);
        world.AddObject(ground, 0);
        Box(ground, 0, 0, GfPhysicsBodyType::Static);
        Box(faller, 0, height, GfPhysicsBodyType::Dynamic);
    }

    GfGameWorld world;
    Toucher* faller = nullptr;
    Toucher* ground = nullptr;
};

TEST_F(GfPhysicsTest, ForcesActInEveryFixedStepOfAnUpdateAndAreClearedAfterIt) {
    GfPhysicsWorld* physics = world.CreatePhysics(GfVec2(0, 0));
    ASSERT_NE(physics, nullptr);
    EXPECT_EQ(world.CreatePhysics(GfVec2(0, 10)), physics);
    b2Body* body = Box(nullptr, 0, 0, GfPhysicsBodyType::Dynamic);  // mass 1
    physics->ApplyForce(body, GfVec2(100, 0));
    world.Update();  // 33 ms: three steps of 10 ms, 3 ms carried over
    EXPECT_NEAR(GfPhysicsWorld::GetVelocity(body).x, 3.0f, 1e-4);
    world.Update();  // 36 ms: three more steps, without the force
    EXPECT_NEAR(GfPhysicsWorld::GetVelocity(body).x, 3.0f, 1e-4);
    physics->ApplyForce(body, GfVec2(100, 0));
    GfFrameClock::Instance().SetLastStepMs(10);
    world.Update();  // 16 ms gathered: one step
    EXPECT_NEAR(GfPhysicsWorld::GetVelocity(body).x, 4.0f, 1e-4);
}

TEST_F(GfPhysicsTest, AnObjectFollowsItsBodyInWorldUnitsAndDegrees) {
    world.CreatePhysics(GfVec2(0, 0));
    world.SetPhysicsScale(32.0f);
    Probe* p = Make("p");
    world.AddObject(p, 0);
    b2Body* body =
        world.GetPhysics()->CreateBody(GfPhysicsBodyType::Kinematic, GfVec2(2, 3), 1.5707964f, p);
    p->SetBody(body);
    world.Update();
    EXPECT_FLOAT_EQ(p->GetTransform().position.x, 64.0f);
    EXPECT_FLOAT_EQ(p->GetTransform().position.y, 96.0f);
    EXPECT_NEAR(p->GetTransform().rotation, 90.0f, 1e-3);
    EXPECT_EQ(GfPhysicsWorld::GetObject(body), p);
    // Removal destroys the body.
    EXPECT_EQ(world.GetPhysics()->GetBodyCount(), 1);
    p->Kill();
    world.Update();
    EXPECT_EQ(world.GetPhysics()->GetBodyCount(), 0);
}

TEST_F(GfPhysicsTest, ContactsReachBothObjectsAndSkipBodiesWithoutOne) {
    FallerOverGround(1.2f);
    Box(nullptr, 0.2f, 2.4f, GfPhysicsBodyType::Dynamic);  // lands on the faller, no object
    for (int i = 0; i < 60; ++i) {
        world.Update();
    }
    ASSERT_GE(ground->begins.size(), 1u);
    EXPECT_EQ(ground->begins[0], faller);
    ASSERT_GE(faller->begins.size(), 1u);
    EXPECT_EQ(faller->begins[0], ground);
    // The box without an object touched the faller: the faller heard of it with no other.
    EXPECT_NE(std::find(faller->begins.begin(), faller->begins.end(), nullptr),
              faller->begins.end());
    EXPECT_EQ(std::find(ground->begins.begin(), ground->begins.end(), nullptr),
              ground->begins.end());
    EXPECT_GT(faller->preSolves, 0);
    EXPECT_GT(ground->postSolves, 0);
}

TEST_F(GfPhysicsTest, ABodyDestroyedFromAContactGoesAfterTheStep) {
    FallerOverGround(1.1f);
    b2Body* falling = faller->GetBody();
    ground->onBegin = [&] {
        if (faller->GetBody() != nullptr) {
            world.GetPhysics()->DestroyBody(falling);
            world.GetPhysics()->DestroyBody(falling);  // twice: still destroyed once
            faller->SetBody(nullptr);
            faller->Kill();
        }
    };
    for (int i = 0; i < 30 && world.GetPhysics()->GetBodyCount() == 2; ++i) {
        world.Update();
    }
    EXPECT_EQ(world.GetPhysics()->GetBodyCount(), 1);
    world.Update();
    EXPECT_EQ(gf_world_test::Who(log, "deleted"), (std::vector<std::string>{"faller"}));
}

}  // namespace
