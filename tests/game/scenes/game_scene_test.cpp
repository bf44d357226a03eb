// Level play headless: the clock, the wait between a solve and its report, the three
// completion boxes with their rewards, leaving with the rate prompt, tips, replay, pause, the
// menu's question, the tutorial's hands, and the pointer on the board.
#include "game/scenes/game_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board/g_board.h"
#include "game/board/g_dot_pair.h"
#include "game/board/g_pointer_animation.h"
#include "game/progress/player_settings.h"
#include "game/scenes/message_box_scene.h"
#include "game/scenes/scene_ids.h"
#include "game/scenes/scene_text.h"
#include "game/scenes/score_panel.h"
#include "gfx/runtime/gui/gf_gui_button.h"
#include "gfx/runtime/gui/gf_gui_label.h"
#include "gfx/runtime/gui/gf_scene_gui.h"
#include "gfx/runtime/world/gf_game_world.h"
#include "tests/game/scenes/play_fixture.h"
#include "tests/gfx/runtime/gf_test_scene_creator.h"

namespace {

constexpr int32_t kBelow = 953;
GfTestSceneCreator<PlayProbeScene> gBelowCreator(kBelow);

// Two rows of eight, one pair a row.
constexpr const char* kTwoRows =
    "{(8,2),2}\n{8,(0,0)(1,0)(2,0)(3,0)(4,0)(5,0)(6,0)(7,0)}\n"
    "{8,(0,1)(1,1)(2,1)(3,1)(4,1)(5,1)(6,1)(7,1)}\n{0}\n";
// Three rows of four.
constexpr const char* kThreeRows =
    "{(4,3),3}\n{4,(0,0)(1,0)(2,0)(3,0)}\n{4,(0,1)(1,1)(2,1)(3,1)}\n{4,(0,2)(1,2)(2,2)(3,2)}\n"
    "{0}\n";
// A row and a column crossing on a bridge, walls in the corners.
constexpr const char* kCross =
    "{(3,3),2}\n{3,(0,1)(1,1)(2,1)}\n{3,(1,0)(1,1)(1,2)}\n"
    "{5}\n{BRIDGE,(1,1)}\n{WALL,(0,0)}\n{WALL,(2,0)}\n{WALL,(0,2)}\n{WALL,(2,2)}\n";
// Pair A's solution is the top row; pair B's goes round through the middle row; a wall at the
// bottom's middle.
constexpr const char* kDetour =
    "{(3,3),2}\n{3,(0,0)(1,0)(2,0)}\n{5,(0,2)(0,1)(1,1)(2,1)(2,2)}\n{1}\n{WALL,(1,2)}\n";

std::u16string Str(const GfWString& s) {
    return std::u16string(s.c_str());
}

class GameSceneFlow : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        UseBuiltData();
        game->SwitchScene(kBelow);
        Step();
        below = static_cast<PlayProbeScene*>(game->GetTopScene());
    }

    // The game scene pushed over the probe for a level file of its own, settled: faded in and
    // the camera's intro over.
    GameScene* Open(const char* levelText, GfSceneParams params = GfSceneParams()) {
        WriteData("levels/fixture.txt", levelText);
        return OpenPath("levels/fixture.txt", params);
    }
    GameScene* OpenPath(const char* path, GfSceneParams params) {
        params.Insert(GfString_c("levelPath"), GfVar(path), false);
        game->PushScene(kSceneGame, params, false);
        Step(40);
        scene = dynamic_cast<GameScene*>(game->GetTopScene());
        return scene;
    }

    GfVec2i At(const GfVec2i& cell) const {
        const GfVec2 p = scene->board->world->GetViewMatrix().Apply(
            GfVec2(100.0f * static_cast<float>(cell.x) + 50.0f,
                   100.0f * static_cast<float>(cell.y) + 50.0f));
        return GfVec2i(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
    }
    // A drag through the cells, one step per event, as the player's pointer goes.
    void Drag(const std::vector<GfVec2i>& cells) {
        GfVec2i p = At(cells[0]);
        game->OnPointerEvent(p.x, p.y, 0, GfScene::kPointerDown);
        Step();
        for (const GfVec2i& cell : cells) {
            p = At(cell);
            game->OnPointerEvent(p.x, p.y, 0, GfScene::kPointerMove);
            Step();
        }
        game->OnPointerEvent(p.x, p.y, 0, GfScene::kPointerUp);
        Step();
    }
    void DragSolution(int pair) {
        const GDotPair* p = scene->board->pairs[pair];
        Drag(std::vector<GfVec2i>(p->solution.begin(), p->solution.end()));
    }
    void Solve() {
        for (int i = 0; i < scene->board->pairs.count; ++i) {
            DragSolution(i);
        }
    }
    // A press and a release on a cell: on a path cell it cuts the path there.
    void Tap(const GfVec2i& cell) {
        const GfVec2i p = At(cell);
        game->OnPointerEvent(p.x, p.y, 0, GfScene::kPointerDown);
        Step();
        game->OnPointerEvent(p.x, p.y, 0, GfScene::kPointerUp);
        Step();
    }
    MessageBoxScene* Box() const { return dynamic_cast<MessageBoxScene*>(game->GetTopScene()); }
    // Steps until a box is on top; how many, 0 when none comes.
    int StepsUntilBox(int limit = 200) {
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (Box() != nullptr) {
                return i;
            }
        }
        return 0;
    }
    bool ButtonsEnabled() const {
        return scene->menuButton->IsEnabled() && scene->tipButton->IsEnabled() &&
               scene->replayButton->IsEnabled() && scene->timerButton->IsEnabled();
    }
    static bool HasScorePanel(MessageBoxScene* box, int32_t score) {
        for (int i = 0; i < box->gui->children.Count(); ++i) {
            auto* top = dynamic_cast<ScorePanelTop*>(box->gui->children.At(i));
            if (top != nullptr) {
                return top->score == score;
            }
        }
        return false;
    }

    PlayProbeScene* below = nullptr;
    GameScene* scene = nullptr;
};

