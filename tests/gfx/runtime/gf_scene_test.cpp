// The scene base: the pointer queue drained in Tick through the GUI root first, the order of
// a tick and of a render, the GUI root's size, the sound-handle list.
#include "gfx/runtime/gf_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/runtime/gf_scene_gui.h"
#include "gfx/runtime/gf_screen.h"

namespace {

using Log = std::vector<std::string>;

std::string Point(const char* what, int32_t x, int32_t y, int32_t second) {
    return std::string(what) + "(" + std::to_string(x) + "," + std::to_string(y) + "," +
           std::to_string(second) + ")";
}

// A GUI root whose "button" covers x < 100 (in root units): it takes presses there, and the
// move and release that follow a press it took.
class ButtonGui : public GfSceneGUI {
public:
    explicit ButtonGui(Log* log)
        : GfSceneGUI(GfVec2(0.0f, 0.0f), GfVec2(1024.0f, 600.0f), 0, 0), log(log) {}

protected:
    void Update() override { log->push_back("gui tick"); }
    void Draw() override { log->push_back("gui render"); }
    void DrawOverlay() override { log->push_back("gui overlay"); }
    bool OnPointerDown(int32_t x, int32_t y, bool second) override {
        log->push_back(Point("gui down", x, y, second));
        pressed = x < 100;
        return pressed;
    }
    bool OnPointerMove(int32_t x, int32_t y, bool second) override {
        log->push_back(Point("gui move", x, y, second));
        return pressed;
    }
    bool OnPointerUp(int32_t x, int32_t y, bool second) override {
        log->push_back(Point("gui up", x, y, second));
        const bool took = pressed;
        pressed = false;
        return took;
    }

private:
    Log* log;
    bool pressed = false;
};

class RecordingScene : public GfScene {
public:
    RecordingScene() {
        delete gui;
        gui = new ButtonGui(&log);
    }

    void Draw() override { log.push_back("draw"); }
    void DrawOverlay() override { log.push_back("draw overlay"); }
    void DrawLast() override { log.push_back("draw last"); }
    void Update() override { log.push_back("update"); }
    void OnPointerDown(int32_t x, int32_t y, int32_t second) override {
        log.push_back(Point("down", x, y, second));
    }
    void OnPointerMove(int32_t x, int32_t y, int32_t second) override {
        log.push_back(Point("move", x, y, second));
    }
    void OnPointerUp(int32_t x, int32_t y, int32_t second) override {
        log.push_back(Point("up", x, y, second));
    }

    Log log;
};

}  // namespace

TEST(GfSceneTick, DrainsQueuedEventsInOrderBeforeTheGuiTickAndUpdate) {
    RecordingScene scene;
    scene.QueuePointerEvent(300, 40, 0, GfScene::kPointerDown);
    scene.QueuePointerEvent(310, 45, 0, GfScene::kPointerMove);
    scene.QueuePointerEvent(320, 50, 1, GfScene::kPointerUp);
    scene.QueuePointerEvent(330, 55, 0, 3);  // no such kind: consumed, no effect
    EXPECT_TRUE(scene.log.empty());          // nothing is handled before the tick

    scene.Tick();
    const Log expected = {
        "gui down(300,40,0)", "down(300,40,0)", "gui move(310,45,0)", "move(310,45,0)",
        "gui up(320,50,1)",   "up(320,50,1)",   "gui tick",           "update",
    };
    EXPECT_EQ(scene.log, expected);
    EXPECT_TRUE(scene.events.IsEmpty());

    scene.log.clear();
    scene.Tick();  // the queue was emptied: nothing is handled twice
    EXPECT_EQ(scene.log, (Log{"gui tick", "update"}));
}

TEST(GfSceneTick, EventsTheGuiTakesNeverReachTheScene) {
    RecordingScene scene;
    scene.QueuePointerEvent(50, 20, 1, GfScene::kPointerDown);  // on the button
    scene.QueuePointerEvent(60, 25, 0, GfScene::kPointerMove);
    scene.QueuePointerEvent(70, 30, 1, GfScene::kPointerUp);
    scene.QueuePointerEvent(500, 20, 0, GfScene::kPointerDown);  // on empty space
    scene.QueuePointerEvent(0, 300, 0, GfScene::kPointerDown);   // on the root's edge
    scene.Tick();
    const Log expected = {
        "gui down(50,20,1)", "gui move(60,25,0)", "gui up(70,30,1)", "gui down(500,20,0)",
        "down(500,20,0)",    "down(0,300,0)",     "gui tick",        "update",
    };
    EXPECT_EQ(scene.log, expected);
}

TEST(GfSceneRender, DrawsTheSceneThenTheGuiThenTheOverlayPasses) {
    RecordingScene scene;
    scene.Render();
    const Log expected = {"draw", "gui render", "draw overlay", "gui overlay", "draw last"};
    EXPECT_EQ(scene.log, expected);
}

TEST(GfSceneGui, RootTakesTheScreenSizeOfItsConstruction) {
    GfSetScreenSize(1024, 600);
    GfScene first;
    GfSetScreenSize(600, 1024);
    GfScene second;
    ASSERT_NE(first.gui, nullptr);
    ASSERT_NE(second.gui, nullptr);
    EXPECT_EQ(first.gui->GetSize(), GfVec2(1024.0f, 600.0f));
    EXPECT_EQ(second.gui->GetSize(), GfVec2(600.0f, 1024.0f));
    EXPECT_EQ(second.gui->GetPosition(), GfVec2(0.0f, 0.0f));
    EXPECT_EQ(second.gui->GetAlignH(), 0);
    EXPECT_EQ(second.gui->GetAlignV(), 0);

    // A plain root holds no control, so it takes nothing.
    GfSetScreenSize(1024, 600);
    GfScene plain;
    EXPECT_FALSE(plain.gui->DispatchPointerDown(10, 10, false));
    EXPECT_FALSE(plain.gui->DispatchPointerMove(10, 10, false));
    EXPECT_FALSE(plain.gui->DispatchPointerUp(10, 10, false));
}

TEST(GfSceneSounds, FinishedSoundLeavesItsFirstEntryAndKeepsTheOrder) {
    struct Case {
        const char* name;
        std::vector<int32_t> handles;
        int32_t finished;
        std::vector<int32_t> left;
    };
    const Case cases[] = {
        {"middle", {4, 7, 9}, 7, {4, 9}}, {"first of two equal", {7, 3, 7}, 7, {3, 7}},
        {"last", {4, 7, 9}, 9, {4, 7}},   {"absent", {4, 7, 9}, 5, {4, 7, 9}},
        {"empty list", {}, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GfScene scene;
        for (int32_t handle : c.handles) {
            scene.soundHandles.PushBack(handle);
        }
        scene.OnSoundFinished(c.finished);
        std::vector<int32_t> left(scene.soundHandles.begin(), scene.soundHandles.end());
        EXPECT_EQ(left, c.left);
    }
}
