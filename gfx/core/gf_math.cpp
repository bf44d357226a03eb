// The scalar helpers that do not fit inline.
#include "gfx/core/gf_math.h"

// Adds a step and folds any overshoot back in by its fraction of the range: 350 plus 20 within
// 0..360 gives 10.
float GfWrapAdd(float& value, float delta, float lo, float hi) {
    if (lo == hi) {
        return lo;
    }
    if (lo > hi) {
        float swap = lo;
        lo = hi;
        hi = swap;
    }
    float range = hi - lo;
    value = value + delta;
    if (value > hi) {
        float whole = 0.0f;
        float f = std::fabs(std::modf((value - hi) / range, &whole));
        // An overshoot of whole ranges lands on the opposite bound: 720 within 0..360 gives 0.
        value = f <= kGfZeroTolerance ? lo : lo + f * range;
    } else if (value < lo) {
        float whole = 0.0f;
        float f = std::fabs(std::modf((lo - value) / range, &whole));
        value = f <= kGfZeroTolerance ? hi : hi - f * range;
    }
    return value;
}
