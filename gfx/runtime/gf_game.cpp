// The scene manager: queued scene commands carried out in one place of the step, the visible
// list, the timed events, and the module through which the application runs it.
#include "gfx/runtime/gf_game.h"

#include <cstdio>
#include <new>

#include "gfx/core/gf_assets.h"
#include "gfx/runtime/gf_application.h"
#include "gfx/runtime/gf_frame_clock.h"
#include "gfx/runtime/gf_scene.h"
#include "gfx/runtime/gf_scene_creator.h"
#include "gfx/runtime/gui/gf_scene_gui.h"
#include "gfx/runtime/platform/gfx_input.h"

namespace {

// The single manager, owned here. It is null before Create, after Destroy and when allocation
// fails, so the module functions and the listener test it on every call.
GfGame* gGame = nullptr;
GfDefaultEventListener gDefaultListener;

// Key edges seen by a scene that is gone must not reach the next one.
void ResetKeyEdges() {
    GfxGetKeyTables().ResetEdges();
}

void CreateSceneModule() {
    GfGame::Create();
}

void UpdateSceneModule() {
    if (gGame != nullptr) {
        gGame->Update();
    }
}

void DrawSceneModule() {
    if (gGame != nullptr) {
        gGame->Draw();
    }
}

void ResumeSceneModule() {
    if (gGame != nullptr) {
        gGame->OnResume();
    }
}

void DestroySceneModule() {
    GfGame::Destroy();
}

}  // namespace

// While the old manager is being deleted, gGame still points at it, so OnDestroy hooks can use
// Instance. It is then cleared before the new one is built, because the constructor runs before
// the assignment: code called from there sees null, not a deleted manager.
void GfGame::Create() {
    delete gGame;
    gGame = nullptr;
    gGame = new (std::nothrow) GfGame;
}

void GfGame::Destroy() {
    // The pointer stays valid while the scenes' OnDestroy hooks run.
    delete gGame;
    // Clearing the pointer lets Destroy run twice and turns later module calls and events into
    // no-ops.
    gGame = nullptr;
}

GfGame* GfGame::Instance() {
    return gGame;
}

const GfApplicationModule* GfGame::Module() {
    // Built once. The entries look gGame up when called, so the table stays valid across Destroy
    // and Create.
    static const GfApplicationModule module = {&CreateSceneModule,  &UpdateSceneModule,
                                               &DrawSceneModule,    &ResumeSceneModule,
                                               &DestroySceneModule, &gDefaultListener};
    return &module;
}

GfGame::GfGame() {
    // The overlay scene is never put on the stack, so no switch or pop can destroy it. If its
    // allocation fails it stays null, which is why its users test it.
    overlayScene = new (std::nothrow) GfScene;
    if (overlayScene != nullptr) {
        GfSceneParams none;
        overlayScene->Init(&none);
    }
}

GfGame::~GfGame() {
    // TakeTop unstacks the scene before its OnDestroy runs, so a hook that calls GetTopScene gets
    // the scene below, or null for the last one.
    while (GfScene* scene = TakeTop()) {
        scene->OnDestroy();
        delete scene;
    }
    // Deleted after the stacked scenes, so their OnDestroy hooks can still reach it through
    // GetOverlayScene.
    delete overlayScene;
    overlayScene = nullptr;
    // The map holds plain pointers, so the events are deleted by hand before the items are
    // cleared.
    for (GfListIterator<GfMapItem<GfString_c, TimedEvent*>> it(timedEvents.Items()); !it.IsAtEnd();
         it.Next()) {
        delete it.GetCurrent().value;
    }
    timedEvents.Items().Clear();
    commands.Clear();
}

void GfGame::SwitchScene(int32_t sceneId) {
    QueueScene(kCommandSwitch, sceneId, GfSceneParams(), false);
}

void GfGame::SwitchScene(int32_t sceneId, const GfSceneParams& params) {
    QueueScene(kCommandSwitch, sceneId, params, false);
}

void GfGame::SwitchSceneEmptyingCaches(int32_t sceneId) {
    QueueScene(kCommandSwitch, sceneId, GfSceneParams(), false, true);
}

void GfGame::PushScene(int32_t sceneId, bool overlay) {
    QueueScene(kCommandPush, sceneId, GfSceneParams(), overlay);
}

void GfGame::PushScene(int32_t sceneId, const GfSceneParams& params, bool overlay) {
    QueueScene(kCommandPush, sceneId, params, overlay);
}

void GfGame::PopScene() {
    PopScene(GfVar());
}

// A pop carries no scene id and is queued without a check. On an empty stack it destroys nothing
// and the result reaches nobody.
void GfGame::PopScene(const GfVar& result) {
    SceneCmd command;
    command.kind = kCommandPop;
    command.result = result;
    Queue(command);
}