GfSceneParams Params(int32_t episode, int32_t level, bool tutorial = false) {
    GfSceneParams params;
    params.Insert(GfString_c("episode"), GfVar(episode), false);
    params.Insert(GfString_c("level"), GfVar(level), false);
    if (tutorial) {
        params.Insert(GfString_c("tutorial"), GfVar(true), false);
    }
    return params;
}

TEST_F(GameSceneFlow, TheClockRunsDownFromTheWidthsLimitStopsAtZeroAndWaitsUnderABox) {
    ASSERT_NE(
        Open("{(11,1),1}\n{11,(0,0)(1,0)(2,0)(3,0)(4,0)(5,0)(6,0)(7,0)(8,0)(9,0)(10,0)}\n{0}\n"),
        nullptr);
    EXPECT_FLOAT_EQ(scene->timeLimit, 150.0f);
    // 41 updates of 33 ms in: 148.6 s left.
    EXPECT_EQ(Str(scene->timerButton->text), u"02:28");
    Step(31);
    EXPECT_EQ(Str(scene->timerButton->text), u"02:27");

    // The pause box stops the clock: the scene under a box is not updated.
    scene->OnClick(scene->timerButton);
    Step();
    MessageBoxScene* pause = Box();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(Str(pause->title), Str(SceneText("PAUSED_TITLE")));
    const float paused = scene->timeLeft;
    Step(100);
    EXPECT_EQ(scene->timeLeft, paused);
    pause->OnBack();
    Step(2);
    EXPECT_LT(scene->timeLeft, paused);

    scene->timeLeft = 0.5f;
    Step(30);
    EXPECT_EQ(scene->timeLeft, 0.0f);
    EXPECT_EQ(Str(scene->timerButton->text), u"00:00");
}

TEST_F(GameSceneFlow, TheReportComesTwoSecondsAfterTheSolveAndACutDuringTheWaitCancelsIt) {
    ASSERT_NE(Open(kTwoRows, Params(1, 20)), nullptr);
    PlayerSettings2::Instance().Record().SetSolvedCount(1, 20);
    Solve();
    EXPECT_TRUE(scene->IsCompletionPending());
    EXPECT_FALSE(ButtonsEnabled());
    // A second in, the top row is cut: no report, the buttons come back.
    Step(30);
    Tap(GfVec2i(4, 0));
    EXPECT_FALSE(scene->IsCompletionPending());
    EXPECT_TRUE(ButtonsEnabled());
    EXPECT_EQ(StepsUntilBox(100), 0);

    // Solved again, the full two seconds run anew: with 33 ms steps the report comes at the
    // 62nd update counting the one that saw the solve; the drag's release took the second.
    DragSolution(0);
    EXPECT_EQ(StepsUntilBox(), 62 - 2);
    ASSERT_NE(Box(), nullptr);
}

