/*
 * Checks 2D vector arithmetic against results that can be worked out by hand. Where several
 * functions offer the same calculation, they get the same input and must agree.
 */
#include "gfx/core/gf_vec2.h"

#include <gtest/gtest.h>

namespace {

TEST(GfVec2Basics, ZeroTestDistanceAndConversion) {
    EXPECT_TRUE(GfVec2().IsZero());
    // The tolerance takes in 1e-5 of either sign but not 2e-5.
    EXPECT_TRUE(GfVec2(1e-5f, -1e-5f).IsZero());
    EXPECT_FALSE(GfVec2(0.0f, 2e-5f).IsZero());
    // The differences are 3 and 4, so the distance is sqrt(9 + 16) = 5.
    EXPECT_EQ(GfVec2(1.0f, 2.0f).Distance(GfVec2(4.0f, 6.0f)), 5.0f);
    EXPECT_EQ(GfVec2i(-3, 7).ToVec2(), GfVec2(-3.0f, 7.0f));
}

// Dividing by a length of 0.000001 would blow the vector up to (1, 0); it's left as it is, while
// Normalize still returns the true length.
TEST(GfVec2Normalize, TinyVectorsStayUnchanged) {
    GfVec2 tiny(0.000001f, 0.0f);
    EXPECT_EQ(tiny.Normalized(), tiny);
    GfVec2 v(3.0f, 4.0f);
    EXPECT_EQ(v.Normalized(), GfVec2(0.6f, 0.8f));
    EXPECT_EQ(v.Normalize(), 5.0f);  // the length before
    EXPECT_EQ(v, GfVec2(0.6f, 0.8f));
    GfVec2 small = tiny;
    EXPECT_FLOAT_EQ(small.Normalize(), 0.000001f);
    EXPECT_EQ(small, tiny);
}

TEST(GfVec2Lerp, AllEntryPointsClampT) {
    const GfVec2 a(0.0f, 10.0f);
    const GfVec2 b(10.0f, 20.0f);
    struct Case {
        float t;
        GfVec2 expected;
    } cases[] = {{0.25f, {2.5f, 12.5f}}, {-1.0f, a}, {2.0f, b}, {1.0f, b}};
    for (const Case& c : cases) {
        // For t = 0.25 the result is (0 + 2.5, 10 + 2.5); without the clamp, t = -1 would give
        // (-10, 0) instead of a.
        EXPECT_EQ(GfVec2::Lerp(a, b, c.t), c.expected) << c.t;
        EXPECT_EQ(GfLerpPoint(a, b, c.t), c.expected) << c.t;
        GfVec2 out;
        out.SetLerp(a, b, c.t);
        EXPECT_EQ(out, c.expected) << c.t;
    }
}

TEST(GfVec2Bezier, QuadraticAndCubicPointsClampT) {
    const GfVec2 p0(0.0f, 0.0f), p1(10.0f, 20.0f), p2(20.0f, 0.0f), p3(30.0f, 20.0f);
    // The weights at 0.5 are 1/4, 1/2 and 1/4: x = 5 + 5, y = 10.
    EXPECT_EQ(GfQuadraticBezierPoint(p0, p1, p2, 0.5f), GfVec2(10.0f, 10.0f));
    EXPECT_EQ(GfQuadraticBezierPoint2(p0, p1, p2, 0.5f), GfVec2(10.0f, 10.0f));
    EXPECT_EQ(GfQuadraticBezierPoint(p0, p1, p2, -3.0f), p0);
    EXPECT_EQ(GfQuadraticBezierPoint(p0, p1, p2, 3.0f), p2);
    // (1/8) p0 + (3/8) p1 + (3/8) p2 + (1/8) p3
    EXPECT_EQ(GfCubicBezierPoint(p0, p1, p2, p3, 0.5f), GfVec2(15.0f, 10.0f));
    EXPECT_EQ(GfVec2::CubicBezier(p0, p1, p2, p3, 0.5f), GfVec2(15.0f, 10.0f));
    EXPECT_EQ(GfCubicBezierPoint(p0, p1, p2, p3, -1.0f), p0);
    EXPECT_EQ(GfCubicBezierPoint(p0, p1, p2, p3, 5.0f), p3);
}

}  // namespace
