/*
 * Builds paths point by point and checks the lengths, tangents and positions computed from them.
 * The tests add points, may change a segment's kind and controls, then call ComputeLengths, which
 * fills the start distances and tangents that Evaluate relies on. N points give N - 1 drawn
 * segments plus an end marker whose start distance is the total length. Evaluate turns a distance
 * into a segment and a parameter within it, and clamps distances outside the path.
 */
#include "gfx/core/gf_bezier.h"

#include <gtest/gtest.h>

namespace {

// Allows 1e-4 of error, for normalised, blended or curve results that need not be exact in float.
void ExpectVec(const GfVec2& got, const GfVec2& want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
}

// An L-shaped line path: (0, 0) -> (30, 0) -> (30, 40); length 70.
GfBezierPath LinePath() {
    GfBezierPath path;
    path.AddPoint(0.0f, 0.0f);
    path.AddPoint(30.0f, 0.0f);
    path.AddPoint(30.0f, 40.0f);
    path.ComputeLengths();
    return path;
}

TEST(GfBezierPathLengths, LinesMeasureDistancesAndUnitTangents) {
    GfBezierPath path = LinePath();
    // Exact comparison works because 30, 40 and their sum are whole numbers that float holds
    // without rounding.
    EXPECT_EQ(path.TotalLength(), 70.0f);
    EXPECT_EQ(path.Segment(0).startDistance, 0.0f);
    EXPECT_EQ(path.Segment(1).startDistance, 30.0f);
    EXPECT_EQ(path.Segment(2).startDistance, 70.0f);
    EXPECT_EQ(path.Segment(0).startTangent, GfVec2(1.0f, 0.0f));
    EXPECT_EQ(path.Segment(1).startTangent, GfVec2(0.0f, 1.0f));
    // The end marker takes the tangent of the segment before it.
    EXPECT_EQ(path.Segment(2).startTangent, GfVec2(0.0f, 1.0f));
}

TEST(GfBezierPathLengths, CurvesUseTheirControlPolygons) {
    GfBezierPath path;
    path.AddPoint(0.0f, 0.0f);
    path.AddPoint(20.0f, 0.0f);
    path.AddPoint(15.0f, 18.0f);
    path.AddPoint(15.0f, 18.0f);  // repeated point: zero tangent, no division by zero
    // Both references are taken after the last AddPoint, so growth of the path cannot leave them
    // pointing at old storage.
    GfBezierSegment& quad = path.Segment(0);
    quad.kind = GfBezierSegment::kQuadratic;
    quad.control1 = GfVec2(0.0f, 15.0f);  // polygon 15 + 25
    GfBezierSegment& cubic = path.Segment(1);
    cubic.kind = GfBezierSegment::kCubic;
    cubic.control1 = GfVec2(20.0f, 3.0f);
    cubic.control2 = GfVec2(24.0f, 6.0f);  // polygon 3 + 5 + 15
    path.ComputeLengths();
    // The control legs are multiples of 3-4-5 triangles: (0, 15) to (20, 0) is 25, so the
    // quadratic counts 15 + 25 = 40, and the cubic ends at 40 + 3 + 5 + 15 = 63.
    EXPECT_FLOAT_EQ(path.Segment(1).startDistance, 40.0f);
    EXPECT_FLOAT_EQ(path.Segment(2).startDistance, 63.0f);
    EXPECT_FLOAT_EQ(path.TotalLength(), 63.0f);
    ExpectVec(quad.startTangent, GfVec2(0.0f, 1.0f));
    // Middle leg (20, -15) divided by its length 25.
    ExpectVec(quad.middleTangent, GfVec2(0.8f, -0.6f));
    ExpectVec(cubic.startTangent, GfVec2(0.0f, 1.0f));
    ExpectVec(cubic.middleTangent, GfVec2(0.8f, 0.6f));
    // Last leg (-9, 12) divided by its length 15.
    ExpectVec(cubic.endTangent, GfVec2(-0.6f, 0.8f));
    // Segment 2 runs from (15, 18) to the same point, so it has no direction; the end marker then
    // copies that zero tangent.
    EXPECT_EQ(path.Segment(2).startTangent, GfVec2());
    EXPECT_EQ(path.Segment(3).startTangent, GfVec2());

    // Distance maps linearly to the curve parameter: halfway along the quadratic is t = 0.5.
    GfVec2 pos;
    path.Evaluate(20.0f, &pos, nullptr);
    ExpectVec(pos, GfQuadraticBezierPoint(GfVec2(0.0f, 0.0f), GfVec2(0.0f, 15.0f),
                                          GfVec2(20.0f, 0.0f), 0.5f));
    // 5.75 into a cubic of length 23 gives t = 0.25.
    path.Evaluate(40.0f + 23.0f * 0.25f, &pos, nullptr);
    ExpectVec(pos, GfCubicBezierPoint(GfVec2(20.0f, 0.0f), GfVec2(20.0f, 3.0f), GfVec2(24.0f, 6.0f),
                                      GfVec2(15.0f, 18.0f), 0.25f));
}

TEST(GfBezierPathEvaluate, WalksLinesAndBlendsTangents) {
    GfBezierPath path = LinePath();
    GfVec2 pos, tan;
    path.Evaluate(15.0f, &pos, &tan);
    ExpectVec(pos, GfVec2(15.0f, 0.0f));
    ExpectVec(tan, GfVec2(0.5f, 0.5f));  // halfway from (1, 0) to the next start tangent
    path.Evaluate(30.0f, &pos, &tan);
    ExpectVec(pos, GfVec2(30.0f, 0.0f));
    ExpectVec(tan, GfVec2(0.0f, 1.0f));
    // 50 lies 20 into the second line, which starts at 30, so y is 20.
    path.Evaluate(50.0f, &pos, &tan);
    ExpectVec(pos, GfVec2(30.0f, 20.0f));
}

TEST(GfBezierPathEvaluate, ClampsToTheEnds) {
    GfBezierPath path = LinePath();
    struct Case {
        float distance;
        GfVec2 pos, tan;
    } cases[] = {
        {-5.0f, {0.0f, 0.0f}, {1.0f, 0.0f}},
        {70.0f, {30.0f, 40.0f}, {0.0f, 1.0f}},  // exactly the total length
        {900.0f, {30.0f, 40.0f}, {0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        GfVec2 pos, tan;
        path.Evaluate(c.distance, &pos, &tan);
        EXPECT_EQ(pos, c.pos) << c.distance;
        EXPECT_EQ(tan, c.tan) << c.distance;
    }
}

TEST(GfBezierPathEvaluate, EmptyOneSegmentAndUnknownKinds) {
    GfBezierPath empty;
    empty.ComputeLengths();
    EXPECT_EQ(empty.TotalLength(), 0.0f);
    GfVec2 pos(9.0f, 9.0f), tan(9.0f, 9.0f);
    empty.Evaluate(3.0f, &pos, &tan);
    EXPECT_EQ(pos, GfVec2());
    EXPECT_EQ(tan, GfVec2());

    GfBezierPath one;
    one.AddPoint(4.0f, 5.0f);
    one.ComputeLengths();
    EXPECT_EQ(one.TotalLength(), 0.0f);
    // The single point is already the end marker, with no segment before it to supply a tangent.
    one.Evaluate(3.0f, &pos, &tan);
    EXPECT_EQ(pos, GfVec2(4.0f, 5.0f));
    EXPECT_EQ(tan, GfVec2());
    one.Evaluate(1.0f, nullptr, nullptr);  // both outs optional

    GfBezierPath odd = LinePath();
    // The kind changes after the lengths are computed, so distance 10 still lands in segment 0 and
    // reaches the unknown kind.
    odd.Segment(0).kind = 7;
    pos = tan = GfVec2(9.0f, 9.0f);
    odd.Evaluate(10.0f, &pos, &tan);  // an unknown kind gives defined (0, 0) outputs
    EXPECT_EQ(pos, GfVec2());
    EXPECT_EQ(tan, GfVec2());
}

TEST(GfBezierPathAddPoint, GrowsPastTheGrowStep) {
    GfBezierPath path;
    for (int i = 0; i <= 200; ++i) {
        path.AddPoint(static_cast<float>(i), 0.0f);
    }
    path.ComputeLengths();
    EXPECT_EQ(path.SegmentCount(), 201);
    EXPECT_EQ(path.TotalLength(), 200.0f);
    GfVec2 pos;
    // Segment 123 spans 123 to 124, so a point lost or misplaced while the path grew would move
    // this result.
    path.Evaluate(123.5f, &pos, nullptr);
    ExpectVec(pos, GfVec2(123.5f, 0.0f));
}

}  // namespace
