// Effect objects and the bubble burst.
#include "game/skins/effect_object.h"

#include "game/skins/effect_emitters.h"
#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_random.h"
#include "gfx/runtime/anim/gf_animation_clip.h"
#include "gfx/runtime/particles/gf_particle_controllers.h"
#include "gfx/runtime/particles/gf_particle_renderer.h"
#include "gfx/runtime/world/gf_game_world.h"

namespace {

// Runs effects that remove themselves. The EffectObject constructor loads and starts the clip and,
// for a one-shot clip, registers a callback that sets animationDone; Update polls that flag and
// the particles and kills the object when both are finished. The bubble burst hooks a keyframe of
// the same animation, and the spray it adds there keeps the object alive past the end of its clip.
GfAnimationClip* LoadClip(const char* path) {
    GfAssets* assets = GfAssets::Instance();
    return assets != nullptr ? assets->GetAnimationClip(path) : nullptr;
}

}  // namespace

EffectObject::EffectObject() {
    AddClassName("EffectObject");
}

EffectObject::EffectObject(const char* clipPath, bool loop) : EffectObject() {
    GfAnimation* animation = GetPlayer()->AddAnimation(kAnimationName, LoadClip(clipPath),
                                                       loop ? GfPlayMode::Loop : GfPlayMode::Once);
    // No callback is registered on this path, so animationDone stays false; the null check in
    // Update is what ends such an object.
    if (animation == nullptr) {
        return;
    }
    GetPlayer()->Play(kAnimationName, 0.0f);
    if (!loop) {
        animation->AddCallbackAtEnd(GfDelegate<void>(this, &EffectObject::OnAnimationDone));
    }
}

GfAnimation* EffectObject::GetEffectAnimation() const {
    return GetPlayer()->GetAnimation(kAnimationName);
}

void EffectObject::Update(float /*dt*/) {
    // A looping clip never satisfies the first half, so such an object lasts until something else
    // kills it.
    if ((animationDone || GetEffectAnimation() == nullptr) && !GetParticles().IsAnyAlive()) {
        Kill();
    }
}

EffectBubbleExplosion::EffectBubbleExplosion() : EffectObject(kClipPath, false) {
    AddClassName("EffectBubbleExplosion");
    // The base constructor has already added the animation, so it is found here unless the clip
    // was missing.
    if (GfAnimation* animation = GetEffectAnimation()) {
        animation->AddCallbackAtKeyframe(kBurstKeyframe,
                                         GfDelegate<void>(this, &EffectBubbleExplosion::Explode));
    }
}

void EffectBubbleExplosion::OnAdded() {
    const GfRect area = GetWorld() != nullptr ? GetWorld()->GetWorldRect() : GfRect();
    const float x = GfRandomFloat(0.0f, area.w);
    const float y = GfRandomFloat(0.0f, area.h);
    SetPosition(GfVec2(x, y));
}

void EffectBubbleExplosion::Explode() {
    const GfAnimation* animation = GetEffectAnimation();
    if (animation == nullptr || animation->GetClip() == nullptr) {
        return;
    }
    // Half the clip's width: a clip 80 wide gives a radius of 40, so the spray matches the
    // bubble's size.
    const float radius = animation->GetClip()->GetSize().x * 0.5f;
    auto* system = new GfParticleSystem(
        new ExplosionEmitter(GfVec2(0.0f, 0.0f), radius, 100.0f, 250.0f, 10.0f, 20.0f, 5.0f, 10.0f,
                             kSprayTexture, 1, 1, 100, 0.1f),
        new GfDefaultParticleRenderer());
    system->AddController(new GfMovementParticleController());
    system->AddController(new GfGravityParticleController(-125.0f));
    system->AddController(new GfAlphaParticleController3(100.0f, 220.0f, 50.0f));
    GetParticles().AddSystem(system);
}
