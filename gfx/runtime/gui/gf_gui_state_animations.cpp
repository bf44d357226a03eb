// GfGuiStateAnimations: players per state, their assignment, restart and per-tick step.
#include "gfx/runtime/gui/gf_gui_state_animations.h"

#include <new>

#include "gfx/core/gf_graphic_ref.h"
#include "gfx/runtime/anim/gf_animation_clip.h"
#include "gfx/runtime/gf_frame_clock.h"
#include "gfx/runtime/gui/gf_gui_control.h"

namespace {

// Keeps one animation player per visual state and lets a state without an entry of its own show
// entry 0's player. SetState builds a player from a graphic, while NewPlayer hands out an empty
// one for the caller to fill; GetPlayer, GetFrameSize and Advance all pick their player through
// ChosenPlayer. ReleasePlayers has to come before ReloadPlayers, which rebuilds from the paths,
// play modes and released marks left in the table.
constexpr const char* kIdle = "idle";

bool ValidState(int32_t state) {
    return state >= 0 && state < kGfGuiStateCount;
}

// Equal hashes when both are stored, else equal text; two empty paths are equal.
bool SamePath(const GfString_c& a, const GfString_c& b) {
    if (a.hash != 0 && b.hash != 0) {
        return a.hash == b.hash;
    }
    return a.EqualBytes(b);
}

}  // namespace

GfGuiStateAnimations::GfGuiStateAnimations() {
    // ChosenPlayer falls back to entry 0 with or without this flag, but RestartState(0) refuses an
    // entry that is not set.
    entries[0].isSet = true;
}

GfGuiStateAnimations::~GfGuiStateAnimations() = default;

void GfGuiStateAnimations::SetOwner(GfGuiControl* control) {
    owner = control;
    if (control != nullptr) {
        control->stateAnimationSets.PushBack(this);
    }
}

void GfGuiStateAnimations::SetState(const GfGraphicRef& graphic, int32_t state, GfPlayMode mode) {
    if (!ValidState(state)) {
        return;
    }
    GfGuiStateEntry<GfRef<GfAnimationPlayer>>& entry = entries[state];
    // A copy, so that the hash can be filled in without touching the caller's graphic; the entry
    // later stores this hashed copy.
    GfString_c path = graphic.path;
    path.hash = GfHashString(path.c_str());
    // Only the path is compared: a new play mode alone neither rebuilds the player nor changes
    // modes[state].
    if (SamePath(entry.sourceName, path)) {
        return;
    }
    // Players of the GUI have no game object to fit to: the table fits them when drawing.
    GfRef<GfAnimationPlayer> player(new (std::nothrow) GfAnimationPlayer(nullptr));
    // Nothing has been written yet, so a failed allocation leaves the state with its former player
    // and path.
    if (!player) {
        return;
    }
    if (graphic.isClip) {
        player->AddAnimation(kIdle, graphic.clip, mode);
    } else {
        // An image plays Once whatever mode was passed; the passed mode is still remembered below
        // for ReloadPlayers.
        player->AddAnimation(kIdle, graphic.image, graphic.path.c_str(), 0.0f, GfPlayMode::Once);
    }
    entry.value = player;
    entry.isSet = true;
    player->Play(kIdle, 0.0f);
    player->Update(GfFrameClock::Instance().DeltaSeconds());
    entry.sourceName = path;
    modes[state] = mode;
    released[state] = false;
}

GfRef<GfAnimationPlayer> GfGuiStateAnimations::NewPlayer(int32_t state) {
    if (!ValidState(state)) {
        return GfRef<GfAnimationPlayer>();
    }
    GfRef<GfAnimationPlayer> player(new (std::nothrow) GfAnimationPlayer(nullptr));
    if (player) {
        entries[state].value = player;
        entries[state].isSet = true;
        // Without a path, ReleasePlayers does not mark this state for reloading, and a later
        // SetState does not mistake the hand-filled player for one of its own.
        entries[state].sourceName.Clear();
        // Withdraws a pending reload, whose path has just been cleared.
        released[state] = false;
    }
    return player;
}

// The pointer is borrowed, with no reference added. A set entry whose player was dropped by
// ReleasePlayers gives null, not entry 0's player; a state out of range gives entry 0's.
GfAnimationPlayer* GfGuiStateAnimations::ChosenPlayer(int32_t state) const {
    if (ValidState(state) && entries[state].isSet) {
        return entries[state].value.Get();
    }
    return entries[0].value.Get();
}

GfRef<GfAnimationPlayer> GfGuiStateAnimations::GetPlayer(int32_t state) const {
    GfAnimationPlayer* player = ChosenPlayer(state);
    if (player != nullptr) {
        // The GfRef below adopts a reference, as it does for a fresh player, so one is added for
        // it and the entry keeps its own.
        player->AddRef();
    }
    return GfRef<GfAnimationPlayer>(player);
}

void GfGuiStateAnimations::RestartState(int32_t state) {
    if (!ValidState(state) || !entries[state].isSet) {
        return;
    }
    GfAnimationPlayer* player = entries[state].value.Get();
    if (player != nullptr && player->GetCurrent() != nullptr) {
        // Uses the current animation's own name rather than "idle", because a player from
        // NewPlayer may hold other names.
        player->Play(player->GetCurrent()->GetName(), 0.0f, false);
    }
}

GfVec2i GfGuiStateAnimations::GetFrameSize(int32_t state) const {
    const GfAnimationPlayer* player = ChosenPlayer(state);
    if (player == nullptr || player->GetCurrent() == nullptr ||
        player->GetCurrent()->GetClip() == nullptr) {
        return GfVec2i(0, 0);
    }
    const GfVec2 size = player->GetCurrent()->GetClip()->GetSize();
    // A clip of 64.9 x 32.5 gives (64, 32).
    return GfVec2i(GfTruncToInt(size.x), GfTruncToInt(size.y));
}

void GfGuiStateAnimations::Advance(int32_t state) {
    // Held for the step: an animation callback may replace this entry.
    GfRef<GfAnimationPlayer> player = GetPlayer(state);
    if (!player) {
        return;
    }
    player->Update(GfFrameClock::Instance().DeltaSeconds());
    if (player->GetCurrent() != nullptr) {
        const GfRect bounds = player->GetLocalBounds();
        // Bounds (10, 20, 40, 60) have their centre at (30, 50), so the translation is (-30, -50);
        // with a scale of 2 the point (50, 50) goes to (20, 0) and then to (40, 0).
        transform = GfTransform2D::Scaling(scale.x, scale.y)
                        .After(GfTransform2D::Translation(-(bounds.x + bounds.w * 0.5f),
                                                          -(bounds.y + bounds.h * 0.5f)));
    }
}

void GfGuiStateAnimations::ReleasePlayers() {
    for (int32_t state = 0; state < kGfGuiStateCount; ++state) {
        entries[state].value = GfRef<GfAnimationPlayer>();
        // isSet stays as it was, so a released state shows nothing instead of entry 0's player.
        // Marks from an earlier call are kept.
        released[state] = released[state] || !entries[state].sourceName.IsEmpty();
    }
}

void GfGuiStateAnimations::ReloadPlayers() {
    for (int32_t state = 0; state < kGfGuiStateCount; ++state) {
        if (!released[state]) {
            continue;
        }
        // SetState skips a path the state already shows.
        const GfString_c path = entries[state].sourceName;
        entries[state].sourceName.Clear();
        SetState(GfGraphicRef(path), state, modes[state]);
        // Clears the mark also when SetState returned early, so each release leads to one attempt
        // per state.
        released[state] = false;
    }
}
