// GfGuiConsole: the last few text lines, newest on top, older ones moving down and fading.
#pragma once

#include <cstdint>

#include "gfx/core/gf_vec2.h"
#include "gfx/core/gf_wstring.h"
#include "gfx/runtime/gui/gf_gui_control.h"

class GfFont;

class GfGuiConsole : public GfGuiControl {
public:
    static constexpr int32_t kOlderLines = 4;  // lines kept below the newest
    static constexpr int32_t kFadeStep = 50;   // alpha lost per line of age

    // A null font measures and draws with the current font.
    GfGuiConsole(const GfVec2& position, const GfVec2& size, GfFont* font, int32_t alignH,
                 int32_t alignV);

    // Nothing for an empty text, or when there is no font to measure it with.
    void AddLine(const GfWString& text);

    GfFont* font = nullptr;  // not owned
};
