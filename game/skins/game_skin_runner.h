// GameSkinRunner: one scene's skin at work in that scene's world: its background and overlay
// planes, its decorations spawned now and then, and its particle effect.
#pragma once

#include <cstdint>

#include "gfx/core/gf_array.h"
#include "gfx/runtime/gf_timer_task.h"

class GameSkin;
class GfGameWorld;

// Lives as long as its scene, which deletes the runner before its world: the planes and
// decorations in the world point at the skin without owning it.
class GameSkinRunner {
public:
    // The skin of that name (see CreateGameSkin); scenes that know an index pass
    // GameSkinNameByIndex's name.
    explicit GameSkinRunner(const char* skinName);
    virtual ~GameSkinRunner();
    GameSkinRunner(const GameSkinRunner&) = delete;
    GameSkinRunner& operator=(const GameSkinRunner&) = delete;

    // Replaces the skin, with one fresh timer per decoration entry. Constructing the skin
    // points the alias "skin" at its folder.
    void SetSkin(const char* skinName);
    // Once, right after construction: the background plane, the overlay plane when the skin
    // has one, then the skin's start hook.
    void Start(GfGameWorld* world);
    // Once per scene update, before the world's: each decoration's timer advances by the
    // frame step against a period drawn afresh, and spawns the decoration when it fires.
    void Update(GfGameWorld* world);

    int32_t GetTimerCount() const { return timers.count; }
    const GfTimerTask* GetTimer(int32_t index) const { return timers.items[index]; }

    GameSkin* skin = nullptr;  // owned; the scene reads its colours and flags here

private:
    void DeleteTimers();

    GfArray<GfTimerTask*> timers;  // owned, one per entry of skin->randomAnimations, in order
};
