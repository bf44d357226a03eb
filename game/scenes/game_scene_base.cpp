// The puzzle screen's input, camera limits, completion wait and drawing.
#include "game/scenes/game_scene_base.h"

#include <new>

#include "game/board/g_board.h"
#include "game/progress/player_settings.h"
#include "game/scenes/level_rules.h"
#include "game/skins/game_skin.h"
#include "game/skins/game_skin_runner.h"
#include "gfx/core/gf_assets.h"
#include "gfx/runtime/gf_frame_clock.h"
#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/platform/gfx_system.h"
#include "gfx/runtime/world/gf_game_world.h"

namespace {

// Turns pointer and wheel events into path drawing, panning and zooming on the board, and watches
// for a solved board. A press picks the input mode, moves act on that mode, and the release
// returns it to idle. Update tests the board each frame and, after a short wait, hands over to
// OnLevelCompleted. The scene world, skin runner and board are deleted here, while skin merely
// points into the runner.
constexpr const char* kConnectSounds[3] = {"music:1connect1.wav", "music:1connect2.wav",
                                           "music:1connect3.wav"};

GfVec2 Point(int32_t x, int32_t y) {
    return GfVec2(static_cast<float>(x), static_cast<float>(y));
}

}  // namespace

GameSceneBase::GameSceneBase() {
    if (GfAssets* assets = GfAssets::Instance()) {
        for (int32_t i = 0; i < 3; ++i) {
            connectSounds[i] = assets->GetSound(kConnectSounds[i]);
        }
    }
    sceneWorld = new (std::nothrow) GfGameWorld();
    if (sceneWorld != nullptr) {
        const GfVec2 screen = GfGetScreenSize().ToVec2();
        sceneWorld->SetView(screen, GfRect(0.0f, 0.0f, screen.x, screen.y), false);
    }
    // Built after the scene world, because the runner is started on that world.
    skinRunner = new (std::nothrow)
        GameSkinRunner(GameSkinNameByIndex(PlayerSettings2::Instance().Record().ChosenSkin()));
    if (skinRunner != nullptr) {
        skin = skinRunner->skin;
        if (sceneWorld != nullptr) {
            skinRunner->Start(sceneWorld);
        }
    }
}

GameSceneBase::~GameSceneBase() {
    // The board goes first because it may have been built with the skin, which is cleared before
    // its runner is deleted.
    DeleteBoard();
    skin = nullptr;
    delete skinRunner;
    skinRunner = nullptr;
    delete sceneWorld;
    sceneWorld = nullptr;
}

void GameSceneBase::DeleteBoard() {
    drawing.Stop();
    if (board != nullptr) {
        board->Clear();
        delete board;
        board = nullptr;
    }
}

void GameSceneBase::Draw() {
    if (GfxSystem* platform = GfxSystem::Instance(); platform != nullptr && platform->IsStarted()) {
        platform->FillScreen(0, 0, 0);
    }
    if (board != nullptr && board->world != nullptr) {
        board->world->Draw();
    }
}

void GameSceneBase::Update() {
    if (board == nullptr) {
        return;
    }
    board->UpdateCamera();
    // The count test keeps a board without pairs from being taken as solved.
    if (board->pairs.count > 0 && board->AllPairsConnected() && board->IsFilled()) {
        // The timer is set once, when the wait begins; setting it on later frames would keep it
        // from running out.
        if (!completionPending) {
            completionTimer = kCompletionWait;
            completionPending = true;
        }
    } else {
        // Breaking a path during the wait cancels it.
        completionPending = false;
    }
    if (completionPending) {
        if (completionTimer <= 0.0f) {
            completionPending = false;
            OnLevelCompleted();
        }
        completionTimer -= GfFrameClock::Instance().DeltaSeconds();
    }
}

