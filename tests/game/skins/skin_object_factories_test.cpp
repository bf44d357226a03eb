// The objects a skin makes by name are found from a program that links the game's object
// library, as the game's own executable does, without naming any of their classes.
#include <gtest/gtest.h>

#include <memory>

#include "gfx/runtime/world/gf_game_object.h"
#include "gfx/runtime/world/gf_game_object_factory.h"

namespace {

TEST(SkinObjectFactories, EveryNameASkinUsesMakesItsClass) {
    struct Case {
        const char* name;
        const char* className;
    };
    const Case cases[] = {
        {"GAnimatedObject", "GAnimatedObject"},
        {"EffectBubbleExplosion", "EffectBubbleExplosion"},
        {"EffectBubbleGenerator", "EffectBubbleGenerator"},
        {"Effect", "EffectObject"},
        {"EffectLeafGenerator", "EffectLeafGenerator"},
        {"EffectBunnyGenerator", "EffectBunnyGenerator"},
        {"EffectSnowGenerator", "EffectSnowGenerator"},
        {"effectsnowgenerator", "EffectSnowGenerator"},
        {"EFFECT", "EffectObject"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<GfGameObject> made(GfGameObjectFactory::CreateByName(c.name));
        ASSERT_NE(made, nullptr) << c.name;
        EXPECT_STREQ(made->GetClassNames().At(0).c_str(), c.className) << c.name;
    }
    // The burst ends itself as every effect does.
    std::unique_ptr<GfGameObject> bubble(
        GfGameObjectFactory::CreateByName("EffectBubbleExplosion"));
    EXPECT_TRUE(bubble->IsA("EffectObject"));
}

TEST(SkinObjectFactories, AnUnknownNameMakesNothing) {
    for (const char* name : {"EffectRain", "Effects", "", "GAnimatedObjec"}) {
        EXPECT_EQ(GfGameObjectFactory::CreateByName(name), nullptr) << name;
    }
}

}  // namespace
