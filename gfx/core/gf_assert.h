// Checks of the engine's own invariants, with a handler that tests can replace.
#pragma once

// Called with the failed expression and its place; the default prints a line and aborts.
using GfAssertHandler = void (*)(const char* expr, const char* file, int line);

// Installs a handler (null restores the default) and returns the previous one.
GfAssertHandler GfSetAssertHandler(GfAssertHandler handler);
void GfAssertFailed(const char* expr, const char* file, int line);

#define GF_ASSERT(cond) \
    ((cond) ? (void)0 : GfAssertFailed(#cond, __FILE__, __LINE__))
