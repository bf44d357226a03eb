// The step clock in 64-bit milliseconds, so it never stalls where a 32-bit count wraps.
#include "gfx/runtime/gf_frame_clock.h"

#include "gfx/runtime/platform/gfx_system.h"

GfFrameClock& GfFrameClock::Instance() {
    static GfFrameClock clock;
    return clock;
}

bool GfFrameClock::Tick(uint32_t minStepMs, uint32_t maxDeltaMs) {
    uint64_t now = source_ != nullptr ? source_() : GfxSystem::GetTicks();
    if (firstCall_) {
        // The first step reports one minimum step, not the time since start-up.
        lastTick_ = now;
        lastStepMs_ = minStepMs;
        firstCall_ = false;
        return true;
    }
    if (now < lastTick_ || now - lastTick_ < minStepMs) {
        return false;
    }
    uint64_t elapsed = now - lastTick_;
    lastTick_ = now;
    lastStepMs_ = elapsed > maxDeltaMs ? maxDeltaMs : static_cast<uint32_t>(elapsed);
    return true;
}

float GfFrameClock::DeltaSeconds() const {
    return static_cast<float>(static_cast<float>(lastStepMs_) / 1000.0);
}

void GfFrameClock::SetTimeSource(TimeSource source) {
    source_ = source;
}

void GfFrameClock::Reset() {
    lastTick_ = 0;
    lastStepMs_ = 0;
    firstCall_ = true;
}
