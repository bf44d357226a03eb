// The level choice headless: which levels open by the solved counts and which one plays
// "next_level", the size bar and the grid's slide, the tutorial and timer modes, what a level
// button opens, the editor mode, and the score panel's place.
#include "game/scenes/choose_level_scene.h"

#include <gtest/gtest.h>

#include <string>

#include "game/board/g_board.h"
#include "game/progress/player_settings.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/game_scene_editor.h"
#include "game/scenes/scene_ids.h"
#include "game/scenes/score_panel.h"
#include "game/scenes/token_counter.h"
#include "gfx/runtime/anim/gf_animation_player.h"
#include "gfx/runtime/gui/gf_gui_button.h"
#include "gfx/runtime/gui/gf_gui_hlayout.h"
#include "gfx/runtime/gui/gf_scene_gui.h"
#include "tests/game/scenes/play_fixture.h"
#include "tests/gfx/runtime/gf_test_scene_creator.h"

namespace {

// Open() leaves from this scene, so it is where Back must land, and one test also pushes it over
// the level choice to cover it for a while.
constexpr int32_t kBefore = 954;
GfTestSceneCreator<PlayProbeScene> gBeforeCreator(kBefore);

// Holds one level choice at a time: Open() builds it and sets `scene`, and Locks() reads its
// buttons, so Open() must have succeeded before either is used.
class ChooseLevelTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        UseBuiltData();
        // The chosen size is static and outlives each scene, so every test starts from index 0,
        // which is episode 1.
        ChooseLevelScene::SetChosenSizeIndex(0);
    }
    void TearDown() override {
        // Put back here too, or a test that chose index 3 would hand episode 4 to whatever runs
        // next in the process.
        ChooseLevelScene::SetChosenSizeIndex(0);
        GameSceneTest::TearDown();
    }

    ChooseLevelScene* Open(GfSceneParams params = GfSceneParams()) {
        // Going through kBefore first gives a new level choice on every call, even when one is
        // already on top. Each switch needs its own step to be carried out.
        game->SwitchScene(kBefore);
        Step();
        game->SwitchScene(kSceneChooseLevel, params);
        Step();
        // Null when another scene is on top, which is why callers assert on the result before
        // touching `scene`.
        scene = dynamic_cast<ChooseLevelScene*>(game->GetTopScene());
        return scene;
    }
    // Which buttons are enabled ('o') or not ('.'), and the one playing "next_level" ('*').
    std::string Locks() const {
        std::string out;
        for (GfGuiButton* button : scene->levelButtons) {
            GfRef<GfAnimationPlayer> player =
                button->overlayAnimations.GetPlayer(kGfGuiStateNormal);
            // Any current clip in the overlay's normal-state player counts as the mark. The star
            // wins over the enabled state, so '*' does not tell whether that button takes clicks.
            const bool next = player && player->GetCurrent() != nullptr;
            out += next ? '*' : button->IsEnabled() ? 'o' : '.';
        }
        return out;
    }

    ChooseLevelScene* scene = nullptr;
};

GfSceneParams Mode(int32_t mode) {
    GfSceneParams params;
    params.Insert(GfString_c("mode"), GfVar(mode), false);
    return params;
}

TEST_F(ChooseLevelTest, LevelsOpenUpToTheSolvedCountAndTheNextOnePlaysItsAnimation) {
    // Each string has 60 characters, one per button. With 3 solved, buttons 0 to 2 are open,
    // button 3 is next and 56 stay closed. At 60 no level is left to be next, and 255, the most
    // the uint8_t count holds, must look the same.
    const struct {
        int32_t solved;
        std::string locks;
    } cases[] = {
        {0, "*" + std::string(59, '.')},  {3, "ooo*" + std::string(56, '.')},
        {59, std::string(59, 'o') + "*"}, {60, std::string(60, 'o')},
        {255, std::string(60, 'o')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.solved);
        PlayerSettings2::Instance().Record().SetSolvedCount(1, static_cast<uint8_t>(c.solved));
        ASSERT_NE(Open(), nullptr);
        EXPECT_EQ(scene->episode, 1);
        ASSERT_EQ(scene->levelButtons.count, 60);
        EXPECT_EQ(Locks(), c.locks);
        // Captions count from one while the buttons are indexed from zero.
        EXPECT_EQ(std::u16string(scene->levelButtons[59]->text.c_str()), u"60");
    }
}