TEST_F(GameSceneFlow, CompletionBoxesRewardFirstSolvesAndShowNewBests) {
    const struct Case {
        const char* name;
        const char* path;  // null: the two-row fixture, 8 wide
        int32_t episode, level;
        bool tutorial;
        int32_t solvedBefore;
        int32_t bestBefore;
        float timeLeft;
        int32_t tips;
        const char* title;
        const char* text;  // null: a reward box, without text
        int32_t reward;
        int32_t pendingScore;  // 0: no score panel
        int32_t bestAfter;
    } cases[] = {
        {"first solve with a tip", nullptr, 1, 3, false, 3, 0, 100.7f, 1, "CONGRATULATIONS",
         "LEVEL_COMPLETED", 0, 170, 170},
        {"no time and ten tips", nullptr, 1, 3, false, 3, 0, 0.0f, 10, "CONGRATULATIONS",
         "LEVEL_COMPLETED", 0, 0, 0},
        {"a better score", nullptr, 1, 3, false, 10, 100, 50.0f, 0, "CONGRATULATIONS",
         "LEVEL_COMPLETED_BETTER", 0, 130, 130},
        {"a worse score", nullptr, 1, 3, false, 10, 150, 50.0f, 0, "CONGRATULATIONS",
         "LEVEL_COMPLETED", 0, 0, 150},
        {"tutorial's fifth", nullptr, 0, 4, true, 4, 0, 0.0f, 0, "GOT_TOKEN", nullptr, 2, 80, 80},
        {"tutorial's last", nullptr, 0, 29, true, 29, 0, 0.0f, 0, "EPISODE_COMPLETED_T", nullptr, 5,
         80, 80},
        {"the 20x20 episode's last", "levels/20x20/level59.txt", 8, 59, false, 59, 0, 0.0f, 0,
         "EPISODE_COMPLETED_20x20", nullptr, 5, 200, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveRecord& record = PlayerSettings2::Instance().Record();
        record = PlayerSettings2::FreshRecord();
        const int32_t episode = c.episode;
        const int32_t level = c.level;
        const GfSceneParams params = Params(episode, level, c.tutorial);
        record.SetSolvedCount(episode, static_cast<uint8_t>(c.solvedBefore));
        record.SetBestScore(episode, level, static_cast<uint16_t>(c.bestBefore));
        const uint32_t tokens = record.tokens;
        GameScene* s = c.path != nullptr ? OpenPath(c.path, params) : Open(kTwoRows, params);
        ASSERT_NE(s, nullptr);
        // In the tutorial the clock stands at its limit: the scores are set here.
        s->timeLeft = c.timeLeft;
        s->tipsUsed = c.tips;
        s->OnLevelCompleted();
        Step(10);

        MessageBoxScene* box = Box();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(Str(box->title), Str(SceneText(c.title)));
        EXPECT_FALSE(box->title.IsEmpty());
        if (c.text != nullptr) {
            EXPECT_EQ(Str(box->text), Str(SceneText(c.text)));
        } else {
            EXPECT_TRUE(box->text.IsEmpty());
        }
        GfGuiLabel* currency = FindBoundLabel(box->panel, "currency");
        EXPECT_EQ(currency != nullptr, c.reward > 0);
        EXPECT_EQ(record.tokens, tokens + static_cast<uint32_t>(c.reward));
        EXPECT_EQ(HasScorePanel(box, c.pendingScore), c.pendingScore != 0);
        EXPECT_EQ(record.BestScore(episode, level), c.bestAfter);
        EXPECT_EQ(record.SolvedCount(episode), std::max(c.solvedBefore, level + 1));

        // OK fades the level out and back to the scene below.
        box->OnClick(box->okButton);
        Step(20);
        EXPECT_EQ(game->GetTopScene(), below);
    }
}

TEST_F(GameSceneFlow, ATestPlayLeavesTheRecordAlone) {
    GfSceneParams params = Params(1, 3);
    params.Insert(GfString_c("testMode"), GfVar(true), false);
    ASSERT_NE(Open(kTwoRows, params), nullptr);
    EXPECT_EQ(scene->episode, 0);
    Solve();
    ASSERT_GT(StepsUntilBox(), 0);
    const SaveRecord& record = PlayerSettings2::Instance().Record();
    EXPECT_EQ(record.SolvedCount(1), 0);
    EXPECT_EQ(record.BestScore(0, 0), 0);
    EXPECT_EQ(Str(Box()->text), Str(SceneText("LEVEL_COMPLETED")));
}

TEST_F(GameSceneFlow, LeavingPushesTheRatePromptOnlyWhenItsEventHasFired) {
    game->StartTimedEvent(GfString_c("rate_event"), 0.5f);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        if (round == 1) {
            // Asked once, the event is armed again and has not fired since.
            game->StartTimedEvent(GfString_c("rate_event"), 300.0f);
        }
        ASSERT_NE(Open(kTwoRows, Params(1, 0)), nullptr);
        Solve();
        ASSERT_GT(StepsUntilBox(), 0);
        Box()->OnClick(Box()->okButton);
        Step();
        // Pushed over the fading level and popped in the same step.
        EXPECT_EQ(game->GetLastPushedSceneId(), round == 0 ? kSceneRate : kSceneMessageBox);
        EXPECT_EQ(game->GetTopScene(), scene);
        Step(20);
        EXPECT_EQ(game->GetTopScene(), below);
    }
}

