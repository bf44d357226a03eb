// ScorePanel and ScorePanelTop: a score shown as "SCORE : n" that slides into place and counts
// its number toward the score it follows by at most 10 per update.
#pragma once

#include <cstdint>

#include "gfx/core/gf_vec2.h"
#include "gfx/runtime/gui/gf_gui_control.h"

class GameSkin;
class GfGuiLabel;

// What both panels share: the slide to their resting place and the count.
class ScorePanelBase : public GfGuiControl {
public:
    static constexpr float kSlideFactor = 0.1f;   // of the remaining distance per update
    static constexpr float kSlideSnap = 0.01f;    // units
    static constexpr int32_t kCountStep = 10;     // points per update
    static constexpr float kLabelWidth = 480.0f;  // units

    ScorePanelBase(const GfVec2& position, const GfVec2& size, const GfVec2& target,
                   int32_t firstShown, const GameSkin* panelSkin);
    ~ScorePanelBase() override;

    void Update() override;
    // The number the panel counts toward.
    virtual int32_t TargetScore() const = 0;

    // The label at the bottom centre of the panel, in the normal font: the skin's toast
    // colours, or a grey fill without a skin.
    void MakeLabel();

    GfVec2 target;
    bool sliding = true;
    GfGuiLabel* label = nullptr;  // a child; null until made
    int32_t shownScore = 0;
    const GameSkin* skin = nullptr;  // not owned; may be null
};

// The player's total at the bottom of the level choice.
class ScorePanel : public ScorePanelBase {
public:
    using ScorePanelBase::ScorePanelBase;
    // The sum of the save record's 16 episode totals, as it is now.
    int32_t TargetScore() const override;
};

// A new score at the top of a message box; it counts up from -1.
class ScorePanelTop : public ScorePanelBase {
public:
    static constexpr float kHeight = 80.0f;  // units

    ScorePanelTop(int32_t newScore, const GameSkin* panelSkin);
    int32_t TargetScore() const override { return score; }

    int32_t score = 0;
};

// The sum of the save record's 16 episode totals.
int32_t TotalScore();

// A panel resting at position, entering from one panel height below it; it shows the total at
// its first update. Null when it cannot be made.
ScorePanel* CreateScorePanel(const GfVec2& position, const GfVec2& size, const GameSkin* skin);
// A panel across the top of the screen, entering from above it. Null when it cannot be made.
ScorePanelTop* CreateScorePanelTop(int32_t score, const GameSkin* skin);