TEST_F(ChooseLevelTest, ASolvedLevelOpensTheNextWhenTheGameReturns) {
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Locks().substr(0, 3), "*..");
    // Changed while the scene is alive. The push keeps it on the stack below, so `scene` stays
    // valid, and coming back to the top must refresh the locks, moving the star from button 0 to
    // button 1.
    PlayerSettings2::Instance().Record().SetSolvedCount(1, 1);
    game->PushScene(kBefore, false);
    Step();
    game->PopScene();
    Step();
    EXPECT_EQ(Locks().substr(0, 3), "o*.");
}

TEST_F(ChooseLevelTest, ChoosingASizeChecksOnlyItsButtonAndSlidesTheGridInAgain) {
    // Stored for episode 4, so it shows only once size index 3 is chosen.
    PlayerSettings2::Instance().Record().SetSolvedCount(4, 6);
    ASSERT_NE(Open(), nullptr);
    for (GfGuiCheckButton* button : scene->sizeButtons) {
        EXPECT_TRUE(button->IsVisible());
    }
    EXPECT_EQ(std::u16string(scene->sizeButtons[3]->text.c_str()), u"12x12");
    // Lets the opening slide run out, so that the next one is known to come from the click.
    Step(200);
    EXPECT_FALSE(scene->sliding);
    EXPECT_EQ(scene->levelGrid->position.y, 0.0f);

    scene->OnClick(scene->sizeButtons[3]);
    EXPECT_TRUE(scene->sliding);
    // The grid jumps to its start above the screen within the click itself, before any step.
    EXPECT_EQ(scene->levelGrid->position.y, -600.0f);
    for (int i = 0; i < kBoardSizeCount; ++i) {
        EXPECT_EQ(scene->sizeButtons[i]->checked, i == 3) << i;
    }
    EXPECT_EQ(scene->episode, 4);
    // Six solved open buttons 0 to 5, button 6 is next and button 7 is closed.
    EXPECT_EQ(Locks().substr(0, 8), "oooooo*.");
    Step();
    // Two neighbouring steps are compared rather than a fixed position, so the test does not
    // depend on the slide's speed; y grows downwards.
    const float first = scene->levelGrid->position.y;
    Step();
    EXPECT_GT(scene->levelGrid->position.y, first);  // on its way down
    Step(200);
    EXPECT_EQ(scene->levelGrid->position.y, 0.0f);

    // The size is remembered by the next level choice.
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(scene->sizeButtons[3]->checked);
    EXPECT_EQ(scene->episode, 4);
}

TEST_F(ChooseLevelTest, ALevelButtonOpensTheGameWithItsEpisodeAndPath) {
    ChooseLevelScene::SetChosenSizeIndex(3);
    PlayerSettings2::Instance().Record().SetSolvedCount(4, 10);
    ASSERT_NE(Open(), nullptr);
    Step(30);  // the fade-in takes no clicks
    scene->OnClick(scene->levelButtons[6]);
    Step(30);  // the fade-out, then the push
    auto* play = dynamic_cast<GameScene*>(game->GetTopScene());
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->episode, 4);
    // The button's index goes through unshifted: button 6 gives level 6 and level06.txt. It is
    // open because 10 levels are solved.
    EXPECT_EQ(play->level, 6);
    EXPECT_FALSE(play->tutorial);
    EXPECT_EQ(play->levelPath, GfString_c("levels/12x12/level06.txt"));
    EXPECT_EQ(play->board->width, 12);
}

TEST_F(ChooseLevelTest, TheTutorialShowsThirtyInRowsOfFiveAndSendsItsFlag) {
    ASSERT_NE(Open(Mode(ChooseLevelScene::kModeTutorial)), nullptr);
    EXPECT_EQ(scene->episode, 0);
    ASSERT_EQ(scene->levelButtons.count, 30);
    EXPECT_EQ(scene->levelGrid->itemsPerRow, 5);
    for (GfGuiCheckButton* button : scene->sizeButtons) {
        EXPECT_FALSE(button->IsVisible());
    }
    bool counter = false;
    for (int i = 0; i < scene->gui->children.Count(); ++i) {
        counter = counter || dynamic_cast<TokenCounter*>(scene->gui->children.At(i)) != nullptr;
    }
    EXPECT_TRUE(counter);
    // With the tutorial flag set the middle argument makes no difference: 0 and 5 lead to the same
    // folder. Level numbers are padded to two digits.
    EXPECT_EQ(LevelFilePath(true, 0, 0), GfString_c("levels/tutorial/level00.txt"));
    EXPECT_EQ(LevelFilePath(true, 5, 29), GfString_c("levels/tutorial/level29.txt"));

    Step(30);
    scene->OnClick(scene->levelButtons[0]);
    Step(30);
    auto* play = dynamic_cast<GameScene*>(game->GetTopScene());
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(play->tutorial);
    EXPECT_EQ(play->levelPath, GfString_c("levels/tutorial/level00.txt"));
}

