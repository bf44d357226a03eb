// Score panels: the count toward the score by 10 per update, the slide into place and its
// end, and the label's colours with and without a skin.
#include "game/scenes/score_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/progress/player_settings.h"
#include "game/scenes/scene_text.h"
#include "game/skins/game_skin.h"
#include "gfx/runtime/gui/gf_gui_label.h"
#include "tests/game/scenes/scene_fixture.h"

namespace {

// Drives score panels by hand, one Tick per update, and checks their public state after each. The
// fixture loads the built data first, because the labels' text comes from the game's string table.
// The top panel is given its score when it is made, while the level choice panel takes its total
// from the save record, so that test edits the record between ticks. Count and slide both advance
// in Tick, and the slide is already one update in when a panel is returned.
class ScorePanelTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        UseBuiltData();
    }

    // What the label says after an update, as the number it ends in.
    static std::u16string Expected(int32_t n) {
        GfWString number;
        number.Format(u"%d", n);
        return std::u16string((SceneText("SCORE") + GfWString(u" : ") + number).c_str());
    }
    static std::u16string Shown(ScorePanelBase& panel) {
        return std::u16string(panel.label->text.c_str());
    }
};

TEST_F(ScorePanelTest, ATopPanelCountsUpFromMinusOneByTens) {
    std::unique_ptr<ScorePanelTop> panel(CreateScorePanelTop(170, nullptr));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->label, nullptr);
    // With an empty string, Expected and the label could still agree, and the comparisons below
    // would not show that the word is there.
    ASSERT_FALSE(SceneText("SCORE").IsEmpty());
    std::vector<int32_t> shown;
    for (int i = 0; i < 20; ++i) {
        panel->Tick();
        shown.push_back(panel->shownScore);
        EXPECT_EQ(Shown(*panel), Expected(panel->shownScore));
    }
    std::vector<int32_t> expected;
    // From -1 the first update gives 9, then 19 and so on up to 169. The 18th update would reach
    // 179 but is held at 170.
    for (int32_t n = 9; n < 170; n += 10) {
        expected.push_back(n);
    }
    while (expected.size() < shown.size()) {
        expected.push_back(170);
    }
    EXPECT_EQ(shown, expected);
}

TEST_F(ScorePanelTest, TheLevelChoicePanelShowsTheTotalAtOnceThenFollowsItByTens) {
    // A reference into the settings singleton, so later writes reach the panel on its next Tick.
    SaveRecord& record = PlayerSettings2::Instance().Record();
    record.episodeTotal[0] = 300;
    // Slots 0 and 15 together show that the sum spans the record: 300 + 45 = 345.
    record.episodeTotal[15] = 45;
    std::unique_ptr<ScorePanel> panel(
        CreateScorePanel(GfVec2(81.0f, 550.0f), GfVec2(862.0f, 49.0f), nullptr));
    ASSERT_NE(panel, nullptr);
    panel->Tick();
    EXPECT_EQ(Shown(*panel), Expected(345));

    record.episodeTotal[3] = 25;  // 370
    panel->Tick();
    EXPECT_EQ(panel->shownScore, 355);
    panel->Tick();
    EXPECT_EQ(panel->shownScore, 365);
    panel->Tick();
    EXPECT_EQ(panel->shownScore, 370);
    record.episodeTotal[0] = 0;  // down to 70, not past it
    // The total is now 45 + 25 = 70, so 29 steps down from 370 give 80. The next lands on 70 and
    // the one after must stay there.
    for (int i = 0; i < 29; ++i) {
        panel->Tick();
    }
    EXPECT_EQ(panel->shownScore, 80);
    panel->Tick();
    panel->Tick();
    EXPECT_EQ(panel->shownScore, 70);
    EXPECT_EQ(Shown(*panel), Expected(70));
}

TEST_F(ScorePanelTest, APanelSlidesATenthOfTheWayPerUpdateAndComesToRestExactly) {
    std::unique_ptr<ScorePanel> panel(
        CreateScorePanel(GfVec2(81.0f, 540.0f), GfVec2(862.0f, 49.0f), nullptr));
    ASSERT_NE(panel, nullptr);
    // Made one height below its place, then one update in.
    EXPECT_FLOAT_EQ(panel->position.y, 540.0f + 49.0f * 0.9f);
    float previous = panel->position.y - 540.0f;
    int updates = 1;
    // The cap ends the loop if the panel never comes to rest.
    while (panel->sliding && updates < 1000) {
        panel->Tick();
        ++updates;
        const float remaining = panel->position.y - 540.0f;
        // The update that ends the slide snaps to the exact place, so the 0.9 ratio holds only
        // while sliding.
        if (panel->sliding) {
            EXPECT_NEAR(remaining, previous * 0.9f, 1e-3f);
        }
        previous = remaining;
    }
    EXPECT_FALSE(panel->sliding);
    EXPECT_EQ(panel->position, GfVec2(81.0f, 540.0f));
    for (int i = 0; i < 10; ++i) {
        panel->Tick();
    }
    EXPECT_EQ(panel->position, GfVec2(81.0f, 540.0f));

    std::unique_ptr<ScorePanelTop> top(CreateScorePanelTop(5, nullptr));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->size, GfVec2(1024.0f, 80.0f));
    // It comes from above: one height up is -80, and one update leaves 0.9 of that.
    EXPECT_FLOAT_EQ(top->position.y, -72.0f);
    // The counter carries on from the first loop, leaving this one at least 1000 updates.
    while (top->sliding && updates < 2000) {
        top->Tick();
        ++updates;
    }
    EXPECT_EQ(top->position, GfVec2(0.0f, 0.0f));
}

TEST_F(ScorePanelTest, TheLabelSitsAtTheBottomCentreInTheSkinsToastColoursOrGrey) {
    // Declared before the panels, so it is destroyed after them.
    std::unique_ptr<GameSkin> skin(CreateGameSkin("water"));
    std::unique_ptr<ScorePanel> skinned(
        CreateScorePanel(GfVec2(81.0f, 540.0f), GfVec2(862.0f, 49.0f), skin.get()));
    std::unique_ptr<ScorePanelTop> plain(CreateScorePanelTop(10, nullptr));
    ASSERT_NE(skinned, nullptr);
    ASSERT_NE(plain, nullptr);

    GfGuiLabel* label = skinned->label;
    // The position is the label's bottom centre, matching its alignment: half of 862 across and
    // the full 49 down.
    EXPECT_EQ(label->position, GfVec2(431.0f, 49.0f));
    EXPECT_EQ(label->size, GfVec2(480.0f, 49.0f));
    EXPECT_EQ(label->alignH, kGfGuiAlignCenter);
    EXPECT_EQ(label->alignV, kGfGuiAlignEnd);
    EXPECT_TRUE(label->fillColors.isEnabled);
    EXPECT_EQ(label->fillColors.Get(0), skin->toastBackgroundColor);
    EXPECT_EQ(label->textColors.Get(0), skin->toastTextColor);

    EXPECT_EQ(plain->label->position, GfVec2(512.0f, 80.0f));
    EXPECT_TRUE(plain->label->fillColors.isEnabled);
    EXPECT_EQ(plain->label->fillColors.Get(0), GfColorRGBA(120, 120, 120, 150));
}

}  // namespace
