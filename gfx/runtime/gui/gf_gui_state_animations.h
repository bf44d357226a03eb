// GfGuiStateAnimations: a control's animation player per visual state, fitted into the
// control's rectangle when drawn.
#pragma once

#include <cstdint>

#include "gfx/core/gf_ref_counted.h"
#include "gfx/core/gf_transform.h"
#include "gfx/core/gf_vec2.h"
#include "gfx/runtime/anim/gf_animation.h"
#include "gfx/runtime/anim/gf_animation_player.h"
#include "gfx/runtime/gui/gf_gui_state.h"

class GfGraphicRef;
class GfGuiControl;

// Only the player of the state being shown advances; the others keep their time. A state's
// player lives while its entry holds it: replaced only when another path is assigned.
class GfGuiStateAnimations {
public:
    // Entry 0 starts set, with no player.
    GfGuiStateEntry<GfRef<GfAnimationPlayer>> entries[kGfGuiStateCount];
    GfGuiControl* owner = nullptr;  // not owned
    // Moves the centre of the shown player's bounds to the origin, then applies `scale`;
    // recomputed at every tick.
    GfTransform2D transform;
    GfGuiFit fitMode = GfGuiFit::Uniform;
    GfVec2 scale{1.0f, 1.0f};

    GfGuiStateAnimations();
    ~GfGuiStateAnimations();
    GfGuiStateAnimations(const GfGuiStateAnimations&) = delete;
    GfGuiStateAnimations& operator=(const GfGuiStateAnimations&) = delete;

    // Records the control and has it advance this table at each of its ticks.
    void SetOwner(GfGuiControl* control);
    // Gives the state a player showing the image or clip, playing "idle" from 0 and stepped
    // once by the last step; nothing when the state already shows that path.
    void SetState(const GfGraphicRef& graphic, int32_t state, GfPlayMode mode);
    // A new empty player for the state, for callers that fill it themselves (null when it
    // cannot be made).
    GfRef<GfAnimationPlayer> NewPlayer(int32_t state);
    // The state's own player when its entry is set, else entry 0's; may be null.
    GfRef<GfAnimationPlayer> GetPlayer(int32_t state) const;
    GfAnimationPlayer* ChosenPlayer(int32_t state) const;
    // Plays the state's current animation again from 0, only when the state has an entry of
    // its own.
    void RestartState(int32_t state);
    // The clip size of the chosen player's current animation, truncated; (0, 0) without one.
    GfVec2i GetFrameSize(int32_t state) const;
    // The tick's step for the control's current state.
    void Advance(int32_t state);

    // Drops every player, so that nothing here points into the asset caches while they are
    // emptied; the states SetState made remember their path and play mode for ReloadPlayers.
    void ReleasePlayers();
    // Makes the remembered states' players again, through the caches (and aliases) as they
    // are now. States filled by hand (NewPlayer) stay empty: their owner refills them.
    void ReloadPlayers();

private:
    GfPlayMode modes[kGfGuiStateCount] = {};  // of each state's SetState
    bool released[kGfGuiStateCount] = {};     // dropped by ReleasePlayers, with a path to reload
};