void GfGame::Update() {
    if (GfScene* top = GetTopScene()) {
        top->Tick();
    }
    if (overlayScene != nullptr) {
        overlayScene->Tick();
    }
    // Take the front, then carry it out: commands queued meanwhile join the back.
    while (!commands.IsEmpty()) {
        // This must be a copy: a switch clears the queue while its own id, parameters and flags
        // are still being read.
        SceneCmd command = commands.Dequeue();
        Execute(command);
    }
    // Running last means that an event started during this step's ticks or commands already
    // receives this step's delta. A scene that polls in its tick sees the flag in the next step at
    // the earliest.
    AdvanceTimedEvents(GfFrameClock::Instance().DeltaSeconds());
}

void GfGame::Draw() {
    if (visibleScenes.count == 0) {
        return;
    }
    // The list is top first, so it is walked backwards to paint the top scene over the others.
    for (int32_t i = visibleScenes.count - 1; i >= 0; --i) {
        visibleScenes[i]->Render();
    }
    if (overlayScene != nullptr) {
        overlayScene->Render();
    }
}

void GfGame::OnPointerEvent(int32_t x, int32_t y, int32_t secondButton, int32_t kind) {
    if (GfScene* top = GetTopScene()) {
        top->QueuePointerEvent(x, y, secondButton, kind);
    }
}

void GfGame::OnWheel(bool down) {
    if (GfScene* top = GetTopScene()) {
        top->OnWheel(down);
    }
}

void GfGame::OnBack() {
    if (GfScene* top = GetTopScene()) {
        top->OnBack();
    }
}

void GfGame::OnResume() {
    if (GfScene* top = GetTopScene()) {
        top->OnResume();
    }
}

void GfGame::StartTimedEvent(const GfString_c& name, float seconds) {
    TimedEvent** existing = timedEvents.GetPtr(name);
    if (existing != nullptr && *existing != nullptr) {
        (*existing)->fired = false;
        (*existing)->seconds = seconds;
        return;
    }
    // If this allocation fails nothing is stored, and IsTimedEventDone answers false as for an
    // unknown name.
    TimedEvent* event = new (std::nothrow) TimedEvent;
    if (event == nullptr) {
        return;
    }
    event->seconds = seconds;
    timedEvents.Insert(name, event, false);
}

bool GfGame::IsTimedEventDone(const GfString_c& name, bool reset) {
    TimedEvent** found = timedEvents.GetPtr(name);
    if (found == nullptr || *found == nullptr) {
        return false;
    }
    // Read before the reset, so the caller that clears the flag still gets true once; the next
    // call returns false until the event fires again.
    const bool fired = (*found)->fired;
    if (reset) {
        (*found)->fired = false;
    }
    return fired;
}

GfScene* GfGame::GetTopScene() const {
    const int32_t count = scenes.Count();
    return count > 0 ? scenes.At(count - 1) : nullptr;
}

void GfGame::Queue(const SceneCmd& command) {
    commands.Enqueue(command);
}

void GfGame::QueueScene(int32_t kind, int32_t sceneId, const GfSceneParams& params, bool overlay,
                        bool emptyCaches) {
    // Checked before queuing because a switch tears down the whole stack before it asks for the
    // creator; an unknown id would otherwise cost the running scenes.
    if (sceneId == -1 || GfSceneCreator::Find(sceneId) == nullptr) {
        return;
    }
    SceneCmd command;
    command.kind = kind;
    command.sceneId = sceneId;
    command.params = params;
    command.overlay = overlay;
    command.emptyCaches = emptyCaches;
    Queue(command);
}

void GfGame::Execute(SceneCmd& command) {
    switch (command.kind) {
        case kCommandSwitch:
            CarryOutSwitch(command);
            break;
        case kCommandPush:
            CarryOutPush(command);
            break;
        case kCommandPop:
            CarryOutPop(command);
            break;
        default:
            break;
    }
}

void GfGame::CarryOutSwitch(SceneCmd& command) {
    // Saved before the teardown, while rootSceneId still names the outgoing root. Switching from
    // root 3 to 7 ends with 3 here and 7 in rootSceneId.
    previousRootSceneId = rootSceneId;
    while (GfScene* scene = TakeTop()) {
        scene->OnDestroy();
        delete scene;
    }
    ResetKeyEdges();
    // Whatever was queued behind the switch, by anyone, belonged to the old stack.
    commands.Clear();
    if (command.emptyCaches) {
        EmptyCaches();
    }
    rootSceneId = command.sceneId;
    // The queue was cleared before this, so commands that the new scene queues in its Init or
    // first Tick survive and are carried out in the same Update. The stack is empty, so no scene
    // gets OnCovered.
    CarryOutPush(command);
}

void GfGame::EmptyCaches() {
    GfGuiControl* survivors = overlayScene != nullptr ? overlayScene->gui : nullptr;
    if (survivors != nullptr) {
        survivors->ReleaseGraphics();
    }
    if (GfAssets* assets = GfAssets::Instance()) {
        // Clips first: their layers point into the image cache.
        assets->UnloadAnimationClips();
        assets->UnloadImages();
    }
    // Not tied to the assets test: the controls released their graphics above in either case.
    if (survivors != nullptr) {
        survivors->ReloadGraphics();
    }
}

