// GfFrameClock: the loop's step clock, which grants update steps and measures their length.
#pragma once

#include <cstdint>

class GfFrameClock {
public:
    // Milliseconds from a monotonic source.
    using TimeSource = uint64_t (*)();

    // The loop's clock.
    static GfFrameClock& Instance();

    // True when a step is due: always on the first call (its delta is one minimum step), later
    // once minStepMs have passed since the last granted step, with the elapsed time capped at
    // maxDeltaMs as the delta. A call that grants nothing changes nothing.
    bool Tick(uint32_t minStepMs, uint32_t maxDeltaMs);
    // The last step's delta in seconds.
    float DeltaSeconds() const;
    uint32_t GetLastStepMs() const { return lastStepMs_; }
    uint64_t GetLastTick() const { return lastTick_; }

    // Where Tick reads the time; null restores the platform's ticks. Tests drive the clock
    // with their own source.
    void SetTimeSource(TimeSource source);
    // The step length the clock reports from now on, as if a step of ms had been granted:
    // tests set the delta that game logic reads.
    void SetLastStepMs(uint32_t ms) { lastStepMs_ = ms; }
    // Back to the state before the first call.
    void Reset();

private:
    uint64_t lastTick_ = 0;    // ms at which the last step was granted
    uint32_t lastStepMs_ = 0;  // delta of the last step
    bool firstCall_ = true;
    TimeSource source_ = nullptr;
};
