// GfScene: the base of every screen, with its GUI root, pointer queue and sound handles.
#pragma once

#include <cstdint>

#include "gfx/core/gf_array.h"
#include "gfx/core/gf_list.h"
#include "gfx/core/gf_scene_params.h"
#include "gfx/core/gf_var.h"

class GfSceneGUI;

// Made by a GfSceneCreator and driven by GfGame: Init once stacked, Tick while on top, Render
// while visible, OnCovered and OnUncovered as scenes are pushed over it and popped, OnDestroy
// right before it is deleted. Subclasses override the empty hooks.
class GfScene {
public:
    // One pointer event waiting for the next tick, in virtual-screen units.
    struct TouchEvent {
        int32_t x = 0;
        int32_t y = 0;
        int32_t secondButton = 0;  // non-zero for the right button
        int32_t kind = 0;          // 0 press, 1 move, 2 release; anything else is dropped
    };

    static constexpr int32_t kPointerDown = 0;
    static constexpr int32_t kPointerMove = 1;
    static constexpr int32_t kPointerUp = 2;

    GfSceneGUI* gui;                // owned; covers the screen size taken at construction
    GfQueue<TouchEvent> events;     // drained by Tick
    GfArray<int32_t> soundHandles;  // play handles paused while covered, stopped at the end
    bool overlay = false;           // pushed to be drawn over the scenes below it
    int32_t sceneId = -1;           // set by the scene manager

    // Builds the GUI root and claims the platform's sound-finished handler.
    GfScene();
    // Hands the platform a do-nothing sound-finished handler, so it never calls a dead scene,
    // then stops this scene's sounds and deletes the GUI root with its controls.
    virtual ~GfScene();
    GfScene(const GfScene&) = delete;
    GfScene& operator=(const GfScene&) = delete;

    // Draw, the batches flushed, the GUI, DrawOverlay, the GUI's overlay pass, DrawLast.
    virtual void Render();
    // Hands every queued event to the GUI root first and to this scene's pointer hooks when
    // no control took it, then ticks the GUI, then runs Update.
    virtual void Tick();
    virtual void QueuePointerEvent(int32_t x, int32_t y, int32_t secondButton, int32_t kind);

    virtual void Draw() {}
    // Drawn after the GUI.
    virtual void DrawOverlay() {}
    // Drawn after the GUI's overlay pass.
    virtual void DrawLast() {}
    virtual void Update() {}
    virtual void OnPointerDown(int32_t /*x*/, int32_t /*y*/, int32_t /*secondButton*/) {}
    virtual void OnPointerUp(int32_t /*x*/, int32_t /*y*/, int32_t /*secondButton*/) {}
    virtual void OnPointerMove(int32_t /*x*/, int32_t /*y*/, int32_t /*secondButton*/) {}
    // Called at once by the scene manager: wheel events are not queued.
    virtual void OnWheel(bool /*down*/) {}
    // The platform never raises it; scenes call their own from their buttons.
    virtual void OnBack() {}
    virtual void OnPause() {}
    virtual void OnResume() {}
    // Pauses every sound in soundHandles.
    virtual void OnCovered();
    // Claims the sound-finished handler again and resumes every sound in soundHandles.
    // poppedId is the scene just popped, result what its pop carried.
    virtual void OnUncovered(int32_t poppedId, GfVar* result);
    // Once, right after the scene is stacked.
    virtual void Init(GfSceneParams* /*params*/) {}
    virtual void OnDestroy() {}

    // The platform's report that a sound ended, by play handle: its first entry leaves
    // soundHandles, the others keep their order.
    void OnSoundFinished(int32_t handle);
};
