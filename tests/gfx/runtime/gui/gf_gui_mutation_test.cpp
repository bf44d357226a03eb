// The control tree changed from inside its own walks: handlers that delete their own button,
// its parent or a sibling, add controls or rebuild the whole tree, run from a click, a tick,
// a pointer event and a draw. Run under AddressSanitizer, nothing freed is read; every control
// left in the tree still ticks once in that step.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gfx/runtime/gf_scene.h"
#include "gfx/runtime/gui/gf_gui_button.h"
#include "gfx/runtime/gui/gf_scene_gui.h"
#include "tests/gfx/runtime/gf_recording_canvas.h"
#include "tests/gfx/runtime/gui/gf_gui_fixture.h"

namespace {

std::map<std::string, int> gTicks;

// Counts its ticks by name.
class Counter : public GfGuiView {
public:
    explicit Counter(const std::string& id) : GfGuiView(GfVec2(), GfVec2(10, 10), 0, 0) {
        name = id.c_str();
    }
    void Update() override { ++gTicks[name.c_str()]; }
};

enum class Trigger { Click, Tick, Pointer, Draw };

// The button whose handler, tick, press or drawing runs the action once it is armed.
class Actor : public GfGuiButton {
public:
    Actor(Trigger trigger, GfGuiEventHandler* handler)
        : GfGuiButton(GfVec2(100, 100), GfVec2(50, 50), handler, 0, 0), trigger(trigger) {
        name = "actor";
    }
    void Update() override {
        GfGuiButton::Update();
        ++gTicks["actor"];
        Fire(Trigger::Tick);
    }
    bool OnPointerDown(int32_t x, int32_t y, bool second) override {
        const bool took = GfGuiButton::OnPointerDown(x, y, second);
        Fire(Trigger::Pointer);
        return took;
    }
    void Draw() override {
        GfGuiButton::Draw();
        Fire(Trigger::Draw);
    }
    void Fire(Trigger when) {
        if (armed && trigger == when) {
            armed = false;
            action();
        }
    }

    Trigger trigger;
    bool armed = false;
    std::function<void()> action;
};

// root: [before, panel: [left, actor, right], after]
struct Tree {
    GfSceneGUI* root = nullptr;
    GfGuiControl* panel = nullptr;
    GfGuiControl* left = nullptr;
    GfGuiControl* right = nullptr;
    Actor* actor = nullptr;
};

using Action = std::function<void(Tree&)>;

void AddFresh(GfGuiControl* parent, const std::string& id) {
    parent->AddChild(new Counter(id));
}

struct Case {
    const char* name;
    Action action;
};

const Case kCases[] = {
    {"deletes its own button", [](Tree& t) { t.panel->RemoveAndDeleteChild(t.actor); }},
    {"deletes its parent", [](Tree& t) { t.root->RemoveAndDeleteChild(t.panel); }},
    {"deletes the sibling after it", [](Tree& t) { t.panel->RemoveAndDeleteChild(t.right); }},
    {"deletes the sibling before it", [](Tree& t) { t.panel->RemoveAndDeleteChild(t.left); }},
    {"deletes itself twice and a sibling",
     [](Tree& t) {
         t.panel->RemoveAndDeleteChild(t.actor);
         t.panel->RemoveAndDeleteChild(t.actor);
         t.panel->RemoveAndDeleteChild(t.right);
     }},
    {"adds controls",
     [](Tree& t) {
         AddFresh(t.panel, "new in panel");
         t.root->InsertChild(new Counter("new first"), t.root->children.At(0));
         AddFresh(t.actor, "new in actor");
     }},
    {"rebuilds the whole tree",
     [](Tree& t) {
         while (!t.root->children.IsEmpty()) {
             t.root->RemoveAndDeleteChild(t.root->children.At(0));
         }
         AddFresh(t.root, "rebuilt a");
         GfGuiControl* box = new Counter("rebuilt box");
         t.root->AddChild(box);
         AddFresh(box, "rebuilt b");
     }},
};

// Added from inside a tick to a parent whose children were being walked (or under such a
// control); a child added to the actor joins at once, as the actor's own walk comes later.
const std::set<std::string> kLateJoiners = {"new in panel", "new first", "rebuilt a", "rebuilt box",
                                            "rebuilt b"};

// Every control of the tree, by name.
void Collect(const GfGuiControl* control, std::vector<std::string>* names) {
    for (GfListIterator<GfGuiControl*> it(control->children); !it.IsAtEnd(); it.Next()) {
        names->push_back(it.GetCurrent()->name.c_str());
        Collect(it.GetCurrent(), names);
    }
}

class TreeScene : public GfScene {
public:
    TreeScene() {
        delete gui;
        gui = new GfSceneGUI(GfVec2(0, 0), GfVec2(1024, 600), 0, 0);
    }
};

}  // namespace

