// Layer poses: holding, markers, linear interpolation, parent chains and per-skin images.
#include "gfx/runtime/anim/gf_animation_layer.h"

#include <cstring>

#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_hash.h"
#include "gfx/core/gf_math.h"
#include "gfx/core/gf_string.h"
#include "gfx/runtime/gf_image.h"

namespace {

// (b - a) t + a in float, truncated; the difference is taken in 64 bits so that no pair of
// file values overflows.
int32_t Blend(int32_t a, int32_t b, float t) {
    const float difference = static_cast<float>(static_cast<int64_t>(b) - a);
    // Truncation drops the fraction: from 10 to 20 at t 0.25 the sum is 12.5 and the result 12.
    return GfTruncToInt(difference * t + static_cast<float>(a));
}

// A colour channel keeps the low 8 bits of its int32 value, whatever the range.
uint8_t BlendChannel(uint8_t a, uint8_t b, float t) {
    // Values wrap instead of stopping at 255: 282 becomes 26. With t in 0..1 the sum stays between
    // the two channels and the mask changes nothing.
    return static_cast<uint8_t>(Blend(a, b, t) & 0xFF);
}

bool HasPixels(const GfImage* image) {
    return image != nullptr && image->GetWidth() != 0 && image->GetHeight() != 0;
}

GfImage* LoadImage(const char* path) {
    GfAssets* assets = GfAssets::Instance();
    return assets != nullptr ? assets->GetImage(path) : nullptr;
}

}  // namespace

// The keyframes must be moved in before the body runs, since LoadImagesForSkin walks them to build
// the default table.
GfAnimationLayer::GfAnimationLayer(const char* layerName, GfAnimationLayer* parentLayer,
                                   GfArray<GfAnimationKeyframe*>&& frames)
    : keyframes(std::move(frames)), name(layerName), parent(parentLayer) {
    nameHash = GfHashString(name.c_str());
    LoadImagesForSkin("");
}

// Frees the keyframes and the per-skin tables, but not the images the tables point to, which
// belong to the asset cache.
GfAnimationLayer::~GfAnimationLayer() {
    for (GfAnimationKeyframe* keyframe : keyframes) {
        delete keyframe;
    }
    for (GfListIterator<GfMapItem<uint32_t, ImageTable*>> it(imagesBySkin.Items()); !it.IsAtEnd();
         it.Next()) {
        delete it.GetCurrent().value;
    }
}

// Does not look for cycles itself. The limit is what ends the walk in GetParentTransform if the
// links ever form a ring.
void GfAnimationLayer::SetParent(GfAnimationLayer* layer, int32_t limit) {
    parent = layer;
    parentLimit = limit;
}

GfList<const GfAnimationKeyframe*> GfAnimationLayer::GetKeyframesByName(const char* text) const {
    GfList<const GfAnimationKeyframe*> found;
    const char* wanted = text != nullptr ? text : "";
    for (const GfAnimationKeyframe* keyframe : keyframes) {
        // Markers carry an empty name, so without the isFull test a search for "" (or null) would
        // return them along with the unnamed full keyframes.
        if (keyframe->isFull == 1 && std::strcmp(keyframe->name.c_str(), wanted) == 0) {
            found.PushBack(keyframe);
        }
    }
    return found;
}

GfImage* GfAnimationLayer::GetImage(uint32_t skinKey, int32_t imageKey) {
    ImageTable* table = nullptr;
    if (!imagesBySkin.TryGet(skinKey, table) || table == nullptr) {
        return nullptr;
    }
    GfImage* image = nullptr;
    table->TryGet(imageKey, image);
    return image;
}

void GfAnimationLayer::LoadImagesForSkin(const char* skinName) {
    const char* skin = skinName != nullptr ? skinName : "";
    const uint32_t key = GfHashString(skin);
    // A skin already in the map is not loaded again, even if some of its images came back null.
    if (imagesBySkin.Contains(key)) {
        return;
    }
    ImageTable* table = new (std::nothrow) ImageTable;
    // Nothing has been recorded for the skin at this point, so a later call tries again.
    if (table == nullptr) {
        return;
    }
    imagesBySkin.Insert(key, table, false);
    for (const GfAnimationKeyframe* keyframe : keyframes) {
        // Markers and keyframes without a path get no entry, and GetImage answers null for them.
        if (keyframe->isFull != 1 || keyframe->imagePath.length == 0) {
            continue;
        }
        const GfString_c path(keyframe->imagePath.c_str());
        GfImage* image = nullptr;
        if (skin[0] == '\0') {
            image = LoadImage(path.c_str());
        } else {
            // For skin "red", "ui/hero.png" is looked for as "ui/red/hero.png". Only if that has
            // no pixels is the plain path loaded.
            const GfString_c candidate =
                path.GetDirectory() + "/" + skin + "/" + path.GetFileName();
            image = LoadImage(candidate.c_str());
            if (!HasPixels(image)) {
                image = LoadImage(path.c_str());
            }
        }
        // A later keyframe on the same frame wins.
        table->Insert(keyframe->frame, image, false);
    }
}