void GfGame::CarryOutPush(SceneCmd& command) {
    // Set before the scene is made: a scene being built reads which id it is built for.
    lastPushedSceneId = command.sceneId;
    GfSceneCreator* creator = GfSceneCreator::Find(command.sceneId);
    GfScene* scene = creator != nullptr ? creator->Create() : nullptr;
    if (scene == nullptr) {
        // Nothing is stacked, so nothing is covered: the old top (if any) stays as it was.
        std::printf("SCENE: no scene was made for id %d\n", static_cast<int>(command.sceneId));
        // After a failed push this is the old top's id; after a failed switch the stack is already
        // empty, which gives -1. lastPushedSceneId keeps the failed id.
        GfScene* top = GetTopScene();
        currentSceneId = top != nullptr ? top->sceneId : -1;
        return;
    }
    // Told before the new scene is stacked, so GetTopScene still returns the covered scene inside
    // the hook.
    if (GfScene* covered = GetTopScene()) {
        covered->OnCovered();
    }
    scene->sceneId = command.sceneId;
    scenes.PushBack(scene);
    scene->overlay = command.overlay;
    // The scene is already stacked with its id and overlay flag set, so Init can find itself
    // through GetTopScene, but GetCurrentSceneId still gives the earlier id. The parameters belong
    // to Update's local command, so a pointer to them must not be kept.
    scene->Init(&command.params);
    currentSceneId = command.sceneId;
    // This step's tick of the top scene has already passed, so the new scene gets its own here and
    // is never drawn unticked.
    scene->Tick();
    RebuildVisibleScenes();
}

void GfGame::CarryOutPop(SceneCmd& command) {
    int32_t poppedId = -1;
    if (GfScene* popped = TakeTop()) {
        // The id is saved because the scene is deleted before the uncovered one is told which
        // scene left.
        poppedId = popped->sceneId;
        popped->OnDestroy();
        delete popped;
    }
    ResetKeyEdges();
    GfScene* top = GetTopScene();
    if (top != nullptr) {
        top->OnUncovered(poppedId, &command.result);
    }
    // An emptied stack has no current scene.
    top = GetTopScene();
    currentSceneId = top != nullptr ? top->sceneId : -1;
    RebuildVisibleScenes();
}

// Ownership passes to the caller, who must delete the scene. Last moves the list's cursor to the
// final node, on which GetCurrent and RemoveCurrent then act.
GfScene* GfGame::TakeTop() {
    if (!scenes.Last()) {
        return nullptr;
    }
    GfScene* scene = scenes.GetCurrent();
    scenes.RemoveCurrent();
    // The visible list never names a scene that is off the stack.
    RebuildVisibleScenes();
    return scene;
}

void GfGame::RebuildVisibleScenes() {
    visibleScenes.count = 0;
    // The stack walks bottom-up; the drawn run starts at its last scene pushed without the
    // overlay flag (or at the bottom).
    int32_t first = 0;
    int32_t index = 0;
    for (GfListIterator<GfScene*> it(scenes); !it.IsAtEnd(); it.Next(), ++index) {
        if (!it.GetCurrent()->overlay) {
            first = index;
        }
    }
    // With A and B pushed plain and C as an overlay, bottom to top, first is 1 and the list
    // becomes C, B; A is not drawn.
    for (int32_t i = scenes.Count() - 1; i >= first; --i) {
        visibleScenes.PushBack(scenes.At(i));
    }
}

// The period is handed to the timer on each call, so StartTimedEvent can change it while time is
// accumulating.
void GfGame::AdvanceTimedEvents(float dt) {
    for (GfListIterator<GfMapItem<GfString_c, TimedEvent*>> it(timedEvents.Items()); !it.IsAtEnd();
         it.Next()) {
        TimedEvent* event = it.GetCurrent().value;
        // A fired event waits, its timer untouched, until its flag is cleared.
        if (event != nullptr && !event->fired && event->timer.Update(dt, event->seconds)) {
            event->fired = true;
        }
    }
}

void GfDefaultEventListener::OnPointer(int32_t kind, int32_t x, int32_t y, bool secondButton) {
    if (gGame != nullptr) {
        // The argument order changes here: kind moves from first to last, and the button becomes 1
        // or 0.
        gGame->OnPointerEvent(x, y, secondButton ? 1 : 0, kind);
    }
}

void GfDefaultEventListener::OnWheel(bool down) {
    if (gGame != nullptr) {
        gGame->OnWheel(down);
    }
}

void GfDefaultEventListener::OnBack() {
    if (gGame != nullptr) {
        gGame->OnBack();
    }
}

GfDefaultEventListener* GfDefaultEventListener::Instance() {
    // The same static object that Module lists. It outlives every manager and must not be deleted.
    return &gDefaultListener;
}
