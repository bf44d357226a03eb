// World tests: insertion at the next update, tick order across layers and parents, kills and
// removal during ticks, z-ordered drawing, views at worked numbers, finding objects, pause,
// time scale, light and teardown.
#include "gfx/runtime/world/gf_game_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/gfx/runtime/world/gf_world_fixture.h"

using gf_world_test::Probe;
using gf_world_test::Who;
using gf_world_test::WorldTest;
using Kind = GfRecordingCanvas::Kind;

namespace {

// The tests judge a world by two records: the log of what happened to the probes, and the canvas
// calls with the transform in force at each call.
class GfGameWorldTest : public WorldTest {
protected:
    // The x of every square drawn, in order (objects draw at their position).
    std::vector<float> DrawnX() {
        std::vector<float> xs;
        // tx is a screen coordinate. It equals the object's x only while the view is the identity,
        // as SetScreenView makes it.
        for (const auto& c : canvas.Of(Kind::FillRect)) {
            xs.push_back(c.transform.tx);
        }
        return xs;
    }
    // The probe is only queued here and joins its layer at the next Update. The world deletes it
    // after a kill or at teardown, so the returned pointer must not be used beyond that.
    Probe* Place(GfGameWorld& world, const std::string& tag, int32_t z, float x) {
        Probe* p = Make(tag);
        p->SetPosition(GfVec2(x, 0));
        world.AddObject(p, z);
        return p;
    }
    // The view has the size of the screen and starts at the origin, so world and screen
    // coordinates coincide and the tests can compare positions directly.
    void SetScreenView(GfGameWorld& world) {
        world.SetView(GfVec2(1024, 600), GfRect(0, 0, 1024, 600), false);
    }
};

// Each x names its object: b (2) and d (4) share z 20 and keep their insertion order, then come c
// (3) at 29 and a (1) at 40.
TEST_F(GfGameWorldTest, DrawsLayersInAscendingZAndEachLayerInInsertionOrder) {
    GfGameWorld world;
    SetScreenView(world);
    Place(world, "a", 40, 1);
    Place(world, "b", 20, 2);
    Place(world, "c", 29, 3);
    Place(world, "d", 20, 4);
    world.Update();
    world.Draw();
    EXPECT_EQ(DrawnX(), (std::vector<float>{2, 4, 3, 1}));
    std::vector<int32_t> zs;
    // The layer list itself is kept sorted by z, and the two objects at z 20 share one layer.
    for (GfListIterator<GfGameWorld::Layer*> it(world.GetLayers()); !it.IsAtEnd(); it.Next()) {
        zs.push_back(it.GetCurrent()->z);
    }
    EXPECT_EQ(zs, (std::vector<int32_t>{20, 29, 40}));
}

TEST_F(GfGameWorldTest, AnAddedObjectJoinsItsLayerAtTheNextUpdate) {
    GfGameWorld world;
    SetScreenView(world);
    Probe* a = Place(world, "a", 5, 1);
    // The layer is there at once, still empty; the object has its world and z already.
    ASSERT_NE(world.FindLayer(5), nullptr);
    EXPECT_TRUE(world.FindLayer(5)->objects.IsEmpty());
    EXPECT_EQ(world.FindLayer(6), nullptr);
    EXPECT_EQ(a->GetWorld(), &world);
    EXPECT_EQ(a->GetLayerZ(), 5);
    EXPECT_EQ(a->GetLayerDraw(), &world.FindLayer(5)->draw);
    world.Draw();
    EXPECT_TRUE(canvas.calls.empty());

    // a adds b during the update; b adds c from its OnAdded.
    bool spawned = false;
    // The flag limits this to one spawn; without it each update would add another b.
    a->onUpdate = [&] {
        if (spawned)
            return;
        spawned = true;
        // Layer 7 comes after layer 5, which is being ticked now, yet b is not reached in this
        // update because it is still pending.
        Probe* b = Place(world, "b", 7, 2);
        b->onAdded = [this, &world] { Place(world, "c", 7, 3); };
    };
    world.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"a:added", "a:update"}));
    // The canvas keeps adding to its record, so it is cleared to leave only the calls of the next
    // Draw.
    canvas.Clear();
    world.Draw();
    EXPECT_EQ(DrawnX(), (std::vector<float>{1}));  // b is not drawn in the frame it was added

    log.clear();
    world.Update();
    // b joins first and is ticked in the same update; c, added from b's OnAdded, waits.
    EXPECT_EQ(log, (std::vector<std::string>{"b:added", "a:update", "b:update"}));
    // What an OnAdded adds is left for the following update, so objects that add others on joining
    // cannot keep a single update going without end.
    EXPECT_EQ(world.GetPendingCount(), 1);
    log.clear();
    world.Update();
    EXPECT_EQ(Who(log, "added"), (std::vector<std::string>{"c"}));
    EXPECT_EQ(Who(log, "update"), (std::vector<std::string>{"a", "b", "c"}));
}