// The scan relies on ascending frames. With entries at 0, 10, 10 and 20, f = 10 gives the entry at
// 0, f = 15 the second one at 10, and f = 25 the one at 20.
const GfAnimationKeyframe* GfAnimationLayer::FindPreviousKeyframe(int32_t f) const {
    if (keyframes.count == 0 || keyframes[0]->frame >= f) {
        return nullptr;
    }
    for (int i = 1; i < keyframes.count; ++i) {
        if (keyframes[i]->frame >= f) {
            return keyframes[i - 1];
        }
    }
    return keyframes[keyframes.count - 1];
}

bool GfAnimationLayer::GetKeyframeAtFrame(float frame, GfAnimationKeyframe& out) const {
    if (keyframes.count == 0) {
        return false;
    }
    const int32_t f = GfTruncToInt(frame);
    // The range is tested on the truncated frame, so with a last entry at 48 a frame of 48.9 still
    // has a pose and 49 has none.
    if (f < keyframes[0]->frame || f > keyframes[keyframes.count - 1]->frame) {
        return false;
    }
    const GfAnimationKeyframe* cur = nullptr;
    const GfAnimationKeyframe* next = nullptr;
    for (const GfAnimationKeyframe* keyframe : keyframes) {
        // Of several entries on one frame the first becomes cur. next must lie strictly later,
        // which keeps the divisor of t above zero.
        if (cur == nullptr && keyframe->frame == f) {
            cur = keyframe;
        }
        if (next == nullptr && keyframe->frame > f) {
            next = keyframe;
        }
    }
    if (cur == nullptr) {
        // No entry sits exactly on f, so the nearest earlier one is in force.
        cur = FindPreviousKeyframe(f);
    }
    if (cur == nullptr) {
        return false;
    }
    // A marker holds the full keyframe before it, at most two entries back.
    const GfAnimationKeyframe* from = cur;
    // With a full keyframe at 0 and markers at 10 and 20, frame 20 steps back twice and holds the
    // pose of 0. A third marker in a row would leave no pose.
    for (int step = 0; step < 2 && from != nullptr && from->isFull != 1; ++step) {
        from = FindPreviousKeyframe(from->frame);
    }
    if (from == nullptr || from->isFull != 1) {
        return false;
    }
    // When a marker or nothing follows, the pose is copied unchanged, name included. With full
    // keyframes at 0 and 20 and a marker at 10, frame 5 holds the first pose, while frame 15 is
    // halfway to the second (t 0.5).
    if (next != nullptr && next->isFull == 1) {
        // Measured from cur's frame, a marker's too: after a marker the held pose moves.
        const float t = (frame - static_cast<float>(cur->frame)) /
                        static_cast<float>(static_cast<int64_t>(next->frame) - cur->frame);
        out = Interpolate(*from, *next, t);
    } else {
        out = *from;
    }
    return true;
}

bool GfAnimationLayer::GetKeyframeAtTime(float seconds, int32_t fps,
                                         GfAnimationKeyframe& out) const {
    // Half a second at 24 fps is frame 12. The fraction is kept, so poses also move between whole
    // frames.
    return GetKeyframeAtFrame(static_cast<float>(fps) * seconds, out);
}

GfAnimationKeyframe GfAnimationLayer::Interpolate(const GfAnimationKeyframe& from,
                                                  const GfAnimationKeyframe& to, float t) {
    // Starting from a copy keeps the image path, image key, sheet layout, visibility and blend
    // mode of `from`. The key must not move with the frame, because the image tables only know the
    // keyframes' own frames.
    GfAnimationKeyframe out = from;
    out.isFull = 1;
    // An in-between pose is not the named keyframe, so name and hash are cleared together.
    out.SetName("");
    out.position = GfVec2::Lerp(from.position, to.position, t);
    out.size = GfVec2::Lerp(from.size, to.size, t);
    out.pivot = GfVec2::Lerp(from.pivot, to.pivot, t);
    out.rotation = GfLerp(from.rotation, to.rotation, t);  // no wrapping: 350 to 10 turns back
    out.colour = GfColorRGBA(
        BlendChannel(from.colour.r, to.colour.r, t), BlendChannel(from.colour.g, to.colour.g, t),
        BlendChannel(from.colour.b, to.colour.b, t), BlendChannel(from.colour.a, to.colour.a, t));
    // This is what plays a sprite sheet: from cell 0 at frame 0 to cell 4 at frame 8, frame 3
    // gives 1.5, shown as cell 1. Cell 4 itself appears only once frame 8 is reached.
    out.cell = Blend(from.cell, to.cell, t);
    out.frame = Blend(from.frame, to.frame, t);
    return out;
}

GfTransform2D GfAnimationLayer::GetParentTransform(float seconds, int32_t fps) const {
    GfTransform2D m;
    const float frame = static_cast<float>(fps) * seconds;
    GfAnimationKeyframe pose;
    int32_t walked = 0;
    for (const GfAnimationLayer* p = parent; p != nullptr && walked < parentLimit;
         p = p->parent, ++walked) {
        // A parent without a pose adds nothing, yet the walk goes on to its own parents. pose is
        // read only after a successful call, so nothing of the previous parent leaks in.
        if (p->GetKeyframeAtFrame(frame, pose)) {
            // Each parent's step is applied after those inside it. With no rotation, a parent at
            // (100, 0) under one at (0, 50) moves the layer's origin to (100, 50). Parent size and
            // pivot play no part.
            m = m.Then(GfTransform2D::Rotation(pose.rotation * kGfDegToRad))
                    .Then(GfTransform2D::Translation(pose.position));
        }
    }
    return m;
}
