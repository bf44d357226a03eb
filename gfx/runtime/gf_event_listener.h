// GfEventListener and GfPostTransformListener: how the platform reaches the engine.
#pragma once

#include <cstdint>

#include "gfx/core/gf_vec2.h"

// Receives pointer and wheel events from the platform's event pump, on the main thread.
class GfEventListener {
public:
    static constexpr int32_t kPointerDown = 0;
    static constexpr int32_t kPointerMove = 1;
    static constexpr int32_t kPointerUp = 2;

    virtual ~GfEventListener() = default;
    // kind kPointerDown, kPointerMove or kPointerUp; x and y in window pixels; secondButton is
    // true for the right button on press and release, false on moves.
    virtual void OnPointer(int32_t kind, int32_t x, int32_t y, bool secondButton) = 0;
    // True when the wheel's vertical amount is zero or downward.
    virtual void OnWheel(bool down) = 0;
    // Never raised by this platform.
    virtual void OnBack() = 0;
};

// May rewrite every vertex position the platform emits, after the drawing transform.
class GfPostTransformListener {
public:
    virtual ~GfPostTransformListener() = default;
    virtual void Transform(GfVec2* /*points*/, int32_t /*count*/) {}
};
