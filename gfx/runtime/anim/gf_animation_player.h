// GfAnimationPlayer: plays one of a set of named animations at a time, poses the clip's
// layers at the current time, fits the clip to a target size and draws it on the canvas.
#pragma once

#include <cstdint>

#include "gfx/core/gf_array.h"
#include "gfx/core/gf_color.h"
#include "gfx/core/gf_map.h"
#include "gfx/core/gf_rect.h"
#include "gfx/core/gf_ref_counted.h"
#include "gfx/core/gf_transform.h"
#include "gfx/core/gf_vec2.h"
#include "gfx/runtime/anim/gf_animation.h"
#include "gfx/runtime/anim/gf_animation_keyframe.h"

class GfAnimationClip;
class GfImage;

// What a player reads of the object it belongs to (a game object): the size its clip is
// fitted to. The owner clears the player's link to it before it goes.
class GfAnimationOwner {
public:
    virtual ~GfAnimationOwner() = default;
    virtual GfVec2 GetSize() const = 0;
};

// How a clip is fitted to its owner's size. These are not the GUI's fit codes.
enum class GfAnimationFit : int32_t {
    None = 0,     // scale 1 (as any code not listed)
    Uniform = 1,  // both axes by the smaller of target / clip width and height
    Width = 2,    // both axes by target width / clip width
    Height = 3,   // both axes by target height / clip height
    Stretch = 4,  // each axis by its own ratio
};

// Reference counted: the count starts at 1 and the release that reaches 0 deletes.
class GfAnimationPlayer : public GfRefCounted {
public:
    // One layer of the current clip as the latest layout posed it.
    struct LayerState {
        bool active = false;  // posed by the latest layout
        uint32_t layerHash = 0;
        GfAnimationKeyframe keyframe;
        GfTransform2D matrix;  // layer space to player space
        // The picture's corners through matrix, clockwise from (-pivot x, -pivot y).
        GfVec2 corners[4];
        GfImage* image = nullptr;  // not owned
    };

    explicit GfAnimationPlayer(GfAnimationOwner* owner = nullptr);
    ~GfAnimationPlayer() override;
    GfAnimationPlayer(const GfAnimationPlayer&) = delete;
    GfAnimationPlayer& operator=(const GfAnimationPlayer&) = delete;

    // Null, and nothing added, for a null clip. The new animation takes the place of one
    // stored under the same name; skinHash follows the skin given here.
    GfAnimation* AddAnimation(const char* name, GfAnimationClip* clip, GfPlayMode mode,
                              const char* skinName = "");
    GfAnimation* AddAnimation(const char* name, GfImage* image, const char* imagePath,
                              float seconds, GfPlayMode mode, const char* skinName = "");
    GfAnimation* GetAnimation(const char* name);

    // Nothing for an unknown name. Otherwise it becomes current at the start time (bounded by
    // its mode), playing unless dontStart (then the flag is kept), and is posed at once.
    void Play(const char* name, float startSeconds = 0.0f, bool dontStart = false);
    // Nothing is shown or stepped until the next Play.
    void Stop();
    // Steps the current animation while playing (a finished one of non-zero length is not
    // stepped), stops playing when it is finished, then lays out.
    void Update(float dt);
    void UpdateLayout();
    // The active, visible layers in layer order, through the canvas's transform in force.
    void Draw();

    // The state of the lowest layer index posed under that name, active or not.
    bool GetLayerState(const char* layerName, LayerState& out);
    bool GetLayerMatrix(const char* layerName, GfTransform2D& out);
    bool GetLayerPosition(const char* layerName, GfVec2& out);
    // Radians; 0 without such a layer.
    float GetLayerAngle(const char* layerName);

    GfAnimation* GetCurrent() const { return current; }
    bool IsPlaying() const { return playing; }
    GfAnimationOwner* GetOwner() const { return owner; }
    void SetOwner(GfAnimationOwner* newOwner) { owner = newOwner; }
    GfVec2 GetScale() const { return scale; }
    GfVec2 GetTargetSize() const { return targetSize; }
    // (0, 0) means the clip's own size.
    void SetTargetSize(const GfVec2& size) { targetSize = size; }
    GfRect GetLocalBounds() const { return localBounds; }
    GfAnimationFit GetFitMode() const { return fitMode; }
    void SetFitMode(GfAnimationFit mode) { fitMode = mode; }
    bool IsTintEnabled() const { return tintEnabled; }
    void SetTintEnabled(bool on) { tintEnabled = on; }
    GfColorRGBA GetTint() const { return tint; }
    void SetTint(const GfColorRGBA& colour) { tint = colour; }
    uint32_t GetSkinHash() const { return skinHash; }

private:
    GfAnimation* Store(GfAnimation* animation, const char* skinName);
    // Frees the replaced animations that are neither current nor running their hooks.
    void FreeRetired();
    GfVec2 FitScale(const GfVec2& target, const GfVec2& clipSize) const;
    void PoseLayers();

    GfMap<uint32_t, GfAnimation*, GfMapKeyNoSort> animations;  // owned, by name hash
    GfAnimation* current = nullptr;
    bool playing = false;
    GfAnimationOwner* owner = nullptr;
    GfVec2 scale{1.0f, 1.0f};
    GfVec2 targetSize;
    GfRect localBounds;
    GfAnimationFit fitMode = GfAnimationFit::Uniform;
    bool tintEnabled = false;
    GfColorRGBA tint{255, 255, 255, 255};
    uint32_t skinHash = 0;
    GfMap<int32_t, LayerState, GfMapKeyLesser> layerStates;  // by layer index
    // Replaced while current or running its hooks; freed at the next Play, Stop or the end.
    GfArray<GfAnimation*> retired;
};
