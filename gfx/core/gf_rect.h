// Axis-aligned rectangle (left, top, width, height) used for bounds and hit tests.
#pragma once

#include <cstdint>

#include "gfx/core/gf_vec2.h"

struct GfRect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    constexpr GfRect() = default;
    constexpr GfRect(float px, float py, float pw, float ph) : x(px), y(py), w(pw), h(ph) {}

    bool operator==(const GfRect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
    bool operator!=(const GfRect& o) const { return !(*this == o); }

    // Spans the points read as two floats each, `stride` bytes apart. False (and unchanged)
    // for null points or a count below 1.
    bool SetBoundsOfPoints(const void* points, int32_t count, int32_t stride);

    // Strictly inside: a point on the border is outside.
    bool Contains(const GfVec2& point) const {
        return point.x > x && point.x < x + w && point.y > y && point.y < y + h;
    }
    // Touching edges count as intersecting.
    bool Intersects(const GfRect& o) const {
        return !(o.x > x + w || x > o.x + o.w || o.y > y + h || y > o.y + o.h);
    }
    // The smallest rectangle holding both a and b.
    void SetUnion(const GfRect& a, const GfRect& b);
    // Grows to hold the point; the far edges stay where they were. Inline: the renderer
    // extends a primitive's bounds by every vertex.
    void Extend(const GfVec2& point) {
        if (point.x < x) {
            w += x - point.x;
            x = point.x;
        } else if (point.x > x + w) {
            w = point.x - x;
        }
        if (point.y < y) {
            h += y - point.y;
            y = point.y;
        } else if (point.y > y + h) {
            h = point.y - y;
        }
    }
    // x, y, w, h truncated toward zero.
    void ToInt4(int32_t out[4]) const;
};
