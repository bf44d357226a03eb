// The two planes of a skin that cover the whole virtual screen whatever the world's view:
// GBackgroundPlane behind everything and GOverlayPlane, a colour blended over it all.
#pragma once

#include "gfx/core/gf_color.h"
#include "gfx/runtime/world/gf_game_object.h"

class GameSkin;

// The skin's background image stretched over the screen in its background colour, or that
// colour alone when the image is missing; the skin's background clip, if any, loops on it.
class GBackgroundPlane : public GfGameObject {
public:
    explicit GBackgroundPlane(GameSkin* skinToShow);

    void OnAdded() override;
    void PreDraw() override;

    GameSkin* skin;  // not owned
};

// A full-screen fill in a colour that sweeps once every 20 s along a cubic Bezier curve
// through the skin's four overlay colours (when the skin animates it).
class GOverlayPlane : public GfGameObject {
public:
    static constexpr float kPhasePerSecond = 0.05f;  // one sweep in 20 s

    explicit GOverlayPlane(GameSkin* skinToShow);

    void OnAdded() override;
    // By the frame clock's step, not the world's, so the sweep keeps its length.
    void Update(float dt) override;
    void Draw() override;

    GfColor4f colors[4];
    GfColor4f currentColor;
    float phase = 0.0f;  // 0..1 along the sweep
    GameSkin* skin;      // not owned
};
