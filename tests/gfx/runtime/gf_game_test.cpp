// The scene manager with recording scenes: queued commands and their order, a switch that
// empties the asset caches, the visible list, where pointer and wheel events go, the timed
// events, and the manager's own life.
#include "gfx/runtime/gf_game.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_graphic_ref.h"
#include "gfx/runtime/anim/gf_animation_clip.h"
#include "gfx/runtime/gf_frame_clock.h"
#include "gfx/runtime/gf_scene.h"
#include "gfx/runtime/gf_scene_creator.h"
#include "gfx/runtime/gui/gf_gui_button.h"
#include "gfx/runtime/gui/gf_scene_gui.h"
#include "gfx/runtime/platform/gfx_input.h"
#include "tests/gfx/runtime/gf_recording_canvas.h"
#include "tests/gfx/runtime/gf_test_scene_creator.h"

namespace {

using Log = std::vector<std::string>;
// The shared journal of this file: scenes, creators' products, the overlay GUI and the asset hooks
// append to it, so one comparison checks the order of events across all of them. It is
// process-wide, hence the clearing in SetUp.
Log gLog;

// What a scene of an id does at its hooks, besides recording them.
struct Behaviour {
    // These callbacks run after the scene has logged the matching hook, so whatever they cause
    // shows up behind that hook's own line.
    std::function<void()> onInit;
    std::function<void()> onUpdate;
    std::function<void()> onDestroy;
};
// Keyed by scene id, not by instance, and looked up at the moment a hook runs. A test can
// therefore install a behaviour before the scene exists, and change it while the scene is stacked.
std::map<int32_t, Behaviour> gBehaviours;

// Takes a pointer to member, so one lookup serves all three hooks.
void Run(int32_t id, std::function<void()> Behaviour::*hook) {
    // find instead of operator[], so that a scene without a behaviour adds no entry to the map.
    auto found = gBehaviours.find(id);
    // The second test skips hooks the test left empty: calling an empty std::function throws
    // std::bad_function_call.
    if (found != gBehaviours.end() && found->second.*hook) {
        (found->second.*hook)();
    }
}

// Turns a parameter or a pop result into log text. A pop without a result reads "none", which
// keeps it apart from a real value; types the tests do not use collapse to "other".
std::string Describe(const GfVar& value) {
    switch (value.type) {
        case GfVarType::kInt:
            return std::to_string(value.GetInt());
        case GfVarType::kString:
            return value.GetString().c_str();
        case GfVarType::kNone:
            return "none";
        default:
            return "other";
    }
}

// Logs "<id> <what>" for its construction, destruction and hooks. The three hooks with a behaviour
// log first and call Run second, which makes the journal read in causal order.
class RecordingScene : public GfScene {
public:
    explicit RecordingScene(int32_t id) : id(id) { Add("ctor"); }
    ~RecordingScene() override { Add("dtor"); }

    void Init(GfSceneParams* params) override {
        std::string line = "init";
        // The parameter is logged when present, so a push without parameters gives plain "init".
        // params is dereferenced without a check: Init has to be given a table even when the
        // caller passed none.
        if (params->Contains(GfString_c("level"))) {
            line += " level=" + Describe(*params->Get(GfString_c("level")));
        }
        Add(line);
        Run(id, &Behaviour::onInit);
    }
    void Update() override {
        Add("tick");
        Run(id, &Behaviour::onUpdate);
    }
    void OnDestroy() override {
        Add("destroy");
        Run(id, &Behaviour::onDestroy);
    }
    void Draw() override { Add("render"); }
    void OnCovered() override {
        Add("covered");
        // The base version still runs, so recording adds to the standard reaction instead of
        // replacing it.
        GfScene::OnCovered();
    }
    void OnUncovered(int32_t poppedId, GfVar* result) override {
        // poppedId names the scene that went away, while the line's prefix is the scene receiving
        // the news. "102 uncovered popped=103 result=left" means 103 handed "left" to 102.
        Add("uncovered popped=" + std::to_string(poppedId) + " result=" + Describe(*result));
        GfScene::OnUncovered(poppedId, result);
    }
    // The pointer hooks do not call the base class: the log line is the whole effect.
    void OnPointerDown(int32_t x, int32_t y, int32_t second) override {
        AddPoint("down", x, y, second);
    }
    void OnPointerMove(int32_t x, int32_t y, int32_t second) override {
        AddPoint("move", x, y, second);
    }
    void OnPointerUp(int32_t x, int32_t y, int32_t second) override {
        AddPoint("up", x, y, second);
    }
    void OnWheel(bool down) override { Add(down ? "wheel down" : "wheel up"); }
    void OnBack() override { Add("back"); }
    void OnResume() override { Add("resume"); }

private:
    void Add(const std::string& what) { gLog.push_back(std::to_string(id) + " " + what); }
    void AddPoint(const char* what, int32_t x, int32_t y, int32_t second) {
        Add(std::string(what) + "(" + std::to_string(x) + "," + std::to_string(y) + "," +
            std::to_string(second) + ")");
    }

