// GfAnimation: one playable instance of a clip inside a player: play mode, time, skin, and
// the callbacks, script events and sounds fired when the time passes given moments.
#pragma once

#include <cstdint>

#include "gfx/core/gf_delegate.h"
#include "gfx/core/gf_list.h"
#include "gfx/core/gf_map.h"
#include "gfx/core/gf_static_string.h"
#include "gfx/core/gf_string.h"

class GfAnimationClip;
class GfImage;
class GfSound;
class KorvuContext;

// Once holds the time within 0 and the duration, loop wraps it into the loop span, any
// other code leaves it unbounded.
enum class GfPlayMode : int32_t { Once = 0, Loop = 1, Free = 2 };

// How an animation runs a script event: the named function of the context, called with no
// arguments, its result dropped. The script machine installs it; until then (null) script
// events do nothing.
using GfAnimationScriptHook = void (*)(KorvuContext* context, const char* functionName);
void GfSetAnimationScriptHook(GfAnimationScriptHook hook);

class GfAnimation {
public:
    static constexpr int32_t kNameChars = 255;

    // Tables from a time in seconds to what is due then, ascending.
    using CallbackTable = GfMap<float, GfList<GfDelegate<void>>, GfMapKeyLesser>;
    using EventTable = GfMap<float, GfList<GfString_c>, GfMapKeyLesser>;
    using SoundTable = GfMap<float, GfList<GfSound*>, GfMapKeyLesser>;  // sounds not owned

    // The clip belongs to the caller (the asset cache).
    GfAnimation(const char* name, GfAnimationClip* clip, GfPlayMode mode);
    // Makes and owns the image clip (24 fps, frames 0 and trunc(24 x seconds)).
    GfAnimation(const char* name, GfImage* image, const char* imagePath, float seconds,
                GfPlayMode mode);
    ~GfAnimation();
    GfAnimation(const GfAnimation&) = delete;
    GfAnimation& operator=(const GfAnimation&) = delete;

    // Loads the clip's images for a skin name other than the one held (exact comparison).
    void SetSkin(const char* skinName);
    // Sets the time under the play mode.
    void SetTime(float seconds);
    // Steps the time by speed x dt and fires what falls in the step: callbacks, then script
    // events, then sounds.
    void Update(float dt);
    bool IsFinished() const { return time == duration; }

    // Each adds a copy of the delegate unless an equal one is registered at that time.
    // Callbacks stay registered: a looping animation fires them on every pass.
    void AddCallbackAtTime(float seconds, const GfDelegate<void>& delegate);
    // At frame / fps of every full keyframe named exactly keyframeName.
    void AddCallbackAtKeyframe(const char* keyframeName, const GfDelegate<void>& delegate);
    void AddCallbackAtEnd(const GfDelegate<void>& delegate);

    GfPlayMode GetMode() const { return mode; }
    float GetSpeed() const { return speed; }
    const char* GetName() const { return name.c_str(); }
    const char* GetSkinName() const { return skinName.c_str(); }
    GfAnimationClip* GetClip() const { return clip; }
    bool OwnsClip() const { return ownsClip; }
    float GetDuration() const { return duration; }
    float GetLoopStart() const { return loopStart; }
    float GetTime() const { return time; }
    // True while its callbacks, script events or sounds are being run.
    bool IsFiring() const { return firingDepth > 0; }

    // The engine itself fills none of these: they are for the script machine.
    void SetScriptContext(KorvuContext* context) { scriptContext = context; }
    EventTable& GetEventNames() { return eventNames; }
    SoundTable& GetSounds() { return sounds; }

private:
    void Init(GfPlayMode playMode);
    // Due in the step from a to b (b not wrapped): a <= d <= b, or, looping past the end,
    // d <= b - duration.
    bool IsDue(float d, float a, float b) const;
    void FireEvents(float a, float b);
    void PlaySounds(float a, float b);

    GfPlayMode mode = GfPlayMode::Once;
    float speed = 1.0f;
    GfStaticString_c<kNameChars> skinName;
    GfStaticString_c<kNameChars> name;
    GfAnimationClip* clip = nullptr;
    bool ownsClip = false;
    float duration = 0.0f;
    float loopStart = 0.0f;
    float time = 0.0f;
    KorvuContext* scriptContext = nullptr;
    EventTable eventNames;
    CallbackTable callbacks;
    SoundTable sounds;
    int32_t firingDepth = 0;
};
