// GameSceneBase: the puzzle screen shared by level play and the level editor: the board, the
// pointer turned into drawing, panning and zooming, and the 2 s wait between a solve and its
// report.
#pragma once

#include <cstdint>

#include "game/board/g_path_drawing.h"
#include "game/scenes/base_scene.h"
#include "gfx/core/gf_color.h"
#include "gfx/core/gf_map.h"
#include "gfx/core/gf_rect.h"
#include "gfx/core/gf_vec2.h"
#include "gfx/runtime/gui/gf_gui_event_handler.h"

class GameSkin;
class GameSkinRunner;
class GBoard;
class GfGameWorld;
class GfSound;

class GameSceneBase : public BaseScene, public GfGuiEventHandler {
public:
    static constexpr int32_t kInputIdle = 0;
    static constexpr int32_t kInputDrawing = 1;
    static constexpr int32_t kInputPanning = 2;
    static constexpr float kCompletionWait = 2.0f;  // seconds between the solve and its report
    static constexpr float kWheelStep = 20.0f;      // world units per side and notch
    static constexpr float kCellSize = 100.0f;      // world units

    GameSceneBase();
    ~GameSceneBase() override;

    // Black, then the board's world.
    void Draw() override;
    // The camera, and the completion wait.
    void Update() override;
    void OnPointerDown(int32_t x, int32_t y, int32_t secondButton) override;
    void OnPointerMove(int32_t x, int32_t y, int32_t secondButton) override;
    void OnPointerUp(int32_t x, int32_t y, int32_t secondButton) override;
    void OnWheel(bool down) override;

    // Once, when the wait after a solve ends.
    virtual void OnLevelCompleted() {}

    // The drawing rules on the board: a pair taken at the pressed cell, then extended toward
    // the cell under the point (a completion plays the next connect sound and ends the
    // drawing).
    void BeginPathAt(int32_t x, int32_t y);
    void ExtendPath(int32_t x, int32_t y);
    bool PointerLeftPressedCell(int32_t x, int32_t y) const;
    GfRect ClampView(const GfRect& view) const;
    void PlayConnectSound();

    GameSkin* GetSkin() const { return skin; }
    bool IsCompletionPending() const { return completionPending; }

    GBoard* board = nullptr;  // owned
    GPathDrawing drawing;     // the pair being drawn and its head
    bool completionPending = false;
    float completionTimer = 0.0f;  // seconds
    // The editor's button colours.
    GfColorRGBA buttonNormalColor{255, 160, 160, 255};
    GfColorRGBA buttonPressedColor{255, 255, 160, 255};
    GfColorRGBA buttonDisabledIconColor{190, 190, 190, 160};
    GfMap<int32_t, GfVec2i, GfMapKeyLesser> pointers;  // by pointer id; only 0 is used
    int32_t inputMode = kInputIdle;
    GfVec2i pressPoint;  // screen units
    GfVec2i panStart;
    GfRect panStartView;
    GfGameWorld* sceneWorld = nullptr;     // owned: the skin's background and decorations
    GameSkinRunner* skinRunner = nullptr;  // owned: the saved skin, started on sceneWorld
    GfSound* connectSounds[3] = {};        // the sound cache's
    int32_t nextConnectSound = 0;

protected:
    // Clears and deletes the board.
    void DeleteBoard();

    GameSkin* skin = nullptr;  // the runner's
};
