// The test pattern's playing clip, read from the game's archive through the asset cache and
// played by the engine's animation player, as the game's screens play theirs.
#include "tools/testpattern/pattern_clip.h"

#include "gfx/core/gf_assets.h"
#include "gfx/runtime/anim/gf_animation_player.h"
#include "gfx/runtime/platform/gfx_system.h"
#include "tools/testpattern/pattern_text.h"

namespace {

constexpr const char* kClip = "gui:logo/logo.act";

// The square the clip is fitted into.
class Box : public GfAnimationOwner {
public:
    GfVec2 GetSize() const override { return size; }
    GfVec2 size{0.0f, 0.0f};
};

Box gBox;
GfAnimationPlayer* gPlayer = nullptr;
bool gTried = false;

void Load() {
    gTried = true;
    GfAssets* assets = GfAssets::Instance();
    if (!MountTestPatternData() || assets == nullptr) {
        return;
    }
    assets->AddAlias("gui", "screen:gui");
    GfAnimationClip* clip = assets->GetAnimationClip(kClip);
    if (clip == nullptr) {
        return;
    }
    gPlayer = new GfAnimationPlayer(&gBox);
    gPlayer->SetFitMode(GfAnimationFit::Uniform);
    gPlayer->AddAnimation("logo", clip, GfPlayMode::Loop);
    gPlayer->Play("logo");
}

}  // namespace

void DrawTestPatternClip(GfxSystem* gfx, float x, float y, float size, float seconds) {
    if (!gTried) {
        Load();
    }
    if (gPlayer == nullptr) {
        return;
    }
    gBox.size = GfVec2(size, size);
    gPlayer->Update(seconds);
    const GfRect bounds = gPlayer->GetLocalBounds();
    const GfTransform2D saved = gfx->GetTransform();
    gfx->SetTransform(GfTransform2D::Translation(x + size * 0.5f - (bounds.x + bounds.w * 0.5f),
                                                 y + size * 0.5f - (bounds.y + bounds.h * 0.5f)));
    gPlayer->Draw();
    gfx->SetTransform(saved);
}

void ReleaseTestPatternClip() {
    if (gPlayer != nullptr) {
        gPlayer->Release();
        gPlayer = nullptr;
    }
    gTried = false;
}