TEST(GfGuiTreeMutation, HandlersChangeTheTreeUnderEveryWalk) {
    GfRecordingCanvas canvas;
    GfScopedCanvas scoped(&canvas);
    gf_gui_test::SetStep(33);
    const std::pair<Trigger, const char*> triggers[] = {
        {Trigger::Click, "click"},
        {Trigger::Tick, "tick"},
        {Trigger::Pointer, "pointer"},
        {Trigger::Draw, "draw"},
    };
    for (const auto& [trigger, triggerName] : triggers) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(c.name) + " from a " + triggerName);
            gTicks.clear();
            TreeScene scene;
            gf_gui_test::Recorder recorder;
            Tree tree;
            tree.root = static_cast<GfSceneGUI*>(scene.gui);
            tree.root->AddChild(new Counter("before"));
            tree.panel = new Counter("panel");
            tree.root->AddChild(tree.panel);
            tree.left = new Counter("left");
            tree.panel->AddChild(tree.left);
            tree.actor = new Actor(trigger, &recorder);
            tree.panel->AddChild(tree.actor);
            tree.right = new Counter("right");
            tree.panel->AddChild(tree.right);
            tree.root->AddChild(new Counter("after"));
            tree.actor->action = [&tree, &c] { c.action(tree); };
            if (trigger == Trigger::Click) {
                recorder.onClick = [&tree](GfGuiControl*) { tree.actor->Fire(Trigger::Click); };
            }

            tree.actor->armed = true;
            if (trigger == Trigger::Draw) {
                tree.root->Render();
            }
            scene.QueuePointerEvent(120, 120, 0, GfScene::kPointerDown);
            scene.QueuePointerEvent(120, 120, 0, GfScene::kPointerUp);
            scene.Tick();
            EXPECT_FALSE(GfGuiControl::IsWalking());

            // Every control in the tree ticked once, but those added during the tick to a
            // list whose walk had begun: they join at the next tick.
            const bool duringTheTick = trigger == Trigger::Click || trigger == Trigger::Tick;
            std::vector<std::string> names;
            Collect(tree.root, &names);
            for (const std::string& n : names) {
                const int expected = duringTheTick && kLateJoiners.count(n) != 0 ? 0 : 1;
                EXPECT_EQ(gTicks[n], expected) << n;
            }
            // A sibling deleted before its turn never ticks.
            if (std::string(c.name) == "deletes the sibling after it") {
                EXPECT_EQ(gTicks.count("right"), 0u);
            }

            // The next step and frame see a sound tree.
            gTicks.clear();
            scene.Tick();
            tree.root->Render();
            tree.root->RenderOverlay();
            names.clear();
            Collect(tree.root, &names);
            for (const std::string& n : names) {
                EXPECT_EQ(gTicks[n], 1) << n;
            }
        }
    }
}

TEST(GfGuiTreeMutation, AClickHandlerThatDeletesItsButtonStillEndsTheClick) {
    gf_gui_test::SetStep(33);
    gf_gui_test::Recorder recorder;
    TreeScene scene;
    GfGuiButton* button = GfGuiButton::Create(GfVec2i(10, 10), GfVec2i(40, 40), &recorder, 0, 0);
    button->name = "gone";
    scene.gui->AddChild(button);
    recorder.onClick = [&](GfGuiControl* control) {
        EXPECT_TRUE(GfGuiControl::IsWalking());
        scene.gui->RemoveAndDeleteChild(control);
        EXPECT_EQ(control->parent, nullptr);  // unlinked at once, deleted at the walk's end
    };
    scene.QueuePointerEvent(20, 20, 0, GfScene::kPointerDown);
    scene.QueuePointerEvent(20, 20, 0, GfScene::kPointerUp);
    scene.Tick();
    EXPECT_EQ(recorder.log, (gf_gui_test::Log{"click gone"}));
    EXPECT_TRUE(scene.gui->children.IsEmpty());
}
