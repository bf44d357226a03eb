// Animation time under the play modes, and the callbacks, script events and sounds of a step.
#include "gfx/runtime/anim/gf_animation.h"

#include <cmath>
#include <cstring>

#include "gfx/core/gf_array.h"
#include "gfx/core/gf_math.h"
#include "gfx/runtime/anim/gf_animation_clip.h"
#include "gfx/runtime/platform/gfx_system.h"

namespace {

// Moves an animation's time under its play mode and fires what lies in the step. Update computes
// the unwrapped end of the step, SetTime stores the clamped or wrapped time, and FireEvents and
// PlaySounds then test their tables against the unwrapped step through IsDue. CollectDue copies
// the due items before any of them runs, and FiringScope keeps firingDepth above zero meanwhile.
// The script hook is one pointer shared by all animations.
GfAnimationScriptHook gScriptHook = nullptr;

// Marks an animation as running its hooks for a scope, so its player never frees it then.
class FiringScope {
public:
    // A depth and not a flag: if a callback updates the same animation again, the inner scope's
    // end must not mark the outer one as done.
    explicit FiringScope(int32_t& depth) : depth_(depth) { ++depth_; }
    ~FiringScope() { --depth_; }
    FiringScope(const FiringScope&) = delete;
    FiringScope& operator=(const FiringScope&) = delete;

private:
    int32_t& depth_;
};

// Copies of every item due in the step, in ascending time and list order. Copied first, run
// afterwards over a walk of their own: what runs may change the tables.
template <typename T, typename Due>
void CollectDue(const GfMap<float, GfList<T>, GfMapKeyLesser>& table, const Due& isDue,
                GfArray<T>& out) {
    for (GfListIterator<GfMapItem<float, GfList<T>>> entry(table.Items()); !entry.IsAtEnd();
         entry.Next()) {
        if (!isDue(entry.GetCurrent().key)) {
            // The walk goes on past a key that is not due, since a looping step can have two
            // separate due ranges, one at the start of the table and one at the end.
            continue;
        }
        const GfList<T>& list = entry.GetCurrent().value;
        for (GfListIterator<T> it(list); !it.IsAtEnd(); it.Next()) {
            out.PushBack(it.GetCurrent());
        }
    }
}

}  // namespace

void GfSetAnimationScriptHook(GfAnimationScriptHook hook) {
    gScriptHook = hook;
}

GfAnimation::GfAnimation(const char* animationName, GfAnimationClip* animationClip,
                         GfPlayMode playMode)
    : name(animationName), clip(animationClip) {
    Init(playMode);
}

GfAnimation::GfAnimation(const char* animationName, GfImage* image, const char* imagePath,
                         float seconds, GfPlayMode playMode)
    : name(animationName), clip(GfNewImageClip(image, imagePath, seconds)), ownsClip(true) {
    Init(playMode);
}

GfAnimation::~GfAnimation() {
    if (ownsClip) {
        delete clip;
    }
}

void GfAnimation::Init(GfPlayMode playMode) {
    // The length is the last keyframe's frame over the rate: 48 frames at 24 fps give 2 seconds.
    // Without a usable rate, duration and loopStart keep their zeros.
    mode = playMode;
    // Frames become seconds through fps: a clip without a usable rate has no length.
    if (clip != nullptr && clip->GetFps() >= 1) {
        const float fps = static_cast<float>(clip->GetFps());
        duration = static_cast<float>(clip->GetFrameCount()) / fps;
        loopStart = static_cast<float>(clip->GetLoopStartFrame()) / fps;
    }
}

void GfAnimation::SetSkin(const char* newSkin) {
    const GfStaticString_c<kNameChars> wanted(newSkin);
    if (wanted == skinName) {
        return;
    }
    // The name is kept even without a clip, so GetSkinName still reports the last request.
    skinName = wanted;
    if (clip != nullptr) {
        clip->LoadImagesForSkin(skinName.c_str());
    }
}

