// EffectObject: a game object that carries an effect (a clip, particles or both) and ends
// itself once its clip is done and its particles have died out; EffectBubbleExplosion, a
// bubble that bursts into a spray.
#pragma once

#include "gfx/runtime/world/gf_game_object.h"

class GfAnimation;

// Made by the factory name "Effect" with neither clip nor particles: it ends at its first
// update.
class EffectObject : public GfGameObject {
public:
    static constexpr const char* kAnimationName = "anim";

    EffectObject();
    // Plays the clip as "anim", looping or once; a clip played once marks the object done at
    // its end. A looping one is never done. A missing clip leaves no "anim" at all.
    EffectObject(const char* clipPath, bool loop);

    // Kills the object when its clip is done (or it has none) and no particle system of it
    // is alive.
    void Update(float dt) override;

    bool IsAnimationDone() const { return animationDone; }

protected:
    // The "anim" animation, null when the clip was missing.
    GfAnimation* GetEffectAnimation() const;

private:
    void OnAnimationDone() { animationDone = true; }

    bool animationDone = false;
};

// A bubble at a random point of the world that bursts at its clip's "explode" keyframe into
// a short spray of small bubbles from its centre. A clip without that keyframe ends without
// a spray.
class EffectBubbleExplosion : public EffectObject {
public:
    static constexpr const char* kClipPath = "screen:anims/bubble_explode.act";
    static constexpr const char* kBurstKeyframe = "explode";
    static constexpr const char* kSprayTexture = "screen:anims/bubble.png";

    EffectBubbleExplosion();

    void OnAdded() override;

private:
    void Explode();
};
