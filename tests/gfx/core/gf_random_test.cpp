#include "gfx/core/gf_random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace {

// Reference step: the plain product in 64 bits.
int32_t ReferenceStep(int32_t state) {
    return static_cast<int32_t>(static_cast<int64_t>(state) * 16807 % 2147483647);
}

TEST(GfRandomStep, MatchesThePlainProductModuloTheModulus) {
    GfRandom r(29377);
    r.Step();
    EXPECT_EQ(r.State(), 493739239);  // 29377 x 16807, below the modulus
    int32_t expected = 493739239;
    for (int i = 0; i < 100000; ++i) {
        r.Step();
        expected = ReferenceStep(expected);
        ASSERT_EQ(r.State(), expected) << "step " << i;
    }
    // Both branches of Schrage's method at their edges.
    for (int32_t seed : {1, 127773, 127774, 2147483646}) {
        GfRandom e(seed);
        e.Step();
        EXPECT_EQ(e.State(), ReferenceStep(seed)) << seed;
    }
}

TEST(GfRandomStep, SeedsOutsideTheCycleAreBroughtIntoIt) {
    EXPECT_EQ(GfRandom(0).State(), 1);
    EXPECT_EQ(GfRandom(2147483647).State(), 1);
    EXPECT_EQ(GfRandom(-5).State(), 2147483642);
    GfRandom r(0);
    r.Step();
    EXPECT_EQ(r.State(), 16807);  // not stuck at 0
}

TEST(GfRandomNextInt, EqualBoundsTakeNoStep) {
    GfRandom r(29377);
    EXPECT_EQ(r.NextInt(5, 5), 5);
    EXPECT_EQ(r.State(), 29377);
    EXPECT_EQ(r.NextInt(0, 99), 493739239 % 100);
}

TEST(GfRandomNextInt, StaysWithinBoundsInEitherOrder) {
    GfRandom r(12345);
    bool seen[5] = {};
    for (int i = 0; i < 1000; ++i) {
        int32_t v = r.NextInt(7, 3);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 7);
        seen[v - 3] = true;
    }
    for (bool s : seen) {
        EXPECT_TRUE(s);
    }
}

TEST(GfRandomNextInt, FullIntegerRangeNeitherOverflowsNorDividesByZero) {
    GfRandom r(29377);
    // The range is 2^32 values: the offset is the raw state.
    EXPECT_EQ(r.NextInt(INT32_MIN, INT32_MAX), INT32_MIN + 493739239);
    GfRandom s(29377);
    EXPECT_EQ(s.NextInt(0, INT32_MAX), 493739239);  // range 2^31
    GfRandom t(29377);
    EXPECT_EQ(t.NextInt(INT32_MAX, -1), -1 + 493739239);
    for (int i = 0; i < 1000; ++i) {
        int32_t v = r.NextInt(-2, INT32_MAX);
        ASSERT_GE(v, -2);
    }
}

TEST(GfRandomNextUnit, IsStateOverModulus) {
    GfRandom r(15336);
    EXPECT_EQ(r.NextUnit(), static_cast<float>(257752152 / 2147483647.0));
    GfRandom top(2147483646);
    for (int i = 0; i < 1000; ++i) {
        float u = top.NextUnit();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
}

// The engine generators are process-wide and seeded in order of first use, so each order is
// checked in a child process that starts with neither generator created.
void IntFirstThenFloat() {
    bool ok = GfRandomInt(0, INT32_MAX) == 493739239;  // first created: state 29377
    ok = ok && GfRandomFloat(0.0f, 1.0f) == static_cast<float>(257752152 / 2147483647.0);
    ok = ok && GfRandomInt(4, 4) == 4 && GfRandomFloat(2.5f, 2.5f) == 2.5f;
    std::exit(ok ? 0 : 1);
}

void FloatFirstThenInt() {
    bool ok = GfRandomFloat(0.0f, 1.0f) == static_cast<float>(493739239 / 2147483647.0);
    ok = ok && GfRandomInt(0, INT32_MAX) == 257752152;  // second created: state 15336
    std::exit(ok ? 0 : 1);
}

void EqualBoundsStillCreateTheGenerator() {
    // A call that takes no step still counts as the generator's first use.
    bool ok = GfRandomFloat(1.0f, 1.0f) == 1.0f;
    ok = ok && GfRandomInt(0, INT32_MAX) == 257752152;
    std::exit(ok ? 0 : 1);
}

TEST(GfRandomEngineGeneratorsDeathTest, FirstUsedStartsFrom29377SecondFrom15336) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(IntFirstThenFloat(), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(FloatFirstThenInt(), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(EqualBoundsStillCreateTheGenerator(), ::testing::ExitedWithCode(0), "");
}

TEST(GfRandomFloatRange, ScalesIntoEitherOrderOfBounds) {
    // Runs in this process: whichever generator state it gets, the value lies in range.
    for (int i = 0; i < 1000; ++i) {
        float v = GfRandomFloat(5.0f, 2.0f);
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 5.0f);
        int32_t n = GfRandomInt(-3, 3);
        ASSERT_GE(n, -3);
        ASSERT_LE(n, 3);
    }
}

}  // namespace
