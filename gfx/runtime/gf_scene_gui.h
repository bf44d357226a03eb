// GfSceneGUI: the root of a scene's controls, as much of it as the scene itself calls.
#pragma once

#include <cstdint>

#include "gfx/core/gf_vec2.h"

// Covers the screen from its position with its size. It holds no child controls yet, so on
// its own it takes no pointer event; its virtual hooks are those of a control, which a root
// with behaviour of its own overrides.
class GfSceneGUI {
public:
    GfSceneGUI(const GfVec2& position, const GfVec2& size, int32_t alignH, int32_t alignV);
    virtual ~GfSceneGUI() = default;
    GfSceneGUI(const GfSceneGUI&) = delete;
    GfSceneGUI& operator=(const GfSceneGUI&) = delete;

    // Once per step: Update.
    virtual void Tick();
    // The normal and the overlay drawing pass: Draw and DrawOverlay.
    virtual void Render();
    virtual void RenderOverlay();

    // Screen points; true when something took the event. A press is offered only inside the
    // root's box (edges excluded), moves and releases everywhere, each with the point made
    // local to the root.
    bool DispatchPointerDown(int32_t x, int32_t y, bool secondButton);
    bool DispatchPointerMove(int32_t x, int32_t y, bool secondButton);
    bool DispatchPointerUp(int32_t x, int32_t y, bool secondButton);

    const GfVec2& GetPosition() const { return position; }
    const GfVec2& GetSize() const { return size; }
    int32_t GetAlignH() const { return alignH; }
    int32_t GetAlignV() const { return alignV; }

protected:
    virtual void Update() {}
    virtual void Draw() {}
    virtual void DrawOverlay() {}
    // Local points; true when the root took the event.
    virtual bool OnPointerDown(int32_t /*x*/, int32_t /*y*/, bool /*secondButton*/) {
        return false;
    }
    virtual bool OnPointerUp(int32_t /*x*/, int32_t /*y*/, bool /*secondButton*/) { return false; }
    virtual bool OnPointerMove(int32_t /*x*/, int32_t /*y*/, bool /*secondButton*/) {
        return false;
    }

private:
    GfVec2 position;
    GfVec2 size;
    int32_t alignH;
    int32_t alignV;
};
