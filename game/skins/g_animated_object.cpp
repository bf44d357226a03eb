// The decoration: a one-shot clip at a random point.
#include "game/skins/g_animated_object.h"

#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_random.h"
#include "gfx/runtime/anim/gf_animation_clip.h"
#include "gfx/runtime/world/gf_game_world.h"

namespace {

// Sets up a clip that plays once and then kills its own object. The work is done in OnAdded
// because it needs the world's size and the fields filled in after construction: it picks a
// position, adds and starts the clip, hooks Kill to its end and applies the optional tint.
const char* const kAnimationName = "animation";

}  // namespace

GAnimatedObject::GAnimatedObject() {
    AddClassName("GAnimatedObject");
}

void GAnimatedObject::OnAdded() {
    GfAssets* assets = GfAssets::Instance();
    GfAnimationClip* clip =
        assets != nullptr ? assets->GetAnimationClip(animationPath.c_str()) : nullptr;
    const GfRect area = GetWorld() != nullptr ? GetWorld()->GetWorldRect() : GfRect();
    const float x = GfRandomFloat(0.0f, area.w);
    const float y = GfRandomFloat(0.0f, area.h);
    SetPosition(GfVec2(x, y));
    // Without a clip there is no end to wait for.
    GfAnimation* animation = clip != nullptr
                                 ? GetPlayer()->AddAnimation(kAnimationName, clip, GfPlayMode::Once)
                                 : nullptr;
    // Also covers a clip that the player did not accept. Past this point clip is known to be
    // non-null, which SetSize below relies on.
    if (animation == nullptr) {
        Kill();
        return;
    }
    SetSize(clip->GetSize());
    animation->AddCallbackAtEnd(GfDelegate<void>(this, &GfGameObject::Kill));
    GetPlayer()->Play(kAnimationName, 0.0f);
    if (randomTint) {
        // Separate statements fix the order of the random draws, which C++ leaves open for
        // function arguments. The limits 100 and 220 fit a byte, so the casts lose nothing.
        const int32_t a = GfRandomInt(kTintMin, kTintMax);
        const int32_t b = GfRandomInt(kTintMin, kTintMax);
        const int32_t g = GfRandomInt(kTintMin, kTintMax);
        const int32_t r = GfRandomInt(kTintMin, kTintMax);
        GetPlayer()->SetTint(GfColorRGBA(static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                                         static_cast<uint8_t>(b), static_cast<uint8_t>(a)));
        GetPlayer()->SetTintEnabled(true);
    }
}
