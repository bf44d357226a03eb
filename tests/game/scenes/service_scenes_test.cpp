// The rate prompt pops itself exactly once in the drain that made it, whatever rate.cfg
// holds, and decodes the file as a little-endian int32; the reward wait, left alone, never
// shows its failure box, and NO closes it.
#include "game/scenes/service_scenes.h"

#include <gtest/gtest.h>

#include <string>

#include "game/scenes/message_box_scene.h"
#include "game/scenes/scene_ids.h"
#include "gfx/runtime/gui/gf_gui_button.h"
#include "tests/game/scenes/play_fixture.h"
#include "tests/gfx/runtime/gf_test_scene_creator.h"

namespace {

constexpr int32_t kBelow = 952;
GfTestSceneCreator<PlayProbeScene> gBelowCreator(kBelow);

class ServiceScenesTest : public GameSceneTest {
protected:
    PlayProbeScene* Start() {
        game->SwitchScene(kBelow);
        Step();
        return static_cast<PlayProbeScene*>(game->GetTopScene());
    }
};

TEST_F(ServiceScenesTest, TheRatePromptPopsOnceInTheDrainThatMadeIt) {
    const struct {
        const char* name;
        bool write;
        std::string bytes;
        int32_t mode;
    } cases[] = {
        {"missing", false, "", 1},
        {"empty", true, "", 1},
        {"three bytes", true, std::string("\0\0\0", 3), 1},
        {"zero", true, std::string("\0\0\0\0", 4), 0},
        {"seven, then more", true, std::string("\x07\0\0\0\x01\x02", 6), 7},
        {"little-endian", true, std::string("\x01\x02\x03\x84", 4),
         static_cast<int32_t>(0x84030201u)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir_ + "/data/rate.cfg");
        if (c.write) {
            WriteData("rate.cfg", c.bytes);
        }
        PlayProbeScene* below = Start();
        // Over a second scene, so a second pop would show.
        game->PushScene(kBelow, false);
        Step();
        auto* top = static_cast<PlayProbeScene*>(game->GetTopScene());
        game->PushScene(kSceneRate, true);
        Step();
        EXPECT_EQ(game->GetTopScene(), top);
        EXPECT_EQ(game->GetSceneCount(), 2);
        ASSERT_EQ(top->uncovered.size(), 1u);
        EXPECT_EQ(top->uncovered[0].poppedId, kSceneRate);
        EXPECT_EQ(top->uncovered[0].result, 0);
        EXPECT_TRUE(below->uncovered.empty());
        // The mode read, and one pop between the constructor and Init, whichever queues it.
        {
            RateScene probe;
            EXPECT_EQ(probe.rateMode, c.mode);
            probe.Init(nullptr);
            probe.Init(nullptr);
        }
        Step();
        EXPECT_EQ(game->GetSceneCount(), 1);
    }
}

TEST_F(ServiceScenesTest, TheRewardWaitLeftAloneShowsNoBoxAndNoClosesIt) {
    PlayProbeScene* below = Start();
    game->PushScene(kSceneRewardWait, true);
    Step();
    auto* wait = dynamic_cast<RewardedAdsScene*>(game->GetTopScene());
    ASSERT_NE(wait, nullptr);
    EXPECT_TRUE(wait->waitTimer.paused);
    ASSERT_NE(wait->noButton, nullptr);
    EXPECT_EQ(wait->noButton->GetBounds(), GfRect(744.0f, 480.0f, 240.0f, 80.0f));
    Step(200);  // well past the 5 s wait
    EXPECT_EQ(game->GetTopScene(), wait);

    // Were the wait running, its end would ask the player, and OK would leave.
    wait->waitTimer.paused = false;
    Step(152);
    auto* box = dynamic_cast<MessageBoxScene*>(game->GetTopScene());
    ASSERT_NE(box, nullptr);
    box->OnBack();
    Step();
    EXPECT_EQ(game->GetTopScene(), below);

    game->PushScene(kSceneRewardWait, true);
    Step();
    wait = dynamic_cast<RewardedAdsScene*>(game->GetTopScene());
    ASSERT_NE(wait, nullptr);
    wait->OnClick(wait->noButton);
    Step();
    EXPECT_EQ(game->GetTopScene(), below);
}

}  // namespace
