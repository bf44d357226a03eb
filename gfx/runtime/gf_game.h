// GfGame: the scene manager, with its stack, queued scene commands, overlay scene and named
// timed events; and the default event listener that feeds it.
#pragma once

#include <cstdint>

#include "gfx/core/gf_array.h"
#include "gfx/core/gf_list.h"
#include "gfx/core/gf_map.h"
#include "gfx/core/gf_scene_params.h"
#include "gfx/core/gf_string.h"
#include "gfx/core/gf_var.h"
#include "gfx/runtime/gf_event_listener.h"
#include "gfx/runtime/gf_timer_task.h"

class GfScene;
struct GfApplicationModule;

// Scenes are never stacked or removed directly: switch, push and pop are queued and carried
// out in Update, after the top scene and the overlay scene have ticked, so a change asked for
// in a tick takes effect in the same step.
class GfGame {
public:
    static constexpr int32_t kCommandSwitch = 1;
    static constexpr int32_t kCommandPush = 2;
    static constexpr int32_t kCommandPop = 3;

    // Copied into the queue whole.
    struct SceneCmd {
        int32_t kind = 0;  // kCommandSwitch, kCommandPush or kCommandPop; others are dropped
        int32_t sceneId = -1;
        GfSceneParams params;  // handed to the new scene's Init
        GfVar result;          // handed to the uncovered scene by a pop
        bool overlay = false;  // the scenes below stay drawn
        // A switch that empties the image and clip caches once the old scenes are gone and
        // before the new one is made, so that it loads every graphic anew.
        bool emptyCaches = false;
    };

    // A one-shot flag raised once its period has passed in steps taken while it is armed.
    struct TimedEvent {
        bool fired = false;
        float seconds = 0.0f;  // the period
        GfTimerTask timer;
    };

    // Deletes any manager there is, then makes the new one.
    static void Create();
    static void Destroy();
    static GfGame* Instance();
    // Create, Update, Draw, OnResume and Destroy of the singleton, with the default listener:
    // the application runs it first among its modules.
    static const GfApplicationModule* Module();

    // Destroys every stacked scene top first (OnDestroy, then delete), then the overlay
    // scene and the timed events; queued commands are dropped.
    virtual ~GfGame();
    GfGame(const GfGame&) = delete;
    GfGame& operator=(const GfGame&) = delete;

    // Switch and push queue nothing for id -1 or an id no registered creator answers.
    void SwitchScene(int32_t sceneId);
    void SwitchScene(int32_t sceneId, const GfSceneParams& params);
    // A switch that empties the image and clip caches between the old scenes and the new one
    // (for a change of what aliases such as "skin" point at). The overlay scene's controls,
    // which outlive it, let go of their graphics before and take them again after.
    void SwitchSceneEmptyingCaches(int32_t sceneId);
    void PushScene(int32_t sceneId, bool overlay);
    void PushScene(int32_t sceneId, const GfSceneParams& params, bool overlay);
    // Always queued; the result reaches the scene uncovered by it.
    void PopScene();
    void PopScene(const GfVar& result);

    // Once per step: the top scene's tick, the overlay scene's tick, every queued command
    // (those queued meanwhile too), then the timed events by the frame clock's delta.
    void Update();
    // The visible scenes bottom-up, then the overlay scene; nothing while no scene is stacked.
    void Draw();

    // Each goes to the top scene and does nothing while no scene is stacked; the overlay
    // scene gets no pointer or wheel events.
    void OnPointerEvent(int32_t x, int32_t y, int32_t secondButton, int32_t kind);
    void OnWheel(bool down);
    void OnBack();
    void OnResume();

    // A new event starts armed with its timer at 0; an existing one is re-armed with the new
    // period and keeps its timer's accumulated time.
    void StartTimedEvent(const GfString_c& name, float seconds);
    // Whether the event has fired (false for an unknown name); with reset the flag is cleared
    // afterwards, which re-arms the event.
    bool IsTimedEventDone(const GfString_c& name, bool reset);

    // Id of the scene most recently made the top by a command; -1 with an empty stack.
    int32_t GetCurrentSceneId() const { return currentSceneId; }
    // Id of the most recent push or switch.
    int32_t GetLastPushedSceneId() const { return lastPushedSceneId; }
    // Id of the most recent switch, and the one before it.
    int32_t GetRootSceneId() const { return rootSceneId; }
    int32_t GetPreviousRootSceneId() const { return previousRootSceneId; }
    // The plain scene whose GUI hosts controls that stay on screen whatever scene is shown.
    GfScene* GetOverlayScene() const { return overlayScene; }
    // Null with an empty stack.
    GfScene* GetTopScene() const;
    int32_t GetSceneCount() const { return scenes.Count(); }
    // The scenes Draw renders, top first.
    const GfArray<GfScene*>& GetVisibleScenes() const { return visibleScenes; }

private:
    GfGame();

    void Queue(const SceneCmd& command);
    void QueueScene(int32_t kind, int32_t sceneId, const GfSceneParams& params, bool overlay,
                    bool emptyCaches = false);
    void Execute(SceneCmd& command);
    void CarryOutSwitch(SceneCmd& command);
    void EmptyCaches();
    void CarryOutPush(SceneCmd& command);
    void CarryOutPop(SceneCmd& command);
    // Takes the top scene off the stack; null when it is empty.
    GfScene* TakeTop();
    void RebuildVisibleScenes();
    void AdvanceTimedEvents(float dt);

    GfStack<GfScene*> scenes;  // the last node is the top
    int32_t currentSceneId = -1;
    int32_t lastPushedSceneId = -1;
    int32_t rootSceneId = -1;
    int32_t previousRootSceneId = -1;
    GfArray<GfScene*> visibleScenes;                             // top first
    GfScene* overlayScene = nullptr;                             // owned
    GfMap<GfString_c, TimedEvent*, GfMapKeyLesser> timedEvents;  // owned values
    GfQueue<SceneCmd> commands;
};

// Forwards the platform's pointer and wheel events to the scene manager, when there is one.
class GfDefaultEventListener : public GfEventListener {
public:
    void OnPointer(int32_t kind, int32_t x, int32_t y, bool secondButton) override;
    void OnWheel(bool down) override;
    void OnBack() override;

    // The one listener the application installs.
    static GfDefaultEventListener* Instance();
};
