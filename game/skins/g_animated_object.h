// GAnimatedObject: a skin's decoration: a clip played once at a random place of the world,
// optionally tinted at random, gone when the clip ends.
#pragma once

#include "gfx/core/gf_string.h"
#include "gfx/runtime/world/gf_game_object.h"

// Made by the factory name "GAnimatedObject"; the runner sets the two fields before it hands
// the object to a world.
class GAnimatedObject : public GfGameObject {
public:
    static constexpr int32_t kTintMin = 100;  // each channel, alpha included
    static constexpr int32_t kTintMax = 220;

    GAnimatedObject();

    // Placed and sized to the clip, which starts; without a clip the object is killed at once.
    void OnAdded() override;

    GfString_c animationPath;
    bool randomTint = false;
};
