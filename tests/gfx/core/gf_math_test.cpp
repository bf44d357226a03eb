/*
 * Checks the scalar math helpers: tolerance tests, clamps, interpolation, wrapping addition and
 * float to integer conversion. Each test calls the helpers directly with fixed values, and many
 * cases sit on or just past a limit, where an off-by-one comparison or an overflow would show.
 */
#include "gfx/core/gf_math.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

TEST(GfMathZeroTest, ToleranceBoundIsIncludedOnBothSides) {
    EXPECT_TRUE(GfIsWithin(0.0f));
    EXPECT_TRUE(GfIsWithin(1e-5f));
    EXPECT_TRUE(GfIsWithin(-1e-5f));
    // nextafter gives the closest representable float beyond the bound, so the limit is pinned to
    // a single step.
    EXPECT_FALSE(GfIsWithin(std::nextafter(1e-5f, 1.0f)));
    EXPECT_FALSE(GfIsWithin(std::nextafter(-1e-5f, -1.0f)));
    EXPECT_TRUE(GfIsWithin(0.4f, 0.5f));
    EXPECT_FALSE(GfIsWithin(-0.6f, 0.5f));
    EXPECT_TRUE(GfNearlyEqual(1.0f, 1.25f, 0.25f));
    EXPECT_FALSE(GfNearlyEqual(1.0f, 1.26f, 0.25f));
}

TEST(GfMathClamp, ClampsAndHelpers) {
    EXPECT_EQ(GfClamp(-1.0f, 0.0f, 2.0f), 0.0f);
    EXPECT_EQ(GfClamp(3.0f, 0.0f, 2.0f), 2.0f);
    EXPECT_EQ(GfClamp(1.5f, 0.0f, 2.0f), 1.5f);
    EXPECT_EQ(GfClampInt(-7, -5, 5), -5);
    EXPECT_EQ(GfClampInt(9, -5, 5), 5);
    EXPECT_EQ(GfClamp01(-0.1f), 0.0f);
    EXPECT_EQ(GfClamp01(1.1f), 1.0f);
    EXPECT_EQ(GfClamp01(0.3f), 0.3f);
    EXPECT_EQ(GfMin(2.0f, -3.0f), -3.0f);
    EXPECT_EQ(GfAbsDiff(3, 10), 7);
    EXPECT_EQ(GfAbsDiff(10, 3), 7);
    EXPECT_EQ(GfAbsDiff(INT32_MIN, INT32_MAX), INT32_MAX);  // saturates, no overflow
    EXPECT_TRUE(GfNot(false));
    EXPECT_FALSE(GfNot(true));
}

TEST(GfMathInterpolation, ScalarLerpAndBezierDoNotClamp) {
    EXPECT_EQ(GfLerp(10.0f, 20.0f, 0.5f), 15.0f);
    EXPECT_EQ(GfLerp(10.0f, 20.0f, 2.0f), 30.0f);
    EXPECT_EQ(GfLerp(10.0f, 20.0f, -1.0f), 0.0f);
    EXPECT_EQ(GfQuadraticBezier(0.0f, 10.0f, 0.0f, 0.5f), 5.0f);
    // The parameter 2 lies outside the curve's usual range: with both first points at 0, only 2 x
    // 2 x 1 = 4 remains.
    EXPECT_EQ(GfQuadraticBezier(0.0f, 0.0f, 1.0f, 2.0f), 4.0f);
    EXPECT_EQ(GfFmod(7.5f, 2.0f), 1.5f);
    EXPECT_EQ(GfFmod(-7.5f, 2.0f), -1.5f);
}

struct WrapCase {
    float value, delta, lo, hi, expected;
};

TEST(GfMathWrapAdd, WrapsOvershootIntoRange) {
    // Overshoot is carried in from the opposite bound: 350 + 20 passes 360 by 10 and gives 10,
    // while 10 - 20 falls 10 below 0 and gives 350.
    const WrapCase cases[] = {
        {350.0f, 20.0f, 0.0f, 360.0f, 10.0f},
        {350.0f, 370.0f, 0.0f, 360.0f, 0.0f},  // fractional part 0 gives lo
        {10.0f, -20.0f, 0.0f, 360.0f, 350.0f},
        {10.0f, -370.0f, 0.0f, 360.0f, 360.0f},  // fractional part 0 gives hi
        {5.0f, 3.0f, 0.0f, 10.0f, 8.0f},
        {5.0f, 5.0f, 0.0f, 10.0f, 10.0f},  // the bound itself stays
        {5.0f, 7.0f, 10.0f, 0.0f, 2.0f},   // bounds in either order
        {1.5f, 1.0f, 1.0f, 2.0f, 1.5f},
    };
    for (const WrapCase& c : cases) {
        float value = c.value;
        float got = GfWrapAdd(value, c.delta, c.lo, c.hi);
        EXPECT_NEAR(got, c.expected, 1e-3f) << c.value << " + " << c.delta;
        // GfWrapAdd also stores its result in the first argument, so both must agree.
        EXPECT_EQ(got, value);
    }
}

TEST(GfMathWrapAdd, EmptyRangeLeavesValueUntouched) {
    float value = 42.0f;
    // With equal bounds the return value is the bound, but the argument is not written.
    EXPECT_EQ(GfWrapAdd(value, 5.0f, 3.0f, 3.0f), 3.0f);
    EXPECT_EQ(value, 42.0f);
}

TEST(GfMathTrunc, SaturatesAndTruncatesTowardZero) {
    EXPECT_EQ(GfTruncToInt(2.9f), 2);
    EXPECT_EQ(GfTruncToInt(-2.9f), -2);
    // 3e9 exceeds the largest int32, 2147483647, and a plain cast of such a value is undefined in
    // C++.
    EXPECT_EQ(GfTruncToInt(3e9f), INT32_MAX);
    EXPECT_EQ(GfTruncToInt(-3e9f), INT32_MIN);
    EXPECT_EQ(GfTruncToInt(NAN), 0);
}

}  // namespace
