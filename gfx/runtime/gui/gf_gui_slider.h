// GfGuiSlider: a horizontal slider whose knob the pointer drags over a track between 0 and 1.
#pragma once

#include <cstdint>

#include "gfx/core/gf_vec2.h"
#include "gfx/runtime/gui/gf_gui_view.h"

// A press inside starts a drag, which takes every move (inside or outside, the value
// clamped); any release ends it, and only a release inside sets the value once more.
class GfGuiSlider : public GfGuiView {
public:
    float value = 0.0f;  // 0 to 1 as set by the pointer; SetValue does not clamp
    bool dragging = false;
    bool reversed = false;           // 1 at the left end
    GfGuiImageSet backgroundImages;  // the track; images not owned
    GfGuiColorSet backgroundColors{true};
    GfGuiImageSet fillImages;  // the part of the track up to the knob
    GfGuiColorSet fillImageColors{true};
    GfGuiImageSet knobImages;
    GfGuiColorSet knobColors{true};

    GfGuiSlider(const GfVec2& position, const GfVec2& size, GfGuiEventHandler* handler,
                int32_t alignH, int32_t alignV);
    ~GfGuiSlider() override;

    // Null when it cannot be allocated.
    static GfGuiSlider* Create(const GfVec2i& position, const GfVec2i& size,
                               GfGuiEventHandler* handler, int32_t alignH, int32_t alignV);

    void Draw() override;
    // Also drops the track, fill and knob images, which it holds without their paths.
    void ReleaseGraphics() override;
    bool OnPointerDown(int32_t x, int32_t y, bool secondButton) override;
    bool OnPointerUp(int32_t x, int32_t y, bool secondButton) override;
    bool OnPointerMove(int32_t x, int32_t y, bool secondButton) override;

    // Tells the handler when the value changes.
    void SetValue(float v);
    // The value a local x stands for: the knob's centre travels over the track less the knob,
    // clamped to 0..1; 0 when there is no room to travel.
    float ValueFromX(int32_t x) const;
};
