// GfAnimationLayer: one track of a clip: its keyframes, its parent layer and the keyframes'
// images per skin, and how the track is posed at a given frame.
#pragma once

#include <cstdint>

#include "gfx/core/gf_array.h"
#include "gfx/core/gf_list.h"
#include "gfx/core/gf_map.h"
#include "gfx/core/gf_static_string.h"
#include "gfx/core/gf_transform.h"
#include "gfx/runtime/anim/gf_animation_keyframe.h"

class GfImage;

// Owned by its clip. Keyframes are in file order, which is ascending frame order.
class GfAnimationLayer {
public:
    static constexpr int32_t kNameChars = 255;
    // How many parents a layer linked outside a clip walks at most.
    static constexpr int32_t kDefaultParentLimit = 64;

    // From a frame number to the image shown for it; images belong to the asset cache.
    using ImageTable = GfMap<int32_t, GfImage*, GfMapKeyLesser>;

    // Takes over the keyframe records and loads the default skin's images at once.
    GfAnimationLayer(const char* name, GfAnimationLayer* parent,
                     GfArray<GfAnimationKeyframe*>&& keyframes);
    ~GfAnimationLayer();
    GfAnimationLayer(const GfAnimationLayer&) = delete;
    GfAnimationLayer& operator=(const GfAnimationLayer&) = delete;

    const char* GetName() const { return name.c_str(); }
    uint32_t GetNameHash() const { return nameHash; }
    GfAnimationLayer* GetParent() const { return parent; }
    // limit bounds the walk up the parent chain (a clip passes its layer count).
    void SetParent(GfAnimationLayer* layer, int32_t limit);
    const GfArray<GfAnimationKeyframe*>& GetKeyframes() const { return keyframes; }

    // The full keyframes whose name is exactly `text`, in order.
    GfList<const GfAnimationKeyframe*> GetKeyframesByName(const char* text) const;

    // The image of that skin (GfHashString of its name, 0 for the default) and image key;
    // null without a table for the skin or an entry for the key. No other skin is tried.
    GfImage* GetImage(uint32_t skinKey, int32_t imageKey);
    // Builds the skin's table once: each full keyframe with an image path gets the image in
    // "<folder>/<skin>/<file>", else (none, or 0 pixels wide or high) the plain path's image.
    void LoadImagesForSkin(const char* skinName);

    // The entry just before frame f: null when the first entry is at f or later, else the one
    // before the first entry at f or later, or the last entry when none reaches f.
    const GfAnimationKeyframe* FindPreviousKeyframe(int32_t f) const;
    // The layer's pose at a frame; false when the truncated frame lies outside the first and
    // last entries, or when no full keyframe stands before a marker.
    bool GetKeyframeAtFrame(float frame, GfAnimationKeyframe& out) const;
    bool GetKeyframeAtTime(float seconds, int32_t fps, GfAnimationKeyframe& out) const;
    // Position, size and pivot move by t clamped to 0..1; rotation, colour, cell and frame by
    // t as it is; the rest comes from `from`.
    static GfAnimationKeyframe Interpolate(const GfAnimationKeyframe& from,
                                           const GfAnimationKeyframe& to, float t);
    // Rotation and position of every parent posed at that time, innermost first; parents
    // without a pose are skipped.
    GfTransform2D GetParentTransform(float seconds, int32_t fps) const;

private:
    GfMap<uint32_t, ImageTable*, GfMapKeyLesser> imagesBySkin;  // tables owned
    GfArray<GfAnimationKeyframe*> keyframes;                    // owned
    GfStaticString_c<kNameChars> name;
    uint32_t nameHash = 0;
    GfAnimationLayer* parent = nullptr;  // a layer of the same clip, not owned
    int32_t parentLimit = kDefaultParentLimit;
};
