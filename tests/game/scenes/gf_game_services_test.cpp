// Tests of the game-services stub and of the progress report it makes from the save record.
#include "game/scenes/gf_game_services.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

#include "game/progress/player_settings.h"
#include "tests/game/scenes/gf_fake_game_services.h"

namespace {

// Checks the stub's fixed answers and life span, then what ReportProgress does to the save record
// and what it submits. The report tests write solved counts, percentages and totals straight into
// the shared record, run the report and read back both the record and the lists kept by the fake.
// The record belongs to a process-wide singleton, so the fixture puts a fresh one in place before
// and after each test.
class GfGameServicesReport : public ::testing::Test {
protected:
    void SetUp() override { Record() = PlayerSettings2::FreshRecord(); }
    void TearDown() override { Record() = PlayerSettings2::FreshRecord(); }
    static SaveRecord& Record() { return PlayerSettings2::Instance().Record(); }
};

}  // namespace

// The first assertion needs a process in which no earlier test left an instance alive. Create
// registers the object it returns, and the caller owns it: deleting it sets Instance back to null.
TEST(GfGameServices, StubAnswersNoAndIsTheInstanceWhileItLives) {
    ASSERT_EQ(GfGameServices::Instance(), nullptr);
    GfGameServices* services = GfGameServices::Create();
    ASSERT_NE(services, nullptr);
    EXPECT_EQ(GfGameServices::Instance(), services);

    EXPECT_FALSE(services->IsSignedIn());
    EXPECT_FALSE(services->IsAvailable());
    EXPECT_FALSE(services->HasAchievements());
    EXPECT_FALSE(services->HasLeaderboard());
    EXPECT_FALSE(services->IsCloudSaveAvailable());
    const uint8_t block[4] = {1, 2, 3, 4};
    EXPECT_FALSE(services->CloudSave("savegame.dat", block, 4));
    EXPECT_FALSE(services->ReservedQuery(1, 2));
    EXPECT_EQ(services->ReservedCount(0), 9);
    EXPECT_STREQ(services->ReservedText(3).c_str(), "");
    // These calls return nothing, so the test only shows that the stub accepts them without a
    // sign-in.
    services->ReservedAction();
    services->SubmitTotalScore(5);
    services->SubmitEpisodePercent(1, 50);
    services->ShowLeaderboard();
    services->ShowAchievements();

    delete services;
    EXPECT_EQ(GfGameServices::Instance(), nullptr);
}

// Episode 0 counts as complete at 30 solved levels, episodes 1 and 5 at 60. The rule overwrites a
// lower stored percentage, as with episode 5 going from 40 to 100.
TEST_F(GfGameServicesReport, WithoutSignInOnlyTheCompletionRuleRuns) {
    Record().solvedCount[0] = 30;
    Record().solvedCount[5] = 60;
    Record().percent[5] = 40;
    Record().episodeTotal[0] = 1234;

    GfFakeGameServices services;
    services.ReportProgress();
    EXPECT_EQ(Record().percent[0], 100);
    EXPECT_EQ(Record().percent[5], 100);
    EXPECT_TRUE(services.totals.empty());
    EXPECT_TRUE(services.percents.empty());

    GfGameServices* stub = GfGameServices::Create();
    ASSERT_NE(stub, nullptr);
    Record().solvedCount[1] = 60;
    stub->ReportProgress();
    EXPECT_EQ(Record().percent[1], 100);
    delete stub;
}

TEST_F(GfGameServicesReport, SignedInSubmitsTheTotalAndEveryPercentageUpToAHundred) {
    for (int32_t e = 0; e < 16; ++e) {
        Record().episodeTotal[e] = e + 1;  // slots 9 to 15 count in the total
    }
    Record().solvedCount[0] = 30;  // raised to 100 before it is reported
    Record().percent[2] = 100;
    Record().percent[3] = 150;  // skipped
    Record().percent[8] = 101;  // skipped
    Record().percent[7] = 16;
    Record().percent[9] = 50;  // never reported

    GfFakeGameServices services;
    services.signedIn = true;
    services.ReportProgress();
    // The sixteen slots hold 1 to 16, and 16 * 17 / 2 = 136.
    EXPECT_EQ(services.totals, std::vector<int32_t>{136});
    const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 100}, {1, 0}, {2, 100}, {4, 0},
                                                               {5, 0},   {6, 0}, {7, 16}};
    EXPECT_EQ(services.percents, expected);

    // Damaged totals wrap as a 32-bit sum would.
    Record().episodeTotal[0] = INT_MAX;
    // Clearing the middle slots leaves INT_MAX + 1, which wraps to INT_MIN; the 1 sits in slot 15,
    // so the last slot must be summed too.
    for (int32_t e = 1; e < 16; ++e) {
        Record().episodeTotal[e] = 0;
    }
    Record().episodeTotal[15] = 1;
    services.ReportProgress();
    ASSERT_EQ(services.totals.size(), 2u);
    EXPECT_EQ(services.totals[1], INT_MIN);
}
