// AnimatedScene: a BaseScene with the current skin's animated backdrop behind its controls.
#pragma once

#include <cstdint>

#include "game/scenes/base_scene.h"

class GameSkin;
class GfGameWorld;

// The skin is the one the save record has chosen, made when the scene is constructed (which
// also points the "skin" alias at its folder). The backdrop lives in the scene's own world,
// sized to the screen.
class AnimatedScene : public BaseScene {
public:
    AnimatedScene();
    ~AnimatedScene() override;

    // The screen filled with black, then the backdrop; the controls follow in Render.
    void Draw() override;
    // The backdrop's step.
    void Update() override;

    // Fade-out, then a switch to the scene with no parameters.
    void GoToScene(int32_t sceneId);

    // The scene's skin, whose colours and flags the screens build themselves with; never null
    // once constructed (an unknown name gives the plain skin).
    GameSkin* GetSkin() const { return skin; }
    GfGameWorld* GetWorld() const { return world; }

protected:
    GameSkin* skin = nullptr;      // owned
    GfGameWorld* world = nullptr;  // owned
};