void GfAnimation::SetTime(float seconds) {
    time = seconds;
    if (mode == GfPlayMode::Once) {
        if (time < 0.0f) {
            time = 0.0f;
        } else if (time >= duration) {
            // Stores the duration itself, which is what makes the exact comparison in IsFinished
            // hold.
            time = duration;
        }
        return;
    }
    if (mode != GfPlayMode::Loop) {
        return;
    }
    // A zero duration must leave here, because fmod by zero would make the time NaN.
    if (duration == 0.0f) {
        time = 0.0f;
        return;
    }
    if (time < 0.0f) {
        // As adding whole durations until the time is 0 or more, without the loop.
        double wrapped = std::fmod(static_cast<double>(time), static_cast<double>(duration));
        // fmod keeps the sign of the time: -0.5 with a duration of 2 gives -0.5, and adding the
        // duration gives 1.5.
        if (wrapped < 0.0) {
            wrapped += duration;
        }
        time = static_cast<float>(wrapped);
    }
    if (time >= duration) {
        // Passing the end returns to loopStart, not to 0. With a duration of 2 and a loopStart of
        // 0.5 the span is 1.5, so 2.25 becomes fmod(1.75, 1.5) + 0.5 = 0.75.
        const float span = duration - loopStart;
        if (!GfIsWithin(span)) {
            // In double, so that rounding does not land a wrapped time on the end.
            time = static_cast<float>(
                std::fmod(static_cast<double>(time) - loopStart, static_cast<double>(span)) +
                loopStart);
        }
        // Reached with the time still too large when the span was rejected as a divisor; the
        // animation then rests on its end.
        if (time >= duration) {
            time = duration;
        }
    }
}

void GfAnimation::Update(float dt) {
    // Both ends are fixed before anything fires, so a callback that calls SetTime changes the
    // stored time but not which events and sounds this step still fires.
    const float a = time;
    const float b = a + speed * dt;
    SetTime(b);
    FireEvents(a, b);
    PlaySounds(a, b);
}

bool GfAnimation::IsDue(float d, float a, float b) const {
    if (a <= d && d <= b) {
        return true;
    }
    // Looping with a duration of 2, a step from 1.75 to 2.25 also makes 0.125 due, because 2.25 -
    // 2 = 0.25 reaches it. An item is collected once per step even if both tests hold.
    return mode == GfPlayMode::Loop && b > duration && b - duration >= d;
}

void GfAnimation::FireEvents(float a, float b) {
    FiringScope firing(firingDepth);
    const auto due = [&](float d) { return IsDue(d, a, b); };
    {
        GfArray<GfDelegate<void>> run;
        CollectDue(callbacks, due, run);
        for (const GfDelegate<void>& delegate : run) {
            delegate.Invoke();
        }
    }
    // Tested after the callbacks, which may themselves set or clear the context or the hook.
    if (scriptContext == nullptr || gScriptHook == nullptr) {
        return;
    }
    GfArray<GfString_c> functions;
    CollectDue(eventNames, due, functions);
    for (const GfString_c& function : functions) {
        // Checked again for each name, since the script function just run may have cleared either
        // pointer.
        if (!function.IsEmpty() && scriptContext != nullptr && gScriptHook != nullptr) {
            gScriptHook(scriptContext, function.c_str());
        }
    }
}

void GfAnimation::PlaySounds(float a, float b) {
    FiringScope firing(firingDepth);
    // Collected only now, so sounds added by this step's callbacks or script events can still play
    // in it.
    GfArray<GfSound*> due;
    CollectDue(
        sounds, [&](float d) { return IsDue(d, a, b); }, due);
    for (GfSound* sound : due) {
        if (sound != nullptr) {
            GfxSystem::PlaySound(sound, 1);
        }
    }
}

void GfAnimation::AddCallbackAtTime(float seconds, const GfDelegate<void>& delegate) {
    GfList<GfDelegate<void>>* list = callbacks.GetOrAdd(seconds);
    // The duplicate test also covers keyframes of one name on the same frame in several layers:
    // the delegate is added once for that time.
    if (list != nullptr && !list->Contains(delegate)) {
        list->PushBack(delegate);
    }
}

void GfAnimation::AddCallbackAtKeyframe(const char* keyframeName,
                                        const GfDelegate<void>& delegate) {
    if (clip == nullptr || clip->GetFps() < 1) {
        return;
    }
    // A keyframe at frame 12 of a 24 fps clip registers at 0.5 seconds, the same scale Init uses
    // for the duration.
    const float fps = static_cast<float>(clip->GetFps());
    const GfList<const GfAnimationKeyframe*> keyframes = clip->GetKeyframesByName(keyframeName);
    for (GfListIterator<const GfAnimationKeyframe*> it(keyframes); !it.IsAtEnd(); it.Next()) {
        AddCallbackAtTime(static_cast<float>(it.GetCurrent()->frame) / fps, delegate);
    }
}

void GfAnimation::AddCallbackAtEnd(const GfDelegate<void>& delegate) {
    // Uses the duration Init computed; for a clip without length that is time 0.
    AddCallbackAtTime(duration, delegate);
}
