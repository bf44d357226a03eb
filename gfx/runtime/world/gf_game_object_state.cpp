// The state machine's change: the handlers are copied before any of them runs, so a handler
// may ask for the next change.
#include "gfx/runtime/world/gf_game_object_state.h"

void GfGameObjectState::Set(int32_t state, const Handler& drawHandler, const Handler& updateHandler,
                            const Handler& enterHandler, const Handler& exitHandler) {
    pendingState = state;
    pendingDraw = drawHandler;
    pendingUpdate = updateHandler;
    pendingEnter = enterHandler;
    pendingExit = exitHandler;
    changePending = true;
}

void GfGameObjectState::Apply() {
    if (!changePending) {
        return;
    }
    changePending = false;
    const Handler leaving = exit;  // the exit handler may set the next state
    leaving.Invoke();
    currentState = pendingState;
    draw = pendingDraw;
    update = pendingUpdate;
    enter = pendingEnter;
    exit = pendingExit;
    const Handler entering = enter;
    entering.Invoke();
}
