// IntroScene: the first screen: the maker's logo, then the game's logo with its whooshes and
// pops, over an animated background, then a fade into the menu.
#pragma once

#include <cstdint>

#include "game/scenes/animated_scene.h"
#include "gfx/runtime/gui/gf_gui_event_handler.h"

class GfGuiControl;
class GfSound;

class IntroScene : public AnimatedScene, public GfGuiEventHandler {
public:
    static constexpr const char* kBackgroundClip = "gui:intro_background.act";
    static constexpr const char* kMakerClip = "gui:brixmoor/intro.act";
    static constexpr const char* kLogoClip = "gui:logo/intro.act";
    static constexpr int32_t kCreditHeight = 60;  // units at the bottom of the screen

    IntroScene() = default;
    ~IntroScene() override = default;

    void Init(GfSceneParams* params) override;
    // Black under the controls; the skin's backdrop is not shown here.
    void Draw() override;
    void Update() override {}
    // Any release no control took skips to the menu.
    void OnPointerUp(int32_t x, int32_t y, int32_t secondButton) override;
    // Fade-out, then the menu.
    void OnBack() override;

    GfGuiControl* logoControl = nullptr;        // owned by the GUI root
    GfGuiControl* backgroundControl = nullptr;  // owned by the GUI root
    GfSound* whooshSound1 = nullptr;            // the sound cache's
    GfSound* whooshSound2 = nullptr;
    GfSound* popSound = nullptr;

private:
    // The game's logo, or the menu when there is no logo to play.
    void PlayLogo();
    void OnMakerEnd() { PlayLogo(); }
    void OnLogoEnd() { OnBack(); }
    void PlayWhoosh1();
    void PlayWhoosh2();
    void PlayPop();
};
