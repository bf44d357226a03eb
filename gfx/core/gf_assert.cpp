// The replaceable handler behind GF_ASSERT.
#include "gfx/core/gf_assert.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Failed checks go to one process-wide handler that is never null, since installing null restores
// the default. The default aborts, but a replacement that returns lets the failing code carry on.
void DefaultHandler(const char* expr, const char* file, int line) {
    std::fprintf(stderr, "ASSERT: %s (%s:%d)\n", expr, file, line);
    std::abort();
}

GfAssertHandler g_handler = DefaultHandler;

}  // namespace

GfAssertHandler GfSetAssertHandler(GfAssertHandler handler) {
    GfAssertHandler old = g_handler;
    g_handler = handler ? handler : DefaultHandler;
    return old;
}

void GfAssertFailed(const char* expr, const char* file, int line) { g_handler(expr, file, line); }
