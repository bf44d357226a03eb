// The scene base: pointer queue drained in Tick, render order, sound handles and handler.
#include "gfx/runtime/gf_scene.h"

#include <new>

#include "gfx/core/gf_delegate.h"
#include "gfx/runtime/gui/gf_scene_gui.h"
#include "gfx/runtime/gf_screen.h"
#include "gfx/runtime/platform/gfx_sound_mixer.h"
#include "gfx/runtime/platform/gfx_system.h"

namespace {

using SoundFinishedHandler = GfDelegate1<void, int32_t>;

void ClaimSoundFinishedHandler(GfScene* scene) {
    GfxSystem::SetSoundFinishedHandler(SoundFinishedHandler(scene, &GfScene::OnSoundFinished));
}

}  // namespace

GfScene::GfScene() {
    const GfVec2i screen = GfGetScreenSize();
    gui = new (std::nothrow) GfSceneGUI(GfVec2(0.0f, 0.0f), screen.ToVec2(), 0, 0);
    ClaimSoundFinishedHandler(this);
}

GfScene::~GfScene() {
    // First, so that what the stops report never reaches this scene.
    GfxSystem::SetSoundFinishedHandler(SoundFinishedHandler::BoundToNothing());
    for (int32_t handle : soundHandles) {
        GfxSystem::StopSound(handle);
    }
    delete gui;
}

void GfScene::Render() {
    Draw();
    // What the scene drew reaches the screen before any control.
    if (GfxSystem* platform = GfxSystem::Instance(); platform != nullptr && platform->IsStarted()) {
        platform->FlushBatches();
    }
    if (gui != nullptr) {
        gui->Render();
    }
    DrawOverlay();
    if (gui != nullptr) {
        gui->RenderOverlay();
    }
    DrawLast();
}

void GfScene::Tick() {
    // Each event leaves the queue before it is handled, so a handler that queues another
    // sees it handled in this same drain.
    while (!events.IsEmpty()) {
        const TouchEvent event = events.Dequeue();
        const bool second = event.secondButton != 0;
        switch (event.kind) {
            case kPointerDown:
                if (gui == nullptr || !gui->DispatchPointerDown(event.x, event.y, second)) {
                    OnPointerDown(event.x, event.y, event.secondButton);
                }
                break;
            case kPointerMove:
                if (gui == nullptr || !gui->DispatchPointerMove(event.x, event.y, second)) {
                    OnPointerMove(event.x, event.y, event.secondButton);
                }
                break;
            case kPointerUp:
                if (gui == nullptr || !gui->DispatchPointerUp(event.x, event.y, second)) {
                    OnPointerUp(event.x, event.y, event.secondButton);
                }
                break;
            default:
                break;
        }
    }
    if (gui != nullptr) {
        gui->Tick();
    }
    Update();
}

void GfScene::QueuePointerEvent(int32_t x, int32_t y, int32_t secondButton, int32_t kind) {
    TouchEvent event;
    event.x = x;
    event.y = y;
    event.secondButton = secondButton;
    event.kind = kind;
    events.Enqueue(event);
}

void GfScene::OnCovered() {
    // A platform call may report finished sounds to this scene, which edits the list.
    const GfArray<int32_t> handles = soundHandles;
    for (int32_t handle : handles) {
        GfxSystem::PauseSound(handle);
    }
}

void GfScene::OnUncovered(int32_t /*poppedId*/, GfVar* /*result*/) {
    ClaimSoundFinishedHandler(this);
    const GfArray<int32_t> handles = soundHandles;
    for (int32_t handle : handles) {
        GfxSystem::ResumeSound(handle);
    }
}

void GfScene::OnSoundFinished(int32_t handle) {
    for (int32_t i = 0; i < soundHandles.count; ++i) {
        if (soundHandles.items[i] == handle) {
            for (int32_t j = i + 1; j < soundHandles.count; ++j) {
                soundHandles.items[j - 1] = soundHandles.items[j];
            }
            --soundHandles.count;
            return;
        }
    }
}
