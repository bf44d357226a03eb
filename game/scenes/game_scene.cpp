// Level play: building the screen, the clock, the hands, tips, the buttons' questions and the
// completion.
#include "game/scenes/game_scene.h"

#include <new>

#include "game/board/g_board.h"
#include "game/board/g_dot_pair.h"
#include "game/board/g_grid_object.h"
#include "game/board/g_pointer_animation.h"
#include "game/progress/player_settings.h"
#include "game/scenes/gf_game_services.h"
#include "game/scenes/level_rules.h"
#include "game/scenes/message_box_scene.h"
#include "game/scenes/scene_ids.h"
#include "game/scenes/scene_text.h"
#include "game/scenes/square_button.h"
#include "game/skins/game_skin.h"
#include "game/skins/game_skin_runner.h"
#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_random.h"
#include "gfx/runtime/gf_frame_clock.h"
#include "gfx/runtime/gf_game.h"
#include "gfx/runtime/gf_music_player.h"
#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/gui/gf_gui_button.h"
#include "gfx/runtime/gui/gf_gui_hlayout.h"
#include "gfx/runtime/gui/gf_scene_gui.h"
#include "gfx/runtime/platform/gfx_system.h"
#include "gfx/runtime/world/gf_game_world.h"

namespace {

// Runs one level from its parameters to the result box. Init builds the button bar, loads the
// board and starts the music. Update then advances the clock, or the hands in the tutorial, before
// the base checks the board for completion. The buttons open question boxes whose delegates call
// back into the scene to reload, spend a tip or leave. LoadLevel serves both the first start and
// the replay, so the state of one attempt (time, tips used, current hand) is reset there.
GameSceneCreatorFor<GameScene, kSceneGame> GfSceneCreator_GameScene;

constexpr GfColorRGBA kDisabledIconTint{190, 190, 190, 160};
constexpr int32_t kBarSpacing = 5;  // percent

// Takes the getter as a member pointer, so one null check on the assets covers whichever font a
// caller asks for; without assets the font is null.
GfFont* Font(GfFont* (GfAssets::*which)() const) {
    GfAssets* assets = GfAssets::Instance();
    return assets != nullptr ? (assets->*which)() : nullptr;
}

GfString_c Key(const char* name) {
    return GfString_c(name);
}

}  // namespace

GameScene::GameScene() = default;

GameScene::~GameScene() {
    // The hands belong to the board's world, which the base deletes.
    hands.Free();
}

void GameScene::Init(GfSceneParams* params) {
    // An empty set stands in for null parameters, so the Contains tests below need no null check.
    GfSceneParams none;
    if (params == nullptr) {
        params = &none;
    }
    barSize = kBarSize;
    testMode = params->Contains(Key("testMode"));
    tutorial = params->Contains(Key("tutorial"));
    // In test mode episode and level keep their defaults even if the parameters carry them;
    // OnLevelCompleted then leaves the save record alone.
    if (!testMode) {
        if (params->Contains(Key("episode"))) {
            episode = params->Get(Key("episode"))->GetInt();
        }
        if (params->Contains(Key("level"))) {
            level = params->Get(Key("level"))->GetInt();
        }
    }

    // The bar comes before the board because LoadLevel hides the replay button in the tutorial,
    // which needs the button to exist.
    BuildButtonBar();

    levelPath = params->Get(Key("levelPath"))->GetString();
    LoadLevel();

    AddTokenCounter(gui, true);

    if (GfMusicPlayer* music = GfMusicPlayer::Instance(); music != nullptr && skin != nullptr) {
        // An unknown playlist has no track: the music playing goes on.
        if (const char* track = music->NextTrack(skin->playlist.c_str())) {
            music->PlayWithFade(track, false, kMusicFadeSeconds, true);
        }
    }

    FadeIn();
}