    int32_t id;
};

using RecordingCreator = GfTestSceneCreator<RecordingScene>;

// Registered before main, as the game's creators are.
RecordingCreator gCreator101(101);
RecordingCreator gCreator102(102);
RecordingCreator gCreator103(103);
RecordingCreator gCreator104(104);
RecordingCreator gCreator105(105);

// This id does have a creator, so unlike 999 it gets past the check made when a command is queued.
// The failure comes later, when the command is carried out.
constexpr int32_t kBarrenId = 120;
class BarrenCreator : public GfSceneCreator {
public:
    GfScene* Create() override { return nullptr; }
    void DestroyScene(GfScene* scene) override { delete scene; }
    int32_t GetSceneId() override { return kBarrenId; }
} gBarrenCreator;

// Shows when the overlay scene is rendered: its GUI root is the only thing it draws.
class OverlayGui : public GfSceneGUI {
public:
    // Covers 1024 by 600 from the origin, and stands in for the root the overlay scene came with.
    OverlayGui() : GfSceneGUI(GfVec2(0.0f, 0.0f), GfVec2(1024.0f, 600.0f), 0, 0) {}

protected:
    void Draw() override { gLog.push_back("overlay render"); }
};

// Time never moves, so the real clock cannot influence a step: the delta is whatever SetStepMs
// last established.
uint64_t FixedTime() {
    return 0;
}

class GfGameTest : public testing::Test {
protected:
    // Runs before each test. The time source and step length are set before the manager is made,
    // so nothing in it sees real time.
    void SetUp() override {
        gLog.clear();
        gBehaviours.clear();
        GfFrameClock::Instance().SetTimeSource(&FixedTime);
        SetStepMs(33);
        GfGame::Create();
        game = GfGame::Instance();
        ASSERT_NE(game, nullptr);
        GfScene* overlay = game->GetOverlayScene();
        ASSERT_NE(overlay, nullptr);
        // The scene's own root is deleted before the pointer is overwritten, or it would leak. The
        // replacement is never deleted by the fixture: it belongs to the overlay scene from here
        // on.
        delete overlay->gui;
        overlay->gui = new OverlayGui;
    }
    // The manager goes first, while the behaviours are still installed, since scenes left on the
    // stack run their destroy hook now. Clearing the map afterwards drops lambdas that may refer
    // to a finished test's locals. The clock is a singleton, so its time source has to be put back
    // for other tests.
    void TearDown() override {
        GfGame::Destroy();
        gBehaviours.clear();
        GfFrameClock::Instance().SetTimeSource(nullptr);
        GfFrameClock::Instance().Reset();
    }

    // The next steps report exactly this delta.
    static void SetStepMs(uint32_t ms) {
        // After a Reset the next Tick counts as the first one, which is granted and reports one
        // minimum step. Without it a second Tick at the same fixed time would be refused and the
        // old delta would stay.
        GfFrameClock::Instance().Reset();
        // The same value as minimum and cap pins the delta: SetStepMs(250) makes the following
        // steps 0.25 s long.
        GfFrameClock::Instance().Tick(ms, ms);
    }
    // The log since the last call.
    static Log Take() {
        // Copying and then emptying means an expectation covers just what happened since the
        // previous Take.
        Log taken = gLog;
        gLog.clear();
        return taken;
    }
    // Each scene id in its own step, so no switch drops the pushes behind it.
    void Stack(const std::vector<int32_t>& ids) {
        // Stack({101, 102, 103}) ends with 101 at the bottom and 103 on top. The first id goes in
        // by a switch, which also removes anything stacked before.
        for (size_t i = 0; i < ids.size(); ++i) {
            if (i == 0) {
                game->SwitchScene(ids[i]);
            } else {
                // Pushed as non-overlays, so the top scene alone is visible afterwards.
                game->PushScene(ids[i], false);
            }
            game->Update();
        }
        // Construction, init and tick lines of the preparation are thrown away; the test starts
        // with an empty log.
        gLog.clear();
    }
    // Clears first, so the result holds draw lines alone, in drawing order.
    Log Drawn() {
        gLog.clear();
        game->Draw();
        return Take();
    }

