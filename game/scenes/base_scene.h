// BaseScene: the base of the game's screens, which leave and come up through a full-screen
// fade clip of the current skin; and the helpers that put a token counter in a corner.
#pragma once

#include <cstdint>

#include "gfx/core/gf_scene_params.h"
#include "gfx/runtime/gf_scene.h"

class GfGuiControl;
class TokenCounter;
class TokenCounterStatic;

// A transition plays "skin:fadeout.act" (or "skin:fadein.act") on a full-screen button that
// takes every press while it shows, and runs its end action when the clip ends: the queued
// pop, push or switch, or, for a fade-in, hiding the cover. A request made while a transition
// runs is ignored. A missing clip, or one without length, runs the end action at once, so a
// gap in the data never freezes a screen.
class BaseScene : public GfScene {
public:
    static constexpr const char* kFadeInClip = "skin:fadein.act";
    static constexpr const char* kFadeOutClip = "skin:fadeout.act";

    BaseScene();
    ~BaseScene() override;

    // The fade control stays the topmost control while it runs, whatever was added after it.
    void Tick() override;
    void Render() override;

    void FadeIn();
    void FadeOutAndPop();
    // The parameters are copied at the call.
    void FadeOutAndPush(int32_t sceneId, const GfSceneParams& params, bool overlay);
    void FadeOutAndPushNoParams(int32_t sceneId, bool overlay);
    void FadeOutAndSwitch(int32_t sceneId, const GfSceneParams& params);

    bool IsTransitionRunning() const { return transitionRunning; }
    GfGuiControl* GetTransitionControl() const { return transitionControl; }

protected:
    GfSceneParams nextParams;
    int32_t targetSceneId = -1;
    GfGuiControl* transitionControl = nullptr;  // owned by the GUI root
    bool transitionRunning = false;
    bool pushOverlay = false;

private:
    using EndAction = void (BaseScene::*)();

    // False while a transition runs; otherwise drops the last fade control.
    bool BeginTransition();
    void StartFade(const char* clipPath, EndAction end);
    void KeepFadeOnTop();
    void EndFadeIn();
    void EndPop();
    void EndPush();
    void EndSwitch();
};

// A TokenCounter 70 x 70 in the top right corner of the screen, in the normal font, with the
// skin's token icon behind the number when withIcon; appended to parent. Null when it cannot
// be made.
TokenCounter* AddTokenCounter(GfGuiControl* parent, bool withIcon);
// The same look for a fixed number.
TokenCounterStatic* AddTokenCounterStatic(GfGuiControl* parent, int32_t value, bool withIcon);
