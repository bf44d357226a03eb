// Game object tests: kill once, transforms at worked numbers, bounds, the order a render runs
// its parts in, timers and tasks that add and remove others, the state machine, life time,
// parents, groups, properties, names and the player's owner.
#include "gfx/runtime/world/gf_game_object.h"

#include <gtest/gtest.h>

#include <memory>

#include "gfx/runtime/world/gf_game_object_group.h"
#include "tests/gfx/runtime/anim/gf_anim_fixture.h"
#include "tests/gfx/runtime/particles/gf_particle_fixture.h"
#include "tests/gfx/runtime/world/gf_world_fixture.h"

using gf_world_test::Probe;
using gf_world_test::Who;
using gf_world_test::WorldTest;
using Kind = GfRecordingCanvas::Kind;

namespace {

// Drives game objects one at a time through Step, or inside a GfGameWorld that updates them, and
// checks what each tick leaves behind. Probe objects write their events to the fixture's log,
// which Who filters by event; the probes in this file record callback order, the canvas state met
// while drawing, or that a destructor ran. Worlds delete the objects added to them and objects
// delete their tasks, so a test must not read through such a pointer after the update that ends
// it. Several tests change a list of timers or tasks from inside the walk over it.
class GfGameObjectTest : public WorldTest {
protected:
    // Ticks as the world does: the flag cleared, then one tick.
    static void Step(GfGameObject& object, float dt = 0.1f) {
        // The flag marks an object as already ticked in the current update. Clearing it makes each
        // Step count as a new update.
        object.ClearUpdatedThisFrame();
        object.Tick(dt);
    }
};

TEST_F(GfGameObjectTest, KillingTwiceKillsOnce) {
    GfGameWorld world;
    Probe* p = Make("p");
    world.AddObject(p, 0);
    world.Update();
    // Killing only marks the object: it is deleted in the next Update, so p can still be read
    // until then.
    p->Kill();
    p->Kill();
    EXPECT_TRUE(p->IsDead());
    world.Update();
    EXPECT_EQ(Who(log, "kill"), (std::vector<std::string>{"p"}));
    EXPECT_EQ(Who(log, "deleted"), (std::vector<std::string>{"p"}));
}

TEST_F(GfGameObjectTest, TransformIsTranslateAfterRotateAfterScale) {
    Probe p("p", &log);
    p.SetPosition(GfVec2(100, 50));
    p.GetTransform().rotation = 90;
    p.GetTransform().scale = GfVec2(2, 2);
    Step(p);
    // The point (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2) and moved to (100, 52).
    // Any other order of the three steps would give a different point.
    const GfVec2 out = p.GetTransform().worldMatrix.Apply(GfVec2(1, 0));
    EXPECT_NEAR(out.x, 100.0f, 1e-4);
    EXPECT_NEAR(out.y, 52.0f, 1e-4);
    // Without a world the screen is the world; its inverse takes the point back.
    EXPECT_EQ(p.GetTransform().screenMatrix, p.GetTransform().worldMatrix);
    const GfVec2 back = p.GetTransform().inverseScreenMatrix.Apply(out);
    EXPECT_NEAR(back.x, 1.0f, 1e-4);
    EXPECT_NEAR(back.y, 0.0f, 1e-4);
    // The offset moves it as the position does.
    p.GetTransform().offset = GfVec2(-100, 0);
    Step(p);
    EXPECT_NEAR(p.GetTransform().worldMatrix.Apply(GfVec2(1, 0)).x, 0.0f, 1e-4);
}

TEST_F(GfGameObjectTest, AFlippedWorldMirrorsTheDrawingBackButNotTheWorldMatrix) {
    GfGameWorld flipped;
    // The last argument turns the flip on; it is the only difference between the two worlds.
    flipped.SetView(GfVec2(1024, 600), GfRect(0, 0, 1024, 600), true);
    GfGameWorld plain;
    plain.SetView(GfVec2(1024, 600), GfRect(0, 0, 1024, 600), false);
    Probe* up = Make("up");
    Probe* down = Make("down");
    up->SetPosition(GfVec2(100, 50));
    down->SetPosition(GfVec2(100, 50));
    flipped.AddObject(up, 0);
    plain.AddObject(down, 0);
    flipped.Update();
    plain.Update();
    EXPECT_EQ(up->GetTransform().worldMatrix, down->GetTransform().worldMatrix);
    // Local +y is down the screen in both: the drawing is upright.
    const GfVec2 origin = up->GetTransform().screenMatrix.Apply(GfVec2(0, 0));
    const GfVec2 below = up->GetTransform().screenMatrix.Apply(GfVec2(0, 10));
    // The object's y of 50 in a view 600 high is mirrored to 600 - 50 = 550. Mirroring alone would
    // put the second point, world y 60, at 540, above the origin; mirrored back about the object
    // it lies at 560, below it.
    EXPECT_EQ(origin, GfVec2(100, 550));
    EXPECT_EQ(below, GfVec2(100, 560));
}

TEST_F(GfGameObjectTest, BoundsComeFromTheSizeOrThePlayersLocalBoundsThroughTwoCorners) {
    Probe p("p", &log);
    p.SetPosition(GfVec2(30, 40));
    Step(p);
    // With no size and no animation the bounds are an empty rectangle at the position.
    EXPECT_EQ(p.GetBounds(), GfRect(30, 40, 0, 0));
    p.SetSize(GfVec2(20, 10));
    p.GetTransform().rotation = 90;  // (20, 10) turns to (-10, 20)
    Step(p);
    // The corners (0, 0) and (20, 10) land at (30, 40) and (20, 60). The rectangle between them
    // starts at (20, 40) and is 10 wide and 20 high, so the corners have to be sorted after the
    // turn.
    const GfRect turned = p.GetBounds();
    EXPECT_NEAR(turned.x, 20, 1e-4);
    EXPECT_NEAR(turned.y, 40, 1e-4);
    EXPECT_NEAR(turned.w, 10, 1e-4);
    EXPECT_NEAR(turned.h, 20, 1e-4);

    // With an animation: the clip's anchor and size, y mirrored in a flipped world.
    auto clip = gf_anim_test::Parse(gf_anim_test::Lines(
        {"1.000000,24,1.000000,1.000000,64,32,16,8,0,0,64,32,1",
         gf_anim_test::LayerLine("l", "", 1), gf_anim_test::Key::At(0).Line()}));
    Probe* q = Make("q");
    // Without fitting, the clip keeps its own 64 by 32, which the numbers below depend on.
    q->GetPlayer()->SetFitMode(GfAnimationFit::None);
    q->GetPlayer()->AddAnimation("a", clip.get(), GfPlayMode::Loop);
    q->GetPlayer()->Play("a");
    q->SetPosition(GfVec2(100, 100));
    Step(*q);
    // The clip's anchor (16, 8) sits on the position, so the rectangle starts at 100 - 16 = 84 and
    // 100 - 8 = 92.
    EXPECT_EQ(q->GetBounds(), GfRect(84, 92, 64, 32));
    // Declared after clip, so it is destroyed first and deletes q while the clip that q's player
    // uses still exists.
    GfGameWorld flipped;
    flipped.SetView(GfVec2(1024, 600), GfRect(0, 0, 1024, 600), true);
    flipped.AddObject(q, 0);
    flipped.Update();
    // Mirroring turns the local range from -8 to 24 into -24 to 8, so the top is at 100 - 24 = 76.
    // The x and the size do not change.
    EXPECT_EQ(q->GetBounds(), GfRect(84, 76, 64, 32));  // y = -(-8 + 32)
}

// Every part of a render notes the transform and shader it met.
class RenderProbe : public GfGameObject {
public:
    // Copies of the canvas state at the moment of the call, so later changes to the canvas do not
    // alter them.
    struct Seen {
        std::string what;
        GfTransform2D transform;
        int32_t shader;
    };
    void Note(const char* what) {
        GfCanvas* c = GfCanvas::Get();
        seen.push_back({what, c->GetTransform(), c->GetShader()});
    }
    void PreDraw() override { Note("pre"); }
    void Draw() override { Note("draw"); }
    void PostDraw() override { Note("post"); }
    // Not an override: it runs only when handed to SetState as the state's draw delegate.
    void StateDraw() { Note("state"); }
    std::vector<Seen> seen;
};

// Its Update never sets finished, so it stays with its object and draws on every render. The owner
// pointer is borrowed; the object owns the task and not the other way round.
class DrawingTask : public GfTask {
public:
    explicit DrawingTask(RenderProbe* o) : owner(o) {}
    void Update(float) override {}
    void Draw() override { owner->Note("task"); }
    RenderProbe* owner;
};

TEST_F(GfGameObjectTest, RenderRunsItsPartsInOrderInTheObjectsSpaceAndRestores) {
    RenderProbe p;
    p.SetPosition(GfVec2(5, 6));
    p.SetShader(2);
    p.AddTask(new DrawingTask(&p));
    p.SetState(1, GfDelegate<void>(&p, &RenderProbe::StateDraw), {}, {}, {});
    GfFakeImage image(8, 8);
    auto* emitter = new gf_particle_test::TestEmitter(1, false);
    GfParticle particle;
    particle.image = &image;
    particle.lifetime = 10;
    emitter->AddParticle(0, particle);
    p.GetParticles().AddSystem(new GfParticleSystem(emitter, new GfDefaultParticleRenderer));
    // One tick is needed before rendering: it makes the requested state current and marks the
    // object as updated, without which Render draws nothing.
    Step(p);
    // The canvas starts with a transform and shader of its own, so the test can see that the
    // object's are put on top and that the old ones come back.
    canvas.SetTransform(GfTransform2D::Translation(100, 0));
    canvas.SetShader(1);
    p.Render();

    // The canvas's 100 and the object's (5, 6) add up to (105, 6), with no turn or scale.
    const GfTransform2D inside(1, 0, 0, 1, 105, 6);
    ASSERT_EQ(p.seen.size(), 5u);
    const char* order[] = {"pre", "draw", "task", "state", "post"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(p.seen[i].what, order[i]);
        // The entry at index 4 is PostDraw, which already meets the canvas as the caller left it.
        // The four before it run in the object's space.
        const bool restored = i == 4;
        EXPECT_EQ(p.seen[i].transform, restored ? GfTransform2D::Translation(100, 0) : inside)
            << order[i];
        EXPECT_EQ(p.seen[i].shader, restored ? 1 : 2) << order[i];
    }
    const auto quads = canvas.Of(Kind::Quad);  // the particles, after the state's draw
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].transform, inside);
    EXPECT_EQ(quads[0].shader, 2);

    // Invisible, or not ticked in this update: nothing.
    p.seen.clear();
    // Each condition is tried alone: first hidden but ticked, then visible but with the flag
    // cleared.
    p.SetVisible(false);
    p.Render();
    p.SetVisible(true);
    p.ClearUpdatedThisFrame();
    p.Render();
    EXPECT_TRUE(p.seen.empty());
}

