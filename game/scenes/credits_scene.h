// CreditsScene and LanguagesScene: two registered screens of one layout, a text over the skin's
// backdrop and an OK button in the bottom right corner that goes straight back to the menu.
// The game registers both; none of its screens opens them.
#pragma once

#include "game/scenes/animated_scene.h"
#include "gfx/core/gf_color.h"
#include "gfx/runtime/gui/gf_gui_event_handler.h"

class GfGuiButton;
class GfGuiLabel;

// The part both share: the OK button, built first, and its click.
class OkButtonScene : public AnimatedScene, public GfGuiEventHandler {
public:
    static constexpr GfColorRGBA kOkButtonTint{255, 255, 255, 100};

    // The OK button, appended to the GUI root.
    void Init(GfSceneParams* params) override;
    // OK switches to the menu at once, without a fade; any other control does nothing.
    void OnClick(GfGuiControl* control) override;

    GfGuiButton* okButton = nullptr;
};

// The game's credits, centred in the screen's width above the OK button.
class CreditsScene : public OkButtonScene {
public:
    static constexpr GfColorRGBA kTextColor{240, 245, 255, 255};

    CreditsScene();
    ~CreditsScene() override;
    void Init(GfSceneParams* params) override;

    GfGuiLabel* creditsLabel = nullptr;
};

// The localised title "LANGUAGE" across the top; the choice itself lives in the options.
class LanguagesScene : public OkButtonScene {
public:
    static constexpr int32_t kTitleHeight = 80;  // units

    LanguagesScene();
    ~LanguagesScene() override;
    void Init(GfSceneParams* params) override;

    GfGuiLabel* titleLabel = nullptr;
};
