// The skin runner: planes at start, decorations on their timers.
#include "game/skins/game_skin_runner.h"

#include "game/skins/g_animated_object.h"
#include "game/skins/g_screen_planes.h"
#include "game/skins/game_skin.h"
#include "gfx/core/gf_random.h"
#include "gfx/runtime/gf_frame_clock.h"
#include "gfx/runtime/world/gf_game_object_factory.h"
#include "gfx/runtime/world/gf_game_world.h"

// Runs one skin inside a world. SetSkin creates the skin and its decoration timers, Start adds the
// planes, and Update advances the timers, adds a decoration for each that fires and then calls the
// skin's own hook. Timers and entries are paired by position, so randomAnimations must not be
// reordered or shortened while the timers exist.
GameSkinRunner::GameSkinRunner(const char* skinName) {
    SetSkin(skinName);
}

GameSkinRunner::~GameSkinRunner() {
    DeleteTimers();
    delete skin;
}

void GameSkinRunner::DeleteTimers() {
    for (GfTimerTask* timer : timers) {
        delete timer;
    }
    // Drops the deleted pointers, so a second call finds nothing to delete.
    timers.count = 0;
}

void GameSkinRunner::SetSkin(const char* skinName) {
    // On the call from the constructor skin is still null, and deleting null does nothing.
    delete skin;
    DeleteTimers();
    skin = CreateGameSkin(skinName);
    for (GfListIterator<GameSkin::RandomAnimation> it(skin->randomAnimations); !it.IsAtEnd();
         it.Next()) {
        auto* timer = new GfTimerTask();
        // A negative result means the timer wasn't stored, so it is freed here.
        if (timers.PushBack(timer) < 0) {
            delete timer;
        }
    }
}

void GameSkinRunner::Start(GfGameWorld* world) {
    if (world == nullptr) {
        return;
    }
    if (skin->hasBackgroundPlane) {
        world->AddObject(new GBackgroundPlane(skin), kSkinBackgroundLayer);
    }
    if (skin->hasOverlayPlane) {
        world->AddObject(new GOverlayPlane(skin), kSkinOverlayLayer);
    }
    // Runs last, when the planes have already been added.
    skin->OnStart(world);
}

void GameSkinRunner::Update(GfGameWorld* world) {
    if (world == nullptr) {
        return;
    }
    const float step = GfFrameClock::Instance().DeltaSeconds();
    int32_t i = 0;
    for (GfListIterator<GameSkin::RandomAnimation> it(skin->randomAnimations);
         !it.IsAtEnd() && i < timers.count; it.Next(), ++i) {
        const GameSkin::RandomAnimation& entry = it.GetCurrent();
        // A new period on every call, so the spawns lean toward the short end of the range.
        const float period = GfRandomFloat(entry.minInterval, entry.maxInterval);
        if (!timers.items[i]->Update(step, period)) {
            continue;
        }
        GfGameObject* object = GfGameObjectFactory::CreateByName(entry.className);
        // The cast gives null for other classes, which have no such fields. The values must be set
        // before AddObject, because the decoration's OnAdded reads them.
        if (auto* decoration = dynamic_cast<GAnimatedObject*>(object)) {
            decoration->animationPath = entry.animationPath;
            decoration->randomTint = skin->tintRandomAnimations;
        }
        world->AddObject(object, kSkinDecorationLayer);
    }
    skin->OnUpdate(world);
}
