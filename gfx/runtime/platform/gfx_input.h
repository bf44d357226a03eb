// GfxKeyTables and the event pump: SDL events to pointer and wheel calls and key states.
#pragma once

#include <cstdint>

union SDL_Event;
class GfEventListener;

// Key states by Windows virtual-key code, and the maps between SDL scancodes and those codes.
// Nothing in the engine reads them yet; they are kept as the platform always kept them.
struct GfxKeyTables {
    static constexpr int32_t kSize = 512;

    int32_t scancodeToVirtualKey[kSize] = {};
    int32_t virtualKeyToScancode[kSize] = {};
    uint8_t down[kSize] = {};
    uint8_t pressedEdge[kSize] = {};
    uint8_t releasedEdge[kSize] = {};  // only ever cleared

    // Fills both maps.
    GfxKeyTables();

    // A press sets the pressed edge only when the key was up, so repeats set no new edge.
    void OnKeyDown(int32_t scancode);
    void OnKeyUp(int32_t scancode);
    void ResetEdges();
};

// The one set of key tables, filled before the first event arrives.
GfxKeyTables& GfxGetKeyTables();

// Handles one event: pointer and wheel calls go to the listener (dropped without one), keys to
// the tables. False for a quit event.
bool GfxHandleEvent(const SDL_Event& event, GfEventListener* listener, GfxKeyTables* keys);

// Drains pending events up to and including a quit event (events behind it stay queued). True
// while the program should go on: no quit event was handled and *quitRequested is false (read
// after the drain, so a request made by a listener counts).
bool GfxPumpEvents(GfEventListener* listener, GfxKeyTables* keys, const bool* quitRequested);
