// The rules of a level in play: the clock by board width, the score, the view limits, and what
// a solve enters into the save record.
#include "game/scenes/level_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "game/progress/player_settings.h"
#include "game/progress/save_record.h"

namespace {

// The widths stand on either side of the steps in the limit: 10 and 11 part 120 from 150 seconds,
// 12 and 13 part 150 from 210, 14 and 16 part 210 from 300. A width of 21 gets zero seconds, not
// the 600 of width 20.
TEST(LevelRules, TheClockStartsByBoardWidthAndShowsMinutesAndSeconds) {
    const struct {
        int32_t width;
        int32_t seconds;
        const char16_t* shown;
    } cases[] = {{3, 120, u"02:00"},  {10, 120, u"02:00"}, {11, 150, u"02:30"}, {12, 150, u"02:30"},
                 {13, 210, u"03:30"}, {14, 210, u"03:30"}, {16, 300, u"05:00"}, {18, 420, u"07:00"},
                 {20, 600, u"10:00"}, {21, 0, u"00:00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(LevelTimeLimit(c.width), c.seconds);
        GfWString text;
        FormatLevelClock(static_cast<float>(c.seconds), &text);
        EXPECT_EQ(std::u16string(text.c_str()), c.shown);
    }
    GfWString text;
    // Seconds are cut to whole ones, not rounded: rounding 59.99 would show 01:00.
    FormatLevelClock(59.99f, &text);
    EXPECT_EQ(std::u16string(text.c_str()), u"00:59");
    // A clock just below zero reads as zero, with no minus sign.
    FormatLevelClock(-0.02f, &text);
    EXPECT_EQ(std::u16string(text.c_str()), u"00:00");
}

TEST(LevelRules, TheScoreIsTheWholeSecondsLeftAndTenAColumnLessTenATipNeverBelowZero) {
    // 100.7 counts as 100, plus 8 * 10 for the columns, less 10 for the tip: 170.
    EXPECT_EQ(LevelScore(100.7f, 8, 1), 170);
    // 0 + 100 - 100 lands on zero by itself. The next call has one more tip, which would give -10,
    // and is held at zero.
    EXPECT_EQ(LevelScore(0.0f, 10, 10), 0);
    EXPECT_EQ(LevelScore(0.0f, 10, 11), 0);
    EXPECT_EQ(LevelScore(599.99f, 20, 0), 799);
}

// A view that is too small or too large is resized about its own centre: 400..600 becomes
// 250..750, and -1500..2500 becomes -500..1500. One short side alone is allowed, so the 200 x 1000
// view passes unchanged. A view panned away is pulled back until a quarter of the board shows: at
// x = -750 a 1000-wide view ends at 250, and at x = 750 it starts 250 before the board's far edge.
TEST(LevelRules, TheViewStaysBetweenHalfAndTwiceTheBoardAndNearIt) {
    // A 10 x 10 board: 1000 x 1000 world units.
    const struct {
        const char* name;
        GfRect in;
        GfRect out;
    } cases[] = {
        {"inside the limits", {100, 100, 800, 800}, {100, 100, 800, 800}},
        {"zoomed in too far", {400, 400, 200, 200}, {250, 250, 500, 500}},
        {"small on one side only", {400, 0, 200, 1000}, {400, 0, 200, 1000}},
        {"zoomed out too far", {-1500, -1500, 4000, 4000}, {-500, -500, 2000, 2000}},
        {"panned off the left", {-2000, 0, 1000, 1000}, {-750, 0, 1000, 1000}},
        {"panned off the bottom right", {900, 1400, 1000, 1000}, {750, 750, 1000, 1000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GfRect r = ClampBoardView(c.in, 1000.0f, 1000.0f);
        EXPECT_FLOAT_EQ(r.x, c.out.x);
        EXPECT_FLOAT_EQ(r.y, c.out.y);
        EXPECT_FLOAT_EQ(r.w, c.out.w);
        EXPECT_FLOAT_EQ(r.h, c.out.h);
    }
}

TEST(LevelRules, ASolveEntersBestScoresSolvedCountsTokensAndPercentages) {
    using Box = LevelResult::Box;
    const struct Case {
        const char* name;
        // Both count from zero, so level 9 is the tenth of its episode.
        int32_t episode, level;
        bool tutorial;
        int32_t width;
        float timeLeft;
        int32_t tips;
        // These follow from the row's inputs: the tutorial's fifth level scores 120 + 5 * 10 =
        // 170. A first solve that scores 0 has a newBest of 0 as well.
        int32_t score, newBest, reward, percent;
        Box box;
    } cases[] = {
        {"8x8 with a tip", 1, 3, false, 8, 100.7f, 1, 170, 170, 0, 6, Box::kLevelCompleted},
        {"no time, ten tips", 3, 0, false, 10, 0.0f, 10, 0, 0, 0, 1, Box::kLevelCompleted},
        {"tutorial's fifth", 0, 4, true, 5, 120.0f, 0, 170, 170, 2, 16, Box::kGotToken},
        {"tutorial's last", 0, 29, true, 8, 120.0f, 0, 200, 200, 5, 100, Box::kEpisodeCompleted},
        {"tenth of an episode", 2, 9, false, 9, 50.0f, 0, 140, 140, 2, 16, Box::kGotToken},
        {"last of an episode", 8, 59, false, 20, 10.0f, 0, 210, 210, 5, 100,
         Box::kEpisodeCompleted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveRecord record = PlayerSettings2::FreshRecord();
        // Every level before this one solved already.
        record.SetSolvedCount(c.episode, static_cast<uint8_t>(c.level));
        // Read before the call, because ApplyLevelResult changes the record in place and the
        // reward is checked as a gain.
        const uint32_t tokens = record.tokens;
        const LevelResult r =
            ApplyLevelResult(record, c.episode, c.level, c.tutorial, c.width, c.timeLeft, c.tips);
        EXPECT_EQ(r.score, c.score);
        EXPECT_EQ(r.previous, 0);
        EXPECT_EQ(r.newBest, c.newBest);
        EXPECT_TRUE(r.firstSolve);
        EXPECT_EQ(r.reward, c.reward);
        EXPECT_EQ(r.box, c.box);
        EXPECT_EQ(record.tokens, tokens + static_cast<uint32_t>(c.reward));
        EXPECT_EQ(record.SolvedCount(c.episode), c.level + 1);
        EXPECT_EQ(record.BestScore(c.episode, c.level), c.score);
        EXPECT_EQ(record.episodeTotal[c.episode], c.score);
        // Solved levels over the episode's length, rounded down. The tutorial has 30 levels and
        // the other episodes 60: 5 of 30 gives 16, 4 of 60 gives 6.
        EXPECT_EQ(record.percent[PlayerSettings2::EpisodePercentSlot(c.episode)], c.percent);
    }
}

TEST(LevelRules, SolvingAgainChangesOnlyABetterScore) {
    SaveRecord record = PlayerSettings2::FreshRecord();
    ApplyLevelResult(record, 1, 9, false, 8, 50.0f, 0);  // 130, two tokens
    const uint32_t tokens = record.tokens;
    const uint8_t percent = record.percent[1];

    // 20 + 80 = 100 is below the 130 on record, so the best stays and newBest is 0.
    LevelResult worse = ApplyLevelResult(record, 1, 9, false, 8, 20.0f, 0);
    EXPECT_FALSE(worse.firstSolve);
    EXPECT_EQ(worse.newBest, 0);
    EXPECT_EQ(worse.previous, 130);
    EXPECT_EQ(worse.box, LevelResult::Box::kLevelCompleted);
    EXPECT_EQ(record.BestScore(1, 9), 130);

    LevelResult better = ApplyLevelResult(record, 1, 9, false, 8, 90.0f, 0);
    EXPECT_EQ(better.newBest, 170);
    EXPECT_EQ(better.previous, 130);
    EXPECT_EQ(better.reward, 0);
    EXPECT_EQ(better.box, LevelResult::Box::kLevelCompleted);
    EXPECT_EQ(record.BestScore(1, 9), 170);
    // The better score replaces the old one in the total: 170, not 130 + 170.
    EXPECT_EQ(record.episodeTotal[1], 170);
    EXPECT_EQ(record.tokens, tokens);
    // No solved count was set before level 9 was entered, yet it reads 10: it follows the level's
    // index plus one, not the number of solves.
    EXPECT_EQ(record.SolvedCount(1), 10);
    EXPECT_EQ(record.percent[1], percent);
}

TEST(LevelRules, APercentageNeverFallsAndSlotsOutsideTheRecordAreClamped) {
    SaveRecord record = PlayerSettings2::FreshRecord();
    record.percent[2] = 50;  // as an older record's merge can leave it
    // One level of 60 would be 1 %, which must not overwrite the 50.
    ApplyLevelResult(record, 2, 0, false, 9, 10.0f, 0);
    EXPECT_EQ(record.percent[2], 50);

    // Episode 40 is entered as 15 and level 300 as 59, the last of each. The score is 10 + 9 * 10
    // = 100.
    ApplyLevelResult(record, 40, 300, false, 9, 10.0f, 0);
    EXPECT_EQ(record.BestScore(15, 59), 100);
    EXPECT_EQ(record.SolvedCount(15), 60);
    // Negative indices are entered as 0. The score is 10 + 3 * 10 = 40.
    ApplyLevelResult(record, -3, -1, true, 3, 10.0f, 0);
    EXPECT_EQ(record.BestScore(0, 0), 40);
}

}  // namespace
