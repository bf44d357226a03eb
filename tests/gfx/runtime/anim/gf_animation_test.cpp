// Animation time: the play modes, the due window of a step, callback registration and
// re-entrant callbacks, skins and script events.
#include "gfx/runtime/anim/gf_animation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gfx/runtime/anim/gf_animation_clip.h"
#include "tests/gfx/runtime/anim/gf_anim_fixture.h"
#include "tests/gfx/runtime/platform/gfx_sound_fixture.h"
#include "tests/gfx/runtime/sdl_leak_suppressions.h"

namespace {

using namespace gf_anim_test;  // clip text helpers

// A clip of `frames` frames at 24 fps, with a "do_loop" keyframe when loopFrame >= 0 and
// keyframes named "hit" at the given frames.
std::unique_ptr<GfAnimationClip> ClipOf(int frames, int loopFrame = -1,
                                        std::vector<int> hits = {}) {
    // Names come back with their quotes, since they go into the clip text as they stand. An
    // unnamed frame is therefore the two characters "" and not an empty string. The loop frame is
    // tested first, so a frame that is also in hits is still named do_loop.
    const auto named = [&](int frame) {
        if (frame == loopFrame) {
            return std::string("\"do_loop\"");
        }
        const bool hit = std::find(hits.begin(), hits.end(), frame) != hits.end();
        return std::string(hit ? "\"hit\"" : "\"\"");
    };
    std::vector<std::string> keys;
    // Both ends are included: 24 frames put the last key at frame 24, which is 1.0 s. With frames
    // == 0 the single key is both first and last, which gives a clip of no length.
    for (int frame = 0; frame <= frames; ++frame) {
        // The first and last frames always, the named ones between.
        if (frame == 0 || frame == frames || named(frame) != "\"\"") {
            Key k;
            k.frame = frame;
            k.name = named(frame);
            keys.push_back(k.Line());
        }
    }
    // The layer line states how many key lines follow it, so it can only be built once the keys
    // are gathered.
    std::vector<std::string> lines = {Header(1), LayerLine("a", "", static_cast<int>(keys.size()))};
    lines.insert(lines.end(), keys.begin(), keys.end());
    return Parse(Lines(lines));
}

// Records which of its callbacks ran, in order.
struct Recorder {
    std::vector<std::string> log;
    // Needed only by AddWhileFiring, so a test that registers that callback has to set it before
    // the first Update.
    GfAnimation* animation = nullptr;
    void A() { log.push_back("a"); }
    void B() { log.push_back("b"); }
    void C() { log.push_back("c"); }
    void D() { log.push_back("d"); }
    void E() { log.push_back("e"); }
    // Adds a callback to the table being walked, at a time that is due now.
    void AddWhileFiring() {
        // Run at 0.4, this adds to the existing entry at 0.5 and creates a new one at 0.45,
        // between the running time and the next due one. Both the list and the table change during
        // the walk.
        log.push_back("add");
        animation->AddCallbackAtTime(0.5f, GfDelegate<void>(this, &Recorder::B));
        animation->AddCallbackAtTime(0.45f, GfDelegate<void>(this, &Recorder::C));
    }
};

TEST(GfAnimationTime, PlayModesBoundTheTime) {
    const auto twoSeconds = ClipOf(48);
    const auto looping = ClipOf(48, 12);  // loop start 0.5 s
    const auto stuck = ClipOf(48, 48);    // loop start at the end
    const auto empty = ClipOf(0);
    // Passing the end of a loop takes off the looped part, end minus loop start, here 2.0 - 0.5 =
    // 1.5: 2.25 becomes 0.75, and 5.0 goes by 3.5 and 2.0 to 0.5, so the end itself wraps too.
    // Below 0 the whole duration is added: -4.5 + 3 * 2.0 = 1.5. When the looped part has no
    // length there is nothing to wrap into, so the time stays at the end and the animation counts
    // as finished.
    const struct {
        const char* what;
        GfAnimationClip* clip;
        GfPlayMode mode;
        float set;
        float time;
        bool finished;
    } cases[] = {
        {"once, below 0", twoSeconds.get(), GfPlayMode::Once, -1.0f, 0.0f, false},
        {"once, past the end", twoSeconds.get(), GfPlayMode::Once, 5.0f, 2.0f, true},
        {"once, before the end", twoSeconds.get(), GfPlayMode::Once, 1.999f, 1.999f, false},
        {"loop past the end", looping.get(), GfPlayMode::Loop, 2.25f, 0.75f, false},
        {"loop far past the end", looping.get(), GfPlayMode::Loop, 5.0f, 0.5f, false},
        {"loop below 0", looping.get(), GfPlayMode::Loop, -0.5f, 1.5f, false},
        {"loop below 0, whole durations", looping.get(), GfPlayMode::Loop, -4.5f, 1.5f, false},
        {"loop start at the end", stuck.get(), GfPlayMode::Loop, 3.0f, 2.0f, true},
        {"loop of no length", empty.get(), GfPlayMode::Loop, 3.0f, 0.0f, true},
        {"free", twoSeconds.get(), GfPlayMode::Free, 5.0f, 5.0f, false},
        {"free below 0", twoSeconds.get(), GfPlayMode::Free, -1.0f, -1.0f, false},
        {"other codes are free", twoSeconds.get(), static_cast<GfPlayMode>(7), 9.0f, 9.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GfAnimation animation("a", c.clip, c.mode);
        // The time is read back without an Update in between, so SetTime alone has to apply the
        // bounds of the mode.
        animation.SetTime(c.set);
        EXPECT_NEAR(animation.GetTime(), c.time, 1e-5f);
        EXPECT_EQ(animation.IsFinished(), c.finished);
    }
    // Floats near a billion lie 64 apart, so adding the 2 s duration would not change the value
    // and a loop of additions would never end. The checks ask only for the range, with 2.0 itself
    // excluded.
    GfAnimation huge("a", looping.get(), GfPlayMode::Loop);
    huge.SetTime(-1.0e9f);  // wrapped at once, not by a billion additions
    EXPECT_GE(huge.GetTime(), 0.0f);
    EXPECT_LT(huge.GetTime(), 2.0f);
}

// A rate of 0 gives no way to turn frames into seconds. Duration and loop start must read 0, and a
// step must leave the time at 0 instead of carrying the result of a division by zero into it.
TEST(GfAnimationTime, ClipWithoutFrameRateHasNoLength) {
    const auto broken = Parse(Lines({Header(1, 10, 10, 0), LayerLine("a", "", 1), Key().Line()}));
    GfAnimation animation("a", broken.get(), GfPlayMode::Loop);
    EXPECT_EQ(animation.GetDuration(), 0.0f);
    EXPECT_EQ(animation.GetLoopStart(), 0.0f);
    animation.Update(0.5f);
    EXPECT_EQ(animation.GetTime(), 0.0f);  // not NaN
}

TEST(GfAnimationEvents, DueInTheStepIncludingBoundariesAndTheWrappedPart) {
    const auto second = ClipOf(24);
    GfAnimation loop("a", second.get(), GfPlayMode::Loop);
    Recorder r;
    // Registered out of time order on purpose: the order of the log must come from the times and
    // not from the calls.
    loop.AddCallbackAtTime(0.95f, GfDelegate<void>(&r, &Recorder::C));
    loop.AddCallbackAtTime(0.0f, GfDelegate<void>(&r, &Recorder::A));
    loop.AddCallbackAtEnd(GfDelegate<void>(&r, &Recorder::D));
    loop.AddCallbackAtTime(0.05f, GfDelegate<void>(&r, &Recorder::B));
    loop.AddCallbackAtTime(0.5f, GfDelegate<void>(&r, &Recorder::E));
    // SetTime only moves the time. Had it fired what it passed over, the entry at 0.5 would have
    // put an "e" in the log.
    loop.SetTime(0.9f);
    loop.Update(0.2f);  // 0.9 to 1.1: the end of one pass and the start of the next
    EXPECT_NEAR(loop.GetTime(), 0.1f, 1e-5f);
    // One pass in ascending time, so the wrapped entries come first.
    EXPECT_EQ(r.log, (std::vector<std::string>{"a", "b", "c", "d"}));

    // An entry on the boundary of two steps is due in both.
    r.log.clear();
    GfAnimation once("a", second.get(), GfPlayMode::Once);
    once.AddCallbackAtTime(0.5f, GfDelegate<void>(&r, &Recorder::E));
    once.SetTime(0.4f);
    // The steps run 0.4 to 0.5, 0.5 to 0.6 and 0.6 to 0.7. The entry at 0.5 closes the first and
    // opens the second, hence two calls and none from the third.
    once.Update(0.1f);
    once.Update(0.1f);
    once.Update(0.1f);
    EXPECT_EQ(r.log, (std::vector<std::string>{"e", "e"}));
}

TEST(GfAnimationEvents, RegistrationKeepsOneCopyPerTime) {
    // At 24 fps the two "hit" keyframes lie at 0.5 s and 1.0 s, and one AddCallbackAtKeyframe call
    // registers at both.
    const auto clip = ClipOf(24, -1, {12, 24});
    GfAnimation animation("a", clip.get(), GfPlayMode::Once);
    Recorder r;
    const GfDelegate<void> a(&r, &Recorder::A);
    animation.AddCallbackAtTime(0.25f, a);
    animation.AddCallbackAtTime(0.25f, a);
    animation.AddCallbackAtTime(0.75f, a);
    animation.AddCallbackAtKeyframe("hit", GfDelegate<void>(&r, &Recorder::B));
    animation.AddCallbackAtKeyframe("Hit", GfDelegate<void>(&r, &Recorder::C));  // no such name
    animation.AddCallbackAtKeyframe("nothing", GfDelegate<void>(&r, &Recorder::C));
    animation.AddCallbackAtEnd(GfDelegate<void>(&r, &Recorder::B));  // already there at 1.0
    // Steps of 0.11 never land on 0.25, 0.5 or 0.75, so no entry is due twice through a shared
    // boundary. The tenth step would reach 1.1 and is held at the end, 1.0, where B runs once
    // although it was registered there twice.
    for (int i = 0; i < 10; ++i) {
        animation.Update(0.11f);
    }
    EXPECT_EQ(r.log, (std::vector<std::string>{"a", "b", "a", "b"}));
}

TEST(GfAnimationEvents, CallbacksMayChangeTheTablesTheyRunFrom) {
    const auto clip = ClipOf(24);
    GfAnimation animation("a", clip.get(), GfPlayMode::Once);
    Recorder r;
    r.animation = &animation;
    animation.AddCallbackAtTime(0.4f, GfDelegate<void>(&r, &Recorder::AddWhileFiring));
    animation.AddCallbackAtTime(0.5f, GfDelegate<void>(&r, &Recorder::A));
    animation.SetTime(0.35f);
    animation.Update(0.2f);  // what was due when the step began runs, nothing else
    EXPECT_EQ(r.log, (std::vector<std::string>{"add", "a"}));
    EXPECT_FALSE(animation.IsFiring());
    r.log.clear();
    // The window 0.44 to 0.54 leaves out 0.4, so nothing is added again. The entries added earlier
    // now run: C at 0.45, then A and B at 0.5 in the order they were registered.
    animation.SetTime(0.44f);
    animation.Update(0.1f);
    EXPECT_EQ(r.log, (std::vector<std::string>{"c", "a", "b"}));
}

using GfAnimationSkin = gf_anim_test::FakeImages;

TEST_F(GfAnimationSkin, LoadsTheImagesOfANewSkinOnce) {
    Key k;
    k.image = "\"x.png\"";
    const auto clip = Parse(Lines({Header(1), LayerLine("a", "", 1), k.Line()}));
    // Cleared after the parse, so that only requests made by SetSkin are counted.
    asked.clear();
    GfAnimation animation("a", clip.get(), GfPlayMode::Once);
    animation.SetSkin("");
    EXPECT_TRUE(asked.empty());
    animation.SetSkin("winter");
    animation.SetSkin("winter");
    EXPECT_STREQ(animation.GetSkinName(), "winter");
    EXPECT_EQ(asked, (std::vector<std::string>{"screen/high/gui/a/winter/x.png"}));
}

std::vector<std::string> gScriptCalls;
KorvuContext* gScriptContext = nullptr;
// The hook is a plain function pointer without user data, so what it records has to live in
// globals.
void RecordScript(KorvuContext* context, const char* function) {
    gScriptContext = context;
    gScriptCalls.push_back(function);
}

TEST(GfAnimationEvents, ScriptEventsRunThroughTheInstalledHookWithAContext) {
    const auto clip = ClipOf(24);
    GfAnimation animation("a", clip.get(), GfPlayMode::Once);
    animation.GetEventNames().GetOrAdd(0.5f)->PushBack(GfString_c("onHalf"));
    animation.GetEventNames().GetOrAdd(0.5f)->PushBack(GfString_c(""));
    animation.GetEventNames().GetOrAdd(0.9f)->PushBack(GfString_c("onLate"));
    gScriptCalls.clear();
    GfSetAnimationScriptHook(&RecordScript);
    animation.Update(0.6f);
    EXPECT_TRUE(gScriptCalls.empty());  // no context: nothing runs

    int context = 0;
    // Only the address matters: the hook stores the pointer and never reads through it.
    KorvuContext* fake = reinterpret_cast<KorvuContext*>(&context);
    animation.SetScriptContext(fake);
    // Back to the start, so that the same window, 0 to 0.6, is stepped again, this time with a
    // context.
    animation.SetTime(0.0f);
    animation.Update(0.6f);
    EXPECT_EQ(gScriptCalls, (std::vector<std::string>{"onHalf"}));
    EXPECT_EQ(gScriptContext, fake);
    // The hook is global and would outlast this test. Without it, the step over "onLate" at 0.9
    // adds no call.
    GfSetAnimationScriptHook(nullptr);
    animation.Update(0.6f);
    EXPECT_EQ(gScriptCalls.size(), 1u);
}

// Sounds play through the real mixer (dummy driver): once for each step they fall in.
using GfAnimationSounds = gfx_sound_test::SoundTest;

TEST_F(GfAnimationSounds, DueSoundsPlayOnceThroughTheMixer) {
    OpenDummy();
    GfSound* tone = GfAssets::Instance()->GetSound(MakeSound("tone.wav", 8000, 2.0).c_str());
    ASSERT_NE(tone, nullptr);
    const auto clip = ClipOf(24);
    GfAnimation animation("a", clip.get(), GfPlayMode::Once);
    animation.GetSounds().GetOrAdd(0.5f)->PushBack(nullptr);  // skipped
    animation.GetSounds().GetOrAdd(0.5f)->PushBack(tone);
    animation.GetSounds().GetOrAdd(0.9f)->PushBack(tone);
    animation.Update(0.4f);
    // Mix_Playing(-1) counts the channels playing now, so the tone has to be long enough to sound
    // until the last check.
    EXPECT_EQ(Mix_Playing(-1), 0);
    animation.Update(0.2f);
    EXPECT_EQ(Mix_Playing(-1), 1);
    animation.Update(0.2f);  // 0.6 to 0.8: nothing due
    EXPECT_EQ(Mix_Playing(-1), 1);
    // 0.8 to 1.0 passes 0.9: the same tone starts on a second channel while the first is still
    // playing.
    animation.Update(0.2f);
    EXPECT_EQ(Mix_Playing(-1), 2);
}

}  // namespace