// Layer 10 is ticked before layer 50, so the child pulls its parent's tick forward to follow this
// frame's position. When layer 50 gets its turn, the parent must not be ticked again.
TEST_F(GfGameWorldTest, AParentInAHigherLayerIsTickedOnceThroughItsChild) {
    GfGameWorld world;
    SetScreenView(world);
    Probe* parent = Place(world, "parent", 50, 100);
    Probe* child = Place(world, "child", 10, 0);
    child->SetPosition(GfVec2(5, 0));
    // A move of 10 per tick exposes double ticking: in frame 2 the child must be at 100 + 20 + 5 =
    // 125, while two parent ticks per frame would have carried it further.
    parent->onUpdate = [&] {
        parent->SetPosition(parent->GetTransform().position + GfVec2(10, 0));
    };
    ASSERT_TRUE(child->Attach(parent, "", GfAttachMode::Follow, false));
    for (int frame = 1; frame <= 3; ++frame) {
        world.Update();
        // The child sits on where its parent is in this very update.
        EXPECT_FLOAT_EQ(child->GetTransform().worldMatrix.tx, 100.0f + 10.0f * frame + 5.0f);
    }
    EXPECT_EQ(Who(log, "update"),
              (std::vector<std::string>{"child", "parent", "child", "parent", "child", "parent"}));
}

// Kill only marks the object, so the layer's list stays intact while it is being walked. The log
// shows the kill at once, then the victim's own tick, and removal and deletion after the layer's
// last object.
TEST_F(GfGameWorldTest, AKilledObjectIsTickedAndGoesAtTheEndOfItsLayersUpdate) {
    GfGameWorld world;
    SetScreenView(world);
    Probe* killer = Place(world, "killer", 1, 0);
    Probe* victim = Place(world, "victim", 1, 1);
    Probe* next = Place(world, "next", 2, 2);
    bool killed = false;  // once: the object is gone afterwards
    killer->onUpdate = [&] {
        if (!killed)
            victim->Kill();
        killed = true;
    };
    world.Update();
    // The victim was still ticked, then went before the next layer's turn.
    EXPECT_EQ(log, (std::vector<std::string>{"killer:added", "victim:added", "next:added",
                                             "killer:update", "victim:kill", "victim:update",
                                             "victim:remove", "victim:deleted", "next:update"}));
    EXPECT_EQ(world.FindLayer(1)->objects.Count(), 1);
    EXPECT_EQ(world.FindLayer(2)->objects.At(0), next);
}

// Layer 1 has already finished its update when high kills low from layer 2. The dead object
// therefore stays for one more draw and one more tick, until layer 1 is cleaned up in the next
// update.
TEST_F(GfGameWorldTest, AnObjectKilledFromAHigherLayerGoesInTheNextUpdate) {
    GfGameWorld world;
    SetScreenView(world);
    Probe* low = Place(world, "low", 1, 0);
    Probe* high = Place(world, "high", 2, 1);
    bool killed = false;  // once: the object is gone afterwards
    high->onUpdate = [&] {
        if (!killed)
            low->Kill();
        killed = true;
    };
    world.Update();
    EXPECT_TRUE(Who(log, "deleted").empty());
    world.Draw();  // killed in this update: still drawn in this frame
    EXPECT_EQ(DrawnX(), (std::vector<float>{0, 1}));
    world.Update();
    EXPECT_EQ(Who(log, "deleted"), (std::vector<std::string>{"low"}));
    EXPECT_EQ(Who(log, "update"), (std::vector<std::string>{"low", "high", "low", "high"}));
}

