// SkinScene: the choice of the game's skin: the eight skins as toggle buttons, a live preview
// of the one chosen, unlocking a skin for tokens, and applying it.
#pragma once

#include <cstdint>

#include "game/scenes/animated_scene.h"
#include "game/skins/game_skin.h"
#include "gfx/runtime/gui/gf_gui_event_handler.h"

class GfGuiButton;
class GfGuiCheckButton;
class GfGuiHLayout;
class GfGuiLabel;

// Pushed over the menu. Choosing a skin rebuilds the scene's own backdrop in it and restyles
// the buttons with its folder, so the "skin" alias points at the previewed skin while the
// scene is open. It leaves by a pop (the skin in use kept, or Back), or, when another skin is
// applied, by a switch to a new menu that empties the image and clip caches on the way.
class SkinScene : public AnimatedScene, public GfGuiEventHandler {
public:
    static constexpr int32_t kButtonWidth = 240;  // units
    static constexpr int32_t kButtonHeight = 80;  // units
    static constexpr int32_t kButtonMargin = 40;  // units from the bottom right corner
    static constexpr int32_t kLayoutSpacing = 1;  // percent
    static constexpr uint32_t kUnlockPrice = 5;   // tokens
    static constexpr const char* kSkinLabels[kGameSkinCount] = {
        "SKIN_DEFAULT", "SKIN_WATER",     "SKIN_DOTS",      "SKIN_NATURE",
        "SKIN_PAPER",   "SKIN_FLUFFARIA", "SKIN_HALLOWEEN", "SKIN_WINTER"};

    SkinScene() = default;
    ~SkinScene() override = default;

    void Init(GfSceneParams* params) override;
    // The backdrop's step, then the GUI tick a rebuilt preview asked for during the GUI's own.
    void Update() override;
    // Applies an available skin; otherwise brings the skin in use back and closes.
    void OnBack() override;
    void OnClick(GfGuiControl* control) override;

    // The previewed skin can be applied: skin 0, or one the record has unlocked.
    bool IsPreviewAvailable() const;
    // The backdrop of the previewed skin, the buttons in its graphics and colours, and the GUI
    // ticked once so they show in this frame (after the GUI's tick when one runs now).
    void RebuildPreview();
    // Apply or Unlock by availability; Unlock enabled with enough tokens; the matching text.
    void RefreshUnlockState();
    void Unlock();
    void Apply();

    GfGuiCheckButton* skinButtons[kGameSkinCount] = {};
    GfGuiButton* applyButton = nullptr;
    GfGuiButton* unlockButton = nullptr;
    GfGuiHLayout* skinsLayout = nullptr;
    int32_t previewIndex = 0;
    int32_t entryIndex = 0;  // the skin in use when the scene opened
    GfGuiLabel* infoLabel = nullptr;
    GfGuiLabel* titleLabel = nullptr;
    // A leave is queued: no click or back counts any more.
    bool leaving = false;
    bool guiTickPending = false;

private:
    GfGuiButton* AddActionButton(const char* textKey);
};