// Timers whose callbacks count their calls and may add or remove timers.
class TimerProbe : public GfGameObject {
public:
    // The return value decides whether the timer goes on. The flag is cleared before AddTimer, so
    // one run adds a single timer.
    bool First() {
        log.push_back("first");
        if (addOnFirst) {
            addOnFirst = false;
            AddTimer(0.0f, GfDelegate<bool>(this, &TimerProbe::Added));
        }
        return keepFirst;
    }
    // Timers have no handle: one is removed by passing a delegate with the same object and method
    // as the one it was added with.
    bool Second() {
        log.push_back("second");
        if (removeThird)
            RemoveTimer(GfDelegate<bool>(this, &TimerProbe::Third));
        return true;
    }
    bool Third() {
        log.push_back("third");
        return true;
    }
    bool Added() {
        log.push_back("added");
        return true;
    }
    std::vector<std::string> log;
    bool keepFirst = true;
    bool addOnFirst = false;
    bool removeThird = false;
};

TEST_F(GfGameObjectTest, TimersFireEachPeriodAndEndWhenTheirCallbackSaysSo) {
    TimerProbe p;
    // At steps of 0.1 s the 0.25 s timer is still waiting at 0.2 and fires at 0.3. The zero period
    // of the next timer fires at every tick.
    p.AddTimer(0.25f, GfDelegate<bool>(&p, &TimerProbe::First));
    p.AddTimer(0.0f, GfDelegate<bool>(&p, &TimerProbe::Second));
    Step(p, 0.1f);
    Step(p, 0.1f);
    EXPECT_EQ(p.log, (std::vector<std::string>{"second", "second"}));
    p.keepFirst = false;
    p.log.clear();
    Step(p, 0.1f);  // 0.3 s: the first fires, ends, and the next one is still visited
    EXPECT_EQ(p.log, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(p.GetTimerCount(), 1);
    p.log.clear();
    Step(p, 1.0f);
    // A zero period fires once a tick, however long the tick is.
    EXPECT_EQ(p.log, (std::vector<std::string>{"second"}));
}

TEST_F(GfGameObjectTest, TimersAddedOrRemovedDuringTheWalkAreWalkedByIndex) {
    TimerProbe p;
    p.addOnFirst = true;
    p.removeThird = true;
    p.AddTimer(0.0f, GfDelegate<bool>(&p, &TimerProbe::First));
    p.AddTimer(0.0f, GfDelegate<bool>(&p, &TimerProbe::Second));
    p.AddTimer(0.0f, GfDelegate<bool>(&p, &TimerProbe::Third));
    Step(p);
    // The timer added by the first runs in this very walk; the third, removed by the
    // second before its turn, never runs.
    EXPECT_EQ(p.log, (std::vector<std::string>{"first", "second", "added"}));
    // Three at the start, one added and one removed during the walk.
    EXPECT_EQ(p.GetTimerCount(), 3);
    EXPECT_FALSE(p.RemoveTimer(GfDelegate<bool>(&p, &TimerProbe::Third)));
    EXPECT_TRUE(p.RemoveTimer(GfDelegate<bool>(&p, &TimerProbe::First)));
    EXPECT_EQ(p.GetTimerCount(), 2);
}

// A task that finishes after a number of updates, and may act on its object when it does.
class CountdownTask : public GfTask {
public:
    // The log and the deleted flag belong to the test and must outlive the task; gone may be null.
    CountdownTask(std::string n, int updates, std::vector<std::string>* l, bool* gone)
        : name(std::move(n)), left(updates), log(l), deleted(gone) {}
    // The flag lives outside the task, so a test can see the deletion without touching the freed
    // object.
    ~CountdownTask() override {
        if (deleted != nullptr)
            *deleted = true;
    }
    void Update(float) override {
        log->push_back(name);
        if (--left <= 0) {
            finished = true;
        }
        // Comes last because the callback may remove this very task from its object; nothing after
        // it in Update uses a member.
        if (onUpdate)
            onUpdate();
    }
    std::string name;
    int left;
    std::vector<std::string>* log;
    bool* deleted;
    std::function<void()> onUpdate;
};

// Clears the finished flag from inside the callback, which makes the object keep the task. With
// restarts at 1 the first call does so and the second lets the task end.
class RestartingListener : public GfTaskListener {
public:
    void OnTaskFinished(GfTask* task) override {
        ++calls;
        if (restarts-- > 0)
            task->finished = false;
    }
    int calls = 0;
    int restarts = 1;
};

TEST_F(GfGameObjectTest, TasksRunUntilFinishedAndTheirListenerMayKeepThemGoing) {
    GfGameObject object;
    std::vector<std::string> tasks;
    bool aGone = false;
    bool bGone = false;
    RestartingListener listener;
    // One update finishes a in the first step. The restart leaves its count at 0, so the next
    // update takes it to -1 and finishes it again, in the same step in which b reaches its two
    // updates.
    auto* a = new CountdownTask("a", 1, &tasks, &aGone);
    a->listener = &listener;
    object.AddTask(a);
    auto* b = new CountdownTask("b", 2, &tasks, &bGone);
    object.AddTask(b);
    Step(object);
    EXPECT_EQ(listener.calls, 1);  // restarted
    EXPECT_FALSE(aGone);
    Step(object);
    EXPECT_EQ(listener.calls, 2);
    EXPECT_TRUE(aGone);
    EXPECT_TRUE(bGone);
    EXPECT_EQ(tasks, (std::vector<std::string>{"a", "b", "a", "b"}));
    EXPECT_EQ(object.GetTaskCount(), 0);
    // A task finished before it is added is deleted at the next tick, never updated.
    bool cGone = false;
    auto* c = new CountdownTask("c", 5, &tasks, &cGone);
    c->finished = true;
    object.AddTask(c);
    Step(object);
    EXPECT_TRUE(cGone);
    // Still the four entries from before, so c was never updated.
    EXPECT_EQ(tasks.size(), 4u);
}

TEST_F(GfGameObjectTest, TasksAddedOrRemovedDuringTheWalkAreWalkedByIndex) {
    GfGameObject object;
    std::vector<std::string> tasks;
    bool aGone = false, bGone = false, cGone = false, dGone = false;
    auto* a = new CountdownTask("a", 9, &tasks, &aGone);
    auto* b = new CountdownTask("b", 9, &tasks, &bGone);
    auto* c = new CountdownTask("c", 9, &tasks, &cGone);
    // b removes itself and c, and adds d; d runs in the same walk.
    b->onUpdate = [&] {
        object.RemoveTask(c);
        object.RemoveTask(b);
        object.AddTask(new CountdownTask("d", 9, &tasks, &dGone));
    };
    object.AddTask(a);
    object.AddTask(b);
    object.AddTask(c);
    Step(object);
    EXPECT_EQ(tasks, (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_TRUE(bGone);
    EXPECT_TRUE(cGone);
    // What remains is a and d.
    EXPECT_EQ(object.GetTaskCount(), 2);
    // c has already been deleted. Its address is no longer in the list, so the call reports false.
    EXPECT_FALSE(object.RemoveTask(c));
    tasks.clear();
    // The second walk shows that the list is whole after the changes: each remaining task runs
    // once, in order.
    Step(object);
    EXPECT_EQ(tasks, (std::vector<std::string>{"a", "d"}));
}

class StateProbe : public GfGameObject {
public:
    void EnterA() { log.push_back("enter a"); }
    void ExitA() { log.push_back("exit a"); }
    void UpdateA() { log.push_back("update a"); }
    // Asks for another state while the change to this one is still being carried out, to show that
    // the request waits.
    void EnterB() {
        log.push_back("enter b");
        SetState(3, {}, {}, {}, {});  // asked from a handler: taken at the next tick
    }
    // The object's own update hook, which runs after the current state's update.
    void Update(float) override { log.push_back("hook"); }
    std::vector<std::string> log;
};

TEST_F(GfGameObjectTest, AStateChangeTakesEffectAtTheNextTickBeforeTheUpdates) {
    StateProbe p;
    Step(p);
    EXPECT_EQ(p.log, (std::vector<std::string>{"hook"}));  // a new object's machine is idle
    p.SetState(1, {}, GfDelegate<void>(&p, &StateProbe::UpdateA),
               GfDelegate<void>(&p, &StateProbe::EnterA), GfDelegate<void>(&p, &StateProbe::ExitA));
    // SetState only records the request, so the machine still reports the idle state 0 until the
    // tick.
    EXPECT_EQ(p.GetState().GetCurrentState(), 0);
    p.log.clear();
    Step(p);
    EXPECT_EQ(p.log, (std::vector<std::string>{"enter a", "update a", "hook"}));
    p.SetState(2, {}, {}, GfDelegate<void>(&p, &StateProbe::EnterB), {});
    p.log.clear();
    Step(p);
    // The old state's exit runs before the new state's enter. State 1 has been left, so its update
    // is not called in this tick.
    EXPECT_EQ(p.log, (std::vector<std::string>{"exit a", "enter b", "hook"}));
    // Still 2, although EnterB has already asked for 3. The next Step takes that request.
    EXPECT_EQ(p.GetState().GetCurrentState(), 2);
    Step(p);
    EXPECT_EQ(p.GetState().GetCurrentState(), 3);
}

TEST_F(GfGameObjectTest, ALifeTimeKillsInUnpausedTicksOnly) {
    GfGameWorld world;
    Probe* p = Make("p");
    // Given in seconds and kept as whole milliseconds: 0.1 becomes 100, and each unpaused update
    // below takes off 33.
    p->SetLifetime(0.1f);
    world.AddObject(p, 0);
    GfFrameClock::Instance().SetLastStepMs(33);
    world.Update();
    EXPECT_EQ(p->GetLifetimeMs(), 67);  // 0.033 s is 33 ms in float maths
    world.SetPaused(true);
    world.Update();
    // The paused update takes nothing off.
    EXPECT_EQ(p->GetLifetimeMs(), 67);
    world.SetPaused(false);
    world.Update();
    // Two more updates bring 67 down to 34 and then to 1, which is still above 0, so the object
    // lives.
    world.Update();
    EXPECT_FALSE(p->IsDead());
    EXPECT_EQ(p->GetLifetimeMs(), 1);
    world.Update();  // reaches 0 or less: killed, deleted at the end of its layer's update
    EXPECT_EQ(Who(log, "kill"), (std::vector<std::string>{"p"}));
    EXPECT_EQ(Who(log, "deleted"), (std::vector<std::string>{"p"}));
}

TEST_F(GfGameObjectTest, ARemovedParentLetsGoOfItsChildrenAndTakesSomeWithIt) {
    GfGameWorld world;
    Probe* parent = Make("parent");
    Probe* follower = Make("follower");
    Probe* mourner = Make("mourner");
    world.AddObject(parent, 0);
    world.AddObject(follower, 0);
    world.AddObject(mourner, 0);
    // The last argument says whether the child dies with its parent: false for follower, true for
    // mourner.
    ASSERT_TRUE(follower->Attach(parent, "", GfAttachMode::Follow, false));
    ASSERT_TRUE(mourner->Attach(parent, "", GfAttachMode::Follow, true));
    EXPECT_EQ(parent->GetChildCount(), 2);
    world.Update();
    parent->Kill();
    world.Update();
    // Only follower may be read from here on, as parent and mourner were deleted by the update
    // above.
    EXPECT_EQ(follower->GetParent(), nullptr);
    EXPECT_FALSE(follower->IsDead());
    EXPECT_EQ(Who(log, "kill"), (std::vector<std::string>{"parent", "mourner"}));
    // Both children are told, whether or not they die with the parent.
    EXPECT_EQ(Who(log, "parent removed"), (std::vector<std::string>{"follower", "mourner"}));
    // The mourner comes after its parent in the layer: it goes in the same update.
    EXPECT_EQ(Who(log, "deleted"), (std::vector<std::string>{"parent", "mourner"}));
}

TEST_F(GfGameObjectTest, AttachingRefusesLoopsAndAChildLeavesItsParentOnRemoval) {
    // The chain is c under b under a, on plain local objects without a world.
    GfGameObject a, b, c;
    ASSERT_TRUE(b.Attach(&a, "", GfAttachMode::Follow, false));
    ASSERT_TRUE(c.Attach(&b, "", GfAttachMode::Follow, false));
    // a is already above c by way of b, so this would close a ring. The check has to follow the
    // whole chain upwards, not just the direct parent.
    EXPECT_FALSE(a.Attach(&c, "", GfAttachMode::Follow, false));
    EXPECT_FALSE(a.Attach(&a, "", GfAttachMode::Follow, false));
    // Moving c to a: b no longer holds it.
    ASSERT_TRUE(c.Attach(&a, "", GfAttachMode::Follow, false));
    EXPECT_EQ(b.GetChildCount(), 0);
    EXPECT_EQ(a.GetChildCount(), 2);
    // Removing a child takes it out of its parent's list, so the parent keeps no pointer to it.
    c.Remove();
    EXPECT_EQ(a.GetChildCount(), 1);
    EXPECT_EQ(a.GetChild(0), &b);
    // An independent child keeps its own transform.
    GfGameObject d;
    d.SetPosition(GfVec2(3, 0));
    a.SetPosition(GfVec2(50, 0));
    ASSERT_TRUE(d.Attach(&a, "", GfAttachMode::Independent, false));
    Step(d);
    // Following the parent would give 50 + 3 = 53.
    EXPECT_FLOAT_EQ(d.GetTransform().worldMatrix.tx, 3.0f);
    EXPECT_TRUE(a.WasUpdatedThisFrame());  // but its parent was ticked first
}

TEST_F(GfGameObjectTest, AnAttachPointFollowsTheParentsLayer) {
    auto clip = gf_anim_test::Parse(
        gf_anim_test::Lines({gf_anim_test::Header(1), gf_anim_test::LayerLine("hand", "", 1), [] {
                                 // A single key puts the layer at x = 10, turned by 90 degrees.
                                 // The layer's name, hand, is the one Attach is given below.
                                 gf_anim_test::Key k;
                                 k.x = 10;
                                 k.rotation = "90.000000";
                                 return k.Line();
                             }()}));
    GfGameObject parent;
    parent.GetPlayer()->SetFitMode(GfAnimationFit::None);
    parent.GetPlayer()->AddAnimation("a", clip.get(), GfPlayMode::Loop);
    parent.GetPlayer()->Play("a");
    parent.SetPosition(GfVec2(100, 0));
    GfGameObject child;
    child.SetPosition(GfVec2(5, 0));
    ASSERT_TRUE(child.Attach(&parent, "hand", GfAttachMode::Follow, false));
    // Only the child is stepped. The parent is ticked as part of it, so its player and matrix are
    // up to date when the child reads them.
    Step(child);
    // Parent at 100, hand at 10 turned 90 degrees, child 5 along the hand: (110, 5).
    const GfVec2 at = child.GetTransform().worldMatrix.Apply(GfVec2(0, 0));
    EXPECT_NEAR(at.x, 110, 1e-3);
    EXPECT_NEAR(at.y, 5, 1e-3);
}

// Keeps the group's count as it was during the callback, which shows whether the object had
// already left by then.
class CountingGroup : public GfGameObjectGroup {
public:
    void OnMemberRemoved(GfGameObject* object) override {
        told.push_back(object);
        countWhenTold = GetCount();
    }
    std::vector<GfGameObject*> told;
    int32_t countWhenTold = -1;
};

TEST_F(GfGameObjectTest, ARemovedObjectLeavesItsGroupsWhichAreTold) {
    CountingGroup group;
    auto a = std::make_unique<GfGameObject>();
    auto b = std::make_unique<GfGameObject>();
    auto c = std::make_unique<GfGameObject>();
    group.Add(a.get());
    group.Add(b.get());
    group.Add(c.get());
    // Taking out the middle member shows that the others keep their order.
    b->Remove();
    EXPECT_EQ(group.told, (std::vector<GfGameObject*>{b.get()}));
    // Two, not three: the group drops the member before it calls the hook.
    EXPECT_EQ(group.countWhenTold, 2);
    ASSERT_EQ(group.GetCount(), 2);
    EXPECT_EQ(group.Get(0), a.get());
    EXPECT_EQ(group.Get(1), c.get());
    // Deleted without a world: it leaves too, so the group never holds a gone object.
    a.reset();
    EXPECT_EQ(group.GetCount(), 1);
    {
        // Destroyed while c is still a member, so the group's destructor has to make c forget it.
        CountingGroup shortLived;
        shortLived.Add(c.get());
    }
    c->Remove();  // must not reach the gone group
    EXPECT_EQ(group.GetCount(), 0);
}

TEST_F(GfGameObjectTest, PropertiesAndNames) {
    GfGameObject o;
    // A property that was never set reads as null, so the result needs a check before use.
    EXPECT_EQ(o.GetProperties().Get("speed"), nullptr);
    EXPECT_TRUE(o.GetProperties().Set("speed", GfVar(3)));
    EXPECT_TRUE(o.GetProperties().Set("speed", GfVar(4)));
    EXPECT_TRUE(o.GetProperties().Set("label", GfVar("go")));
    // Setting speed again replaced its value and added no second entry.
    EXPECT_EQ(o.GetProperties().GetCount(), 2);
    EXPECT_EQ(o.GetProperties().Get("speed")->GetInt(), 4);
    EXPECT_STREQ(o.GetProperties().Get("label")->GetString().c_str(), "go");

    o.SetName("Bubble");
    EXPECT_STREQ(o.GetName().c_str(), "Bubble");
    // The hash is stored beside the name and has to change with it on each SetName.
    EXPECT_EQ(o.GetNameHash(), GfHashString("Bubble"));
    // The argument points into the string being replaced, so SetName must not drop the old text
    // before it has taken the new.
    o.SetName(o.GetName().c_str());  // its own text
    EXPECT_STREQ(o.GetName().c_str(), "Bubble");
    EXPECT_EQ(o.GetNameHash(), GfHashString("Bubble"));
    // IsA takes the class name, not the object's own name, which is Bubble here.
    EXPECT_TRUE(o.IsA("GfGameObject"));
}

TEST_F(GfGameObjectTest, APlayerThatOutlivesItsObjectNoLongerReadsIt) {
    GfAnimationPlayer* player = nullptr;
    {
        GfGameObject o;
        o.SetSize(GfVec2(200, 100));
        player = o.GetPlayer();
        EXPECT_EQ(player->GetOwner(), &o);
        // A second reference, so the player outlives the object, which gives up only its own when
        // it is destroyed.
        player->AddRef();
    }
    // The object's destructor clears the player's pointer back to it. A stale owner would be read
    // by UpdateLayout below.
    EXPECT_EQ(player->GetOwner(), nullptr);
    player->UpdateLayout();  // would read the gone object
    // Balances the AddRef above; the player must not be used after this.
    player->Release();
}

}  // namespace
