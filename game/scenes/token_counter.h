// TokenCounter and TokenCounterStatic: labels showing the player's token count, or a fixed
// number, that flash a short "changed" animation when their number is set.
#pragma once

#include <cstdint>

#include "gfx/core/gf_vec2.h"
#include "gfx/runtime/gui/gf_gui_label.h"

class GfFont;

// Follows the save record's token count: a change shows from the next GUI update on.
class TokenCounter : public GfGuiLabel {
public:
    TokenCounter(const GfVec2& position, const GfVec2& size, const GfVec2i& textAlignment,
                 GfFont* font, int32_t alignH, int32_t alignV);

    void Update() override;
    // The flash, which the counter builds itself, comes back from the clip as it is now.
    void ReloadGraphics() override;

    int32_t shownValue = 0;
};

// The counter's look for a number that never changes.
class TokenCounterStatic : public GfGuiLabel {
public:
    TokenCounterStatic(int32_t value, const GfVec2& position, const GfVec2& size,
                       const GfVec2i& textAlignment, GfFont* font, int32_t alignH, int32_t alignV);

    void ReloadGraphics() override;

    int32_t shownValue = 0;
};
