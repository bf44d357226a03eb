// The factories of the objects a skin makes by name: its decorations and its effects. They
// register from static objects of the game's object library, in this order, before main.
#include "game/skins/effect_generators.h"
#include "game/skins/effect_object.h"
#include "game/skins/g_animated_object.h"
#include "gfx/runtime/world/gf_game_object_factory.h"

namespace {

using GfGameObjectFactory_GAnimatedObject = GfGameObjectFactoryFor<GAnimatedObject>;
using GfGameObjectFactory_EffectBubbleExplosion = GfGameObjectFactoryFor<EffectBubbleExplosion>;
using GfGameObjectFactory_EffectBubbleGenerator = GfGameObjectFactoryFor<EffectBubbleGenerator>;
using GfGameObjectFactory_EffectObject = GfGameObjectFactoryFor<EffectObject>;
using GfGameObjectFactory_EffectLeafGenerator = GfGameObjectFactoryFor<EffectLeafGenerator>;
using GfGameObjectFactory_EffectBunnyGenerator = GfGameObjectFactoryFor<EffectBunnyGenerator>;
using GfGameObjectFactory_EffectSnowGenerator = GfGameObjectFactoryFor<EffectSnowGenerator>;

GfGameObjectFactory_GAnimatedObject gAnimatedObjectFactory("GAnimatedObject");
GfGameObjectFactory_EffectBubbleExplosion gBubbleExplosionFactory("EffectBubbleExplosion");
GfGameObjectFactory_EffectBubbleGenerator gBubbleGeneratorFactory("EffectBubbleGenerator");
GfGameObjectFactory_EffectObject gEffectFactory("Effect");
GfGameObjectFactory_EffectLeafGenerator gLeafGeneratorFactory("EffectLeafGenerator");
GfGameObjectFactory_EffectBunnyGenerator gBunnyGeneratorFactory("EffectBunnyGenerator");
GfGameObjectFactory_EffectSnowGenerator gSnowGeneratorFactory("EffectSnowGenerator");

}  // namespace
