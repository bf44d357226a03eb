// The background and overlay planes.
#include "game/skins/g_screen_planes.h"

#include "game/skins/game_skin.h"
#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_math.h"
#include "gfx/runtime/gf_auto_backup_render.h"
#include "gfx/runtime/gf_canvas.h"
#include "gfx/runtime/gf_frame_clock.h"
#include "gfx/runtime/gf_screen.h"

namespace {

// Draws the two screen-wide layers of a skin. Both planes start the skin's optional looping clip
// when added and paint under a fresh transform, so the world's view doesn't move them. The
// background reads its colour and image from the skin at each draw, while the overlay copies its
// four colours at construction and lets Update blend them into the colour that Draw fills with.
// Both keep a plain pointer to the skin, which must therefore outlive their use.
const GfColorRGBA kWhite(255, 255, 255, 255);

GfVec2 ScreenSize() {
    const GfVec2i size = GfGetScreenSize();
    return GfVec2(static_cast<float>(size.x), static_cast<float>(size.y));
}

// A plane's own clip, looped and stretched over the whole screen.
void LoopOverScreen(GfGameObject& plane, const GfString_c& clipPath) {
    GfAssets* assets = GfAssets::Instance();
    if (clipPath.IsEmpty() || assets == nullptr) {
        return;
    }
    GfAnimationPlayer* player = plane.GetPlayer();
    // A null result leaves the plane's size and fit mode as they were.
    if (player->AddAnimation("idle", assets->GetAnimationClip(clipPath.c_str()),
                             GfPlayMode::Loop) == nullptr) {
        return;
    }
    // The player takes its target from its owner's size.
    plane.SetSize(ScreenSize());
    player->SetFitMode(GfAnimationFit::Stretch);
    player->SetTargetSize(ScreenSize());
    player->Play("idle", 0.0f);
}

// Channel by channel: (1-t)^3 c0 + 3t(1-t)^2 c1 + 3t^2(1-t) c2 + t^3 c3.
GfColor4f CubicBlend(const GfColor4f* c, float t) {
    // The four weights add up to 1 for any t; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
    // The curve meets c[0] and c[3] at its ends and is merely pulled toward the two between.
    const float u = 1.0f - t;
    const float w0 = u * u * u;
    const float w1 = 3.0f * t * u * u;
    const float w2 = 3.0f * t * t * u;
    const float w3 = t * t * t;
    return GfColor4f(w0 * c[0].r + w1 * c[1].r + w2 * c[2].r + w3 * c[3].r,
                     w0 * c[0].g + w1 * c[1].g + w2 * c[2].g + w3 * c[3].g,
                     w0 * c[0].b + w1 * c[1].b + w2 * c[2].b + w3 * c[3].b,
                     w0 * c[0].a + w1 * c[1].a + w2 * c[2].a + w3 * c[3].a);
}

// Red sits in the lowest byte and alpha in the highest: 0x80402010 gives r 0x10, g 0x20, b 0x40
// and a 0x80. This order has to match the packing of ToRGBA, whose result Draw passes in.
GfColorRGBA Unpacked(uint32_t word) {
    return GfColorRGBA(static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8),
                       static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 24));
}

}  // namespace

GBackgroundPlane::GBackgroundPlane(GameSkin* skinToShow) : skin(skinToShow) {
    AddClassName("GBackgroundPlane");
}

void GBackgroundPlane::OnAdded() {
    LoopOverScreen(*this, skin->backgroundAnimation);
}

void GBackgroundPlane::PreDraw() {
    GfCanvas* canvas = GfCanvas::Get();
    if (canvas == nullptr) {
        return;
    }
    // Must come before SetTransform, so that the transform saved is the caller's.
    GfAutoBackupTransform keepTransform;
    canvas->SetTransform(GfTransform2D());
    canvas->SetColor(skin->backgroundColor);
    const GfVec2 screen = ScreenSize();
    if (skin->backgroundImage != nullptr) {
        canvas->DrawImage(skin->backgroundImage, 0.0f, 0.0f, screen.x, screen.y);
    } else {
        canvas->FillRect(0.0f, 0.0f, screen.x, screen.y);
    }
    // Keeps the skin's colour from carrying over into whatever is drawn next.
    canvas->SetColor(kWhite);
}

GOverlayPlane::GOverlayPlane(GameSkin* skinToShow) : skin(skinToShow) {
    AddClassName("GOverlayPlane");
    for (int i = 0; i < 4; ++i) {
        colors[i] = skin->overlayColors[i];
    }
    // A skin that doesn't animate its overlay keeps this first colour, since Update then returns
    // early.
    currentColor = colors[0];
}

void GOverlayPlane::OnAdded() {
    LoopOverScreen(*this, skin->overlayAnimation);
}

void GOverlayPlane::Update(float /*dt*/) {
    if (!skin->animateOverlayColor) {
        return;
    }
    // A frame of 0.1 s adds 0.005, so 200 such frames make a sweep. At the wrap the colour goes
    // from the fourth straight to the first, which is smooth only if the two are equal.
    GfWrapAdd(phase, GfFrameClock::Instance().DeltaSeconds() * kPhasePerSecond, 0.0f, 1.0f);
    currentColor = CubicBlend(colors, GfClamp01(phase));
}

void GOverlayPlane::Draw() {
    GfCanvas* canvas = GfCanvas::Get();
    if (canvas == nullptr || GfIsWithin(currentColor.a)) {
        return;
    }
    GfAutoBackupTransform keepTransform;
    canvas->SetTransform(GfTransform2D());
    canvas->SetColor(Unpacked(currentColor.ToRGBA()));
    const GfVec2 screen = ScreenSize();
    canvas->FillRect(0.0f, 0.0f, screen.x, screen.y);
    canvas->SetColor(kWhite);
}