// Objects 1 and 2 are adjacent, which catches a removal loop that steps past the element moving
// into the freed place. Object 4 covers removal at the end of the list.
TEST_F(GfGameWorldTest, DeadNeighboursGoTogetherAndNoneAfterThemIsSkipped) {
    GfGameWorld world;
    SetScreenView(world);
    Probe* objects[5];
    for (int i = 0; i < 5; ++i) {
        objects[i] = Place(world, std::to_string(i), 3, static_cast<float>(i));
    }
    // The kills come before the first Update, while the objects are still pending. They join their
    // layer and are removed in that same update.
    objects[1]->Kill();
    objects[2]->Kill();
    objects[4]->Kill();
    world.Update();
    EXPECT_EQ(Who(log, "deleted"), (std::vector<std::string>{"1", "2", "4"}));
    std::vector<GfGameObject*> left;
    for (GfListIterator<GfGameObject*> it(world.FindLayer(3)->objects); !it.IsAtEnd(); it.Next()) {
        left.push_back(it.GetCurrent());
    }
    EXPECT_EQ(left, (std::vector<GfGameObject*>{objects[0], objects[3]}));
}

// One point in both coordinate systems for a given view; the text names the case when a check
// fails.
struct ViewCase {
    const char* what;
    GfRect view;
    bool flip;
    GfVec2 world;
    GfVec2 screen;
};

// The half view scales by 1024 / 512 = 2 after subtracting its origin, so x 612 gives (612 - 100)
// * 2 = 1024. Flipping measures y from the bottom, so world y 0 lands on 600. In the last case the
// tiny height counts as none: y keeps scale 1 while x still has scale 2.
TEST_F(GfGameWorldTest, ViewsMapWorldToScreenAndBack) {
    const ViewCase cases[] = {
        {"screen-sized view", GfRect(0, 0, 1024, 600), false, GfVec2(37, 512), GfVec2(37, 512)},
        {"half view", GfRect(100, 0, 512, 300), false, GfVec2(100, 0), GfVec2(0, 0)},
        {"half view, origin", GfRect(100, 0, 512, 300), false, GfVec2(0, 0), GfVec2(-200, 0)},
        {"half view, far corner", GfRect(100, 0, 512, 300), false, GfVec2(612, 300),
         GfVec2(1024, 600)},
        {"flipped, y 0", GfRect(0, 0, 1024, 600), true, GfVec2(10, 0), GfVec2(10, 600)},
        {"flipped, top", GfRect(0, 0, 1024, 600), true, GfVec2(10, 600), GfVec2(10, 0)},
        // No view yet: scale 1 on each axis, never infinite.
        {"no view", GfRect(0, 0, 0, 0), false, GfVec2(3, 4), GfVec2(3, 4)},
        {"no height", GfRect(5, 0, 512, 0.000001f), false, GfVec2(5, 4), GfVec2(0, 4)},
    };
    for (const ViewCase& c : cases) {
        GfGameWorld world;
        world.SetView(GfVec2(2048, 1200), c.view, c.flip);
        world.Update();
        const GfVec2 screen = world.GetViewMatrix().Apply(c.world);
        EXPECT_NEAR(screen.x, c.screen.x, 1e-3) << c.what;
        EXPECT_NEAR(screen.y, c.screen.y, 1e-3) << c.what;
        // Mapping the result back checks the inverse matrix too, also for the views without a
        // usable size.
        const GfVec2 back = world.ScreenToWorld(screen);
        EXPECT_NEAR(back.x, c.world.x, 1e-3) << c.what;
        EXPECT_NEAR(back.y, c.world.y, 1e-3) << c.what;
        EXPECT_EQ(world.GetWorldRect(), GfRect(0, 0, 2048, 1200)) << c.what;
    }
    GfGameWorld identity;
    SetScreenView(identity);
    identity.Update();
    EXPECT_EQ(identity.GetViewMatrix(), GfTransform2D());
    EXPECT_EQ(identity.GetInverseViewMatrix(), GfTransform2D());
}

