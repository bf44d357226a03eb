// The scene base: the pointer queue drained in Tick through the GUI root first, the order of
// a tick and of a render, the GUI root's size, the sound-handle list.
#include "gfx/runtime/gf_scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gfx/core/gf_assets.h"
#include "gfx/runtime/gui/gf_scene_gui.h"
#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/platform/gfx_system.h"
#include "tests/gfx/runtime/platform/gfx_sound_fixture.h"
#include "tests/gfx/runtime/sdl_leak_suppressions.h"

namespace {

using Log = std::vector<std::string>;

// Gives GUI and scene entries one format, so a single expected list can hold both. A bool flag
// from the GUI hooks converts to 0 or 1: Point("up", 320, 50, 1) yields "up(320,50,1)".
std::string Point(const char* what, int32_t x, int32_t y, int32_t second) {
    return std::string(what) + "(" + std::to_string(x) + "," + std::to_string(y) + "," +
           std::to_string(second) + ")";
}

// A GUI root whose "button" covers x < 100 (in root units): it takes presses there, and the
// move and release that follow a press it took.
class ButtonGui : public GfSceneGUI {
public:
    explicit ButtonGui(Log* log)
        : GfSceneGUI(GfVec2(0.0f, 0.0f), GfVec2(1024.0f, 600.0f), 0, 0), log(log) {
        // Presses, moves and releases are offered to controls that have input enabled. Without
        // this the three pointer hooks below would not run and no "gui" pointer entries would be
        // logged.
        inputEnabled = true;
    }

protected:
    void Update() override { log->push_back("gui tick"); }
    void Draw() override { log->push_back("gui render"); }
    void DrawOverlay() override { log->push_back("gui overlay"); }
    bool OnPointerDown(int32_t x, int32_t y, bool second) override {
        log->push_back(Point("gui down", x, y, second));
        // The answer is remembered because the following moves and releases are judged by it and
        // not by their own x.
        pressed = x < 100;
        return pressed;
    }
    bool OnPointerMove(int32_t x, int32_t y, bool second) override {
        log->push_back(Point("gui move", x, y, second));
        return pressed;
    }
    bool OnPointerUp(int32_t x, int32_t y, bool second) override {
        log->push_back(Point("gui up", x, y, second));
        // Read before the flag is cleared: the release must still report the press it ends, or it
        // would fall through to the scene.
        const bool took = pressed;
        pressed = false;
        return took;
    }

private:
    // Borrowed from the scene that creates this root, never deleted here.
    Log* log;
    bool pressed = false;
};

class RecordingScene : public GfScene {
public:
    RecordingScene() {
        // The base constructor has already made a plain root, so that one is deleted before its
        // pointer is overwritten. The new root keeps the address of this scene's log, so a
        // RecordingScene must stay where it was built.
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

    // Shared by the scene and its GUI root, which makes the order between the two visible in one
    // sequence.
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
    // Each x is 100 or more, so the GUI logs the event, declines it, and the scene gets the same
    // event before the next one is drained. The event of kind 3 leaves no entry on either side.
    const Log expected = {
        "gui down(300,40,0)", "down(300,40,0)", "gui move(310,45,0)", "move(310,45,0)",
        "gui up(320,50,1)",   "up(320,50,1)",   "gui tick",           "update",
    };
    EXPECT_EQ(scene.log, expected);
    // The event of unknown kind must be gone too, not left waiting for a later tick.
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
    // The press at x = 50 sets pressed, so the move at 60 and the release at 70 are taken and have
    // no scene entry. That release clears the flag, and the press at 500 is declined and passed
    // on. The press at x = 0 has no "gui down" because a hit must lie strictly inside the root.
    const Log expected = {
        "gui down(50,20,1)", "gui move(60,25,0)", "gui up(70,30,1)", "gui down(500,20,0)",
        "down(500,20,0)",    "down(0,300,0)",     "gui tick",        "update",
    };
    EXPECT_EQ(scene.log, expected);
}

TEST(GfSceneRender, DrawsTheSceneThenTheGuiThenTheOverlayPasses) {
    RecordingScene scene;
    // Rendering does no ticking: neither "gui tick" nor "update" may appear in the list.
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
    // Checked after the screen has changed to 600 x 1024: the first root keeps the size it was
    // built with and does not follow later changes.
    EXPECT_EQ(first.gui->size, GfVec2(1024.0f, 600.0f));
    EXPECT_EQ(second.gui->size, GfVec2(600.0f, 1024.0f));
    EXPECT_EQ(second.gui->position, GfVec2(0.0f, 0.0f));
    EXPECT_EQ(second.gui->alignH, 0);
    EXPECT_EQ(second.gui->alignV, 0);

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
    // Removal goes by value and stops at one match: finishing 7 in {7, 3, 7} leaves {3, 7}, not
    // {3}. A handle that is not listed, or an empty list, is accepted without effect.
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
        // Called directly, so the list handling is tested without a mixer or a playing sound.
        scene.OnSoundFinished(c.finished);
        std::vector<int32_t> left(scene.soundHandles.begin(), scene.soundHandles.end());
        EXPECT_EQ(left, c.left);
    }
}

namespace {

// Scenes over a real mixer on SDL's dummy driver, with tones that outlast the test.
class GfScenePlayingSounds : public gfx_sound_test::SoundTest {
protected:
    // The device has to be open before a test calls Play.
    void SetUp() override {
        SoundTest::SetUp();
        OpenDummy();
    }

