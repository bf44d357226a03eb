/*
 * Checks a float rectangle stored as a corner plus width and height: containment, overlap, union,
 * growing to take in a point, bounds of a point array and conversion to integers. The tests share
 * no state, and each builds its own rectangles. Expected values are small whole numbers that
 * floats hold exactly, which is why rectangles are compared with EXPECT_EQ rather than a
 * tolerance.
 */
#include "gfx/core/gf_rect.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Containment is strict on the four sides, while Intersects below counts a shared edge as a hit.
TEST(GfRectContains, BorderIsOutside) {
    const GfRect r(0.0f, 0.0f, 10.0f, 10.0f);
    EXPECT_TRUE(r.Contains(GfVec2(5.0f, 5.0f)));
    EXPECT_FALSE(r.Contains(GfVec2(0.0f, 5.0f)));
    EXPECT_FALSE(r.Contains(GfVec2(10.0f, 5.0f)));
    EXPECT_FALSE(r.Contains(GfVec2(5.0f, 0.0f)));
    EXPECT_FALSE(r.Contains(GfVec2(5.0f, 10.0f)));
}

TEST(GfRectIntersects, TouchingEdgesIntersect) {
    const GfRect r(0.0f, 0.0f, 10.0f, 10.0f);
    struct Case {
        GfRect other;
        bool expected;
    } cases[] = {
        {{10.0f, 0.0f, 5.0f, 5.0f}, true},   // shares the right edge
        {{-5.0f, 10.0f, 5.0f, 5.0f}, true},  // touches a corner
        {{2.0f, 2.0f, 2.0f, 2.0f}, true},    // inside
        {{10.5f, 0.0f, 5.0f, 5.0f}, false},  // beyond the right edge
        {{-6.0f, 0.0f, 5.0f, 5.0f}, false},  // beyond on the left
        {{0.0f, 10.5f, 5.0f, 5.0f}, false},  // below
        {{0.0f, -6.0f, 5.0f, 5.0f}, false},  // above
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.Intersects(c.other), c.expected) << c.other.x << "," << c.other.y;
        // Swapping the operands catches an overlap test that treats its two sides differently.
        EXPECT_EQ(c.other.Intersects(r), c.expected) << c.other.x << "," << c.other.y;
    }
}

TEST(GfRectUnion, SameInEitherOrder) {
    const GfRect a(0.0f, 0.0f, 10.0f, 10.0f);
    const GfRect b(5.0f, 5.0f, 10.0f, 10.0f);
    GfRect u;
    u.SetUnion(a, b);
    EXPECT_EQ(u, GfRect(0.0f, 0.0f, 15.0f, 15.0f));
    u.SetUnion(b, a);
    EXPECT_EQ(u, GfRect(0.0f, 0.0f, 15.0f, 15.0f));
    GfRect self = b;
    self.SetUnion(self, a);  // the result may be one of the inputs
    EXPECT_EQ(self, GfRect(0.0f, 0.0f, 15.0f, 15.0f));
}

TEST(GfRectExtend, FarEdgesStayPut) {
    GfRect r(10.0f, 0.0f, 10.0f, 10.0f);
    r.Extend(GfVec2(0.0f, 5.0f));
    // The right edge stays at 10 + 10 = 20, so moving x down to 0 makes the width 20.
    EXPECT_EQ(r, GfRect(0.0f, 0.0f, 20.0f, 10.0f));
    r.Extend(GfVec2(25.0f, -5.0f));
    // Here x = 25 passes the right edge and y = -5 the top; the bottom stays at 10, giving height
    // 15.
    EXPECT_EQ(r, GfRect(0.0f, -5.0f, 25.0f, 15.0f));
    r.Extend(GfVec2(3.0f, 3.0f));  // inside: unchanged
    EXPECT_EQ(r, GfRect(0.0f, -5.0f, 25.0f, 15.0f));
}

TEST(GfRectBounds, ReadsPointsAtByteStrides) {
    // Points inside a vertex-like record with an odd-sized prefix: unaligned floats.
#pragma pack(push, 1)
    struct Vertex {
        char tag;
        float x, y;
        char pad[3];
    };
#pragma pack(pop)
    Vertex v[3] = {{'a', 4.0f, -2.0f, {}}, {'b', -1.0f, 7.0f, {}}, {'c', 2.0f, 3.0f, {}}};
    // A non-empty start shows that the old rectangle is replaced, not merged.
    GfRect r(9.0f, 9.0f, 9.0f, 9.0f);
    // The + 1 skips the tag so the first read lands on x; the stride is 1 + 8 + 3 = 12 bytes.
    // Minimum (-1, -2) and maximum (4, 7) give size 5 by 9.
    ASSERT_TRUE(r.SetBoundsOfPoints(reinterpret_cast<const char*>(v) + 1, 3, sizeof(Vertex)));
    EXPECT_EQ(r, GfRect(-1.0f, -2.0f, 5.0f, 9.0f));

    GfRect untouched(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_FALSE(untouched.SetBoundsOfPoints(nullptr, 3, 8));
    EXPECT_FALSE(untouched.SetBoundsOfPoints(v, 0, 8));
    EXPECT_EQ(untouched, GfRect(1.0f, 2.0f, 3.0f, 4.0f));
}

TEST(GfRectToInt4, TruncatesTowardZero) {
    int32_t out[4];
    // Rounding down would turn -1.9 into -2 and -0.5 into -1.
    GfRect(1.9f, -1.9f, 10.5f, -0.5f).ToInt4(out);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], -1);
    EXPECT_EQ(out[2], 10);
    EXPECT_EQ(out[3], 0);
}

}  // namespace