TEST_F(ChooseLevelTest, TheEditorModeCaptionsTheScreenAndOpensTheEditorAtOnce) {
    GfSceneParams params = Mode(ChooseLevelScene::kModeTutorial);
    params.Insert(GfString_c("editor"), GfVar(true), false);
    // Tutorial progress is kept under episode 0; 30 solved opens all its buttons, the fourth among
    // them.
    PlayerSettings2::Instance().Record().SetSolvedCount(0, 30);
    ASSERT_NE(Open(params), nullptr);
    // Drops what the steps in Open() drew, so the single call counted below comes from
    // DrawOverlay().
    canvas.calls.clear();
    scene->DrawOverlay();
    ASSERT_EQ(canvas.calls.size(), 1u);
    EXPECT_EQ(canvas.calls[0].text, u"Choose level to edit ");
    EXPECT_EQ(canvas.calls[0].horizontal, 1);
    EXPECT_EQ(canvas.calls[0].vertical, 0);

    scene->OnClick(scene->levelButtons[3]);
    // One step is enough because the editor opens without a fade, unlike the game, which gets 30
    // steps.
    Step();
    auto* editor = dynamic_cast<GameSceneEditor*>(game->GetTopScene());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(std::string(editor->levelPath.c_str()), "levels/tutorial/level03.txt");
    ASSERT_NE(editor->board, nullptr);
    EXPECT_TRUE(editor->board->loaded);
    EXPECT_EQ(editor->board->width, 5);
    // The side the editor would fall back to for a level that does not load.
    EXPECT_EQ(TutorialLevelSide(3), 5);
}

TEST_F(ChooseLevelTest, TheTimerModeShowsNeitherSizesNorLevels) {
    ASSERT_NE(Open(Mode(ChooseLevelScene::kModeTimer)), nullptr);
    EXPECT_EQ(scene->levelButtons.count, 0);
    for (GfGuiCheckButton* button : scene->sizeButtons) {
        EXPECT_FALSE(button->IsVisible());
    }
}

TEST_F(ChooseLevelTest, TheScorePanelRestsAboveTheBottomBetweenTheBarsAndTheServicesHide) {
    ASSERT_NE(Open(), nullptr);
    Step(300);
    ScorePanel* panel = nullptr;
    for (int i = 0; i < scene->gui->children.Count(); ++i) {
        if (auto* p = dynamic_cast<ScorePanel*>(scene->gui->children.At(i))) {
            panel = p;
        }
    }
    ASSERT_NE(panel, nullptr);
    // Left edge 81 plus width 862 is 943, which leaves the same 81 units free on the right of the
    // 1024-unit screen. The lower edge is at 540 + 49 = 589.
    EXPECT_EQ(panel->position, GfVec2(81.0f, 540.0f));
    EXPECT_EQ(panel->size, GfVec2(862.0f, 49.0f));
    EXPECT_FALSE(scene->leaderboardButton->IsVisible());
    EXPECT_FALSE(scene->achievementsButton->IsVisible());
    EXPECT_FALSE(scene->leaderboardButton->IsEnabled());
}

TEST_F(ChooseLevelTest, BackSwitchesToTheScreenBefore) {
    ASSERT_NE(Open(), nullptr);
    Step(30);
    scene->OnClick(scene->backButton);
    Step(30);
    EXPECT_EQ(game->GetCurrentSceneId(), kBefore);
}

// In portrait ten 70-unit buttons do not fit across 600 units: eight to a row.
class ChooseLevelPortrait : public ChooseLevelTest {
protected:
    void SetUp() override {
        ChooseLevelTest::SetUp();
        // Set after the base set-up and before Open(), so the scene is laid out for the narrow
        // screen. Eight buttons take 560 units; a ninth would need 630.
        GfSetScreenSize(600, 1024);
    }
};

TEST_F(ChooseLevelPortrait, TheClassicGridTakesEightARow) {
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(scene->levelGrid->itemsPerRow, 8);
    Step(300);
    for (GfGuiButton* button : scene->levelButtons) {
        const GfVec2i centre = ScreenCentre(button);
        // 35 is half a button's width, so the whole button must lie inside the screen, not just
        // its centre.
        EXPECT_GT(centre.x - 35, 0);
        EXPECT_LT(centre.x + 35, 600);
    }
}

}  // namespace
