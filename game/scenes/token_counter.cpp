// Token counters: the number as text and the "changed" flash on the label's overlay.
#include "game/scenes/token_counter.h"

#include "game/progress/player_settings.h"
#include "gfx/core/gf_assets.h"
#include "gfx/runtime/anim/gf_animation_player.h"

namespace {

constexpr const char* kChanged = "changed";
constexpr const char* kChangedClip = "skin:value_changed.act";

// The flash lives in the overlay of the normal state; without its clip the player stays
// empty and only the text changes.
void AddChangedAnimation(GfGuiControl& control) {
    GfRef<GfAnimationPlayer> player = control.overlayAnimations.NewPlayer(kGfGuiStateNormal);
    GfAssets* assets = GfAssets::Instance();
    if (player && assets != nullptr) {
        player->AddAnimation(kChanged, assets->GetAnimationClip(kChangedClip), GfPlayMode::Once);
    }
}

// The text becomes the number and the flash starts over.
void ShowNumber(GfGuiLabel& label, int32_t value) {
    label.text.Format(u"%d", static_cast<int>(value));
    if (GfAnimationPlayer* player = label.overlayAnimations.ChosenPlayer(kGfGuiStateNormal)) {
        player->Play(kChanged, 0.0f);
    }
}

int32_t RecordTokens() {
    return static_cast<int32_t>(PlayerSettings2::Instance().Record().tokens);
}

}  // namespace

TokenCounter::TokenCounter(const GfVec2& position, const GfVec2& size, const GfVec2i& textAlignment,
                           GfFont* font, int32_t alignH, int32_t alignV)
    : GfGuiLabel(position, size, GfWString(), textAlignment, font, alignH, alignV) {
    AddClassName("TokenCounter");
    AddChangedAnimation(*this);
    shownValue = RecordTokens();
    ShowNumber(*this, shownValue);
}

void TokenCounter::ReloadGraphics() {
    GfGuiLabel::ReloadGraphics();
    AddChangedAnimation(*this);
}

void TokenCounter::Update() {
    const int32_t tokens = RecordTokens();
    if (tokens != shownValue) {
        shownValue = tokens;
        ShowNumber(*this, shownValue);
    }
}

TokenCounterStatic::TokenCounterStatic(int32_t value, const GfVec2& position, const GfVec2& size,
                                       const GfVec2i& textAlignment, GfFont* font, int32_t alignH,
                                       int32_t alignV)
    : GfGuiLabel(position, size, GfWString(), textAlignment, font, alignH, alignV),
      shownValue(value) {
    AddClassName("TokenCounterStatic");
    AddChangedAnimation(*this);
    ShowNumber(*this, shownValue);
}

void TokenCounterStatic::ReloadGraphics() {
    GfGuiLabel::ReloadGraphics();
    AddChangedAnimation(*this);
}
