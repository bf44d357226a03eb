// GfSceneGUI: the root of a scene's controls.
#pragma once

#include <cstdint>

#include "gfx/core/gf_vec2.h"
#include "gfx/runtime/gui/gf_gui_control.h"

// The scene builds it over the whole screen; it takes no input itself, its controls do. It
// adds no class name: it is only a "GfGuiControl".
class GfSceneGUI : public GfGuiControl {
public:
    GfSceneGUI(const GfVec2& position, const GfVec2& size, int32_t alignH, int32_t alignV)
        : GfGuiControl(position, size, alignH, alignV) {}
};