    // Borrowed from the singleton. A test that calls GfGame::Destroy or Create has to fetch it
    // again before using it.
    GfGame* game = nullptr;
};

using GfGameCommands = GfGameTest;
using GfGameDraw = GfGameTest;
using GfGameEvents = GfGameTest;
using GfGameTimedEvents = GfGameTest;
using GfGameLifetime = GfGameTest;

// Scans both tables over their full size, so an edge left on any key is found.
bool AnyKeyEdge() {
    const GfxKeyTables& keys = GfxGetKeyTables();
    for (int32_t i = 0; i < GfxKeyTables::kSize; ++i) {
        if (keys.pressedEdge[i] != 0 || keys.releasedEdge[i] != 0) {
            return true;
        }
    }
    return false;
}

// Sets one press and one release on different keys, so that clearing just one of the two tables
// would be noticed by AnyKeyEdge.
void SetKeyEdges() {
    GfxGetKeyTables().pressedEdge[65] = 1;
    GfxGetKeyTables().releasedEdge[66] = 1;
}

}  // namespace

// Follows two commands from queue to stack. Switch and push merely record the request; Update
// first ticks the present top scene and then carries out what is queued.
TEST_F(GfGameCommands, PushCoversTheTopThenInitialisesAndTicksTheNewSceneAtOnce) {
    game->SwitchScene(101);
    EXPECT_TRUE(gLog.empty());  // only queued
    game->Update();
    EXPECT_EQ(Take(), (Log{"101 ctor", "101 init", "101 tick"}));
    EXPECT_EQ(game->GetCurrentSceneId(), 101);
    EXPECT_EQ(game->GetRootSceneId(), 101);
    // -1 stands for "none": there was no root before the first switch.
    EXPECT_EQ(game->GetPreviousRootSceneId(), -1);

    GfSceneParams params;
    params.Insert(GfString_c("level"), GfVar(5), false);
    game->PushScene(102, params, false);
    params.Insert(GfString_c("level"), GfVar(6), false);  // the command holds its own copy
    game->Update();
    // 101 still gets its tick because it is the top scene when the step begins. The new scene is
    // constructed before the old one is told it is covered, and gets Init and its first tick
    // within the same step.
    const Log expected = {"101 tick", "102 ctor", "101 covered", "102 init level=5", "102 tick"};
    EXPECT_EQ(Take(), expected);
    EXPECT_EQ(game->GetCurrentSceneId(), 102);
    EXPECT_EQ(game->GetLastPushedSceneId(), 102);
    // The root is the bottom of the stack, so a push leaves it alone.
    EXPECT_EQ(game->GetRootSceneId(), 101);
    EXPECT_EQ(game->GetSceneCount(), 2);
    ASSERT_NE(game->GetTopScene(), nullptr);
    EXPECT_EQ(game->GetTopScene()->sceneId, 102);
    EXPECT_FALSE(game->GetTopScene()->overlay);

    game->Update();  // only the top scene ticks
    EXPECT_EQ(Take(), (Log{"102 tick"}));
}

TEST_F(GfGameCommands, SwitchDestroysTheWholeStackAndDropsTheCommandsBehindIt) {
    // Three scenes deep, to show that a switch removes the whole stack and not just the top.
    Stack({101, 102, 103});
    // Asked for while the switch tears the stack down: belongs to the old stack.
    gBehaviours[102].onDestroy = [] { GfGame::Instance()->PushScene(104, false); };
    game->SwitchScene(105);
    // Both commands are queued behind the switch and must vanish with it: 104 is never constructed
    // and 105 is not popped.
    game->PushScene(104, true);
    game->PopScene();
    SetKeyEdges();
    game->Update();
    // The old top ticks once more, then the stack is taken down from the top, each scene deleted
    // right after its destroy hook. 105 is constructed when the last old scene is gone, so the two
    // generations never coexist.
    const Log expected = {"103 tick",    "103 destroy", "103 dtor", "102 destroy", "102 dtor",
                          "101 destroy", "101 dtor",    "105 ctor", "105 init",    "105 tick"};
    EXPECT_EQ(Take(), expected);
    EXPECT_FALSE(AnyKeyEdge());
    EXPECT_EQ(game->GetSceneCount(), 1);
    EXPECT_EQ(game->GetCurrentSceneId(), 105);
    EXPECT_EQ(game->GetLastPushedSceneId(), 105);
    EXPECT_EQ(game->GetRootSceneId(), 105);
    // The previous root is 101, the bottom of the old stack, not 103, which was on top.
    EXPECT_EQ(game->GetPreviousRootSceneId(), 101);

    game->Update();  // nothing dropped comes back
    EXPECT_EQ(Take(), (Log{"105 tick"}));
}

