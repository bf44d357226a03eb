// The process-wide allocation bounds of the script machine.
#include "gfx/korvu/korvu_limits.h"

namespace {

// Holds the defaults from the struct's initializers until KorvuSetLimits is first called.
KorvuLimits gLimits;

int32_t AtLeastOne(int32_t value) {
    return value < 1 ? 1 : value;
}

}  // namespace

// The reference is to the live object, so a caller that keeps it sees later changes.
const KorvuLimits& KorvuGetLimits() {
    return gLimits;
}

void KorvuSetLimits(const KorvuLimits& limits) {
    // Each field is clamped separately, so a field added to KorvuLimits needs its own line here to
    // take effect.
    gLimits.maxArrayCount = AtLeastOne(limits.maxArrayCount);
    gLimits.maxTextLength = AtLeastOne(limits.maxTextLength);
    gLimits.maxStackValues = AtLeastOne(limits.maxStackValues);
    gLimits.maxCallDepth = AtLeastOne(limits.maxCallDepth);
    gLimits.maxHostNesting = AtLeastOne(limits.maxHostNesting);
    gLimits.maxTasks = AtLeastOne(limits.maxTasks);
}
