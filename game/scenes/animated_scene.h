// AnimatedScene: a BaseScene with the current skin's animated backdrop behind its controls.
#pragma once

#include <cstdint>

#include "game/scenes/base_scene.h"

class GameSkin;
class GameSkinRunner;
class GfGameWorld;

// The skin is the one the save record has chosen, made when the scene is constructed (which
// also points the "skin" alias at its folder). Its runner puts the backdrop into the scene's
// own world, sized to the screen.
class AnimatedScene : public BaseScene {
public:
    AnimatedScene();
    ~AnimatedScene() override;

    // The screen filled with black, then the backdrop; the controls follow in Render.
    void Draw() override;
    // The backdrop's step: the runner's, then the world's.
    void Update() override;

    // Fade-out, then a switch to the scene with no parameters.
    void GoToScene(int32_t sceneId);

    // The scene's skin, whose colours and flags the screens build themselves with; never null
    // once constructed (an unknown name gives the plain skin).
    GameSkin* GetSkin() const { return skin; }
    GameSkinRunner* GetSkinRunner() const { return skinRunner; }
    GfGameWorld* GetWorld() const { return world; }

protected:
    // Replaces the backdrop with that of the skin of this name: the old world goes first (its
    // objects point at the old skin), then the old runner; the new runner, whose skin points
    // the "skin" alias at its folder, starts in a new world sized to the screen.
    void StartBackdrop(const char* skinName);

    GameSkinRunner* skinRunner = nullptr;  // owned
    GfGameWorld* world = nullptr;          // owned
    GameSkin* skin = nullptr;              // the runner's, at hand for the screens
};
