// GameScene: level play: the board of the chosen level against the clock, the button bar
// (menu, tip, replay, timer), tips, the tutorial's pointing hands, and on completion the
// score, the save record's update and the result box.
#pragma once

#include <cstdint>

#include "game/scenes/game_scene_base.h"
#include "gfx/core/gf_array.h"
#include "gfx/core/gf_string.h"
#include "gfx/core/gf_wstring.h"

class GDotPair;
class GfGuiButton;
class GfGuiHLayout;
class GPointerAnimation;

class GameScene : public GameSceneBase {
public:
    static constexpr int32_t kBarBase = 80;  // units
    static constexpr int32_t kBarSize = kBarBase + kBarBase / 10;
    static constexpr float kMusicFadeSeconds = 0.8f;
    static constexpr int32_t kTipPairs = 2;  // pairs a tip solves at most

    GameScene();
    ~GameScene() override;

    // Black, the skin's world, then the board's.
    void Draw() override;
    void Update() override;
    // The menu button's question: leave and lose this board's progress?
    void OnBack() override;
    // The timer button's pause box; play resumes when it closes.
    void OnPause() override;
    void Init(GfSceneParams* params) override;
    void OnLevelCompleted() override;
    void OnClick(GfGuiControl* control) override;

    // A fresh board from levelPath: full time, no tips used.
    void LoadLevel();
    // Spends a token and solves up to two incomplete pairs, chosen at random; nothing, and
    // nothing spent, when no pair is left to solve.
    void UseTip();
    // The OK of every completion box: fade out and back to the level choice (or the editor),
    // with the rate prompt over the fade when its timed event has fired.
    void Leave();
    // The tip question's yes.
    void OnTipConfirmed() { UseTip(); }
    // A handler with nothing to do.
    void Ignore() {}

    GfGuiHLayout* buttonBar = nullptr;  // the GUI tree owns the bar and its buttons
    GfGuiButton* menuButton = nullptr;
    GfGuiButton* tipButton = nullptr;
    GfGuiButton* replayButton = nullptr;
    GfGuiButton* timerButton = nullptr;
    bool testMode = false;
    bool tutorial = false;
    int32_t episode = 0;
    int32_t level = 0;
    GfArray<GPointerAnimation*> hands;  // the board's world owns them
    int32_t currentHand = 0;
    GfString_c levelPath;
    int32_t barSize = kBarSize;
    float timeLimit = 0.0f;  // seconds
    float timeLeft = 0.0f;
    int32_t tipsUsed = 0;

private:
    void BuildButtonBar();
    void UpdateHands();
    void UpdateClock();
    // The incomplete pairs, in list order.
    void IncompletePairs(GfArray<GDotPair*>* out) const;

    int32_t shownSeconds = -1;  // what the timer button says, to rewrite it only on a change
    GfWString clockText;
};