// The offset is in screen pixels and is not multiplied by the scale: the view's corner (100, 0)
// maps to (0, 0) and then moves to (7, -3).
TEST_F(GfGameWorldTest, TheScreenOffsetIsPartOfTheScreenScale) {
    GfGameWorld world;
    world.SetView(GfVec2(1024, 600), GfRect(100, 0, 512, 300), false);
    world.SetScreenOffset(GfVec2(7, -3));
    world.Update();
    EXPECT_EQ(world.GetScreenScale(), GfTransform2D(2, 0, 0, 2, 7, -3));
    const GfVec2 screen = world.GetViewMatrix().Apply(GfVec2(100, 0));
    EXPECT_EQ(screen, GfVec2(7, -3));
}

// The object's x becomes (150 - 100) * 2 = 100. The caller's shift is applied after the view, so y
// is 10; applied before it, the shift would be doubled to 20.
TEST_F(GfGameWorldTest, ObjectsAreDrawnThroughTheViewOfTheirWorld) {
    GfGameWorld world;
    world.SetView(GfVec2(1024, 600), GfRect(100, 0, 512, 300), false);
    Place(world, "a", 0, 150);
    canvas.SetTransform(GfTransform2D::Translation(0, 10));  // the caller's transform
    world.Update();
    world.Draw();
    const auto squares = canvas.Of(Kind::FillRect);
    ASSERT_EQ(squares.size(), 1u);
    EXPECT_EQ(squares[0].transform, GfTransform2D(2, 0, 0, 2, 100, 10));
    // Draw leaves the canvas with the transform it found, so the caller can go on drawing in its
    // own coordinates.
    EXPECT_EQ(canvas.GetTransform(), GfTransform2D::Translation(0, 10));
}

TEST_F(GfGameWorldTest, FindObjectByAreaMatchesOnTheBoundsEdge) {
    GfGameWorld world;
    SetScreenView(world);
    Probe* a = Place(world, "a", 4, 10);
    a->SetSize(GfVec2(10, 10));
    // Place left y at 0. Now a covers (10, 10) to (20, 20), wholly inside b's (0, 0) to (100,
    // 100), so the points that hit a would hit b as well and the one added first wins.
    a->GetTransform().position = GfVec2(10, 10);
    Probe* b = Place(world, "b", 4, 0);
    b->SetSize(GfVec2(100, 100));
    world.Update();
    struct {
        GfVec2 point;
        GfGameObject* found;
    } const cases[] = {
        {GfVec2(20, 15), a},    // on the right edge
        {GfVec2(9, 15), a},     // its square touches the left edge
        {GfVec2(15, 20), a},    // on the bottom edge
        {GfVec2(8.9f, 15), b},  // a is missed, b (added later) is found
        {GfVec2(250, 15), nullptr},
    };
    for (const auto& c : cases) {
        GfObjectsFilterByArea filter(c.point);
        EXPECT_EQ(world.FindObject(4, &filter), c.found) << c.point.x << ", " << c.point.y;
    }
    // The point lies inside both objects, but they are in layer 4. A search in a layer that does
    // not exist gives null.
    GfObjectsFilterByArea filter(GfVec2(15, 15));
    EXPECT_EQ(world.FindObject(5, &filter), nullptr);
}

TEST_F(GfGameWorldTest, APausedWorldStillComputesTransformsAndTimeScaleScalesTheStep) {
    GfGameWorld world;
    SetScreenView(world);
    Probe* a = Place(world, "a", 0, 0);
    world.SetPaused(true);
    // A paused world still takes in pending objects, so a is in its layer before it is moved.
    world.Update();
    a->SetPosition(GfVec2(40, 2));
    world.Update();
    EXPECT_TRUE(Who(log, "update").empty());
    EXPECT_FLOAT_EQ(a->GetTransform().worldMatrix.tx, 40.0f);
    world.SetPaused(false);
    world.SetTimeScale(0.5f);
    world.Update();
    // The 33 ms step at time scale 0.5 gives 0.0165 s.
    EXPECT_FLOAT_EQ(a->lastDt, 0.0165f);
}