TEST_F(GfGameCommands, ChangesAskedForDuringTheStepTakeEffectInTheSameStep) {
    // 101's Init pushes 102, whose first tick pushes 103: one drain carries out all three.
    gBehaviours[101].onInit = [] { GfGame::Instance()->PushScene(102, true); };
    // Guards against repetition: without the flag, any later tick of 102 would push another 103.
    // The lambda holds it by reference, so it must outlive the updates below.
    bool pushed = false;
    gBehaviours[102].onUpdate = [&pushed] {
        if (!pushed) {
            pushed = true;
            GfGame::Instance()->PushScene(103, false);
        }
    };
    game->SwitchScene(101);
    game->Update();
    // Each new scene is initialised and ticked before the next command is taken, and commands
    // added meanwhile join the same drain. Hence 102's first tick comes before 103 is constructed.
    const Log expected = {"101 ctor",    "101 init", "101 tick", "102 ctor",
                          "101 covered", "102 init", "102 tick", "103 ctor",
                          "102 covered", "103 init", "103 tick"};
    EXPECT_EQ(Take(), expected);

    // A pop asked for by the top scene's tick.
    gBehaviours[103].onUpdate = [] { GfGame::Instance()->PopScene(GfVar("left")); };
    game->Update();
    // There is no "102 tick" at the end: a scene uncovered during a step is not ticked until the
    // next one.
    const Log popped = {"103 tick", "103 destroy", "103 dtor",
                        "102 uncovered popped=103 result=left"};
    EXPECT_EQ(Take(), popped);
    EXPECT_EQ(game->GetCurrentSceneId(), 102);
    // 102 was pushed as an overlay, so with 103 gone 101 shows beneath it again.
    EXPECT_EQ(Drawn(), (Log{"101 render", "102 render", "overlay render"}));
}

TEST_F(GfGameCommands, SceneThatPopsItselfInInitIsNeverDrawn) {
    struct Case {
        GfVar result;
        const char* seen;
    };
    // One case for each kind of result that Describe can tell apart, the last being a pop without
    // a value.
    const Case cases[] = {{GfVar(7), "7"}, {GfVar("won"), "won"}, {GfVar(), "none"}};
    Stack({101});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seen);
        // A local copy for the lambda to capture by value, so the behaviour owns its result.
        const GfVar result = c.result;
        gBehaviours[102].onInit = [result] { GfGame::Instance()->PopScene(result); };
        game->PushScene(102, true);
        SetKeyEdges();
        game->Update();
        // The pop asked for in Init is queued as well, so 102 still gets its first tick before it
        // is destroyed. All of it happens inside one Update, which is why no frame can show 102.
        const Log expected = {
            "101 tick",    "102 ctor",
            "101 covered", "102 init",
            "102 tick",    "102 destroy",
            "102 dtor",    std::string("101 uncovered popped=102 result=") + c.seen};
        EXPECT_EQ(Take(), expected);
        EXPECT_FALSE(AnyKeyEdge());
        EXPECT_EQ(game->GetCurrentSceneId(), 101);
        // The last pushed id records the push and is not rolled back when that scene is popped.
        EXPECT_EQ(game->GetLastPushedSceneId(), 102);
        EXPECT_EQ(Drawn(), (Log{"101 render", "overlay render"}));
    }
}

TEST_F(GfGameCommands, PopOfTheLastSceneLeavesNoCurrentScene) {
    Stack({101});
    // The result 3 has no receiver, as no scene lies beneath; it is simply dropped.
    game->PopScene(GfVar(3));
    game->Update();
    EXPECT_EQ(Take(), (Log{"101 tick", "101 destroy", "101 dtor"}));  // nobody to uncover
    EXPECT_EQ(game->GetSceneCount(), 0);
    EXPECT_EQ(game->GetCurrentSceneId(), -1);
    EXPECT_EQ(game->GetTopScene(), nullptr);

    game->PopScene();  // a pop is always queued, and with an empty stack removes nothing
    game->Update();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(game->GetCurrentSceneId(), -1);
}