TEST_F(GameSceneFlow, ATipSolvesUpToTwoIncompletePairsForOneToken) {
    const struct {
        const char* name;
        const char* level;
        int predrawn;  // pairs solved by hand first
        int solvedByTip;
    } cases[] = {{"three open", kThreeRows, 0, 2}, {"one open", kThreeRows, 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerSettings2::Instance().Record().tokens = 3;
        ASSERT_NE(Open(c.level), nullptr);
        for (int i = 0; i < c.predrawn; ++i) {
            DragSolution(i);
        }
        scene->UseTip();
        int complete = 0;
        for (GDotPair* pair : scene->board->pairs) {
            complete += pair->complete ? 1 : 0;
        }
        EXPECT_EQ(complete, c.predrawn + c.solvedByTip);
        EXPECT_EQ(PlayerSettings2::Instance().Record().tokens, 2u);
        EXPECT_EQ(scene->tipsUsed, 1);
        game->PopScene();
        Step();
    }
}

TEST_F(GameSceneFlow, ATipCutsPathsOnItsSolutionButNotOnBridgesAndCostsNothingWhenIdle) {
    PlayerSettings2::Instance().Record().tokens = 3;
    // B's solution runs through A's detour: A loses the cell and what follows.
    ASSERT_NE(Open(kDetour), nullptr);
    Drag({{0, 0}, {0, 1}, {1, 1}, {2, 1}, {2, 0}});
    GDotPair* a = scene->board->pairs[0];
    GDotPair* b = scene->board->pairs[1];
    ASSERT_TRUE(a->complete);
    scene->UseTip();
    EXPECT_TRUE(b->complete);
    EXPECT_FALSE(a->complete);
    EXPECT_EQ(a->path.count, 1);
    game->PopScene();
    Step();

    // On the bridge both keep their paths.
    ASSERT_NE(Open(kCross), nullptr);
    DragSolution(0);
    scene->UseTip();
    EXPECT_TRUE(scene->board->pairs[0]->complete);
    EXPECT_TRUE(scene->board->pairs[1]->complete);
    EXPECT_EQ(PlayerSettings2::Instance().Record().tokens, 1u);
    game->PopScene();
    Step();

    // Every pair complete but a bare cell left: no pair to solve, no token spent.
    ASSERT_NE(Open(kDetour), nullptr);
    DragSolution(0);
    Drag({{0, 2}, {0, 1}, {1, 1}, {2, 1}, {2, 2}});
    PlayerSettings2::Instance().Record().tokens = 1;
    scene->UseTip();
    EXPECT_EQ(PlayerSettings2::Instance().Record().tokens, 1u);
    EXPECT_EQ(scene->tipsUsed, 0);
}

TEST_F(GameSceneFlow, TheTipButtonAsksThePriceOrTellsHowToGetTokens) {
    ASSERT_NE(Open(kThreeRows), nullptr);
    PlayerSettings2::Instance().Record().tokens = 0;
    scene->OnClick(scene->tipButton);
    Step();
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Str(Box()->title), Str(SceneText("TOKEN_REQURED")));
    Box()->OnBack();
    Step();

    PlayerSettings2::Instance().Record().tokens = 1;
    scene->OnClick(scene->tipButton);
    Step(10);
    MessageBoxScene* price = Box();
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->type, MessageBoxScene::kTypeQuestion);
    EXPECT_EQ(Str(price->title), Str(SceneText("USE_TIP")));
    price->OnClick(price->okButton);
    Step();
    EXPECT_EQ(scene->tipsUsed, 1);
    EXPECT_EQ(PlayerSettings2::Instance().Record().tokens, 0u);
}

