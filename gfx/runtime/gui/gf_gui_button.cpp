// Buttons: the press cycle, the click sound and delay, the state order and the drawing of
// face, icon, caption and check layer.
#include "gfx/runtime/gui/gf_gui_button.h"

#include <new>

#include "gfx/runtime/gf_frame_clock.h"
#include "gfx/runtime/gui/gf_gui_event_handler.h"
#include "gfx/runtime/platform/gfx_system.h"

namespace {

// Turns pointer events into delayed clicks and draws the button's layers for its state. A press
// inside sets pressed, and a release inside swaps it for clickPending; Update then counts the
// delay and calls FireClick, which tells the handler. The check button reuses this cycle and only
// adds its toggle, its state and one more layer. The default sound is shared by all buttons.
GfSound* gDefaultClickSound = nullptr;

}  // namespace

GfGuiButton::GfGuiButton(const GfVec2& position, const GfVec2& size, GfGuiEventHandler* handler,
                         int32_t alignH, int32_t alignV)
    : GfGuiView(position, size, alignH, alignV) {
    AddClassName("GfGuiButton");
    // Controls start with input off, and dispatch would then never reach the pointer methods
    // below.
    inputEnabled = true;
    this->handler = handler;
    faceAnimations.SetOwner(this);
    iconAnimations.SetOwner(this);
}

GfGuiButton::~GfGuiButton() = default;

GfGuiButton* GfGuiButton::Create(const GfVec2i& position, const GfVec2i& size,
                                 GfGuiEventHandler* handler, int32_t alignH, int32_t alignV) {
    return Create(position.ToVec2(), size.ToVec2(), handler, alignH, alignV);
}

GfGuiButton* GfGuiButton::Create(const GfVec2& position, const GfVec2& size,
                                 GfGuiEventHandler* handler, int32_t alignH, int32_t alignV) {
    return new (std::nothrow) GfGuiButton(position, size, handler, alignH, alignV);
}

void GfGuiButton::SetDefaultClickSound(GfSound* sound) {
    gDefaultClickSound = sound;
}

GfSound* GfGuiButton::GetDefaultClickSound() {
    return gDefaultClickSound;
}

// The order decides: disabled wins over pressed, and pressed over hover. A released button keeps
// its pressed look until the delay has run out.
int32_t GfGuiButton::GetState() const {
    if (!IsEnabled()) {
        return kGfGuiStateDisabled;
    }
    if (pressed || IsClickPending()) {
        return kGfGuiStatePressed;
    }
    return hover ? kGfGuiStateHover : kGfGuiStateNormal;
}

bool GfGuiButton::OnPointerDown(int32_t x, int32_t y, bool /*secondButton*/) {
    // Either mouse button presses a button.
    if (pressed || !HitTest(static_cast<float>(x), static_cast<float>(y))) {
        return false;
    }
    if (!IsClickPending()) {
        faceAnimations.RestartState(kGfGuiStatePressed);
        pressed = true;
    }
    return true;  // a press during a pending click is taken and changes nothing
}

bool GfGuiButton::OnPointerMove(int32_t x, int32_t y, bool /*secondButton*/) {
    if (pressed || IsClickPending()) {
        // Hover is dropped here, so the first move over the button after the click restarts the
        // hover animation.
        hover = false;
        return pressed;  // a pressed button keeps every move to itself
    }
    const bool over = HitTest(static_cast<float>(x), static_cast<float>(y));
    if (over && !hover) {
        // Only on entering; restarting on every move would hold the animation at its start.
        faceAnimations.RestartState(kGfGuiStateHover);
    }
    hover = over;
    // The move is never claimed here, so controls underneath see it too and can end their own
    // hover.
    return false;
}

bool GfGuiButton::OnPointerUp(int32_t x, int32_t y, bool /*secondButton*/) {
    // CancelPointer also ends up here, with a point that hits nothing, so the press is dropped
    // without sound or click.
    if (!pressed || !HitTest(static_cast<float>(x), static_cast<float>(y))) {
        pressed = false;
        return false;  // the release goes on to other controls and the scene
    }
    pressed = false;
    // With hasClickSound set and clickSound null the button is silent; the default is not used.
    GfSound* sound = hasClickSound ? clickSound : gDefaultClickSound;
    if (sound != nullptr) {
        GfxSystem::PlaySound(sound, 1);
    }
    StartClickDelay();
    return true;
}

