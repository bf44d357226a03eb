// Choosing a skin as a player does: tokens earned by solving the first ten tutorial levels,
// then from the menu into the skin scene, a locked skin previewed, unlocked with those tokens
// and applied, the menu back in the new skin, and the choice still there after a restart.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "game/progress/save_record.h"
#include "tests/game/e2e/dotweave_driver.h"
#include "tests/game/e2e/menu_layout.h"
#include "tests/game/e2e/play_layout.h"
#include "tests/game/e2e/play_steps.h"
#include "tests/game/e2e/skin_layout.h"

namespace {

using skin_layout::kActionCentreX;
using skin_layout::kActionCentreY;
using skin_layout::SkinCentreX;
using skin_layout::SkinCentreY;

// The mean colour of a square of virtual units around a point.
DotweaveFrame::Rgb Around(const DotweaveDriver& game, const DotweaveFrame& frame, float x, float y,
                          float half) {
    const int left = game.ToWindowX(x - half);
    const int top = game.ToWindowY(y - half);
    return frame.MeanOf(left, top, game.ToWindowX(x + half) - left, game.ToWindowY(y + half) - top);
}

// A button's face, in the lit upper half, stands out from the backdrop just above it, at its
// left and right thirds (the caption sits in the middle).
bool ButtonShows(const DotweaveDriver& game, const DotweaveFrame& frame, float centreX,
                 float centreY) {
    const float gapY = centreY - skin_layout::kButtonHeight / 2.0f - 3.0f;
    for (float dx : {-skin_layout::kButtonWidth / 3.0f, skin_layout::kButtonWidth / 3.0f}) {
        const DotweaveFrame::Rgb face = Around(game, frame, centreX + dx, centreY - 20.0f, 3.0f);
        const DotweaveFrame::Rgb gap = Around(game, frame, centreX + dx, gapY, 1.0f);
        if (face.DistanceTo(gap) < 40) {
            return false;
        }
    }
    return true;
}

// The menu's lower buttons: at the top the water skin's light is as bright as a button.
bool MenuShows(const DotweaveDriver& game, const DotweaveFrame& frame) {
    for (int button : {menu_layout::kSkin, menu_layout::kOptions, menu_layout::kExit}) {
        if (!ButtonShows(game, frame, menu_layout::kColumnCentreX, menu_layout::CentreY(button))) {
            return false;
        }
    }
    return true;
}

// The skin scene: its skin buttons (two may blend into a backdrop: the checked one, pressed
// in, or one in the top row under the water skin's light) and the button in the corner.
bool SkinSceneShows(const DotweaveDriver& game, const DotweaveFrame& frame) {
    int shown = 0;
    for (int skin = 0; skin < 8; ++skin) {
        shown += ButtonShows(game, frame, SkinCentreX(skin), SkinCentreY(skin)) ? 1 : 0;
    }
    return shown >= 6 && ButtonShows(game, frame, kActionCentreX, kActionCentreY);
}

// The backdrop at a spot that neither the menu nor the skin scene covers, over a square large
// enough that a passing decoration hardly moves its mean.
DotweaveFrame::Rgb Backdrop(const DotweaveDriver& game, const DotweaveFrame& frame) {
    return Around(game, frame, 570.0f, 380.0f, 25.0f);
}

// The unlock price: the gold token just left of the corner button.
bool PriceShows(const DotweaveDriver& game, const DotweaveFrame& frame) {
    const DotweaveFrame::Rgb coin =
        Around(game, frame, kActionCentreX - skin_layout::kButtonWidth / 2.0f - 35.0f + 18.0f,
               kActionCentreY + 18.0f, 4.0f);
    return coin.r > 150 && coin.g > 100 && coin.b < 100;  // gold
}

}  // namespace

