// Effect objects end once their clip is done and their particles are gone: a bare "Effect" at
// its first update, a clip played once at its end, a looping one never; the bubble burst
// with its spray, without its keyframe, and without its clip.
#include "game/skins/effect_object.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/skins/effect_emitters.h"
#include "game/skins/game_skin.h"
#include "gfx/runtime/particles/gf_particle_controllers.h"
#include "gfx/runtime/particles/gf_particle_renderer.h"
#include "gfx/runtime/world/gf_game_object_factory.h"
#include "tests/game/skins/skin_fixture.h"

namespace {

using skin_test::SkinTest;

// Lets the tests measure an effect's life in world updates of 33 ms.
class Effects : public SkinTest {
protected:
    // Updates until the decoration layer is empty; the number of updates that took, or -1
    // when it is not empty after `limit`.
    int UpdatesUntilGone(int limit) {
        for (int update = 1; update <= limit; ++update) {
            world->Update();
            // An object that was added but not yet taken in is pending and in no layer, so an
            // empty layer alone would count it as gone too early.
            if (Layer(kSkinDecorationLayer).empty() && world->GetPendingCount() == 0) {
                return update;
            }
        }
        return -1;
    }
};

TEST_F(Effects, ABareEffectEndsAtItsFirstUpdate) {
    GfGameObject* bare = GfGameObjectFactory::CreateByName("Effect");
    ASSERT_NE(bare, nullptr);
    // The factory name "Effect" differs from the class name that the object answers to.
    EXPECT_TRUE(bare->IsA("EffectObject"));
    world->AddObject(bare, kSkinDecorationLayer);
    EXPECT_EQ(UpdatesUntilGone(10), 1);
}

TEST_F(Effects, AClipPlayedOnceEndsTheEffectAndALoopingOneKeepsIt) {
    // 0.5 s: over in the 16th update of 33 ms.
    WriteData("screen/high/anims/blink.act", skin_test::OneLayerClip(40, 40, 12));
    auto* once = new EffectObject("screen:anims/blink.act", false);
    world->AddObject(once, kSkinDecorationLayer);
    // Fifteen updates make 495 ms, just short of the clip's 500 ms, and the sixteenth reaches 528
    // ms.
    EXPECT_EQ(UpdatesUntilGone(100), 16);

    auto* looping = new EffectObject("screen:anims/blink.act", true);
    world->AddObject(looping, kSkinDecorationLayer);
    // A hundred updates are 3.3 s, more than six rounds of the clip.
    EXPECT_EQ(UpdatesUntilGone(100), -1);
    EXPECT_FALSE(looping->IsAnimationDone());
    EXPECT_EQ(looping->GetPlayer()->GetCurrent()->GetMode(), GfPlayMode::Loop);

    auto* missing = new EffectObject("screen:anims/none.act", true);
    EXPECT_EQ(missing->GetPlayer()->GetCurrent(), nullptr);
    // The looping effect has to go first, or the layer would never empty and the count below would
    // be -1. Both objects leave in the same update.
    looping->Kill();
    world->AddObject(missing, kSkinDecorationLayer);
    EXPECT_EQ(UpdatesUntilGone(10), 1) << "no clip, nothing to wait for";
}

TEST_F(Effects, ABubbleBurstsAtItsKeyframeAndLastsUntilItsSprayHasGone) {
    struct Case {
        const char* what;
        std::string clip;  // "" for none
        bool sprays;
        int goneFirst, goneLast;  // the update that deletes it
    };
    // 120 x 120, 0.5 s, "explode" at 0.25 s (the 8th update). The spray stops after 0.1 s;
    // its bubbles live 5 to 10 s.
    const Case cases[] = {
        {"with the keyframe", skin_test::OneLayerClip(120, 120, 12, 6, "explode"), true, 160, 330},
        {"without it", skin_test::OneLayerClip(120, 120, 12, 6, "pop"), false, 16, 16},
        {"without a clip", "", false, 1, 1},
    };
    // All cases use the same clip path, so the cached clip is unloaded and the old file removed
    // before each one. Without that, a case could play the clip of the case before it, and the
    // last one would still find a clip.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GfAssets::Instance()->UnloadAnimationClips();
        std::remove((folder.root + "/data/screen/high/anims/bubble_explode.act").c_str());
        if (!c.clip.empty()) {
            WriteData("screen/high/anims/bubble_explode.act", c.clip);
        }
        GfGameObject* bubble = GfGameObjectFactory::CreateByName("EffectBubbleExplosion");
        ASSERT_NE(bubble, nullptr);
        world->AddObject(bubble, kSkinDecorationLayer);
        world->Update();
        // Without a clip the bubble is already deleted by the update above, so its pointer must
        // not be used any more.
        if (c.goneFirst == 1) {
            EXPECT_TRUE(Layer(kSkinDecorationLayer).empty());
            continue;
        }
        const GfVec2 at = bubble->GetTransform().position;
        EXPECT_GE(at.x, 0.0f);
        EXPECT_LE(at.x, skin_test::kWidth);
        EXPECT_GE(at.y, 0.0f);
        EXPECT_LE(at.y, skin_test::kHeight);
        // Seven updates make 231 ms, short of the keyframe at 250 ms. The next one reaches 264 ms
        // and fires it.
        for (int update = 2; update <= 7; ++update) {
            world->Update();
        }
        EXPECT_EQ(bubble->GetParticles().GetCount(), 0) << "not yet";
        world->Update();
        ASSERT_EQ(bubble->GetParticles().GetCount(), c.sprays ? 1 : 0);
        if (c.sprays) {
            GfParticleSystem* spray = bubble->GetParticles().Get(0);
            auto* e = dynamic_cast<ExplosionEmitter*>(spray->GetEmitter(0));
            ASSERT_NE(e, nullptr);
            // The burst is centred on (0, 0) and not on the bubble's position in the world.
            EXPECT_EQ(e->center, GfVec2(0, 0));
            EXPECT_EQ(e->maxRadius, 60.0f);
            EXPECT_EQ(e->speedMin, 100.0f);
            EXPECT_EQ(e->speedMax, 250.0f);
            EXPECT_EQ(e->sizeMin, 10.0f);
            EXPECT_EQ(e->sizeMax, 20.0f);
            EXPECT_EQ(e->lifetimeMin, 5.0f);
            EXPECT_EQ(e->lifetimeMax, 10.0f);
            EXPECT_EQ(e->GetRate(), 100u);
            // Comparing pointers works because the assets hand out the same image for the same
            // path.
            EXPECT_EQ(e->texture, GfAssets::Instance()->GetImage("screen:anims/bubble.png"));
            EXPECT_EQ(e->columns * e->rows, 1);
            auto* renderer = dynamic_cast<GfDefaultParticleRenderer*>(e->GetRenderer());
            ASSERT_NE(renderer, nullptr);
            EXPECT_FALSE(renderer->rotate);
            ASSERT_EQ(spray->GetControllerCount(), 3);
            EXPECT_STREQ(spray->GetController(0)->GetName(), "movement");
            auto* gravity = dynamic_cast<GfGravityParticleController*>(spray->GetController(1));
            ASSERT_NE(gravity, nullptr);
            EXPECT_EQ(gravity->gravity, -125.0f);
            auto* alpha = dynamic_cast<GfAlphaParticleController3*>(spray->GetController(2));
            ASSERT_NE(alpha, nullptr);
            EXPECT_EQ(alpha->alphaStart, 100.0f);
            EXPECT_EQ(alpha->alphaMiddle, 220.0f);
            EXPECT_EQ(alpha->alphaEnd, 50.0f);
            // These eight updates add 264 ms, well past the spray's 0.1 s, and the sixteenth
            // update also ends the clip.
            for (int update = 9; update <= 16; ++update) {
                world->Update();
            }
            EXPECT_TRUE(e->IsStopped()) << "a burst of 0.1 s";
            // A rate of 100 a second over 0.1 s gives about 10 bubbles, and the bounds allow for
            // the coarse 33 ms steps. None has died yet, as each lives at least 5 s.
            EXPECT_GE(e->GetParticleCount(), 8);
            EXPECT_LE(e->GetParticleCount(), 11);
            // The clip is over but the bubble is still there, so from here on only its particles
            // keep it alive.
            EXPECT_TRUE(static_cast<EffectObject*>(bubble)->IsAnimationDone());
        }
        // The helper counts from its own first update, so the updates already made are added: 16
        // with a spray, 8 without. An effect that never ends gives -1, hence 15 or 7, which falls
        // below the lower bound and fails.
        const int done = UpdatesUntilGone(400) + (c.sprays ? 16 : 8);
        // The spray starts at about 0.26 s and its bubbles live at least 5 s, so the effect cannot
        // end before update 160, at 5.28 s. Update 330, at 10.89 s, leaves room for a last bubble
        // that lives the full 10 s.
        EXPECT_GE(done, c.goneFirst);
        EXPECT_LE(done, c.goneLast);
    }
}

}  // namespace