// Tries -1 and unregistered ids through both overloads of switch and push, first on an empty stack
// and then over a scene, which must go on ticking undisturbed.
TEST_F(GfGameCommands, IdsWithoutACreatorAreNeverQueued) {
    game->SwitchScene(-1);
    game->SwitchScene(999);
    game->PushScene(999, true);
    GfSceneParams params;
    game->PushScene(-1, params, false);
    game->SwitchScene(998, params);
    game->Update();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(game->GetSceneCount(), 0);
    EXPECT_EQ(game->GetLastPushedSceneId(), -1);
    EXPECT_EQ(game->GetRootSceneId(), -1);

    Stack({101});
    game->PushScene(999, false);
    game->Update();
    EXPECT_EQ(Take(), (Log{"101 tick"}));
}

// A creator returning null is noticed when the command is carried out. A failed push leaves the
// stack as it was, while a failed switch has already torn the old scenes down.
TEST_F(GfGameCommands, CreatorThatMakesNoSceneStacksNothing) {
    Stack({101});
    // The failure is reported on standard output. The capture spans both the failed push and the
    // failed switch, and the check at the end looks for the "SCENE: " prefix.
    testing::internal::CaptureStdout();
    game->PushScene(kBarrenId, false);
    game->Update();
    EXPECT_EQ(Take(), (Log{"101 tick"}));  // not covered: nothing lies over it
    EXPECT_EQ(game->GetSceneCount(), 1);
    EXPECT_EQ(game->GetCurrentSceneId(), 101);

    game->SwitchScene(kBarrenId);
    game->Update();
    const std::string out = testing::internal::GetCapturedStdout();
    // The old stack is gone although nothing replaces it, so the manager ends up without a current
    // scene.
    EXPECT_EQ(Take(), (Log{"101 tick", "101 destroy", "101 dtor"}));
    EXPECT_EQ(game->GetSceneCount(), 0);
    EXPECT_EQ(game->GetCurrentSceneId(), -1);
    EXPECT_TRUE(Drawn().empty());
    EXPECT_NE(out.find("SCENE: "), std::string::npos) << out;
}

namespace {

// Cached graphics that say when they are made and freed.
GfImage* LoadLoggedImage(const char* path) {
    // The path arrives already resolved: a control that names "root:b.png" is logged as "load
    // image ./b.png".
    gLog.push_back(std::string("load image ") + path);
    return new GfFakeImage(4, 4);
}
void FreeLoggedImage(GfImage* image) {
    // Logs before deleting and names no path, so the journal tells how many images were freed and
    // when, but not which.
    gLog.push_back("free image");
    delete image;
}
GfAnimationClip* LoadLoggedClip(const char* path) {
    gLog.push_back(std::string("load clip ") + path);
    return new GfAnimationClip("", 0, path);  // no layers, so no images of its own
}
void FreeLoggedClip(GfAnimationClip* clip) {
    gLog.push_back("free clip");
    delete clip;
}

// The manager with an asset manager whose caches log their loads and frees.
class GfGameCaches : public GfGameTest {
protected:
    // The base fixture comes first, because it makes the manager whose overlay scene the test
    // fills. The hooks are in place before the asset manager is created.
    void SetUp() override {
        GfGameTest::SetUp();
        GfAssetHooks hooks;
        hooks.loadImage = &LoadLoggedImage;
        hooks.freeImage = &FreeLoggedImage;
        hooks.loadClip = &LoadLoggedClip;
        hooks.freeClip = &FreeLoggedClip;
        GfAssets::SetHooks(hooks);
        ASSERT_NE(GfAssets::Create(), nullptr);
    }
    // The manager ends before the caches: controls on its overlay scene refer to clips and images
    // the caches own. The hooks go back to their defaults last.
    void TearDown() override {
        GfGameTest::TearDown();
        GfAssets::Destroy();
        GfAssets::SetHooks(GfAssetHooks());
    }
    static GfGraphicRef Graphic(const char* path) { return GfGraphicRef(GfString_c(path)); }
};

}  // namespace

