// KorvuContext: a script context, and the registry of live contexts that the frame loop advances.
#pragma once

#include <cstdint>

// A context joins the registry when it is constructed and leaves it when it is destroyed, so the
// frame loop never sees a dead one.
class KorvuContext {
public:
    KorvuContext();
    virtual ~KorvuContext();
    KorvuContext(const KorvuContext&) = delete;
    KorvuContext& operator=(const KorvuContext&) = delete;

    // One update step of elapsedMs whole milliseconds; the machine runs nothing yet.
    virtual void Update(uint32_t elapsedMs);

    // Live contexts, in construction order.
    static int32_t GetLiveCount();
    static KorvuContext* GetLive(int32_t index);
};

// Advances every live context once, in registry order. A context made during the walk is
// advanced in the same walk; one destroyed during it is skipped, never touched.
void KorvuUpdateAll(uint32_t elapsedMs);
