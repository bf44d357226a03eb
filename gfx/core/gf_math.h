// Scalar helpers of the engine: the float zero test, clamps, interpolation and wrapping.
#pragma once

#include <cmath>
#include <cstdint>

// The engine-wide zero tolerance: a float within it counts as zero.
constexpr float kGfZeroTolerance = 1e-5f;

// Degrees to radians, the factor callers use before handing angles to the maths types.
constexpr float kGfDegToRad = 0.017453292f;

// True when value lies within +-tolerance (bounds included); with the default it is the
// engine's zero test.
inline bool GfIsWithin(float value, float tolerance = kGfZeroTolerance) {
    return value >= 0.0f ? value <= tolerance : value >= -tolerance;
}

inline bool GfNearlyEqual(float a, float b, float tolerance = kGfZeroTolerance) {
    return std::fabs(a - b) <= tolerance;
}

inline float GfClamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

inline int32_t GfClampInt(int32_t v, int32_t lo, int32_t hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

inline float GfClamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

inline float GfMin(float a, float b) {
    return a < b ? a : b;
}

// Absolute difference of two integers; saturates at INT32_MAX instead of overflowing.
inline int32_t GfAbsDiff(int32_t a, int32_t b) {
    int64_t d = static_cast<int64_t>(a) - static_cast<int64_t>(b);
    if (d < 0) {
        d = -d;
    }
    return d > INT32_MAX ? INT32_MAX : static_cast<int32_t>(d);
}

inline bool GfNot(bool flag) {
    return !flag;
}

// (1 - t) a + t b; t is deliberately not clamped.
inline float GfLerp(float a, float b, float t) {
    return (1.0f - t) * a + t * b;
}

// Quadratic Bezier of three scalars; t is not clamped.
inline float GfQuadraticBezier(float p0, float p1, float p2, float t) {
    float u = 1.0f - t;
    return u * u * p0 + 2.0f * u * t * p1 + t * t * p2;
}

inline float GfFmod(float x, float y) {
    return std::fmod(x, y);
}

// Adds delta to value and wraps the result back into lo..hi (bounds included), keeping the
// fractional overshoot. With lo == hi the value is left alone and lo is returned.
float GfWrapAdd(float& value, float delta, float lo, float hi);

// Float to integer, truncated toward zero; saturates instead of overflowing, NaN gives 0.
inline int32_t GfTruncToInt(float v) {
    if (!(v == v)) {
        return 0;
    }
    if (v >= 2147483648.0f) {
        return INT32_MAX;
    }
    if (v <= -2147483648.0f) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(v);
}
