// Rectangle operations that read memory or are too long to inline.
#include "gfx/core/gf_rect.h"

#include <cstring>

// Builds a rectangle, held as corner and size, from a point array or two other rectangles by
// finding the outer edges first and subtracting last; a refused point array leaves it unchanged.
bool GfRect::SetBoundsOfPoints(const void* points, int32_t count, int32_t stride) {
    if (points == nullptr || count < 1) {
        return false;
    }
    // The points sit at byte strides inside caller structs: read them without aliasing.
    const unsigned char* p = static_cast<const unsigned char*>(points);
    float xy[2];
    std::memcpy(xy, p, sizeof xy);
    float minX = xy[0], maxX = xy[0], minY = xy[1], maxY = xy[1];
    for (int32_t i = 1; i < count; ++i) {
        std::memcpy(xy, p + static_cast<std::ptrdiff_t>(i) * stride, sizeof xy);
        if (xy[0] < minX)
            minX = xy[0];
        if (xy[0] > maxX)
            maxX = xy[0];
        if (xy[1] < minY)
            minY = xy[1];
        if (xy[1] > maxY)
            maxY = xy[1];
    }
    x = minX;
    y = minY;
    w = maxX - minX;
    h = maxY - minY;
    return true;
}

void GfRect::SetUnion(const GfRect& a, const GfRect& b) {
    float left = a.x < b.x ? a.x : b.x;
    float top = a.y < b.y ? a.y : b.y;
    float right = a.x + a.w > b.x + b.w ? a.x + a.w : b.x + b.w;
    float bottom = a.y + a.h > b.y + b.h ? a.y + a.h : b.y + b.h;
    // Stored only after all four edges are known, so a or b may be this rectangle itself.
    x = left;
    y = top;
    w = right - left;
    h = bottom - top;
}

void GfRect::ToInt4(int32_t out[4]) const {
    out[0] = GfTruncToInt(x);
    out[1] = GfTruncToInt(y);
    // Sizes are truncated on their own, not as edges: x 0.6 with w 1.6 gives 0 and 1, though the
    // right edge is 2.2.
    out[2] = GfTruncToInt(w);
    out[3] = GfTruncToInt(h);
}
