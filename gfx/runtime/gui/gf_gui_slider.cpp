// GfGuiSlider: value from the pointer, the drag, and the track, fill and knob drawing.
#include "gfx/runtime/gui/gf_gui_slider.h"

#include <new>

#include "gfx/core/gf_math.h"
#include "gfx/runtime/gf_image.h"
#include "gfx/runtime/gui/gf_gui_event_handler.h"

// Turns pointer positions into a value and draws that value as a track, a fill and a knob. Press,
// drag and release go through ValueFromX to SetValue, which stores the result and tells the
// handler. Draw places the knob by the inverse of the ValueFromX mapping, so the two must change
// together or the knob leaves the pointer.
GfGuiSlider::GfGuiSlider(const GfVec2& position, const GfVec2& size, GfGuiEventHandler* handler,
                         int32_t alignH, int32_t alignV)
    : GfGuiView(position, size, alignH, alignV) {
    AddClassName("GfGuiSlider");
    this->handler = handler;
    inputEnabled = true;
}

GfGuiSlider::~GfGuiSlider() = default;

GfGuiSlider* GfGuiSlider::Create(const GfVec2i& position, const GfVec2i& size,
                                 GfGuiEventHandler* handler, int32_t alignH, int32_t alignV) {
    return new (std::nothrow)
        GfGuiSlider(position.ToVec2(), size.ToVec2(), handler, alignH, alignV);
}

void GfGuiSlider::SetValue(float v) {
    if (v == value) {
        return;
    }
    // Stored before the call, so a handler that reads value sees the new one, and one that sets
    // the same value again returns at once.
    value = v;
    if (handler != nullptr) {
        handler->OnValueChanged(this, v);
    }
}

float GfGuiSlider::ValueFromX(int32_t x) const {
    const float track = GetBounds().w;
    const GfImage* knob = knobImages.Get(GetState());
    const int32_t knobWidth = knob != nullptr ? knob->GetWidth() : 0;
    const float travel = track - static_cast<float>(knobWidth);
    if (!(travel > 0.0f)) {
        return 0.0f;
    }
    // Track 200 and knob 20 leave a travel of 180: x 100 gives 90 / 180 = 0.5, and x 10 or less
    // gives 0, or 1 when reversed.
    const float along = static_cast<float>(x) - static_cast<float>(knobWidth / 2);
    const float t = along / travel;
    return GfClamp01(reversed ? 1.0f - t : t);
}

bool GfGuiSlider::OnPointerDown(int32_t x, int32_t y, bool /*secondButton*/) {
    if (!HitTest(static_cast<float>(x), static_cast<float>(y))) {
        return false;
    }
    dragging = true;
    SetValue(ValueFromX(x));
    return true;
}

bool GfGuiSlider::OnPointerMove(int32_t x, int32_t /*y*/, bool /*secondButton*/) {
    if (!dragging) {
        return false;
    }
    SetValue(ValueFromX(x));
    return true;
}

bool GfGuiSlider::OnPointerUp(int32_t x, int32_t y, bool /*secondButton*/) {
    // Cleared before the hit test, so a release outside ends the drag too.
    dragging = false;
    if (!HitTest(static_cast<float>(x), static_cast<float>(y))) {
        return false;
    }
    SetValue(ValueFromX(x));
    return true;
}

void GfGuiSlider::Draw() {
    GfGuiView::Draw();
    const int32_t state = GetState();
    DrawStateImage(backgroundImages, backgroundColors, localRect);
    if (fillImages.Get(state) != nullptr) {
        GfRect r = localRect;
        GfRect fraction(0.0f, 0.0f, value, 1.0f);
        if (reversed) {
            // The fill uncovers its image rather than squeezing it. Reversed at value 0.25 on a
            // track of 200, it starts at 150, is 50 wide and shows the image's right quarter.
            const float empty = GfClamp01(1.0f - value);
            r.x += r.w * empty;
            fraction.x = empty;
        }
        // Narrowed last, because the shift above needs the full width.
        r.w = value * r.w;
        DrawStateImagePart(fillImages, fillImageColors, r, &fraction);
    }
    if (const GfImage* knob = knobImages.Get(state)) {
        const float kw = static_cast<float>(knob->GetWidth());
        const float kh = static_cast<float>(knob->GetHeight());
        // The same travel as in ValueFromX: 180 at value 0.5 puts the knob's left edge at 90 and
        // its centre at 100.
        const float room = localRect.w - kw;
        const int32_t offset =
            GfTruncToInt(reversed ? GfClamp01(1.0f - value) * room : room * value);
        DrawStateImage(knobImages, knobColors,
                       GfRect(localRect.x + static_cast<float>(offset),
                              localRect.y + (localRect.h - kh) * 0.5f, kw, kh));
    }
}

void GfGuiSlider::ReleaseGraphics() {
    GfGuiView::ReleaseGraphics();
    backgroundImages.DropImages();
    fillImages.DropImages();
    knobImages.DropImages();
}