// Fills the overlay scene with controls that use cached graphics, then compares a plain switch
// with one that empties the caches. The controls survive both, so the second switch has to renew
// what they point to.
TEST_F(GfGameCaches, ASwitchEmptiesThemBetweenTheOldScenesAndTheNewOne) {
    // On the overlay scene, which outlives every switch: a control showing a clip and an image
    // by path, and one with a player filled by hand.
    auto* byPath = new GfGuiButton(GfVec2(0.0f, 0.0f), GfVec2(10.0f, 10.0f), nullptr, 0, 0);
    byPath->mainAnimations.SetState(Graphic("root:a.act"), kGfGuiStateNormal, GfPlayMode::Loop);
    byPath->faceAnimations.SetState(Graphic("root:b.png"), kGfGuiStatePressed, GfPlayMode::Once);
    auto* byHand = new GfGuiControl(GfVec2(0.0f, 0.0f), GfVec2(10.0f, 10.0f), 0, 0);
    // This player gets its clip directly and has no source path recorded, so it cannot be rebuilt
    // after the caches are emptied.
    byHand->overlayAnimations.NewPlayer(kGfGuiStateNormal)
        ->AddAnimation("flash", GfAssets::Instance()->GetAnimationClip("root:c.act"),
                       GfPlayMode::Once);
    game->GetOverlayScene()->gui->AddChild(byPath);
    // Nested one level down, so the renewal has to reach children of children of the GUI root.
    byPath->AddChild(byHand);
    // Also clears the log, which hides the loads made while setting up the controls.
    Stack({101, 102});

    // A plain switch keeps the caches.
    game->SwitchScene(103);
    game->Update();
    for (const std::string& line : Take()) {
        EXPECT_EQ(line.find("free"), std::string::npos) << line;
    }

    // Asked for by the new scene's Init, so unlike the push queued behind the switch below it is
    // carried out.
    gBehaviours[104].onInit = [] { GfGame::Instance()->PushScene(105, false); };
    game->SwitchSceneEmptyingCaches(104);
    game->PushScene(102, false);  // queued behind the switch: dropped, as after any switch
    game->Update();
    // The frees fall between the last old destructor and the first new constructor, when no
    // stacked scene can hold a graphic. Two clips and one image go, but just a.act and b.png are
    // loaded again: c.act was known to the hand-made player alone.
    const Log expected = {"103 tick",    "103 destroy", "103 dtor",          "free clip",
                          "free clip",   "free image",  "load clip ./a.act", "load image ./b.png",
                          "104 ctor",    "104 init",    "104 tick",          "105 ctor",
                          "104 covered", "105 init",    "105 tick"};
    EXPECT_EQ(Take(), expected);
    EXPECT_EQ(game->GetSceneCount(), 2);

    // What the overlay holds is what the caches hold now; the hand-made player is gone.
    GfAssets* assets = GfAssets::Instance();
    GfAnimationPlayer* clipPlayer = byPath->mainAnimations.ChosenPlayer(kGfGuiStateNormal);
    ASSERT_NE(clipPlayer, nullptr);
    ASSERT_NE(clipPlayer->GetCurrent(), nullptr);
    // Comparing pointers proves the player was rebuilt on the newly loaded clip and does not keep
    // the freed one. The play mode has to survive the rebuild too.
    EXPECT_EQ(clipPlayer->GetCurrent()->GetClip(), assets->GetAnimationClip("root:a.act"));
    EXPECT_EQ(clipPlayer->GetCurrent()->GetMode(), GfPlayMode::Loop);
    EXPECT_STREQ(byPath->faceAnimations.entries[kGfGuiStatePressed].sourceName.c_str(),
                 "root:b.png");
    EXPECT_NE(byPath->faceAnimations.ChosenPlayer(kGfGuiStatePressed), nullptr);
    EXPECT_EQ(byHand->overlayAnimations.ChosenPlayer(kGfGuiStateNormal), nullptr);
    EXPECT_TRUE(Take().empty());  // nothing loaded twice
    game->Update();
    game->Draw();
}

