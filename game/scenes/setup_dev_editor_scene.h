// SetupDevEditorScene: the small screen that opens the level choice in editor mode, for the
// classic levels, the tutorial's or the timer's (not offered yet).
#pragma once

#include <cstdint>

#include "gfx/runtime/gf_scene.h"
#include "gfx/runtime/gui/gf_gui_event_handler.h"

class GfGuiButton;
class GfGuiHLayout;

class SetupDevEditorScene : public GfScene, public GfGuiEventHandler {
public:
    static constexpr int32_t kItemWidth = 240;  // units
    static constexpr int32_t kItemHeight = 80;
    static constexpr int32_t kSpacing = 5;  // percent

    SetupDevEditorScene();
    ~SetupDevEditorScene() override;

    void Init(GfSceneParams* params) override;
    // A dark blue veil over the whole screen.
    void Draw() override;
    void OnClick(GfGuiControl* control) override;

    GfGuiButton* tutorialButton = nullptr;  // the GUI tree owns the layout and its controls
    GfGuiButton* classicButton = nullptr;
    GfGuiButton* timerButton = nullptr;
    GfGuiButton* backButton = nullptr;
    GfGuiHLayout* layout = nullptr;

private:
    GfGuiButton* AddButton(const char16_t* caption);
};