TEST_F(GameSceneFlow, ReplayGivesAFreshBoardAndTheMenuLeavesAfterItsQuestion) {
    PlayerSettings2::Instance().Record().tokens = 3;
    ASSERT_NE(Open(kThreeRows), nullptr);
    scene->UseTip();
    Step(100);
    scene->OnClick(scene->replayButton);
    Step();
    ASSERT_NE(Box(), nullptr);
    Box()->OnClick(Box()->okButton);
    Step();
    EXPECT_EQ(scene->tipsUsed, 0);
    EXPECT_FLOAT_EQ(scene->timeLeft, 120.0f);
    for (GDotPair* pair : scene->board->pairs) {
        EXPECT_FALSE(pair->complete);
    }

    // The menu's question: no stays, yes fades out and back.
    scene->OnClick(scene->menuButton);
    Step();
    ASSERT_NE(Box(), nullptr);
    Box()->OnClick(Box()->noButton);
    Step(20);
    EXPECT_EQ(game->GetTopScene(), scene);
    scene->OnClick(scene->menuButton);
    Step();
    Box()->OnClick(Box()->okButton);
    Step(20);
    EXPECT_EQ(game->GetTopScene(), below);
}

TEST_F(GameSceneFlow, TheTutorialShowsOnlyTheMenuRunsNoClockAndMovesItsHandOn) {
    ASSERT_NE(Open(kThreeRows, Params(0, 0, true)), nullptr);
    EXPECT_TRUE(scene->menuButton->IsVisible());
    EXPECT_FALSE(scene->tipButton->IsVisible());
    EXPECT_FALSE(scene->replayButton->IsVisible());
    EXPECT_FALSE(scene->timerButton->IsVisible());
    EXPECT_FLOAT_EQ(scene->timeLeft, scene->timeLimit);
    ASSERT_EQ(scene->hands.count, 3);
    EXPECT_TRUE(scene->hands[0]->IsVisible());
    EXPECT_FALSE(scene->hands[1]->IsVisible());
    scene->hands[1]->distance = 150.0f;

    DragSolution(0);
    EXPECT_FALSE(scene->hands[0]->IsVisible());
    EXPECT_TRUE(scene->hands[1]->IsVisible());
    EXPECT_EQ(scene->currentHand, 1);
    EXPECT_LT(scene->hands[1]->distance, 100.0f);  // started again at its first cell
    DragSolution(1);
    DragSolution(2);
    for (GPointerAnimation* hand : scene->hands) {
        EXPECT_FALSE(hand->IsVisible());
    }
    EXPECT_FLOAT_EQ(scene->timeLeft, scene->timeLimit);
}

TEST_F(GameSceneFlow, PressesDuringTheCameraIntroDoNothingAndTheRightButtonPans) {
    WriteData("levels/fixture.txt", kThreeRows);
    GfSceneParams params;
    params.Insert(GfString_c("levelPath"), GfVar("levels/fixture.txt"), false);
    game->PushScene(kSceneGame, params, false);
    Step();
    scene = dynamic_cast<GameScene*>(game->GetTopScene());
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->board->cameraIntro);
    scene->OnPointerDown(500, 300, 0);
    EXPECT_EQ(scene->inputMode, GameSceneBase::kInputIdle);
    Step(40);

    const GfRect home = scene->board->view;
    scene->OnPointerDown(500, 300, 1);
    EXPECT_EQ(scene->inputMode, GameSceneBase::kInputPanning);
    scene->OnPointerMove(480, 310, 1);
    EXPECT_FLOAT_EQ(scene->board->view.x, home.x + 20.0f);
    EXPECT_FLOAT_EQ(scene->board->view.y, home.y - 10.0f);
    // Far off: the centre stops a quarter board past the edge (a 400 x 300 board).
    scene->OnPointerMove(-5000, 300, 1);
    EXPECT_FLOAT_EQ(scene->board->view.x + scene->board->view.w * 0.5f, 500.0f);
    scene->OnPointerUp(-5000, 300, 1);
    EXPECT_EQ(scene->inputMode, GameSceneBase::kInputIdle);

    // The wheel zooms out by 20 units a side until the view is twice the board.
    scene->board->view = GfRect(0, 0, 400, 300);
    scene->OnWheel(true);
    EXPECT_FLOAT_EQ(scene->board->view.w, 440.0f);
    for (int i = 0; i < 100; ++i) {
        scene->OnWheel(true);
    }
    EXPECT_FLOAT_EQ(scene->board->view.w, 800.0f);
    EXPECT_FLOAT_EQ(scene->board->view.h, 600.0f);
}

}  // namespace