TEST_F(GfGameDraw, DrawsFromTheTopDownToTheFirstSceneNotPushedAsOverlay) {
    // The steps build on each other: every row starts from the stack the row before it left
    // behind.
    struct Step {
        const char* what;
        std::function<void(GfGame*)> command;
        Log drawn;
    };
    const Step steps[] = {
        {"A", [](GfGame* g) { g->SwitchScene(101); }, {"101 render", "overlay render"}},
        {"B over A as overlay",
         [](GfGame* g) { g->PushScene(102, true); },
         {"101 render", "102 render", "overlay render"}},
        {"C over B", [](GfGame* g) { g->PushScene(103, false); }, {"103 render", "overlay render"}},
        {"D and E over C as overlays",
         [](GfGame* g) {
             // Two pushes in one Update both take effect; it is a switch that drops what is queued
             // behind it.
             g->PushScene(104, true);
             g->PushScene(105, true);
         },
         {"103 render", "104 render", "105 render", "overlay render"}},
        {"E popped",
         [](GfGame* g) { g->PopScene(); },
         {"103 render", "104 render", "overlay render"}},
        {"D and C popped",
         [](GfGame* g) {
             // With C gone, B and A are visible again, because B keeps the overlay flag it was
             // pushed with.
             g->PopScene();
             g->PopScene();
         },
         {"101 render", "102 render", "overlay render"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.command(game);
        game->Update();
        EXPECT_EQ(Drawn(), step.drawn);
    }
    // The list runs from the top down, the reverse of the drawing order, and ends with 101, the
    // first scene not pushed as an overlay.
    const GfArray<GfScene*>& visible = game->GetVisibleScenes();
    ASSERT_EQ(visible.count, 2);
    EXPECT_EQ(visible[0]->sceneId, 102);  // top first
    EXPECT_EQ(visible[1]->sceneId, 101);
}

TEST_F(GfGameDraw, NothingIsDrawnWhileNoSceneIsStacked) {
    EXPECT_TRUE(Drawn().empty());
    game->Update();
    EXPECT_TRUE(Drawn().empty());

    Stack({101});
    EXPECT_EQ(Drawn(), (Log{"101 render", "overlay render"}));
    game->PopScene();
    game->Update();
    EXPECT_TRUE(Drawn().empty());  // not even the overlay scene
    EXPECT_EQ(game->GetVisibleScenes().count, 0);
}

TEST_F(GfGameEvents, PointerEventsWaitInTheTopScenesQueueUntilItsTick) {
    // Discarded, not kept for later: the point (1,2) never turns up in the log of the scenes
    // stacked afterwards.
    game->OnPointerEvent(1, 2, 0, GfScene::kPointerDown);  // no scene to take it
    Stack({101, 102});
    game->OnPointerEvent(5, 6, 1, GfScene::kPointerDown);
    game->OnPointerEvent(7, 8, 0, GfScene::kPointerMove);
    game->OnPointerEvent(9, 10, 1, GfScene::kPointerUp);
    EXPECT_TRUE(gLog.empty());
    EXPECT_TRUE(game->GetOverlayScene()->events.IsEmpty());

    game->Update();
    // The queue is emptied in order of arrival before the tick, and 101 beneath gets none of it.
    const Log expected = {"102 down(5,6,1)", "102 move(7,8,0)", "102 up(9,10,1)", "102 tick"};
    EXPECT_EQ(Take(), expected);
}

TEST_F(GfGameEvents, WheelBackAndResumeGoStraightToTheTopScene) {
    game->OnWheel(true);  // no scene: nothing happens
    game->OnBack();
    game->OnResume();
    EXPECT_TRUE(gLog.empty());

    Stack({101, 102});
    game->OnWheel(true);
    game->OnWheel(false);
    game->OnBack();
    game->OnResume();
    // No Update has run since these calls, which shows that they bypass the queue used for pointer
    // events.
    EXPECT_EQ(Take(), (Log{"102 wheel down", "102 wheel up", "102 back", "102 resume"}));
}

TEST_F(GfGameEvents, DefaultListenerForwardsToTheManagerWithTheKindLast) {
    Stack({101});
    GfEventListener* listener = GfDefaultEventListener::Instance();
    ASSERT_NE(listener, nullptr);
    // The listener takes the kind first and the manager takes it last. The bool becomes the third
    // number in the log: true gives 1, as in "down(11,12,1)".
    listener->OnPointer(GfEventListener::kPointerDown, 11, 12, true);
    listener->OnPointer(GfEventListener::kPointerUp, 13, 14, false);
    listener->OnWheel(false);
    // The wheel was sent last but is logged first, as the two pointer events still wait for the
    // tick.
    EXPECT_EQ(Take(), (Log{"101 wheel up"}));
    game->Update();
    EXPECT_EQ(Take(), (Log{"101 down(11,12,1)", "101 up(13,14,0)", "101 tick"}));

    // The listener outlives the manager, so it has to cope with having nobody to forward to. The
    // log is cleared next to drop 101's destroy lines.
    GfGame::Destroy();
    gLog.clear();
    listener->OnPointer(GfEventListener::kPointerDown, 1, 1, false);  // no manager: dropped
    listener->OnWheel(true);
    listener->OnBack();
    EXPECT_TRUE(gLog.empty());
}

TEST_F(GfGameTimedEvents, FiresAfterItsPeriodAndStaysDoneUntilReset) {
    const GfString_c name("rate_event");
    // A name that was never started counts as not done, and asking with the reset flag does not
    // change that.
    EXPECT_FALSE(game->IsTimedEventDone(name, false));
    EXPECT_FALSE(game->IsTimedEventDone(name, true));

    SetStepMs(250);  // 0.25 s a step
    // Steps of 0.25 s against a period of 0.625 s give 0.25, 0.5, 0.75, so it fires in the third
    // step with 0.125 s over. These values are exact in binary floating point, so rounding cannot
    // move the firing.
    game->StartTimedEvent(name, 0.625f);
    std::vector<bool> done;
    for (int i = 0; i < 7; ++i) {
        game->Update();
        done.push_back(game->IsTimedEventDone(name, false));
    }
    // Fires at 0.75 s and keeps 0.125 s; while fired its timer stands still.
    EXPECT_EQ(done, (std::vector<bool>{false, false, true, true, true, true, true}));

    // The true flag reports the firing and re-arms the event in one call, so the next query is
    // false and the timer runs on from 0.125 s.
    EXPECT_TRUE(game->IsTimedEventDone(name, true));
    EXPECT_FALSE(game->IsTimedEventDone(name, false));
    game->Update();  // 0.375 s
    EXPECT_FALSE(game->IsTimedEventDone(name, false));
    game->Update();  // 0.625 s
    // 0.625 s equals the period exactly: reaching it is enough, it need not be exceeded.
    EXPECT_TRUE(game->IsTimedEventDone(name, true));
    // Names are compared whole; "rate" does not match "rate_event".
    EXPECT_FALSE(game->IsTimedEventDone(GfString_c("rate"), false));
}

TEST_F(GfGameTimedEvents, RestartRearmsWithTheNewPeriodAndKeepsTheTimersTime) {
    const GfString_c name("hint");
    SetStepMs(250);
    game->StartTimedEvent(name, 1.0f);
    game->Update();
    game->Update();  // 0.5 s of 1.0
    // Only the period changes. The 0.5 s already gathered stay, so one more step reaches 0.75 s
    // and passes 0.625 s.
    game->StartTimedEvent(name, 0.625f);
    EXPECT_FALSE(game->IsTimedEventDone(name, false));
    game->Update();  // 0.75 s: past the new period
    EXPECT_TRUE(game->IsTimedEventDone(name, false));

    game->StartTimedEvent(name, 0.5f);  // re-arms a fired event too
    EXPECT_FALSE(game->IsTimedEventDone(name, false));
    game->Update();  // 0.125 s kept from the firing, plus 0.25
    EXPECT_FALSE(game->IsTimedEventDone(name, false));
    // 0.375 + 0.25 = 0.625 s, past the period of 0.5 s.
    game->Update();
    EXPECT_TRUE(game->IsTimedEventDone(name, false));
}

TEST_F(GfGameTimedEvents, EventsKeepTheirOwnTimers) {
    SetStepMs(250);
    // Started in a different order from the one they fire in: "a" is due after two steps and "b"
    // after three.
    game->StartTimedEvent(GfString_c("b"), 0.75f);
    game->StartTimedEvent(GfString_c("a"), 0.5f);
    game->Update();
    game->Update();
    EXPECT_TRUE(game->IsTimedEventDone(GfString_c("a"), false));
    EXPECT_FALSE(game->IsTimedEventDone(GfString_c("b"), false));
    game->Update();
    EXPECT_TRUE(game->IsTimedEventDone(GfString_c("b"), false));
}

TEST_F(GfGameLifetime, DestroyEndsEveryStackedSceneTopFirstAndDropsQueuedCommands) {
    Stack({101, 102, 103});
    game->PushScene(104, false);
    GfGame::Destroy();
    // No tick lines and no trace of 104: Destroy tears the stack down directly, without running a
    // step or carrying out the waiting push.
    const Log expected = {"103 destroy", "103 dtor",    "102 destroy",
                          "102 dtor",    "101 destroy", "101 dtor"};
    EXPECT_EQ(Take(), expected);
    EXPECT_EQ(GfGame::Instance(), nullptr);
    GfGame::Destroy();  // nothing left

    GfGame::Create();
    game = GfGame::Instance();
    Stack({101});
    GfGame::Create();  // replaces the manager, ending its scenes
    EXPECT_EQ(Take(), (Log{"101 destroy", "101 dtor"}));
    // The pointer held so far belonged to the manager that was just replaced, so it is fetched
    // again before use.
    game = GfGame::Instance();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GetSceneCount(), 0);
    EXPECT_EQ(game->GetCurrentSceneId(), -1);
    EXPECT_EQ(game->GetLastPushedSceneId(), -1);
    EXPECT_NE(game->GetOverlayScene(), nullptr);
}
