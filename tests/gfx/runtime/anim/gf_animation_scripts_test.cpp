// Animation script events reach the script machine: a clip's event calls a registered native
// function, or a script function, through the animation's context.
#include "gfx/runtime/anim/gf_animation_scripts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/korvu/korvu_context.h"
#include "gfx/runtime/anim/gf_animation.h"
#include "gfx/runtime/anim/gf_animation_clip.h"
#include "tests/gfx/korvu/korvu_machine.h"
#include "tests/gfx/korvu/korvu_test_values.h"
#include "tests/gfx/runtime/anim/gf_anim_fixture.h"

namespace {

using namespace gf_anim_test;  // clip text helpers

// Each call: its arguments, and the result slot as the function found it.
std::vector<std::string> gCalls;

void Record(KorvuArray* arguments, KorvuVar* result, void* name) {
    std::string line = static_cast<const char*>(name);
    for (int32_t i = 0; i < arguments->count; ++i) {
        line += " " + KorvuDescribe(arguments->items[i]);
    }
    gCalls.push_back(line + " -> " + KorvuDescribe(*result));
    result->SetInt(1);  // dropped by the animation
}

}  // namespace

TEST(GfAnimationScripts, ClipEventsCallFunctionsThroughTheContext) {
    KorvuMachine m;
    const uint32_t end = m.Constant(KText("end"));
    m.Native("onHalf", 0, Record, const_cast<char*>("onHalf"));
    const uint32_t record = m.Native("record", 1, Record, const_cast<char*>("record"));
    m.Script("onEnd", 0, "onEnd");
    KorvuAssembler a;
    a.Label("onEnd")
        .Op(KorvuOp::PushUndefined)
        .Op(KorvuOp::PushGlobal, end)
        .Op(KorvuOp::Call, record)
        .Op(KorvuOp::Pop)
        .Op(KorvuOp::Ret);
    ASSERT_TRUE(m.Load(a));

    // One second at 24 fps; events at half a second and at the end.
    const auto clip =
        Parse(Lines({Header(1), LayerLine("a", "", 2), Key::At(0).Line(), Key::At(24).Line()}));
    ASSERT_NE(clip, nullptr);
    GfAnimation animation("a", clip.get(), GfPlayMode::Once);
    animation.GetEventNames().GetOrAdd(0.5f)->PushBack(GfString_c("onHalf"));
    animation.GetEventNames().GetOrAdd(1.0f)->PushBack(GfString_c("onEnd"));
    animation.GetEventNames().GetOrAdd(1.0f)->PushBack(GfString_c("unknown"));
    GfInstallAnimationScripts();
    animation.SetScriptContext(&m.context);

    gCalls.clear();
    animation.Update(0.4f);
    EXPECT_TRUE(gCalls.empty());
    animation.Update(0.2f);
    EXPECT_EQ(gCalls, std::vector<std::string>{"onHalf -> undef"});
    animation.Update(0.6f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"onHalf -> undef", "record \"end\" -> undef"}));
    // The calls leave nothing behind, and no context value was given.
    EXPECT_EQ(m.context.GetStack().count, 0);
    EXPECT_EQ(m.context.GetOwner(), nullptr);
}