TEST_F(GfGameWorldTest, InactiveObjectsAreNeitherTickedNorDrawnUntilActiveAgain) {
    GfGameWorld world;
    SetScreenView(world);
    Probe* a = Place(world, "a", 0, 0);
    a->SetActive(false);
    world.Update();
    // Moved while inactive, so the later draw at x 64 shows that the update after reactivation
    // picked up the new position.
    a->SetPosition(GfVec2(64, 0));
    world.Draw();
    EXPECT_TRUE(canvas.calls.empty());
    EXPECT_TRUE(Who(log, "update").empty());
    // Being active is not enough to be drawn: the object must also have been through an update
    // since then.
    a->SetActive(true);
    world.Draw();  // not ticked in this update: still not drawn
    EXPECT_TRUE(canvas.calls.empty());
    world.Update();
    world.Draw();
    EXPECT_EQ(DrawnX(), (std::vector<float>{64}));
}

TEST_F(GfGameWorldTest, TheLightIsPushedAroundTheLayersWhenOn) {
    GfGameWorld world;
    SetScreenView(world);
    Place(world, "a", 0, 0);
    world.Update();
    world.Draw();
    EXPECT_TRUE(canvas.Of(Kind::PushLight).empty());
    EXPECT_EQ(world.GetLight().falloffConstant, 1.0f);
    // The light is off until asked for. Once on, one push comes before the object's rectangle and
    // one pop after it, which makes exactly three calls.
    world.SetLightOn(true);
    canvas.Clear();
    world.Draw();
    ASSERT_EQ(canvas.calls.size(), 3u);
    EXPECT_EQ(canvas.calls[0].kind, Kind::PushLight);
    // The canvas receives the address of the world's own light, so changes made through the world
    // reach what it was given.
    EXPECT_EQ(canvas.calls[0].light, &world.GetLight());
    EXPECT_EQ(canvas.calls[1].kind, Kind::FillRect);
    EXPECT_EQ(canvas.calls[2].kind, Kind::PopLight);
    EXPECT_EQ(canvas.lightDepth, 0);
}

// The inner block ends the world's life before the log is checked; the log belongs to the fixture
// and survives it.
TEST_F(GfGameWorldTest, TeardownRemovesAndDeletesEveryObjectOnceAlsoThoseAddedMeanwhile) {
    {
        GfGameWorld world;
        SetScreenView(world);
        Probe* live = Place(world, "live", 3, 0);
        world.Update();
        // No update follows, so this object is still pending when the world is destroyed and must
        // be removed from there.
        Place(world, "pending", 1, 0);
        // Removing the live one adds another object to a layer that does not exist yet, and
        // removing that one adds a pending one again.
        live->onRemove = [&] {
            // Removing live adds late at z 9, and removing late adds later at z 2. Teardown
            // therefore has to repeat until both the layers and the pending objects are used up; a
            // single pass would leave some behind.
            Probe* late = Place(world, "late", 9, 0);
            late->onRemove = [&] { Place(world, "later", 2, 0); };
        };
    }
    auto removed = Who(log, "remove");
    auto deleted = Who(log, "deleted");
    // Sorting makes the check independent of the teardown order. An object removed or deleted
    // twice would still show up as an extra entry.
    std::sort(removed.begin(), removed.end());
    std::sort(deleted.begin(), deleted.end());
    const std::vector<std::string> all = {"late", "later", "live", "pending"};
    EXPECT_EQ(removed, all);
    EXPECT_EQ(deleted, all);
}

// A null object must leave no trace: neither an empty layer for its z nor a pending entry that the
// next update would have to handle.
TEST_F(GfGameWorldTest, AddObjectIgnoresNull) {
    GfGameWorld world;
    world.AddObject(nullptr, 3);
    EXPECT_EQ(world.FindLayer(3), nullptr);
    EXPECT_EQ(world.GetPendingCount(), 0);
}

}  // namespace