void GameScene::BuildButtonBar() {
    const GfVec2i screen = GfGetScreenSize();
    // A portrait screen gets a horizontal strip 88 units high (80 plus a tenth), any other a
    // column 88 units wide. A square screen counts as the second case, since the test is strict.
    const bool portrait = screen.y > screen.x;
    buttonBar = GfGuiHLayout::CreateUniform(
        GfVec2i(0, 0), portrait ? GfVec2i(screen.x, barSize) : GfVec2i(barSize, screen.y),
        kBarSpacing, kGfGuiAlignStart, kGfGuiAlignStart);
    if (buttonBar == nullptr || skin == nullptr) {
        delete buttonBar;  // never attached: nobody else would free it
        buttonBar = nullptr;
        return;
    }
    // One item per row is what turns the layout into a column on a landscape screen.
    buttonBar->itemsPerRow = portrait ? 0 : 1;
    buttonBar->contentAlignH = tutorial ? kGfGuiAlignCenter : kGfGuiAlignStart;
    buttonBar->contentAlignV = kGfGuiAlignStart;
    gui->AddChild(buttonBar);

    buttonBar->BeginUpdate();
    menuButton = CreateSquareButton(this, *skin, "gui:menu.png", kDisabledIconTint);
    tipButton = CreateSquareButton(this, *skin, "gui:tip.png", kDisabledIconTint);
    replayButton = CreateSquareButton(this, *skin, "gui:replay.png", kDisabledIconTint);
    timerButton = CreateSquareButton(this, *skin, nullptr, kDisabledIconTint);
    for (GfGuiButton* button : {menuButton, tipButton, replayButton, timerButton}) {
        buttonBar->AddChild(button);
    }
    if (timerButton != nullptr) {
        timerButton->text = GfWString(u"00:00");
        timerButton->font = Font(&GfAssets::GetSmallFont);
    }
    // The hidden buttons still exist, so the code that tests or updates them works the same in
    // both modes.
    if (tutorial) {
        for (GfGuiButton* button : {tipButton, replayButton, timerButton}) {
            if (button != nullptr) {
                button->SetVisible(false);
            }
        }
    }
    buttonBar->EndUpdate();
}

void GameScene::LoadLevel() {
    // The hands die with the old board's world: the list lets go of them first.
    hands.count = 0;
    DeleteBoard();
    // With no new board the base Update returns early and would never clear a leftover flag, and
    // Update here would keep the buttons disabled.
    completionPending = false;

    board = new (std::nothrow) GBoard(levelPath.c_str(), barSize, skin);
    if (board != nullptr) {
        board->UpdateCamera();
    }

    if (tutorial && board != nullptr && board->world != nullptr) {
        if (replayButton != nullptr) {
            replayButton->SetVisible(false);
        }
        for (GDotPair* pair : board->pairs) {
            GPointerAnimation* hand = new (std::nothrow) GPointerAnimation(pair, board);
            if (hand == nullptr) {
                continue;
            }
            board->world->AddObject(hand, GBoard::kLayerHands);
            // The list is still empty for the first hand, so that one starts visible and the later
            // ones hidden.
            hand->SetVisible(hands.count == 0);
            // A hand that does not fit in the list already belongs to the world, so it is hidden
            // and not deleted; UpdateHands could no longer reach it to hide it later.
            if (hands.PushBack(hand) < 0) {
                hand->SetVisible(false);
            }
        }
    }

    currentHand = 0;
    timeLimit = static_cast<float>(LevelTimeLimit(board != nullptr ? board->width : 0));
    timeLeft = timeLimit;
    tipsUsed = 0;
    // No real count of seconds equals -1, so the next UpdateClock rewrites the caption even when
    // the new time matches the old.
    shownSeconds = -1;
}

// The clock moves before the base Update because that call may end the level, and OnLevelCompleted
// scores with timeLeft. The button states are set after it, so they follow a completion wait in
// the same frame it starts or is cancelled.
void GameScene::Update() {
    if (tutorial) {
        UpdateHands();
    } else {
        UpdateClock();
    }
    GameSceneBase::Update();
    if (skinRunner != nullptr && sceneWorld != nullptr) {
        skinRunner->Update(sceneWorld);
    }
    if (sceneWorld != nullptr) {
        sceneWorld->Update();
    }
    const bool enabled = !completionPending;
    for (GfGuiButton* button : {menuButton, tipButton, replayButton, timerButton}) {
        if (button != nullptr && button->IsEnabled() != enabled) {
            button->SetEnabled(enabled);
        }
    }
}

