// The runner: each skin's planes and effect on their layers, one timer per decoration entry,
// decorations spawned on layer 10 within their intervals with the skin's tint flag, unknown
// class names skipped, and the water skin's bursts kept off the game scene.
#include "game/skins/game_skin_runner.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/skins/g_animated_object.h"
#include "game/skins/g_screen_planes.h"
#include "game/skins/game_skin.h"
#include "gfx/runtime/gf_game.h"
#include "gfx/runtime/gf_scene.h"
#include "tests/game/skins/skin_fixture.h"
#include "tests/gfx/runtime/gf_test_scene_creator.h"

namespace {

using skin_test::SkinTest;

class Runner : public SkinTest {
protected:
    void SetUp() override {
        SkinTest::SetUp();
        // Every decoration clip lasts 0.5 s.
        for (const char* clip :
             {"anims/rect1.act", "anims/rect2.act", "anims/rect3.act", "anims/rect4.act",
              "anims/dot_line1.act", "anims/dot_line2.act", "gui/skin_paper/line_h.act",
              "gui/skin_halloween/eyes.act", "anims/bubble_explode.act"}) {
            WriteData(std::string("screen/high/") + clip, skin_test::OneLayerClip(80, 40, 12));
        }
    }
};

TEST_F(Runner, StartsEachSkinWithItsPlanesEffectAndTimers) {
    struct Case {
        const char* skin;
        std::string layers;  // after the first update
        int timers;
    };
    const Case cases[] = {
        {"default", "9:GBackgroundPlane 15:GOverlayPlane", 4},
        {"water", "9:GBackgroundPlane 10:EffectBubbleGenerator", 1},
        {"dots", "9:GBackgroundPlane 15:GOverlayPlane", 2},
        {"nature", "9:GBackgroundPlane 10:EffectLeafGenerator", 0},
        {"paper", "9:GBackgroundPlane", 2},
        {"fluffaria", "9:GBackgroundPlane 10:EffectBunnyGenerator", 0},
        {"halloween", "9:GBackgroundPlane", 1},
        {"winter", "9:GBackgroundPlane 10:EffectSnowGenerator", 0},
        {"no such skin", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        NewWorld();
        GameSkinRunner runner(c.skin);
        ASSERT_NE(runner.skin, nullptr);
        ASSERT_EQ(runner.GetTimerCount(), c.timers);
        for (int32_t i = 0; i < runner.GetTimerCount(); ++i) {
            EXPECT_FALSE(runner.GetTimer(i)->paused);
            EXPECT_EQ(runner.GetTimer(i)->elapsed, 0.0f);
        }
        runner.Start(world.get());
        EXPECT_EQ(Contents(), "") << "objects join the world at its next update";
        world->Update();
        EXPECT_EQ(Contents(), c.layers);
        for (int32_t z : {kSkinBackgroundLayer, kSkinOverlayLayer}) {
            for (GfGameObject* plane : Layer(z)) {
                auto* background = dynamic_cast<GBackgroundPlane*>(plane);
                auto* overlay = dynamic_cast<GOverlayPlane*>(plane);
                EXPECT_EQ(background != nullptr ? background->skin : overlay->skin, runner.skin);
            }
        }
        NewWorld();  // before the runner goes, as a scene tears down
    }
}

// A fresh period is drawn on every update and the timer keeps what it ran over, so a spawn
// comes at the first update whose elapsed time reaches that update's draw.
TEST_F(Runner, SpawnsEachDecorationOnLayer10WithinItsInterval) {
    struct Case {
        const char* skin;
        bool tint;
        std::map<std::string, std::pair<float, float>> intervals;  // by clip
    };
    const Case cases[] = {
        {"default",
         true,
         {{"screen:anims/rect1.act", {4.0f, 6.0f}},
          {"screen:anims/rect2.act", {4.0f, 6.0f}},
          {"screen:anims/rect3.act", {2.0f, 3.5f}},
          {"screen:anims/rect4.act", {2.0f, 3.5f}}}},
        {"halloween", false, {{"skin:eyes.act", {5.0f, 10.0f}}}},
    };
    const float step = skin_test::kStepMs / 1000.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        NewWorld();
        GameSkinRunner runner(c.skin);
        runner.Start(world.get());
        world->Update();
        std::map<std::string, std::vector<float>> spawns;  // times, by clip
        const int updates = 1800;                          // 59.4 s
        for (int update = 1; update <= updates; ++update) {
            const int before = world->GetPendingCount();
            runner.Update(world.get());
            ASSERT_LE(world->GetPendingCount() - before, static_cast<int>(c.intervals.size()));
            for (GfListIterator<GfGameWorld::Layer*> it(world->GetLayers()); !it.IsAtEnd();
                 it.Next()) {
                ASSERT_TRUE(it.GetCurrent()->z <= kSkinOverlayLayer);
            }
            // The newcomers are queued: they wait for the world's update.
            world->Update();
            for (GfGameObject* object : Layer(kSkinDecorationLayer)) {
                auto* decoration = dynamic_cast<GAnimatedObject*>(object);
                ASSERT_NE(decoration, nullptr);
                EXPECT_EQ(decoration->GetLayerZ(), kSkinDecorationLayer);
                EXPECT_EQ(decoration->randomTint, c.tint);
                EXPECT_EQ(decoration->GetPlayer()->IsTintEnabled(), c.tint);
                // Just added: its clip has run one step.
                if (decoration->GetPlayer()->GetCurrent()->GetTime() == step) {
                    spawns[decoration->animationPath.c_str()].push_back(update * step);
                }
            }
        }
        ASSERT_EQ(spawns.size(), c.intervals.size());
        for (const auto& [clip, times] : spawns) {
            SCOPED_TRACE(clip);
            const auto [lo, hi] = c.intervals.at(clip);
            ASSERT_GE(times.size(), static_cast<size_t>(updates * step / hi) - 1);
            ASSERT_LE(times.size(), static_cast<size_t>(updates * step / lo));
            float last = 0.0f;
            float shortest = hi, longest = 0.0f;
            for (size_t k = 1; k <= times.size(); ++k) {
                const float t = times[k - 1];
                // The k-th spawn comes after k periods drawn within the interval, plus what
                // the last firing kept over.
                EXPECT_GE(t, k * lo - step) << k;
                EXPECT_LE(t, k * hi + (hi - lo) + step) << k;
                EXPECT_LE(t - last, hi + step) << "never longer than the interval";
                shortest = std::min(shortest, t - last);
                longest = std::max(longest, t - last);
                last = t;
            }
            EXPECT_GT(longest, shortest + 2 * step) << "the gaps vary";
        }
    }
}

TEST_F(Runner, AnUnknownClassNameSpawnsNothingWhileItsTimerGoesOn) {
    GameSkinRunner runner("default");
    for (GfListIterator<GameSkin::RandomAnimation> it(runner.skin->randomAnimations); !it.IsAtEnd();
         it.Next()) {
        // The entries belong to the skin; the test changes them in place.
        const_cast<GameSkin::RandomAnimation&>(it.GetCurrent()).className = "NoSuchObject";
    }
    runner.Start(world.get());
    for (int update = 0; update < 600; ++update) {
        runner.Update(world.get());
        world->Update();
        ASSERT_EQ(world->GetPendingCount(), 0);
        ASSERT_TRUE(Layer(kSkinDecorationLayer).empty());
    }
    // 19.8 s: each timer has fired and kept only what was over.
    for (int32_t i = 0; i < runner.GetTimerCount(); ++i) {
        EXPECT_LT(runner.GetTimer(i)->elapsed, 6.0f);
    }
}

// A scene that builds its backdrop as the game's animated scenes do, and runs it for 10 s.
struct BackdropScene : GfScene {
    explicit BackdropScene(int32_t id) {
        sceneId = id;
        GfGameWorld world;
        world.SetView(GfVec2(1024, 600), GfRect(0, 0, 1024, 600), false);
        GameSkinRunner runner("water");
        timers[id] = runner.GetTimerCount();
        runner.Start(&world);
        for (int update = 0; update < 300; ++update) {
            runner.Update(&world);
            world.Update();
            for (GfListIterator<GfGameObject*> it(world.FindLayer(10)->objects); !it.IsAtEnd();
                 it.Next()) {
                seen[id].insert(it.GetCurrent()->GetClassNames().At(0).c_str());
            }
        }
    }
    static inline std::map<int32_t, int> timers;
    static inline std::map<int32_t, std::set<std::string>> seen;
};

TEST_F(Runner, WaterBurstsItsBubblesEverywhereButInTheGameScene) {
    // The game's own scenes answer ids 1 and 2 first: each is pushed, and the backdrop is
    // built while it is the scene last pushed.
    GfGame::Create();
    for (int32_t id : {1, 2}) {
        GfGame::Instance()->PushScene(id, false);
        GfGame::Instance()->Update();
        ASSERT_EQ(GfGame::Instance()->GetLastPushedSceneId(), id);
        BackdropScene backdrop(id);
    }
    GfGame::Destroy();
    EXPECT_EQ(BackdropScene::timers[1], 1);
    EXPECT_EQ(BackdropScene::seen[1],
              (std::set<std::string>{"EffectBubbleGenerator", "EffectBubbleExplosion"}));
    EXPECT_EQ(BackdropScene::timers[2], 0);
    EXPECT_EQ(BackdropScene::seen[2], std::set<std::string>{"EffectBubbleGenerator"});
}

}  // namespace
