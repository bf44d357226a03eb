// The demo screen: every kind of control on one 1024 x 600 screen (buttons in their states,
// a check button, a slider, labels in the three fonts, an image, layouts), and the handler
// that answers its clicks and value changes.
#pragma once

#include <cstdint>

#include "gfx/core/gf_vec2.h"
#include "gfx/runtime/gui/gf_gui_button.h"
#include "gfx/runtime/gui/gf_gui_event_handler.h"
#include "gfx/runtime/gui/gf_gui_image.h"
#include "gfx/runtime/gui/gf_gui_label.h"
#include "gfx/runtime/gui/gf_gui_slider.h"

class GfFont;

namespace guidemo {

constexpr int32_t kScreenWidth = 1024;
constexpr int32_t kScreenHeight = 600;

class Screen : public GfGuiEventHandler {
public:
    // Builds the controls under root from the pictures WriteArt wrote (reached through the
    // asset manager) and the fonts (null fonts draw with the current one).
    void Build(GfGuiControl* root, GfFont* small, GfFont* normal, GfFont* large);

    void OnClick(GfGuiControl* control) override;
    void OnValueChanged(GfGuiControl* control, float value) override;

    // Screen points: the centre of a control, and the knob's centre for a slider value.
    static GfVec2 Centre(const GfGuiControl* control);
    GfVec2 SliderPoint(float value) const;
    // A point inside the slider's fill (or track, past the knob) at a fraction of its width.
    GfVec2 TrackPoint(float fraction) const;

    GfGuiButton* pressMe = nullptr;  // counts its clicks and lights the lamp
    GfGuiButton* disabled = nullptr;
    GfGuiCheckButton* check = nullptr;
    GfGuiSlider* slider = nullptr;
    GfGuiControl* lamp = nullptr;
    GfGuiLabel* clicksLabel = nullptr;
    GfGuiLabel* checkLabel = nullptr;
    GfGuiLabel* volumeLabel = nullptr;
    GfGuiImage* board = nullptr;
    int32_t clicks = 0;
};

}  // namespace guidemo
