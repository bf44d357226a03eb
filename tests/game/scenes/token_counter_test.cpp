// Token counters: the count follows the save record from the next update on and flashes
// "changed"; a fixed counter never follows; without the clip only the text changes.
#include "game/scenes/token_counter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gfx/runtime/anim/gf_animation_player.h"
#include "tests/game/scenes/scene_fixture.h"
#include "tests/gfx/runtime/anim/gf_anim_fixture.h"

namespace {

class TokenCounterTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        assets->AddAlias("skin", "screen:gui/skin_default");
    }
    void WriteFlash() {
        using namespace gf_anim_test;
        WriteData("screen/high/gui/skin_default/value_changed.act",
                  Lines({Header(1, 70, 70), LayerLine("ring", "", 2), Key::At(0).Line(),
                         Key::At(10).Line()}));
    }
    static std::u16string Text(const GfGuiLabel& label) { return label.text.c_str(); }
    static float FlashTime(const GfGuiLabel& label) {
        GfAnimationPlayer* player = label.overlayAnimations.ChosenPlayer(0);
        return player != nullptr && player->GetCurrent() != nullptr
                   ? player->GetCurrent()->GetTime()
                   : -1.0f;
    }
    static uint32_t& Tokens() { return PlayerSettings2::Instance().Record().tokens; }
};

}  // namespace

TEST_F(TokenCounterTest, TheCountFollowsTheRecordAtTheNextUpdateAndFlashes) {
    WriteFlash();
    Tokens() = 3;
    TokenCounter counter(GfVec2(), GfVec2(70.0f, 70.0f), GfVec2i(2, 2), nullptr, 0, 0);
    EXPECT_EQ(Text(counter), u"3");
    EXPECT_FLOAT_EQ(FlashTime(counter), 0.0f);
    for (int i = 0; i < 20; ++i) {
        counter.Tick();
    }
    EXPECT_GT(FlashTime(counter), 0.0f);

    // Spent: not read until the next update, which shows it and starts the flash again.
    Tokens() = 2;
    EXPECT_EQ(Text(counter), u"3");
    counter.Tick();
    EXPECT_EQ(Text(counter), u"2");
    EXPECT_NEAR(FlashTime(counter), 0.033f, 1e-4);

    // Away and back between two updates: nothing to see.
    for (int i = 0; i < 20; ++i) {
        counter.Tick();
    }
    Tokens() = 9;
    Tokens() = 2;
    counter.Tick();
    EXPECT_EQ(Text(counter), u"2");
    EXPECT_GT(FlashTime(counter), 0.3f);
}

TEST_F(TokenCounterTest, AFixedCounterKeepsItsNumberAndAMissingFlashLeavesTheText) {
    Tokens() = 1;
    TokenCounterStatic fixed(5, GfVec2(), GfVec2(70.0f, 70.0f), GfVec2i(2, 2), nullptr, 0, 0);
    TokenCounter counter(GfVec2(), GfVec2(70.0f, 70.0f), GfVec2i(2, 2), nullptr, 0, 0);
    Tokens() = 40;
    fixed.Tick();
    counter.Tick();
    EXPECT_EQ(Text(fixed), u"5");
    EXPECT_EQ(Text(counter), u"40");
    EXPECT_FLOAT_EQ(FlashTime(counter), -1.0f);  // no clip, no animation
}
