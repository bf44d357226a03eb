// GfGameObjectState: a game object's state machine: the current state's draw, update, enter
// and exit handlers, and a change that takes effect at the object's next tick.
#pragma once

#include <cstdint>

#include "gfx/core/gf_delegate.h"

class GfGameObjectState {
public:
    using Handler = GfDelegate<void>;  // an empty handler does nothing

    // The state to enter at the next Apply; a later call before then replaces it.
    void Set(int32_t state, const Handler& draw, const Handler& update, const Handler& enter,
             const Handler& exit);
    // A pending change: the current exit handler, then the new state's enter handler.
    void Apply();
    void RunUpdate() const { update.Invoke(); }
    void RunDraw() const { draw.Invoke(); }

    int32_t GetCurrentState() const { return currentState; }
    int32_t GetPendingState() const { return pendingState; }
    bool IsChangePending() const { return changePending; }

private:
    int32_t currentState = 0;
    Handler draw;
    Handler update;
    Handler enter;
    Handler exit;
    int32_t pendingState = 0;
    Handler pendingDraw;
    Handler pendingUpdate;
    Handler pendingEnter;
    Handler pendingExit;
    bool changePending = false;
};
