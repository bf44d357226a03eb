// MenuScene: the main menu: five buttons that slide in from the left, the game logo, the
// token pile with the player's count, the release notice, and the question before quitting.
#pragma once

#include <cstdint>

#include "game/scenes/animated_scene.h"
#include "gfx/core/gf_vec2.h"
#include "gfx/runtime/gui/gf_gui_event_handler.h"

class GfGuiButton;
class GfGuiControl;
class GfGuiHLayout;

class MenuScene : public AnimatedScene, public GfGuiEventHandler {
public:
    static constexpr int32_t kButtonWidth = 240;   // units
    static constexpr int32_t kButtonHeight = 80;   // units
    static constexpr int32_t kColumnWidth = 320;   // a button's width and height
    static constexpr int32_t kDefaultSpacing = 4;  // percent, when the button image is missing
    static constexpr float kSlideRate = 4.0f;      // of the remaining distance per second
    static constexpr float kSlideSnap = 0.05f;     // units
    static constexpr float kQuitFadeSeconds = 0.3f;
    static constexpr float kMusicFadeSeconds = 0.3f;

    MenuScene() = default;
    ~MenuScene() override = default;

    void Init(GfSceneParams* params) override;
    void DrawOverlay() override;
    void Update() override;
    // Asks whether to quit, as the EXIT button does.
    void OnBack() override;
    // The menu shows again as it was: nothing to do.
    void OnUncovered(int32_t /*poppedId*/, GfVar* /*result*/) override {}
    void OnClick(GfGuiControl* control) override;

    // The token pile in the bottom right quarter, with the counter riding on its "counter".
    void AddTokenPile();
    // The quit fade over every scene; at its end the program is asked to quit.
    void OnExitConfirmed();
    void OnQuitFadeDone();

    // The column's spacing for a button image of that pixel height (0: none loaded).
    static int32_t ColumnSpacing(int32_t buttonImageHeight);

    GfGuiHLayout* buttonColumn = nullptr;
    GfGuiButton* tutorialButton = nullptr;
    GfGuiButton* playButton = nullptr;
    GfGuiButton* exitButton = nullptr;
    GfGuiButton* skinButton = nullptr;
    GfGuiButton* optionsButton = nullptr;
    GfGuiControl* logoControl = nullptr;
    GfVec2 slidePosition;
    GfVec2 slideTarget;
    bool sliding = true;
    GfGuiControl* tokenPile = nullptr;

private:
    GfGuiButton* AddButton(const char* textKey);
};
