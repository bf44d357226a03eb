// libFuzzer target for the clip reader: whatever a clip file holds, the clip it gives is then
// played, fitted and drawn (on a recording canvas) over a few steps, in a skin.
//
// Input: the clip text. Images are sizes without textures, 0 to 63 pixels each way by path.
#include <cstddef>
#include <cstdint>

#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_hash.h"
#include "gfx/runtime/anim/gf_animation_clip.h"
#include "gfx/runtime/anim/gf_animation_player.h"
#include "tests/gfx/runtime/gf_recording_canvas.h"

namespace {

GfImage* LoadFake(const char* path) {
    const uint32_t h = GfHashString(path);
    return new GfFakeImage(static_cast<int32_t>(h % 64), static_cast<int32_t>((h >> 8) % 64));
}

void FreeFake(GfImage* image) {
    delete image;
}

class Owner : public GfAnimationOwner {
public:
    GfVec2 GetSize() const override { return GfVec2(120.0f, 40.0f); }
};

struct Counter {
    int calls = 0;
    void Hit() { ++calls; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        GfAssetHooks hooks;
        hooks.loadImage = &LoadFake;
        hooks.freeImage = &FreeFake;
        GfAssets::SetHooks(hooks);
        return GfAssets::Create() != nullptr;
    }();
    if (!ready || size > (1u << 20)) {
        return 0;
    }
    {
        GfAnimationClip clip(reinterpret_cast<const char*>(data), static_cast<int32_t>(size),
                             "screen/high/gui/a/b.act");
        clip.GetFrameCount();
        Owner owner;
        GfAnimationPlayer fitted(&owner);
        fitted.SetFitMode(GfAnimationFit::Stretch);
        GfAnimationPlayer free;
        Counter counter;
        GfRecordingCanvas canvas;
        GfScopedCanvas installed(&canvas);
        for (GfAnimationPlayer* player : {&fitted, &free}) {
            GfAnimation* animation = player->AddAnimation("a", &clip, GfPlayMode::Loop, "winter");
            animation->AddCallbackAtKeyframe("hit", GfDelegate<void>(&counter, &Counter::Hit));
            animation->AddCallbackAtEnd(GfDelegate<void>(&counter, &Counter::Hit));
            player->Play("a", -0.1f);
            for (int step = 0; step < 6; ++step) {
                player->Update(0.3f);
                player->Draw();
            }
            GfAnimationPlayer::LayerState state;
            player->GetLayerState("body", state);
        }
    }
    // The clip's images go with it, so the cache does not grow from run to run.
    GfAssets::Instance()->UnloadImages();
    return 0;
}
