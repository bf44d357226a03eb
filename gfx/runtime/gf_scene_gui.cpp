// The scene's GUI root: pointer offers, tick and the two drawing passes.
#include "gfx/runtime/gf_scene_gui.h"

// Turns screen points into points local to the root and passes them to the virtual pointer hooks,
// whose result tells the scene whether the event was taken. Tick and the two render calls forward
// to hooks in the same way.
GfSceneGUI::GfSceneGUI(const GfVec2& position, const GfVec2& size, int32_t alignH, int32_t alignV)
    : position(position), size(size), alignH(alignH), alignV(alignV) {}

void GfSceneGUI::Tick() {
    Update();
}

void GfSceneGUI::Render() {
    Draw();
}

void GfSceneGUI::RenderOverlay() {
    DrawOverlay();
}

bool GfSceneGUI::DispatchPointerDown(int32_t x, int32_t y, bool secondButton) {
    const float localX = static_cast<float>(x) - position.x;
    const float localY = static_cast<float>(y) - position.y;
    // With position 10 and size 100, x passes from 11 to 109; 10 and 110 are edges.
    if (!(localX > 0.0f && localX < size.x && localY > 0.0f && localY < size.y)) {
        return false;
    }
    return OnPointerDown(static_cast<int32_t>(localX), static_cast<int32_t>(localY), secondButton);
}

bool GfSceneGUI::DispatchPointerMove(int32_t x, int32_t y, bool secondButton) {
    // No box test, so local coordinates may be negative or exceed the size.
    return OnPointerMove(static_cast<int32_t>(static_cast<float>(x) - position.x),
                         static_cast<int32_t>(static_cast<float>(y) - position.y), secondButton);
}

bool GfSceneGUI::DispatchPointerUp(int32_t x, int32_t y, bool secondButton) {
    return OnPointerUp(static_cast<int32_t>(static_cast<float>(x) - position.x),
                       static_cast<int32_t>(static_cast<float>(y) - position.y), secondButton);
}
