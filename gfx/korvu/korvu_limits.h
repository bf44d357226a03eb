// Bounds on what a script can make the machine allocate; beyond them an operation reports an
// error and takes its fallback instead of exhausting memory.
#pragma once

#include <cstdint>

struct KorvuLimits {
    int32_t maxArrayCount = 1 << 24;   // elements of one array
    int32_t maxTextLength = 1 << 24;   // bytes of one text, without the terminator
    int32_t maxStackValues = 1 << 22;  // values on one value stack
    int32_t maxCallDepth = 1 << 18;    // frames on one call stack
    int32_t maxHostNesting = 64;       // ExecuteFunction calls nested through native callbacks
    int32_t maxTasks = 1 << 16;        // tasks of one context, started and waiting to join
};

// The limits in force (process-wide; main thread only).
const KorvuLimits& KorvuGetLimits();
// Replaces them; fields below 1 are taken as 1.
void KorvuSetLimits(const KorvuLimits& limits);
