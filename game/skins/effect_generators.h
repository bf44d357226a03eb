// The four particle effects of the skins: bubbles rising, leaves falling, bunnies hopping and
// snow drifting. Each is one particle system over the world's bounds, prewarmed, that runs
// as long as its world.
#pragma once

#include "gfx/runtime/world/gf_game_object.h"

// Each builds its system when added to a world and stays at the world's origin, so its
// particles live in world coordinates.
class EffectBubbleGenerator : public GfGameObject {
public:
    EffectBubbleGenerator();
    void OnAdded() override;
};

class EffectLeafGenerator : public GfGameObject {
public:
    EffectLeafGenerator();
    void OnAdded() override;
};

class EffectBunnyGenerator : public GfGameObject {
public:
    EffectBunnyGenerator();
    void OnAdded() override;
};

class EffectSnowGenerator : public GfGameObject {
public:
    EffectSnowGenerator();
    void OnAdded() override;
};
