// The screen overlay's progress and the fade-out colour.
#include "game/scenes/gf_gui_screen_overlay.h"

#include <new>

#include "gfx/core/gf_math.h"
#include "gfx/runtime/gf_frame_clock.h"
#include "gfx/runtime/gf_screen.h"

// Covers the screen with one colour whose alpha follows the time, and fires a delegate when that
// time is up. CreateScreenFade configures the control; each visible Update then asks the animator
// for a colour, stores it as the normal fill and only afterwards advances the clock. The fade
// works from the base colour and not from the last result, so truncation never adds up: alpha 255
// at progress 0.5 gives 127.
GfColorRGBA GfGuiScreenOverlayAnimator_FadeOut::Animate(float progress,
                                                        const GfColorRGBA& baseColor,
                                                        const GfColorRGBA& /*currentColor*/) {
    GfColorRGBA color = baseColor;
    color.a = static_cast<uint8_t>(GfTruncToInt(static_cast<float>(baseColor.a) * progress));
    return color;
}

GfGuiScreenOverlay::GfGuiScreenOverlay(const GfVec2& position, const GfVec2& size, int32_t alignH,
                                       int32_t alignV)
    : GfGuiControl(position, size, alignH, alignV) {
    AddClassName("GfGuiScreenOverlay");
}

GfGuiScreenOverlay::~GfGuiScreenOverlay() {
    delete animator;
}

void GfGuiScreenOverlay::Update() {
    if (!IsVisible()) {
        return;
    }
    // A duration of zero or less counts as complete, which also keeps the division away from zero.
    const float progress = duration > 0.0f ? GfClamp01(elapsed / duration) : 1.0f;
    if (animator != nullptr) {
        fillColors.Set(kGfGuiStateNormal,
                       animator->Animate(progress, baseColor, fillColors.Get(kGfGuiStateNormal)));
    }
    // Added after the colour is set, so the first visible update shows progress 0 however long the
    // frame was.
    elapsed += GfFrameClock::Instance().DeltaSeconds();
    // Once: whatever it starts (a quit, a switch) must not be asked for again every step.
    if (elapsed > duration && !finished) {
        // Set before the call, so a handler that gets back into Update cannot run it twice.
        finished = true;
        onFinished.Invoke();
    }
}

GfGuiScreenOverlay* CreateScreenFade(const GfColorRGBA& color, float seconds,
                                     const GfDelegate<void>& onFinished) {
    const GfVec2i screen = GfGetScreenSize();
    GfGuiScreenOverlay* overlay = new (std::nothrow)
        GfGuiScreenOverlay(GfVec2(0.0f, 0.0f), screen.ToVec2(), kGfGuiAlignStart, kGfGuiAlignStart);
    if (overlay == nullptr) {
        return nullptr;
    }
    // With a null animator Update leaves the colour alone but still counts the time, so onFinished
    // comes all the same.
    overlay->animator = new (std::nothrow) GfGuiScreenOverlayAnimator_FadeOut;
    overlay->duration = seconds;
    overlay->baseColor = color;
    overlay->onFinished = onFinished;
    overlay->fillColors.Set(kGfGuiStateNormal, color);
    overlay->fillColors.isEnabled = true;
    overlay->SetInputEnabled(true);
    return overlay;
}
