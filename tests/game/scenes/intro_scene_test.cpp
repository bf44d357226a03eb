// The intro's chain: the maker's logo, then the game's, then the fade into the menu, with the
// clips there or missing; a release skips; the credit line along the bottom.
#include "game/scenes/intro_scene.h"

#include <gtest/gtest.h>

#include <string>

#include "game/scenes/scene_ids.h"
#include "gfx/runtime/anim/gf_animation_player.h"
#include "gfx/runtime/gui/gf_gui_label.h"
#include "gfx/runtime/gui/gf_scene_gui.h"
#include "tests/game/scenes/scene_fixture.h"
#include "tests/gfx/runtime/anim/gf_anim_fixture.h"

namespace {

std::string Clip(int frames) {
    using namespace gf_anim_test;
    return Lines(
        {Header(1, 200, 100), LayerLine("art", "", 2), Key::At(0).Line(), Key::At(frames).Line()});
}

class IntroSceneTest : public GameSceneTest {
protected:
    IntroScene* StartIntro() {
        game->SwitchScene(kSceneIntro);
        Step();
        return static_cast<IntroScene*>(game->GetTopScene());
    }
    static const char* Playing(IntroScene* intro) {
        GfAnimationPlayer* player = intro->logoControl->mainAnimations.ChosenPlayer(0);
        return player != nullptr && player->GetCurrent() != nullptr
                   ? player->GetCurrent()->GetName()
                   : "";
    }
    // Steps until the menu is the scene; the steps taken, 0 when it never comes.
    int StepsUntilMenu(int limit = 200) {
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (game->GetCurrentSceneId() == kSceneMenu) {
                return i;
            }
        }
        return 0;
    }
};

}  // namespace

TEST_F(IntroSceneTest, TheMakersLogoLeadsToTheGameLogoAndItsEndToTheMenu) {
    // 12 frames each (0.5 s), fades of 8 (1/3 s).
    WriteData("screen/high/gui/brixmoor/intro.act", Clip(12));
    WriteData("screen/high/gui/logo/intro.act", Clip(12));
    WriteData("screen/high/gui/skin_default/fadeout.act", Clip(8));
    IntroScene* intro = StartIntro();
    ASSERT_EQ(game->GetCurrentSceneId(), kSceneIntro);
    EXPECT_STREQ(Playing(intro), "brixmoor");
    // The maker's clip ends in its 16th step (the push ran the first), inside the player's
    // own update, which then goes on with the game's logo.
    Step(14);
    EXPECT_STREQ(Playing(intro), "brixmoor");
    Step();
    EXPECT_STREQ(Playing(intro), "logo");
    EXPECT_FALSE(intro->IsTransitionRunning());
    // The logo's end starts the fade-out; its end switches to the menu.
    const int steps = StepsUntilMenu();
    EXPECT_GE(steps, 15 + 11);
    EXPECT_LE(steps, 16 + 11);
}

TEST_F(IntroSceneTest, MissingLogosStillReachTheMenu) {
    const struct {
        const char* name;
        bool maker;
        bool logo;
        const char* firstPlaying;
        bool leavingAtOnce;
    } cases[] = {
        {"no maker's logo", false, true, "logo", false},
        {"no game logo", true, false, "brixmoor", false},
        {"neither", false, false, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir_ + "/data/screen");
        assets->UnloadAnimationClips();
        if (c.maker) {
            WriteData("screen/high/gui/brixmoor/intro.act", Clip(6));
        }
        if (c.logo) {
            WriteData("screen/high/gui/logo/intro.act", Clip(6));
        }
        WriteData("screen/high/gui/skin_default/fadeout.act", Clip(8));
        IntroScene* intro = StartIntro();
        ASSERT_EQ(game->GetCurrentSceneId(), kSceneIntro);
        EXPECT_STREQ(Playing(intro), c.firstPlaying);
        EXPECT_EQ(intro->IsTransitionRunning(), c.leavingAtOnce);
        EXPECT_GT(StepsUntilMenu(), 0);
    }
}

TEST_F(IntroSceneTest, AReleaseSkipsToTheMenuAndTheFadeTakesLaterReleases) {
    WriteData("screen/high/gui/brixmoor/intro.act", Clip(240));
    WriteData("screen/high/gui/logo/intro.act", Clip(240));
    WriteData("screen/high/gui/skin_default/fadeout.act", Clip(8));
    IntroScene* intro = StartIntro();
    Step(3);
    Click(100, 100);
    EXPECT_TRUE(intro->IsTransitionRunning());
    EXPECT_STREQ(Playing(intro), "brixmoor");
    Click(100, 100);  // on the cover
    // The fade took its first step in the step of the release: 11 in all.
    EXPECT_EQ(StepsUntilMenu(), 8);
    EXPECT_EQ(game->GetSceneCount(), 1);
}

TEST_F(IntroSceneTest, TheCreditTakesTheBottomSixtyUnitsInEitherOrientation) {
    WriteData("screen/high/gui/brixmoor/intro.act", Clip(24));
    for (GfVec2i screen : {GfVec2i(1024, 600), GfVec2i(600, 1024)}) {
        SCOPED_TRACE(screen.x);
        GfSetScreenSize(screen.x, screen.y);
        IntroScene* intro = StartIntro();
        GfGuiLabel* credit = nullptr;
        for (GfListIterator<GfGuiControl*> it(intro->gui->children); !it.IsAtEnd(); it.Next()) {
            if (it.GetCurrent()->IsA("GfGuiLabel")) {
                credit = static_cast<GfGuiLabel*>(it.GetCurrent());
            }
        }
        ASSERT_NE(credit, nullptr);
        const GfRect bounds = credit->GetBounds();
        EXPECT_FLOAT_EQ(bounds.x, 0.0f);
        EXPECT_FLOAT_EQ(bounds.y, static_cast<float>(screen.y - 60));
        EXPECT_FLOAT_EQ(bounds.w, static_cast<float>(screen.x));
        EXPECT_FLOAT_EQ(bounds.h, 60.0f);
        EXPECT_FALSE(credit->text.IsEmpty());
        EXPECT_FALSE(credit->IsInputEnabled());  // a release on it still skips
    }
}
