// Scene transitions: the fade clip's end runs the pop, push or switch once; requests during a
// transition are ignored; a missing or empty clip never freezes a scene; the cover takes every
// press and stays on top; the token counters' corner.
#include "game/scenes/base_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scenes/token_counter.h"
#include "gfx/runtime/gui/gf_gui_button.h"
#include "gfx/runtime/gui/gf_scene_gui.h"
#include "tests/game/scenes/scene_fixture.h"
#include "tests/gfx/runtime/anim/gf_anim_fixture.h"
#include "tests/gfx/runtime/gf_test_scene_creator.h"
#include "tests/gfx/runtime/gui/gf_gui_fixture.h"

namespace {

constexpr int32_t kFirst = 901;
constexpr int32_t kSecond = 902;
constexpr int32_t kThird = 903;

class ProbeScene : public BaseScene {
public:
    explicit ProbeScene(int32_t id) : id(id) {}
    void Init(GfSceneParams* p) override { params = *p; }
    void OnPointerDown(int32_t, int32_t, int32_t) override { ++pointerDowns; }

    int32_t id;
    GfSceneParams params;
    int pointerDowns = 0;
};

GfTestSceneCreator<ProbeScene> gFirstCreator(kFirst);
GfTestSceneCreator<ProbeScene> gSecondCreator(kSecond);
GfTestSceneCreator<ProbeScene> gThirdCreator(kThird);

// A one-layer clip of `frames` frames at 24 fps.
std::string FadeClip(int frames) {
    using namespace gf_anim_test;
    Key first = Key::At(0);
    if (frames == 0) {
        return Lines({Header(1, 16, 16), LayerLine("cover", "", 1), first.Line()});
    }
    return Lines(
        {Header(1, 16, 16), LayerLine("cover", "", 2), first.Line(), Key::At(frames).Line()});
}

class BaseSceneTransitions : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        assets->AddAlias("skin", "screen:gui/skin_default");
    }

    // Fade clips of 8 frames: 1/3 s, which 33 ms steps pass in their 11th step.
    void WriteFades(int frames = 8) {
        WriteData("screen/high/gui/skin_default/fadeout.act", FadeClip(frames));
        WriteData("screen/high/gui/skin_default/fadein.act", FadeClip(frames));
    }

    ProbeScene* Start() {
        game->SwitchScene(kFirst);
        Step();
        return Top();
    }
    ProbeScene* Top() const { return static_cast<ProbeScene*>(game->GetTopScene()); }
    int32_t TopId() const { return game->GetCurrentSceneId(); }

    // Steps until the top scene's id or the stack's height changes (a new scene may take a
    // deleted one's address); the number of steps taken, 0 when it never does.
    int StepsUntilTopChanges(int limit = 100) {
        const int32_t id = TopId();
        const int32_t count = game->GetSceneCount();
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (TopId() != id || game->GetSceneCount() != count) {
                return i;
            }
        }
        return 0;
    }
};

int32_t IntParam(GfSceneParams& params, const char* name) {
    return params.Get(GfString_c(name))->GetInt();
}

}  // namespace

TEST_F(BaseSceneTransitions, TheFadeOutEndsOnceAtTheClipsEndAndLaterRequestsAreIgnored) {
    WriteFades();
    ProbeScene* first = Start();
    GfSceneParams params;
    params.Insert(GfString_c("level"), GfVar(7), false);
    first->FadeOutAndSwitch(kSecond, params);
    EXPECT_TRUE(first->IsTransitionRunning());
    // Neither a second leave nor a fade-in changes what the running one will do.
    first->FadeOutAndSwitch(kThird, GfSceneParams());
    first->FadeOutAndPushNoParams(kThird, true);
    first->FadeOutAndPop();
    first->FadeIn();

    EXPECT_EQ(StepsUntilTopChanges(), 11);
    EXPECT_EQ(TopId(), kSecond);
    EXPECT_EQ(IntParam(Top()->params, "level"), 7);
    Step(30);
    EXPECT_EQ(TopId(), kSecond);
    EXPECT_EQ(game->GetSceneCount(), 1);
}

TEST_F(BaseSceneTransitions, AMissingOrEmptyClipRunsTheEndActionAtOnce) {
    const struct {
        const char* name;
        bool writeClips;
    } cases[] = {{"no clip files", false}, {"clips without length", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.writeClips) {
            WriteFades(0);
        }
        ProbeScene* first = Start();
        // A fade-in ends as it starts: the cover is hidden and the scene takes presses.
        first->FadeIn();
        EXPECT_FALSE(first->IsTransitionRunning());
        ASSERT_NE(first->GetTransitionControl(), nullptr);
        EXPECT_FALSE(first->GetTransitionControl()->IsVisible());
        Click(500, 300);
        EXPECT_EQ(first->pointerDowns, 1);

        first->FadeOutAndPushNoParams(kSecond, true);
        EXPECT_FALSE(first->IsTransitionRunning());
        Step();
        EXPECT_EQ(TopId(), kSecond);
        game->PopScene();
        Step();
        first->FadeOutAndSwitch(kThird, GfSceneParams());
        Step();
        EXPECT_EQ(TopId(), kThird);
        EXPECT_EQ(game->GetSceneCount(), 1);
    }
}

