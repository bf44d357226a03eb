// Float and integer 2D vectors, with the lerp and Bezier point helpers.
#pragma once

#include <cmath>
#include <cstdint>

#include "gfx/core/gf_math.h"

struct GfVec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr GfVec2() = default;
    constexpr GfVec2(float px, float py) : x(px), y(py) {}

    GfVec2 operator+(const GfVec2& o) const { return GfVec2(x + o.x, y + o.y); }
    GfVec2 operator-(const GfVec2& o) const { return GfVec2(x - o.x, y - o.y); }
    GfVec2 operator*(float s) const { return GfVec2(x * s, y * s); }
    GfVec2& operator+=(const GfVec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    GfVec2& operator-=(const GfVec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    bool operator==(const GfVec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const GfVec2& o) const { return !(*this == o); }

    // Both components pass the engine's zero test.
    bool IsZero() const { return GfIsWithin(x) && GfIsWithin(y); }
    float Length() const { return std::sqrt(x * x + y * y); }
    float Distance(const GfVec2& other) const { return (other - *this).Length(); }

    // A copy divided by its length; a vector whose length passes the zero test is returned
    // unchanged.
    GfVec2 Normalized() const {
        GfVec2 copy = *this;
        copy.Normalize();
        return copy;
    }
    // Normalizes in place (unless the length passes the zero test) and returns the length
    // before.
    float Normalize() {
        float len = Length();
        if (!GfIsWithin(len)) {
            x /= len;
            y /= len;
        }
        return len;
    }

    // a (1 - t) + b t with t clamped to 0..1.
    static GfVec2 Lerp(const GfVec2& a, const GfVec2& b, float t) {
        t = GfClamp01(t);
        float u = 1.0f - t;
        return GfVec2(a.x * u + b.x * t, a.y * u + b.y * t);
    }
    void SetLerp(const GfVec2& a, const GfVec2& b, float t) { *this = Lerp(a, b, t); }

    // The cubic Bezier point of four control points, t clamped to 0..1.
    static GfVec2 CubicBezier(const GfVec2& p0, const GfVec2& p1, const GfVec2& p2,
                              const GfVec2& p3, float t) {
        t = GfClamp01(t);
        float u = 1.0f - t;
        float w0 = u * u * u;
        float w1 = 3.0f * t * u * u;
        float w2 = 3.0f * t * t * u;
        float w3 = t * t * t;
        return GfVec2(w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x,
                      w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y);
    }
};

struct GfVec2i {
    int32_t x = 0;
    int32_t y = 0;

    constexpr GfVec2i() = default;
    constexpr GfVec2i(int32_t px, int32_t py) : x(px), y(py) {}

    bool operator==(const GfVec2i& o) const { return x == o.x && y == o.y; }
    bool operator!=(const GfVec2i& o) const { return !(*this == o); }

    GfVec2 ToVec2() const { return GfVec2(static_cast<float>(x), static_cast<float>(y)); }
};

inline GfVec2 GfLerpPoint(const GfVec2& a, const GfVec2& b, float t) {
    return GfVec2::Lerp(a, b, t);
}

// The quadratic Bezier point of three control points, t clamped to 0..1.
inline GfVec2 GfQuadraticBezierPoint(const GfVec2& p0, const GfVec2& p1, const GfVec2& p2,
                                     float t) {
    t = GfClamp01(t);
    float u = 1.0f - t;
    float w0 = u * u;
    float w1 = 2.0f * u * t;
    float w2 = t * t;
    return GfVec2(w0 * p0.x + w1 * p1.x + w2 * p2.x, w0 * p0.y + w1 * p1.y + w2 * p2.y);
}

inline GfVec2 GfQuadraticBezierPoint2(const GfVec2& p0, const GfVec2& p1, const GfVec2& p2,
                                      float t) {
    return GfQuadraticBezierPoint(p0, p1, p2, t);
}

inline GfVec2 GfCubicBezierPoint(const GfVec2& p0, const GfVec2& p1, const GfVec2& p2,
                                 const GfVec2& p3, float t) {
    return GfVec2::CubicBezier(p0, p1, p2, p3, t);
}
