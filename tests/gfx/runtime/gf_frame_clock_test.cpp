// Tests of the step clock's pacing under a controlled time source.
#include "gfx/runtime/gf_frame_clock.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

uint64_t gNow = 0;
uint64_t FakeNow() {
    return gNow;
}

class GfFrameClockPacing : public ::testing::Test {
protected:
    void SetUp() override {
        clock_.SetTimeSource(&FakeNow);
        clock_.Reset();
    }
    void TearDown() override {
        clock_.SetTimeSource(nullptr);
        clock_.Reset();
    }
    GfFrameClock& clock_ = GfFrameClock::Instance();
};

}  // namespace

TEST_F(GfFrameClockPacing, GrantsStepsAtLeastTheMinimumApartWithCappedDeltas) {
    struct Pass {
        uint64_t now;
        bool granted;
        uint32_t lastStepMs;  // after the pass
        uint64_t lastTick;    // after the pass
    };
    const uint64_t start = 5000;  // far from zero: the first step ignores the time since start
    const Pass passes[] = {
        {start, true, 33, start},               // first call: one minimum step
        {start + 20, false, 33, start},         // too early: nothing changes
        {start + 32, false, 33, start},         //
        {start + 33, true, 33, start + 33},     // exactly due
        {start + 33, false, 33, start + 33},    // at most one step per moment
        {start + 73, true, 40, start + 73},     // a late step reports its real length
        {start + 573, true, 66, start + 573},   // a 500 ms stall: one step, capped
        {start + 605, false, 66, start + 573},  // the next is due 33 ms after that one
        {start + 606, true, 33, start + 606},   //
    };
    for (const Pass& pass : passes) {
        SCOPED_TRACE(pass.now);
        gNow = pass.now;
        EXPECT_EQ(clock_.Tick(33, 66), pass.granted);
        EXPECT_EQ(clock_.GetLastStepMs(), pass.lastStepMs);
        EXPECT_EQ(clock_.GetLastTick(), pass.lastTick);
    }
}

TEST_F(GfFrameClockPacing, FirstStepReportsOneMinimumStepInSeconds) {
    gNow = 123456;
    ASSERT_TRUE(clock_.Tick(33, 66));
    EXPECT_FLOAT_EQ(clock_.DeltaSeconds(), 0.033f);
    gNow += 1000;
    ASSERT_TRUE(clock_.Tick(33, 66));
    EXPECT_FLOAT_EQ(clock_.DeltaSeconds(), 0.066f);
}

TEST_F(GfFrameClockPacing, KeepsGrantingPastThe32BitWrap) {
    // 49.7 days of milliseconds: a 32-bit counter wraps here.
    const uint64_t wrap = uint64_t{1} << 32;
    gNow = wrap - 10;
    ASSERT_TRUE(clock_.Tick(33, 66));
    gNow = wrap + 23;
    EXPECT_TRUE(clock_.Tick(33, 66));
    EXPECT_EQ(clock_.GetLastStepMs(), 33u);
    gNow = wrap + 60;
    EXPECT_TRUE(clock_.Tick(33, 66));
    EXPECT_EQ(clock_.GetLastStepMs(), 37u);
}

TEST_F(GfFrameClockPacing, TimeGoingBackwardsGrantsNothing) {
    gNow = 1000;
    ASSERT_TRUE(clock_.Tick(33, 66));
    gNow = 900;
    EXPECT_FALSE(clock_.Tick(33, 66));
    EXPECT_EQ(clock_.GetLastTick(), 1000u);
}