TEST_F(BaseSceneTransitions, APushedSceneLeavesTheSceneBelowUncoveredWhenItIsPopped) {
    WriteFades();
    ProbeScene* first = Start();
    {
        GfSceneParams params;
        params.Insert(GfString_c("episode"), GfVar(3), false);
        first->FadeOutAndPush(kSecond, params, true);
        // Changed and gone right after the call: the pushed scene gets what was passed.
        params.Insert(GfString_c("episode"), GfVar(5), false);
    }
    EXPECT_EQ(StepsUntilTopChanges(), 11);
    ASSERT_EQ(TopId(), kSecond);
    EXPECT_EQ(IntParam(Top()->params, "episode"), 3);
    EXPECT_EQ(game->GetVisibleScenes().count, 2);  // pushed as an overlay
    ASSERT_NE(first->GetTransitionControl(), nullptr);
    EXPECT_FALSE(first->GetTransitionControl()->IsVisible());
    EXPECT_FALSE(first->IsTransitionRunning());

    game->PopScene();
    Step();
    ASSERT_EQ(Top(), first);
    EXPECT_FALSE(first->GetTransitionControl()->IsVisible());
    Click(500, 300);
    EXPECT_EQ(first->pointerDowns, 1);

    // The next transition replaces the hidden cover.
    const int32_t controls = first->gui->children.Count();
    first->FadeOutAndPop();
    ASSERT_NE(first->GetTransitionControl(), nullptr);
    EXPECT_TRUE(first->GetTransitionControl()->IsVisible());
    EXPECT_EQ(first->gui->children.Count(), controls);
    EXPECT_EQ(StepsUntilTopChanges(), 11);
    EXPECT_EQ(game->GetSceneCount(), 0);
}

TEST_F(BaseSceneTransitions, TheCoverTakesEveryPressAndStaysOnTop) {
    WriteFades();
    ProbeScene* first = Start();
    gf_gui_test::Recorder recorder;
    GfGuiButton* below = GfGuiButton::Create(GfVec2i(400, 250), GfVec2i(200, 100), &recorder, 0, 0);
    below->name = "below";
    first->gui->AddChild(below);
    Click(500, 300);
    EXPECT_EQ(recorder.log, (gf_gui_test::Log{"click below"}));

    recorder.log.clear();
    first->FadeOutAndSwitch(kSecond, GfSceneParams());
    // Added after the fade started, where the cover is.
    GfGuiButton* above = GfGuiButton::Create(GfVec2i(400, 250), GfVec2i(200, 100), &recorder, 0, 0);
    above->name = "above";
    first->gui->AddChild(above);
    Click(500, 300);
    EXPECT_TRUE(recorder.log.empty());
    EXPECT_EQ(first->pointerDowns, 0);
    ASSERT_TRUE(first->gui->children.Last());
    EXPECT_EQ(first->gui->children.GetCurrent(), first->GetTransitionControl());
}

TEST_F(BaseSceneTransitions, TokenCountersSitInTheTopRightCorner) {
    ProbeScene* first = Start();
    PlayerSettings2::Instance().Record().tokens = 12;
    TokenCounter* counter = AddTokenCounter(first->gui, true);
    TokenCounterStatic* fixed = AddTokenCounterStatic(first->gui, 5, false);
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(fixed, nullptr);
    Step();
    for (GfGuiControl* c :
         {static_cast<GfGuiControl*>(counter), static_cast<GfGuiControl*>(fixed)}) {
        const GfRect bounds = c->GetBounds();
        EXPECT_FLOAT_EQ(bounds.x + bounds.w, 1024.0f);
        EXPECT_FLOAT_EQ(bounds.y, 0.0f);
        EXPECT_FLOAT_EQ(bounds.w, 70.0f);
        EXPECT_FLOAT_EQ(bounds.h, 70.0f);
        EXPECT_EQ(c->parent, first->gui);
    }
    EXPECT_EQ(std::u16string(counter->text.c_str()), u"12");
    EXPECT_EQ(std::u16string(fixed->text.c_str()), u"5");
    EXPECT_STREQ(counter->mainAnimations.entries[0].sourceName.c_str(), "skin:paid/token.act");
    EXPECT_TRUE(fixed->mainAnimations.entries[0].sourceName.IsEmpty());
}
