// GfGuiScreenOverlay: a full-screen colour that animates over a given time, then reports that
// it is done; the quit fade of the menu is one.
#pragma once

#include <cstdint>

#include "gfx/core/gf_color.h"
#include "gfx/core/gf_delegate.h"
#include "gfx/runtime/gui/gf_gui_control.h"

// Computes the overlay's colour from its progress 0..1.
class GfGuiScreenOverlayAnimator {
public:
    virtual ~GfGuiScreenOverlayAnimator() = default;
    virtual GfColorRGBA Animate(float progress, const GfColorRGBA& baseColor,
                                const GfColorRGBA& currentColor) = 0;
};

// The base colour with its alpha scaled by the progress (truncated): from clear to the colour.
class GfGuiScreenOverlayAnimator_FadeOut : public GfGuiScreenOverlayAnimator {
public:
    GfColorRGBA Animate(float progress, const GfColorRGBA& baseColor,
                        const GfColorRGBA& currentColor) override;
};

class GfGuiScreenOverlay : public GfGuiControl {
public:
    GfGuiScreenOverlay(const GfVec2& position, const GfVec2& size, int32_t alignH, int32_t alignV);
    ~GfGuiScreenOverlay() override;

    // While visible: the fill colour from the progress, then the step; once the time is up,
    // onFinished runs (once).
    void Update() override;

    GfDelegate<void> onFinished;
    float duration = 0.0f;                           // seconds
    float elapsed = 0.0f;                            // seconds
    GfGuiScreenOverlayAnimator* animator = nullptr;  // owned
    GfColorRGBA baseColor;
    bool finished = false;  // onFinished has run
};

// A fade from clear to the colour over the screen, lasting seconds, that then calls
// onFinished; null when it cannot be made. The caller adds it where it must show.
GfGuiScreenOverlay* CreateScreenFade(const GfColorRGBA& color, float seconds,
                                     const GfDelegate<void>& onFinished);
