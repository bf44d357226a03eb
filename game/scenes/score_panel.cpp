// The score panels: their slide, their count and their label.
#include "game/scenes/score_panel.h"

#include <algorithm>
#include <new>

#include "game/progress/player_settings.h"
#include "game/scenes/scene_text.h"
#include "game/skins/game_skin.h"
#include "gfx/core/gf_assets.h"
#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/gui/gf_gui_label.h"

namespace {

// Slides a score panel to its resting place and runs its number toward a goal, rewriting the label
// whenever the number moves. Each creator builds the panel away from its resting place, ticks it
// and then makes the label, whose anchor is read from the panel's rectangle. From then on Update
// does both jobs independently: the count can go on after the slide has ended. The text is first
// written by a change of shownScore, so a panel must start from a number other than its goal.
constexpr GfColorRGBA kPlainFill{120, 120, 120, 150};

}  // namespace

ScorePanelBase::ScorePanelBase(const GfVec2& position, const GfVec2& size,
                               const GfVec2& restingPlace, int32_t firstShown,
                               const GameSkin* panelSkin)
    : GfGuiControl(position, size, kGfGuiAlignStart, kGfGuiAlignStart),
      target(restingPlace),
      shownScore(firstShown),
      skin(panelSkin) {}

ScorePanelBase::~ScorePanelBase() = default;

void ScorePanelBase::MakeLabel() {
    GfFont* font =
        GfAssets::Instance() != nullptr ? GfAssets::Instance()->GetNormalFont() : nullptr;
    // The panel's own rectangle: the label is a child, placed in the panel's units.
    const GfVec2 anchor(localRect.x + localRect.w * 0.5f, localRect.y + localRect.h);
    label = GfGuiLabel::Create(anchor, GfVec2(kLabelWidth, size.y), GfWString(),
                               GfVec2i(kGfGuiAlignCenter, kGfGuiAlignCenter), font,
                               kGfGuiAlignCenter, kGfGuiAlignEnd);
    if (label == nullptr) {
        return;
    }
    if (skin != nullptr) {
        label->textColors.Set(kGfGuiStateNormal, skin->toastTextColor);
    }
    label->fillColors.Set(kGfGuiStateNormal,
                          skin != nullptr ? skin->toastBackgroundColor : kPlainFill);
    label->fillColors.isEnabled = true;
    AddChild(label);
}

void ScorePanelBase::Update() {
    if (sliding) {
        GfVec2 next = GfVec2::Lerp(position, target, kSlideFactor);
        // A tenth of the rest per update would approach the target without settling, so the last
        // hundredth is jumped and the slide ends. From -80 to 0 the steps run -72, -64.8 and so
        // on, with the jump at about the 86th update.
        if (next.Distance(target) < kSlideSnap) {
            next = target;
            sliding = false;
        }
        SetPosition(next);
    }
    if (label == nullptr) {
        return;
    }
    const int32_t goal = TargetScore();
    if (shownScore == goal) {
        return;
    }
    // min and max stop the step at the goal from either side: from -1 toward 25 the panel shows 9,
    // 19, 25.
    shownScore = shownScore < goal ? std::min(goal, shownScore + kCountStep)
                                   : std::max(goal, shownScore - kCountStep);
    GfWString number;
    number.Format(u"%d", shownScore);
    label->text = SceneText("SCORE") + GfWString(u" : ") + number;
}

int32_t ScorePanel::TargetScore() const {
    return TotalScore();
}

ScorePanelTop::ScorePanelTop(int32_t newScore, const GameSkin* panelSkin)
    : ScorePanelBase(GfVec2(0.0f, -kHeight),
                     GfVec2(static_cast<float>(GfGetScreenSize().x), kHeight), GfVec2(0.0f, 0.0f),
                     -1, panelSkin),
      score(newScore) {}

int32_t TotalScore() {
    const SaveRecord& record = PlayerSettings2::Instance().Record();
    // Summed in 64 bits: two totals of 2,000,000,000 make 4,000,000,000 here and come out as
    // 2,147,483,647.
    int64_t total = 0;
    for (int32_t episodeTotal : record.episodeTotal) {
        total += episodeTotal;
    }
    // A damaged record's totals could overflow a 32-bit sum.
    return static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

ScorePanel* CreateScorePanel(const GfVec2& position, const GfVec2& size, const GameSkin* skin) {
    // The count starts one below the total, so the first Update with a label reaches the goal in a
    // single step and writes the text.
    ScorePanel* panel = new (std::nothrow)
        ScorePanel(GfVec2(position.x, position.y + size.y), size, position, TotalScore() - 1, skin);
    if (panel == nullptr) {
        return nullptr;
    }
    panel->Tick();
    panel->MakeLabel();
    return panel;
}

ScorePanelTop* CreateScorePanelTop(int32_t score, const GameSkin* skin) {
    ScorePanelTop* panel = new (std::nothrow) ScorePanelTop(score, skin);
    if (panel == nullptr) {
        return nullptr;
    }
    panel->Tick();
    panel->MakeLabel();
    return panel;
}
