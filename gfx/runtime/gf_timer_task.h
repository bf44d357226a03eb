// GfTimerTask: a small periodic timer that its owner advances by each step's length.
#pragma once

// Embedded in its users and advanced by hand; it keeps no period of its own.
class GfTimerTask {
public:
    bool paused = false;
    float elapsed = 0.0f;  // seconds since the last report, overshoot included

    GfTimerTask() = default;
    virtual ~GfTimerTask() = default;

    // Adds dt seconds; true when the period is reached, keeping the remainder past it. A
    // period within the zero tolerance reports on every call and keeps nothing. Always false
    // while paused.
    bool Update(float dt, float period);
    // Pauses and forgets the accumulated time.
    void Stop();
};
