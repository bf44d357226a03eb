// The control base: class names, geometry and transforms, the hit test, pointer dispatch over
// nested, disabled and hidden controls, the release on disabling and hiding, the tree
// operations, the drawing passes and the tick order.
#include "gfx/runtime/gui/gf_gui_control.h"

#include <gtest/gtest.h>

#include <memory>

#include "gfx/runtime/gui/gf_gui_button.h"
#include "gfx/runtime/gui/gf_gui_view.h"
#include "gfx/runtime/gui/gf_scene_gui.h"
#include "tests/gfx/runtime/gf_recording_canvas.h"
#include "tests/gfx/runtime/gui/gf_gui_fixture.h"

using gf_gui_test::Log;
using gf_gui_test::Probe;

namespace {

std::unique_ptr<GfSceneGUI> Root() {
    return std::make_unique<GfSceneGUI>(GfVec2(0, 0), GfVec2(1024, 600), 0, 0);
}

void ExpectNear(const GfVec2& actual, const GfVec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

}  // namespace

TEST(GfGuiControlClass, NamesReadFromTheMostDerivedClass) {
    GfGuiCheckButton check(GfVec2(), GfVec2(), nullptr, 0, 0);
    Log names;
    for (GfListIterator<GfString_c> it(check.GetClassNames()); !it.IsAtEnd(); it.Next()) {
        names.push_back(it.GetCurrent().c_str());
    }
    EXPECT_EQ(names, (Log{"GfGuiCheckButton", "GfGuiButton", "GfGuiView", "GfGuiControl"}));
    EXPECT_TRUE(check.IsA("GfGuiButton"));
    EXPECT_FALSE(check.IsA("gfguibutton"));
    EXPECT_FALSE(check.IsA("GfGuiSlider"));

    GfSceneGUI root(GfVec2(), GfVec2(), 0, 0);
    EXPECT_TRUE(root.IsA("GfGuiControl"));
    EXPECT_FALSE(root.IsA("GfGuiView"));
    EXPECT_FALSE(root.IsA("GfSceneGUI"));
}

TEST(GfGuiControlGeometry, AlignmentCodesNameAPointOfTheBox) {
    struct Case {
        int32_t h, v;
        GfVec2 topLeft;
    };
    // position (100, 50), size (40, 20), origin (3, 4)
    const Case cases[] = {
        {0, 0, {97, 46}}, {1, 1, {57, 26}},
        {2, 2, {77, 36}}, {3, 7, {97, 46}},  // unknown codes act as 0
        {2, 1, {77, 26}}, {-1, 2, {97, 36}},
    };
    for (const Case& c : cases) {
        GfGuiControl control(GfVec2(100, 50), GfVec2(40, 20), c.h, c.v);
        control.origin = GfVec2(3, 4);
        EXPECT_EQ(control.GetTopLeft(), c.topLeft) << c.h << "," << c.v;
        EXPECT_EQ(control.GetBounds(), GfRect(c.topLeft.x, c.topLeft.y, 40, 20));
    }
}

TEST(GfGuiControlGeometry, LocalTransformScalesFromTheCornerAndTurnsAboutTheScaledPivot) {
    GfGuiControl control(GfVec2(10, 20), GfVec2(30, 30), 0, 0);
    control.rotation = 90.0f;
    control.UpdateTransforms();
    ExpectNear(control.world.Apply(GfVec2(1, 0)), GfVec2(10, 21));

    control.rotation = 0.0f;
    control.scale = GfVec2(2, 3);
    control.UpdateTransforms();
    ExpectNear(control.world.Apply(GfVec2(5, 5)), GfVec2(20, 35));

    // About the pivot (10, 0) scaled to (20, 0): that point stays put.
    control.rotation = 90.0f;
    control.pivot = GfVec2(10, 0);
    control.UpdateTransforms();
    ExpectNear(control.world.Apply(GfVec2(10, 0)), GfVec2(30, 20));
    ExpectNear(control.world.Apply(GfVec2(10, 1)), GfVec2(27, 20));
}

TEST(GfGuiControlGeometry, WorldComposesTheParentsAndSettersWaitForAnUpdate) {
    auto root = Root();
    GfGuiControl* panel = new GfGuiControl(GfVec2(100, 100), GfVec2(200, 200), 0, 0);
    panel->scale = GfVec2(2, 2);
    root->AddChild(panel);
    GfGuiControl* inner = new GfGuiControl(GfVec2(10, 5), GfVec2(20, 20), 0, 0);
    panel->AddChild(inner);
    ExpectNear(inner->world.Apply(GfVec2(1, 1)), GfVec2(122, 112));
    EXPECT_EQ(inner->parentWorld, panel->world);

    inner->SetPosition(GfVec2(0, 0));
    inner->SetSize(GfVec2(50, 50));
    EXPECT_EQ(inner->localRect, GfRect(0, 0, 20, 20));  // not until the next update
    root->Tick();
    ExpectNear(inner->world.Apply(GfVec2(1, 1)), GfVec2(102, 102));
    EXPECT_EQ(inner->localRect, GfRect(0, 0, 50, 50));
}

TEST(GfGuiControlHitTest, OnlyStrictlyInsideHits) {
    GfGuiControl control(GfVec2(0, 0), GfVec2(10, 20), 0, 0);
    EXPECT_TRUE(control.HitTest(5, 5));
    EXPECT_TRUE(control.HitTest(0.01f, 19.99f));
    EXPECT_FALSE(control.HitTest(0, 5));
    EXPECT_FALSE(control.HitTest(10, 5));
    EXPECT_FALSE(control.HitTest(5, 0));
    EXPECT_FALSE(control.HitTest(5, 20));
}

TEST(GfGuiControlDispatch, PressesReachTheTopmostHitControlInLocalUnits) {
    Log log;
    auto root = Root();
    GfGuiControl* panel = new GfGuiControl(GfVec2(100, 100), GfVec2(400, 400), 0, 0);
    panel->scale = GfVec2(2, 2);
    root->AddChild(panel);
    Probe* under = new Probe(&log, "under", GfVec2(10, 10), GfVec2(50, 50));
    Probe* over = new Probe(&log, "over", GfVec2(30, 30), GfVec2(50, 50));
    panel->AddChild(under);
    panel->AddChild(over);

    // Screen (190, 190) is panel (45, 45): inside both; the later child is asked first.
    EXPECT_TRUE(root->DispatchPointerDown(190, 190, true));
    EXPECT_EQ(log, (Log{"over down 15,15 right"}));

    // Only under is hit; over is not asked to take a press outside it.
    log.clear();
    EXPECT_TRUE(root->DispatchPointerDown(150, 150, false));
    EXPECT_EQ(log, (Log{"under down 15,15"}));

    // On an edge of `over` (screen 160 = panel 30): only `under` hits.
    log.clear();
    EXPECT_TRUE(root->DispatchPointerDown(160, 170, false));
    EXPECT_EQ(log, (Log{"under down 20,25"}));

    // A control that declines passes the press on to the one below.
    log.clear();
    over->takeDown = false;
    EXPECT_TRUE(root->DispatchPointerDown(190, 190, false));
    EXPECT_EQ(log, (Log{"over down 15,15", "under down 35,35"}));

    // Nothing hit: the scene gets the press.
    log.clear();
    EXPECT_FALSE(root->DispatchPointerDown(900, 500, false));
    EXPECT_TRUE(log.empty());
}

TEST(GfGuiControlDispatch, MovesAndReleasesAskEveryInputControlUntilOneTakesIt) {
    Log log;
    auto root = Root();
    Probe* a = new Probe(&log, "a", GfVec2(0, 0), GfVec2(10, 10));
    Probe* b = new Probe(&log, "b", GfVec2(500, 0), GfVec2(10, 10));
    Probe* c = new Probe(&log, "c", GfVec2(600, 0), GfVec2(10, 10));
    root->AddChild(a);
    root->AddChild(b);
    root->AddChild(c);
    // Far outside all three: each is asked, topmost first, in its own units.
    EXPECT_FALSE(root->DispatchPointerMove(300, 300, false));
    EXPECT_EQ(log, (Log{"c move -300,300", "b move -200,300", "a move 300,300"}));

    log.clear();
    b->takeUp = true;
    EXPECT_TRUE(root->DispatchPointerUp(300, 300, true));
    EXPECT_EQ(log, (Log{"c up -300,300 right", "b up -200,300 right"}));
}

TEST(GfGuiControlDispatch, DisabledAndHiddenControlsAndTheirSubtrees) {
    Log log;
    auto root = Root();
    Probe* box = new Probe(&log, "box", GfVec2(0, 0), GfVec2(100, 100));
    root->AddChild(box);
    Probe* child = new Probe(&log, "child", GfVec2(10, 10), GfVec2(20, 20));
    box->AddChild(child);

    // Disabled with input: swallows presses on it without hearing them, children unasked.
    box->SetEnabled(false);
    log.clear();
    EXPECT_TRUE(root->DispatchPointerDown(15, 15, false));
    EXPECT_TRUE(root->DispatchPointerDown(50, 50, false));
    EXPECT_FALSE(root->DispatchPointerDown(150, 50, false));
    EXPECT_TRUE(log.empty());
    // Moves and releases still reach it (a control decides for itself), not its children.
    EXPECT_FALSE(root->DispatchPointerMove(15, 15, false));
    EXPECT_EQ(log, (Log{"box move 15,15"}));

    // Disabled without input: passes the press on.
    box->inputEnabled = false;
    EXPECT_FALSE(root->DispatchPointerDown(50, 50, false));

    // A plain control never takes a press, but its enabled children are asked first.
    box->SetEnabled(true);
    EXPECT_TRUE(root->DispatchPointerDown(15, 15, false));
    EXPECT_FALSE(root->DispatchPointerDown(50, 50, false));
    EXPECT_EQ(log, (Log{"box move 15,15", "child down 5,5"}));

    // Hidden: neither it nor its subtree sees anything.
    box->inputEnabled = true;
    box->SetVisible(false);
    log.clear();
    EXPECT_FALSE(root->DispatchPointerDown(15, 15, false));
    EXPECT_FALSE(root->DispatchPointerMove(15, 15, false));
    EXPECT_FALSE(root->DispatchPointerUp(15, 15, false));
    EXPECT_TRUE(log.empty());

    // Hidden by its binding counts as hidden.
    box->SetVisible(true);
    box->visibleByBinding = false;
    EXPECT_FALSE(box->IsVisible());
    EXPECT_FALSE(root->DispatchPointerDown(15, 15, false));
    EXPECT_TRUE(log.empty());
}

TEST(GfGuiControlDispatch, MappedPointsFarOutOfRangeSaturate) {
    Log log;
    auto root = Root();
    Probe* tiny = new Probe(&log, "tiny", GfVec2(0, 0), GfVec2(10, 10));
    tiny->scale = GfVec2(1e-10f, 1e-10f);
    root->AddChild(tiny);
    EXPECT_FALSE(root->DispatchPointerMove(-5, 5, false));
    EXPECT_EQ(log,
              (Log{"tiny move " + std::to_string(INT32_MIN) + "," + std::to_string(INT32_MAX)}));
}

TEST(GfGuiControlRelease, DisablingOrHidingSendsOneReleaseThatHitsNothing) {
    for (const bool hide : {false, true}) {
        Log log;
        auto root = Root();
        GfGuiControl* panel = new GfGuiControl(GfVec2(0, 0), GfVec2(200, 200), 0, 0);
        root->AddChild(panel);
        Probe* first = new Probe(&log, "first", GfVec2(0, 0), GfVec2(100, 100));
        Probe* second = new Probe(&log, "second", GfVec2(0, 0), GfVec2(100, 100));
        first->takeUp = true;  // a taker does not keep the others from letting go
        panel->AddChild(first);
        panel->AddChild(second);
        auto change = [&](bool value) {
            if (hide) {
                panel->SetVisible(value);
            } else {
                panel->SetEnabled(value);
            }
        };
        change(false);
        const std::string nowhere = std::to_string(INT32_MIN) + "," + std::to_string(INT32_MIN);
        EXPECT_EQ(log, (Log{"second up " + nowhere, "first up " + nowhere})) << hide;
        log.clear();
        change(false);  // already off: nothing more
        EXPECT_TRUE(log.empty());
        change(true);
        EXPECT_TRUE(log.empty());
    }
}

TEST(GfGuiControlRelease, APressedButtonLetsGoWithoutAClick) {
    gf_gui_test::Recorder recorder;
    for (const bool hideParent : {false, true}) {
        auto root = Root();
        GfGuiControl* dialog = new GfGuiControl(GfVec2(0, 0), GfVec2(200, 200), 0, 0);
        root->AddChild(dialog);
        // In the root's top-left corner, where a centre point given as a screen point lands.
        GfGuiButton* ok = new GfGuiButton(GfVec2(0, 0), GfVec2(200, 200), &recorder, 0, 0);
        dialog->AddChild(ok);
        ASSERT_TRUE(root->DispatchPointerDown(50, 50, false));
        ASSERT_TRUE(ok->pressed);
        if (hideParent) {
            dialog->SetVisible(false);
        } else {
            ok->SetEnabled(false);
        }
        EXPECT_FALSE(ok->pressed);
        EXPECT_FALSE(ok->clickPending);
        root->Tick();
        EXPECT_TRUE(recorder.log.empty());
        EXPECT_FALSE(ok->clickFired);
    }
}

TEST(GfGuiControlRelease, AClickNotYetReportedIsDropped) {
    gf_gui_test::Recorder recorder;
    auto root = Root();
    GfGuiControl* dialog = new GfGuiControl(GfVec2(0, 0), GfVec2(200, 200), 0, 0);
    root->AddChild(dialog);
    GfGuiButton* ok = new GfGuiButton(GfVec2(10, 10), GfVec2(50, 50), &recorder, 0, 0);
    ok->name = "ok";
    dialog->AddChild(ok);
    ASSERT_TRUE(root->DispatchPointerDown(20, 20, false));
    ASSERT_TRUE(root->DispatchPointerUp(20, 20, false));
    ASSERT_TRUE(ok->clickPending);
    dialog->SetVisible(false);  // before the tick that would report it
    root->Tick();
    EXPECT_TRUE(recorder.log.empty());
}

TEST(GfGuiControlTree, AddInsertRemoveAndDelete) {
    Log log;
    auto root = Root();
    Probe* a = new Probe(&log, "a", GfVec2(), GfVec2());
    Probe* c = new Probe(&log, "c", GfVec2(), GfVec2());
    root->AddChild(a);
    root->AddChild(c);
    root->AddChild(nullptr);
    Probe* b = new Probe(&log, "b", GfVec2(), GfVec2());
    root->InsertChild(b, c);
    auto names = [&] {
        std::string all;
        for (GfListIterator<GfGuiControl*> it(root->children); !it.IsAtEnd(); it.Next()) {
            all += it.GetCurrent()->name.c_str();
        }
        return all;
    };
    EXPECT_EQ(names(), "abc");
    EXPECT_EQ(b->parent, root.get());

    // Before a control that is no child: the new one stays unattached (and is ours).
    auto stray = std::make_unique<Probe>(&log, "x", GfVec2(), GfVec2());
    GfGuiControl other(0, 0);
    root->InsertChild(stray.get(), &other);
    EXPECT_EQ(stray->parent, nullptr);
    EXPECT_EQ(names(), "abc");

    // Removed, not deleted; the caller owns it.
    root->RemoveChild(b);
    EXPECT_EQ(b->parent, nullptr);
    EXPECT_EQ(names(), "ac");
    std::unique_ptr<Probe> owned(b);

    // A control moved to another parent leaves the first; a cycle is refused.
    GfGuiControl* box = new GfGuiControl(0, 0);
    root->AddChild(box);
    box->AddChild(a);
    EXPECT_EQ(names(), "c");
    EXPECT_EQ(a->parent, box);
    a->AddChild(box);
    EXPECT_EQ(box->parent, root.get());

    // A control deleted while attached leaves its parent.
    delete c;
    EXPECT_EQ(root->children.Count(), 1);
    root->RemoveAndDeleteChild(box);  // deletes a with it
    EXPECT_TRUE(root->children.IsEmpty());
}

namespace {

// Logs the children it is told about.
class Watcher : public GfGuiControl {
public:
    explicit Watcher(Log* log) : GfGuiControl(0, 0), log(log) {}
    void OnChildAdded(GfGuiControl* child) override {
        log->push_back(std::string("added ") + child->name.c_str());
    }
    void OnChildRemoved(GfGuiControl* child) override {
        log->push_back(std::string("removed ") + child->name.c_str());
    }
    Log* log;
};

class Attached : public GfGuiControl {
public:
    explicit Attached(Log* log) : GfGuiControl(0, 0), log(log) { name = "kid"; }
    void OnAttached() override { log->push_back(parent != nullptr ? "attached" : "orphan"); }
    Log* log;
};

}  // namespace

TEST(GfGuiControlTree, HooksRunInOrder) {
    Log log;
    Watcher watcher(&log);
    Attached* kid = new Attached(&log);
    watcher.AddChild(kid);
    watcher.RemoveChild(kid);
    watcher.InsertChild(kid, nullptr);
    EXPECT_EQ(log, (Log{"attached", "added kid", "removed kid", "attached", "added kid"}));
}

TEST(GfGuiControlRender, DrawsVisibleControlsInOrderEachInItsOwnTransform) {
    GfRecordingCanvas canvas;
    GfScopedCanvas scoped(&canvas);
    Log log;
    auto root = Root();
    Probe* back = new Probe(&log, "back", GfVec2(10, 0), GfVec2(10, 10));
    Probe* front = new Probe(&log, "front", GfVec2(20, 0), GfVec2(10, 10));
    Probe* hidden = new Probe(&log, "hidden", GfVec2(), GfVec2());
    Probe* inner = new Probe(&log, "inner", GfVec2(), GfVec2());
    root->AddChild(back);
    root->AddChild(hidden);
    root->AddChild(front);
    hidden->AddChild(inner);
    hidden->SetVisible(false);
    log.clear();
    canvas.SetColor(GfColorRGBA(1, 2, 3, 4));
    root->Render();
    root->RenderOverlay();
    EXPECT_EQ(log, (Log{"back draw", "front draw", "back overlay", "front overlay"}));
    EXPECT_EQ(canvas.GetTransform(), GfTransform2D());
    EXPECT_EQ(canvas.GetColor(), GfColorRGBA(1, 2, 3, 4));

    // What a control draws lies in its world transform; fills follow their colour table.
    GfGuiView plain(GfVec2(20, 0), GfVec2(10, 10), 0, 0);
    plain.fillColors.isEnabled = true;
    plain.fillColors.Set(kGfGuiStateNormal, GfColorRGBA(9, 9, 9, 255));
    plain.frameColors.isEnabled = true;
    plain.Render();
    ASSERT_EQ(canvas.Of(GfRecordingCanvas::Kind::FillRect).size(), 1u);
    const auto fill = canvas.Of(GfRecordingCanvas::Kind::FillRect)[0];
    EXPECT_EQ(fill.color, GfColorRGBA(9, 9, 9, 255));
    EXPECT_EQ(fill.transform.tx, 20.0f);
    EXPECT_EQ(GfRect(fill.x, fill.y, fill.w, fill.h), GfRect(0, 0, 10, 10));
    ASSERT_EQ(canvas.Of(GfRecordingCanvas::Kind::DrawRect).size(), 1u);
    EXPECT_EQ(canvas.Of(GfRecordingCanvas::Kind::DrawRect)[0].color, kGfGuiWhite);
    EXPECT_EQ(canvas.GetColor(), GfColorRGBA(1, 2, 3, 4));
}

TEST(GfGuiControlTick, UpdatesThenTransformsThenTheChildrenInOrder) {
    Log log;
    auto root = Root();
    Probe* a = new Probe(&log, "a", GfVec2(), GfVec2());
    Probe* b = new Probe(&log, "b", GfVec2(), GfVec2());
    Probe* a1 = new Probe(&log, "a1", GfVec2(), GfVec2());
    root->AddChild(a);
    root->AddChild(b);
    a->AddChild(a1);
    a->SetEnabled(false);  // ticks do not look at the flags
    b->SetVisible(false);
    a->onUpdate = [&] {
        a->SetPosition(GfVec2(5, 5));
        EXPECT_EQ(a->world.tx, 0.0f);
    };
    log.clear();  // the releases of disabling and hiding
    root->Tick();
    EXPECT_EQ(log, (Log{"a tick", "a1 tick", "b tick"}));
    EXPECT_EQ(a1->world.tx, 5.0f);  // a's transform was updated before its children ticked
}