// Hides all hands, then shows the one for the first incomplete pair. With pair 0 complete and pair
// 1 not, hand 1 appears; if pair 0 is broken again, hand 0 comes back. When all are complete none
// is shown.
void GameScene::UpdateHands() {
    int32_t shown = -1;
    for (int32_t i = 0; i < hands.count; ++i) {
        hands[i]->SetVisible(false);
        if (shown < 0 && hands[i]->pair != nullptr && !hands[i]->pair->complete) {
            shown = i;
        }
    }
    if (shown < 0) {
        return;
    }
    hands[shown]->SetVisible(true);
    if (shown != currentHand) {
        // The next pair's hand starts again from its first cell.
        hands[shown]->distance = 0.0f;
        currentHand = shown;
    }
}

void GameScene::UpdateClock() {
    const float dt = GfFrameClock::Instance().DeltaSeconds();
    // The last step may go slightly below zero, as from 0.01 to -0.01, and the next frame sets it
    // to zero. Running out does not end the level here.
    timeLeft = timeLeft > 0.0f ? timeLeft - dt : 0.0f;
    const int32_t seconds = timeLeft > 0.0f ? static_cast<int32_t>(timeLeft) : 0;
    if (seconds == shownSeconds || timerButton == nullptr) {
        return;
    }
    shownSeconds = seconds;
    FormatLevelClock(timeLeft, &clockText);
    timerButton->text = clockText;
}

// Repeats the base's drawing and does not call it, since the base fills the screen with black and
// would wipe out the skin's world drawn before the board.
void GameScene::Draw() {
    if (GfxSystem* platform = GfxSystem::Instance(); platform != nullptr && platform->IsStarted()) {
        platform->FillScreen(0, 0, 0);
    }
    if (sceneWorld != nullptr) {
        sceneWorld->Draw();
    }
    if (board != nullptr && board->world != nullptr) {
        board->world->Draw();
    }
}

void GameScene::OnClick(GfGuiControl* control) {
    if (control == nullptr) {
        return;
    }
    if (control == menuButton) {
        OnBack();
    } else if (control == replayButton) {
        ShowQuestionBox(SceneText("REPLAY_WARNING"), SceneText("REPLAY"), SceneText("BTN_YES"),
                        SceneText("BTN_NO"),
                        new (std::nothrow) GfDelegate<void>(this, &GameScene::LoadLevel), nullptr,
                        nullptr);
    } else if (control == timerButton) {
        OnPause();
    } else if (control == tipButton) {
        // The token is tested here to choose the box, but it is spent in UseTip, after the player
        // says yes.
        if (PlayerSettings2::Instance().Record().tokens >= 1) {
            ShowPriceQuestion(SceneText("BUY_TIP"), SceneText("USE_TIP"), SceneText("1_CURRENCY"),
                              SceneText("BTN_YES"), SceneText("BTN_NO"),
                              new (std::nothrow) GfDelegate<void>(this, &GameScene::OnTipConfirmed),
                              nullptr, nullptr);
        } else {
            ShowOkBox(SceneText("HOW_TO_GET_TOKEN"), SceneText("TOKEN_REQURED"),
                      new (std::nothrow) GfDelegate<void>(this, &GameScene::Ignore),
                      Font(&GfAssets::GetNormalFont));
        }
    }
}

void GameScene::OnBack() {
    ShowQuestionBox(SceneText("PROGRESS_WARNING"), SceneText("WARNING"), SceneText("BTN_YES"),
                    SceneText("BTN_NO"),
                    new (std::nothrow) GfDelegate<void>(this, &BaseScene::FadeOutAndPop), nullptr,
                    nullptr);
}

void GameScene::OnPause() {
    ShowTextBox(SceneText("PAUSED_MSG"), SceneText("PAUSED_TITLE"), SceneText("PLAY"), nullptr,
                Font(&GfAssets::GetNormalFont));
}

// Appends to out without clearing it, and adds nothing when there is no board.
void GameScene::IncompletePairs(GfArray<GDotPair*>* out) const {
    if (board == nullptr) {
        return;
    }
    for (GDotPair* pair : board->pairs) {
        if (!pair->complete) {
            out->PushBack(pair);
        }
    }
}