void GameSceneBase::OnPointerDown(int32_t x, int32_t y, int32_t secondButton) {
    if (board == nullptr) {
        return;
    }
    pointers.Insert(0, GfVec2i(x, y), false);
    inputMode = kInputIdle;
    drawing.Stop();
    // The mode stays idle during the camera intro, so the rest of this press neither draws nor
    // pans.
    if (board->cameraIntro) {
        return;
    }
    if (secondButton == 0) {
        pressPoint = GfVec2i(x, y);
        inputMode = kInputDrawing;
    } else {
        inputMode = kInputPanning;
        panStart = GfVec2i(x, y);
        panStartView = board->view;
    }
}

void GameSceneBase::OnPointerMove(int32_t x, int32_t y, int32_t /*secondButton*/) {
    if (board == nullptr) {
        return;
    }
    if (inputMode == kInputPanning) {
        pointers.Insert(0, GfVec2i(x, y), false);
        // Each move is measured from the view at the press, not from the last move, so clamping
        // builds up no drift. Dragging from x 100 to 130 puts the view 30 to the left of its
        // start, and the board follows the pointer.
        GfRect view = panStartView;
        view.x -= static_cast<float>(x - panStart.x);
        view.y -= static_cast<float>(y - panStart.y);
        board->view = ClampView(view);
    } else if (inputMode == kInputDrawing) {
        pointers.Insert(0, GfVec2i(x, y), false);
        if (!drawing.IsDrawing()) {
            BeginPathAt(x, y);
            // No path has begun yet; the mode stays drawing, so a later move tries again.
            if (!drawing.IsDrawing()) {
                return;
            }
        }
        ExtendPath(x, y);
    }
}

void GameSceneBase::OnPointerUp(int32_t x, int32_t y, int32_t /*secondButton*/) {
    if (board == nullptr) {
        return;
    }
    // A click on a dot clears its pair's path; on a path cell it cuts the path there.
    if (inputMode == kInputDrawing && !drawing.IsDrawing()) {
        BeginPathAt(x, y);
    }
    drawing.Stop();
    pointers.Remove(0);
    inputMode = kInputIdle;
}

void GameSceneBase::OnWheel(bool down) {
    if (board == nullptr) {
        return;
    }
    const float d = down ? kWheelStep : -kWheelStep;
    GfRect view = board->view;
    // Moving the corner by d and growing by 2d keeps the centre in place. With d = 10, x 100 and
    // width 400 become 90 and 420, and the centre stays at 300 before clamping.
    view.x -= d;
    view.y -= d;
    view.w += 2.0f * d;
    view.h += 2.0f * d;
    board->view = ClampView(view);
}

void GameSceneBase::BeginPathAt(int32_t x, int32_t y) {
    if (board != nullptr) {
        drawing.BeginPathAt(*board, Point(pressPoint.x, pressPoint.y), Point(x, y));
    }
}

void GameSceneBase::ExtendPath(int32_t x, int32_t y) {
    if (board != nullptr && drawing.ExtendPath(*board, Point(x, y))) {
        PlayConnectSound();
        // Once ExtendPath reports true, the rest of the drag is ignored until the next press.
        inputMode = kInputIdle;
    }
}

bool GameSceneBase::PointerLeftPressedCell(int32_t x, int32_t y) const {
    return board != nullptr && GPathDrawing::PointerLeftPressedCell(
                                   *board, Point(pressPoint.x, pressPoint.y), Point(x, y));
}

GfRect GameSceneBase::ClampView(const GfRect& view) const {
    if (board == nullptr) {
        return view;
    }
    return ClampBoardView(view, kCellSize * static_cast<float>(board->width),
                          kCellSize * static_cast<float>(board->height));
}

void GameSceneBase::PlayConnectSound() {
    GfxSystem::PlaySound(connectSounds[nextConnectSound], 1);
    // Cycles through the indices 0, 1, 2 and back to 0, so successive connections use different
    // entries.
    nextConnectSound = (nextConnectSound + 1) % 3;
}