void GfGuiButton::CancelPointer() {
    // The base call clears pressed through OnPointerUp; the pending click is separate and has to
    // be dropped here.
    GfGuiView::CancelPointer();
    clickPending = false;
    clickElapsedMs = 0;
}

void GfGuiButton::Update() {
    // Cleared before the delay is counted, so a click fired in this update keeps clickFired set
    // until the next one.
    if (clickFired) {
        pressed = false;
        clickFired = false;
    }
    if (IsClickPending()) {
        UpdateClickDelay();
    }
}

void GfGuiButton::StartClickDelay() {
    clickElapsedMs = 0;
    clickPending = true;
}

void GfGuiButton::UpdateClickDelay() {
    // With a delay of 100 ms and steps of 40 the sum goes 40, 80, 120, and the third update fires.
    // A delay of 0 fires at the first update after the release.
    clickElapsedMs += GfFrameClock::Instance().GetLastStepMs();
    if (clickPending && clickElapsedMs >= clickDelayMs) {
        clickElapsedMs = 0;
        clickPending = false;
        FireClick();
    }
}

void GfGuiButton::FireClick() {
    // The handler is read after OnClick, so a handler set there is the one told.
    OnClick();
    if (handler != nullptr) {
        handler->OnClick(this);
    }
    // Still alive even when the handler removed and deleted this button: deletions during a
    // tick wait for its end.
    clickFired = true;
}

void GfGuiButton::Draw() {
    // Back to front: the base visuals, face, icon, then caption.
    GfGuiView::Draw();
    DrawStateAnimation(faceAnimations, faceTints);
    DrawStateAnimation(iconAnimations, iconTints);
    DrawCaption(text, textColors, font, textAlignment, false);
}

// --- Check button ---

GfGuiCheckButton::GfGuiCheckButton(const GfVec2& position, const GfVec2& size,
                                   GfGuiEventHandler* handler, int32_t alignH, int32_t alignV)
    : GfGuiButton(position, size, handler, alignH, alignV) {
    AddClassName("GfGuiCheckButton");
    checkAnimations.SetOwner(this);
}

GfGuiCheckButton::~GfGuiCheckButton() = default;

GfGuiCheckButton* GfGuiCheckButton::Create(const GfVec2i& position, const GfVec2i& size,
                                           GfGuiEventHandler* handler, int32_t alignH,
                                           int32_t alignV) {
    return Create(position.ToVec2(), size.ToVec2(), handler, alignH, alignV);
}

GfGuiCheckButton* GfGuiCheckButton::Create(const GfVec2& position, const GfVec2& size,
                                           GfGuiEventHandler* handler, int32_t alignH,
                                           int32_t alignV) {
    return new (std::nothrow) GfGuiCheckButton(position, size, handler, alignH, alignV);
}

int32_t GfGuiCheckButton::GetState() const {
    if (!IsEnabled()) {
        return kGfGuiStateDisabled;
    }
    if (pressed || IsClickPending()) {
        return kGfGuiStatePressed;
    }
    // Checked takes the place of hover, though the base class still tracks hover.
    return checked ? kGfGuiStateChecked : kGfGuiStateNormal;
}

void GfGuiCheckButton::Update() {
    GfGuiButton::Update();
}

void GfGuiCheckButton::FireClick() {
    // Toggled when the click fires, not at the release, so a click cancelled during its delay
    // leaves checked as it was.
    checked = !checked;
    GfGuiButton::FireClick();
}

bool GfGuiCheckButton::FilterCheckedValue(bool value) {
    return value;
}

void GfGuiCheckButton::Draw() {
    // The base call also draws the caption, so the check layer lies over the text.
    GfGuiButton::Draw();
    DrawStateAnimation(checkAnimations, checkTints);
}