void GameScene::UseTip() {
    GfArray<GDotPair*> candidates;
    // Candidates exist only if there is a board, so past the empty check the board is used without
    // a null test. The list is a separate array of pointers, and removing from it leaves the
    // board's own list intact.
    IncompletePairs(&candidates);
    // A tip that would solve nothing costs nothing.
    if (candidates.count == 0) {
        return;
    }
    SaveRecord& record = PlayerSettings2::Instance().Record();
    if (record.tokens != 0) {
        --record.tokens;
        PlayerSettings2::Instance().Save();
    }

    GDotPair* chosen[kTipPairs] = {};
    int32_t chosenCount = 0;
    while (chosenCount < kTipPairs && candidates.count > 0) {
        const int32_t j = GfRandomInt(0, candidates.count - 1);
        chosen[chosenCount++] = candidates[j];
        // Closes the gap left by the chosen pair so it cannot be drawn twice. With five candidates
        // and j = 1, entries 2 to 4 move to 1 to 3 and the count drops to four.
        for (int32_t k = j + 1; k < candidates.count; ++k) {
            candidates[k - 1] = candidates[k];
        }
        --candidates.count;
    }
    for (int32_t i = 0; i < chosenCount; ++i) {
        GDotPair* pair = chosen[i];
        // Other pairs' paths are cut wherever they occupy a cell this solution needs. A bridge
        // cell is the exception: another path there is left whole.
        for (const GfVec2i& cell : pair->solution) {
            GDotPair* other = board->PairAt(cell);
            const GGridObject* object = board->ObjectAt(cell);
            if (other != nullptr && other != pair &&
                (object == nullptr || object->kind != GGridKind::Bridge)) {
                other->TruncateAt(cell);
            }
        }
        pair->RestoreSolution();
        board->Refresh();
    }
    // A stroke in progress may belong to a path the tip has just cut or replaced, so it must not
    // go on.
    drawing.Stop();
    ++tipsUsed;
}

// The base calls this once the completion wait has run out. Outside test mode the result is
// applied to the record before progress is reported and the record saved. Exactly one box follows,
// and its OK leads to Leave.
void GameScene::OnLevelCompleted() {
    LevelResult result;
    if (!testMode && board != nullptr) {
        SaveRecord& record = PlayerSettings2::Instance().Record();
        result =
            ApplyLevelResult(record, episode, level, tutorial, board->width, timeLeft, tipsUsed);
        if (GfGameServices* services = GfGameServices::Instance()) {
            services->ReportProgress();
        }
        PlayerSettings2::Instance().Save();

        if (result.box != LevelResult::Box::kLevelCompleted) {
            if (result.newBest != 0) {
                SetPendingScore(result.newBest);
            }
            GfWString title;
            // A token outranks the episode titles, in the tutorial too. Otherwise the key is built
            // from the board: a 5 by 5 board gives EPISODE_COMPLETED_5x5.
            if (result.box == LevelResult::Box::kGotToken) {
                title = SceneText("GOT_TOKEN");
            } else if (tutorial) {
                title = SceneText("EPISODE_COMPLETED_T");
            } else {
                GfString_c key;
                key.Format("EPISODE_COMPLETED_%dx%d", board->width, board->height);
                title = SceneText(key.c_str());
            }
            ShowRewardBox(title, SceneText("BTN_OK"), result.reward,
                          new (std::nothrow) GfDelegate<void>(this, &GameScene::Leave));
            return;
        }
        if (result.newBest != 0) {
            SetPendingScore(result.newBest);
        }
    }
    // The better-score text needs an earlier score to beat: previous 100 with a new best of 120
    // selects it, while previous 0 gives the plain text.
    const char* key =
        result.newBest != 0 && result.previous != 0 ? "LEVEL_COMPLETED_BETTER" : "LEVEL_COMPLETED";
    ShowOkBox(SceneText(key), SceneText("CONGRATULATIONS"),
              new (std::nothrow) GfDelegate<void>(this, &GameScene::Leave),
              Font(&GfAssets::GetLargeFont));
}

void GameScene::Leave() {
    FadeOutAndPop();
    GfGame* game = GfGame::Instance();
    if (game != nullptr && game->IsTimedEventDone(GfString_c("rate_event"), true)) {
        game->PushScene(kSceneRate, true);
    }
}
