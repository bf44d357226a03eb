// Tubes.
#include "game/board/g_tube_object.h"

// Builds a tube whose axis picks its name and clip, and later which steps AllowsStep grants. An
// axis that is neither constant shows the vertical clip yet lets no step through.
GTubeObject::GTubeObject(int32_t x, int32_t y, int32_t tubeAxis)
    : GGridObject(GGridKind::Tube, x, y), axis(tubeAxis) {
    AddClassName("GTubeObject");
    const bool horizontal = axis == kHorizontal;
    SetName(horizontal ? "TUBE1" : "TUBE2");
    PlayIdleClip(horizontal ? "skin:tube1.act" : "skin:tube2.act");
}

bool GTubeObject::AllowsStep(const GfVec2i& a, const GfVec2i& b) const {
    // Differences in 64 bits: cells far apart must not wrap round to neighbours.
    const int64_t dx = static_cast<int64_t>(a.x) - b.x;
    const int64_t dy = static_cast<int64_t>(a.y) - b.y;
    if (axis == kHorizontal) {
        // The range is symmetric, so both directions pass, and so does a cell paired with itself.
        return a.y == b.y && dx >= -1 && dx <= 1;
    }
    if (axis == kVertical) {
        return a.x == b.x && dy >= -1 && dy <= 1;
    }
    return false;
}
