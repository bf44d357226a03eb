// The periodic timer: accumulate, report, carry the overshoot.
#include "gfx/runtime/gf_timer_task.h"

#include <cmath>

#include "gfx/core/gf_math.h"

// Reports at most once per call: elapsed 0.25 plus dt 1.0 with period 0.5 returns true once and
// keeps 0.25.
bool GfTimerTask::Update(float dt, float period) {
    if (paused) {
        return false;
    }
    if (GfIsWithin(period)) {
        return true;
    }
    elapsed += dt;
    if (elapsed >= period) {
        elapsed = std::fmod(elapsed, period);
        return true;
    }
    return false;
}

void GfTimerTask::Stop() {
    // Updates stay false until the owner clears paused.
    paused = true;
    elapsed = 0.0f;
}