TEST(DotweaveSkins, ASkinUnlockedWithTokensEarnedInPlayAndAppliedStaysAfterARestart) {
    DotweaveDriver game;
    ASSERT_TRUE(game.Prepare(DotweaveDriver::Options()));
    ASSERT_TRUE(game.Start()) << game.Output();

    // A new player's token, and two more for each fifth tutorial level solved the first time.
    ASSERT_TRUE(OpenFromMenu(game, menu_layout::kTutorial)) << game.Output();
    for (int level = 0; level < 10; ++level) {
        SCOPED_TRACE(level);
        char path[40];
        std::snprintf(path, sizeof(path), "levels/tutorial/level%02d.txt", level);
        DotweaveFrame inPlay, box;
        ASSERT_TRUE(PlayLevel(game, play_layout::TutorialLevel(level), path, &inPlay, &box));
        if (level == 4) {
            box.SavePng(Shot("skin_e2e_token_box"));
        }
        ASSERT_TRUE(game.Click(play_layout::kBoxOk.x, play_layout::kBoxOk.y));
        SleepSeconds(1.5);
    }
    SaveRecord record;
    ASSERT_TRUE(ReadRecord(game.SaveFile(), &record));
    EXPECT_EQ(record.SolvedCount(0), 10);
    EXPECT_EQ(record.tokens, 5u);
    // Back to the menu, once the level choice has faded out.
    ASSERT_TRUE(game.Click(play_layout::kChoiceBackButton.x, play_layout::kChoiceBackButton.y));
    SleepSeconds(1.5);

    DotweaveFrame frame;
    ASSERT_TRUE(
        game.WaitFor([&](const DotweaveFrame& f) { return MenuShows(game, f); }, 30.0, &frame))
        << game.Output();
    SleepSeconds(2.5);  // the column's slide ends
    ASSERT_TRUE(game.Grab(&frame));
    const DotweaveFrame::Rgb defaultBackdrop = Backdrop(game, frame);

    // The skin scene, over the menu, in the skin in use.
    ASSERT_TRUE(game.Click(menu_layout::kColumnCentreX, menu_layout::CentreY(menu_layout::kSkin)));
    ASSERT_TRUE(
        game.WaitFor([&](const DotweaveFrame& f) { return SkinSceneShows(game, f); }, 5.0, &frame))
        << game.Output();
    frame.SavePng(Shot("skin_e2e_scene"));
    EXPECT_LT(Backdrop(game, frame).DistanceTo(defaultBackdrop), 30);

    // Water, locked: its preview at once, and Unlock with its price where Apply was.
    ASSERT_TRUE(game.Click(SkinCentreX(skin_layout::kWater), SkinCentreY(skin_layout::kWater)));
    ASSERT_TRUE(game.WaitFor(
        [&](const DotweaveFrame& f) {
            return Backdrop(game, f).DistanceTo(defaultBackdrop) >= 40 && SkinSceneShows(game, f);
        },
        3.0, &frame));
    SleepSeconds(0.5);
    ASSERT_TRUE(game.Grab(&frame));
    frame.SavePng(Shot("skin_e2e_water_locked"));
    const DotweaveFrame::Rgb waterBackdrop = Backdrop(game, frame);
    EXPECT_TRUE(PriceShows(game, frame));

    // Unlocking spends the five tokens and is saved at once.
    ASSERT_TRUE(game.Click(kActionCentreX, kActionCentreY));
    SleepSeconds(1.0);
    ASSERT_TRUE(ReadRecord(game.SaveFile(), &record));
    EXPECT_EQ(record.tokens, 0u);
    EXPECT_NE(record.skinUnlocked[skin_layout::kWater], 0);
    EXPECT_EQ(record.skinIndex, skin_layout::kDefault);
    ASSERT_TRUE(game.Grab(&frame));
    frame.SavePng(Shot("skin_e2e_water_unlocked"));
    EXPECT_FALSE(PriceShows(game, frame));  // Apply has taken Unlock's place

    // Apply: the game starts over at a menu in the water skin.
    ASSERT_TRUE(game.Click(kActionCentreX, kActionCentreY));
    auto waterMenu = [&](const DotweaveFrame& f) {
        return MenuShows(game, f) && Backdrop(game, f).DistanceTo(waterBackdrop) < 30;
    };
    ASSERT_TRUE(game.WaitFor(waterMenu, 10.0, &frame)) << game.Output();
    frame.SavePng(Shot("skin_e2e_menu_after"));
    ASSERT_TRUE(ReadRecord(game.SaveFile(), &record));
    EXPECT_EQ(record.skinIndex, skin_layout::kWater);

    // A restart keeps it: the menu in water again, and the skin scene opens on water.
    game.Stop();
    ASSERT_TRUE(game.Start()) << game.Output();
    ASSERT_TRUE(game.WaitFor(waterMenu, 30.0, &frame)) << game.Output();
    frame.SavePng(Shot("skin_e2e_menu_restarted"));
    SleepSeconds(2.5);
    ASSERT_TRUE(game.Click(menu_layout::kColumnCentreX, menu_layout::CentreY(menu_layout::kSkin)));
    ASSERT_TRUE(game.WaitFor(
        [&](const DotweaveFrame& f) {
            return SkinSceneShows(game, f) && Backdrop(game, f).DistanceTo(waterBackdrop) < 30;
        },
        5.0, &frame));

    // With no token left a locked skin shows its price on a disabled Unlock; back on water,
    // Apply only closes the scene.
    ASSERT_TRUE(game.Click(SkinCentreX(skin_layout::kDots), SkinCentreY(skin_layout::kDots)));
    ASSERT_TRUE(
        game.WaitFor([&](const DotweaveFrame& f) { return PriceShows(game, f); }, 3.0, &frame));
    frame.SavePng(Shot("skin_e2e_dots_too_dear"));
    ASSERT_TRUE(game.Click(kActionCentreX, kActionCentreY));  // disabled: nothing happens
    SleepSeconds(1.0);
    ASSERT_TRUE(ReadRecord(game.SaveFile(), &record));
    EXPECT_EQ(record.tokens, 0u);
    EXPECT_EQ(record.skinUnlocked[skin_layout::kDots], 0);
    ASSERT_TRUE(game.Click(SkinCentreX(skin_layout::kWater), SkinCentreY(skin_layout::kWater)));
    SleepSeconds(1.0);
    ASSERT_TRUE(game.Click(kActionCentreX, kActionCentreY));
    ASSERT_TRUE(game.WaitFor(waterMenu, 5.0, &frame)) << game.Output();
    EXPECT_TRUE(game.IsRunning());
    game.Stop();
    int code = -1;
    EXPECT_TRUE(game.WaitForExit(5.0, &code));
    EXPECT_EQ(code, 0);
}
