// The periodic timer: reports on reaching the period and carries the overshoot; a zero period
// reports every time; a paused timer never reports.
#include "gfx/runtime/gf_timer_task.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The length of reports also sets how many updates a case runs.
struct TimerCase {
    const char* name;
    float period;
    float dt;
    std::vector<bool> reports;  // one per update
    float elapsedAfter;
};

}  // namespace

TEST(GfTimerTask, ReportsWhenThePeriodIsReachedAndKeepsTheRemainder) {
    // With period 2 and steps of 0.9 the time runs 0.9, 1.8, 2.7: a report, 0.7 kept. Then 1.6,
    // 2.5: a report, 0.5 kept. A step of 5 drops every whole period at once, so three steps leave
    // 1, 0 and 1.
    const TimerCase cases[] = {
        {"steps short of the period", 2.0f, 0.9f, {false, false, true}, 0.7f},
        {"the overshoot counts toward the next report",
         2.0f,
         0.9f,
         {false, false, true, false, true},
         0.5f},
        {"steps that land on the period", 1.0f, 0.5f, {false, true, false, true}, 0.0f},
        {"a step over several periods reports once", 2.0f, 5.0f, {true, true, true}, 1.0f},
    };
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.name);
        GfTimerTask timer;
        std::vector<bool> reports;
        for (size_t i = 0; i < c.reports.size(); ++i) {
            reports.push_back(timer.Update(c.dt, c.period));
        }
        EXPECT_EQ(reports, c.reports);
        EXPECT_NEAR(timer.elapsed, c.elapsedAfter, 1e-5f);
    }
}

TEST(GfTimerTask, ZeroPeriodReportsOnEveryUpdateWithoutAccumulating) {
    // Periods within 1e-5 of zero, on either side, count as zero.
    for (float period : {0.0f, 1e-5f, -1e-5f}) {
        SCOPED_TRACE(period);
        GfTimerTask timer;
        // Starts away from zero so that both adding to the time and resetting it would show.
        timer.elapsed = 0.25f;
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(timer.Update(0.1f, period));
        }
        EXPECT_EQ(timer.elapsed, 0.25f);
    }
}

TEST(GfTimerTask, PausedNeverReportsAndStopForgetsTheTime) {
    GfTimerTask timer;
    EXPECT_FALSE(timer.Update(0.75f, 1.0f));
    timer.paused = true;
    // Time passing during a pause is not counted: elapsed stays at 0.75.
    EXPECT_FALSE(timer.Update(5.0f, 1.0f));
    EXPECT_FALSE(timer.Update(0.0f, 0.0f));  // not even with a zero period
    EXPECT_EQ(timer.elapsed, 0.75f);

    timer.paused = false;
    // Stop also pauses, so the flag must be cleared again before the timer can count.
    timer.Stop();
    EXPECT_TRUE(timer.paused);
    EXPECT_EQ(timer.elapsed, 0.0f);
    EXPECT_FALSE(timer.Update(5.0f, 1.0f));

    timer.paused = false;
    // Had the old 0.75 survived, this step would reach 1.5 and report.
    EXPECT_FALSE(timer.Update(0.75f, 1.0f));  // counts again from zero
    EXPECT_TRUE(timer.Update(0.25f, 1.0f));
}