    // A sound playing once; its handle and channel.
    int32_t Play(const char* file, int* channel) {
        GfSound* sound = GfAssets::Instance()->GetSound(MakeSound(file, 8000, 5.0).c_str());
        const int32_t handle = GfxSystem::PlaySound(sound, 1);
        *channel = -1;
        for (int c = 0; c < kGfxMixerChannels; ++c) {
            // An idle channel reports handle 0, so a failed start, which also gives 0, must not be
            // matched against the channels. In that case the channel stays -1.
            if (handle != 0 && GfxSoundMixer::GetChannelHandle(c) == handle) {
                *channel = c;
            }
        }
        return handle;
    }

    static std::vector<int32_t> Handles(const GfScene& scene) {
        return std::vector<int32_t>(scene.soundHandles.begin(), scene.soundHandles.end());
    }
};

}  // namespace

TEST_F(GfScenePlayingSounds, CoveringPausesTheScenesSoundsAndUncoveringResumesThem) {
    GfScene scene;
    int channel = -1;
    const int32_t handle = Play("tone.wav", &channel);
    ASSERT_NE(handle, 0);
    ASSERT_GE(channel, 0);
    // The scene acts on the handles in its list, so the sound has to be entered here for covering
    // to affect it.
    scene.soundHandles.PushBack(handle);

    scene.OnCovered();
    EXPECT_EQ(Mix_Paused(channel), 1);
    GfVar none;
    scene.OnUncovered(7, &none);
    EXPECT_EQ(Mix_Paused(channel), 0);
    // Mix_Playing also counts paused channels, so this shows that the sound was not halted, while
    // Mix_Paused above shows that it resumed.
    EXPECT_EQ(Mix_Playing(channel), 1);
    EXPECT_EQ(Handles(scene), std::vector<int32_t>{handle});
}

TEST_F(GfScenePlayingSounds, TheNewestOrUncoveredSceneIsToldOfFinishedSounds) {
    GfScene below;
    GfScene above;  // made last: it holds the handler
    int channelA = -1;
    int channelB = -1;
    const int32_t first = Play("first.wav", &channelA);
    const int32_t second = Play("second.wav", &channelB);
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    below.soundHandles.PushBack(first);
    above.soundHandles.PushBack(second);
    // The first handle is now in both lists, so whichever list loses it shows which scene was
    // told.
    above.soundHandles.PushBack(first);

    GfxSystem::StopSound(first);
    // Finished sounds are reported from this call, so it must come after the stop and before the
    // lists are checked.
    GfxSoundMixer::DrainFinished();
    EXPECT_EQ(Handles(above), std::vector<int32_t>{second});
    // The scene below held the handle as well, but it was not told, so its entry stays even though
    // the sound has ended.
    EXPECT_EQ(Handles(below), std::vector<int32_t>{first});
    EXPECT_TRUE(recorder_.handles.empty());  // the fixture's handler was replaced

    GfVar none;
    below.OnUncovered(-1, &none);  // reclaims the handler
    // Again both lists hold the finished handle. This time the lower scene drops it, going from
    // {first, second} to {first}, and the upper one keeps its entry.
    below.soundHandles.PushBack(second);
    GfxSystem::StopSound(second);
    GfxSoundMixer::DrainFinished();
    EXPECT_EQ(Handles(below), std::vector<int32_t>{first});
    EXPECT_EQ(Handles(above), std::vector<int32_t>{second});
}

TEST_F(GfScenePlayingSounds, DestroyedSceneStopsItsSoundsAndIsToldNothingMore) {
    int channel = -1;
    int otherChannel = -1;
    const int32_t handle = Play("tone.wav", &channel);
    const int32_t other = Play("other.wav", &otherChannel);
    ASSERT_NE(handle, 0);
    ASSERT_NE(other, 0);
    // Held by pointer so that the scene can be destroyed in mid-test, while the mixer is still
    // running.
    auto scene = std::make_unique<GfScene>();
    scene->soundHandles.PushBack(handle);
    scene->soundHandles.PushBack(other);
    scene.reset();
    // Drained after the deletion on purpose: the reports of the two stopped sounds must not reach
    // the scene that is gone. The channels give handle 0 afterwards.
    GfxSoundMixer::DrainFinished();
    EXPECT_EQ(Mix_Playing(channel), 0);
    EXPECT_EQ(GfxSoundMixer::GetChannelHandle(channel), 0);
    EXPECT_EQ(GfxSoundMixer::GetChannelHandle(otherChannel), 0);

    // A sound ending later reaches the do-nothing handler, not the deleted scene.
    const int32_t later = Play("later.wav", &channel);
    ASSERT_NE(later, 0);
    GfxSystem::StopSound(later);
    GfxSoundMixer::DrainFinished();
    // Destroying the scene does not hand reporting back to the fixture's recorder either.
    EXPECT_TRUE(recorder_.handles.empty());
}
