// The player: named animations, layout and fitting, layer poses and drawing.
#include "gfx/runtime/anim/gf_animation_player.h"

#include <new>

#include "gfx/core/gf_hash.h"
#include "gfx/core/gf_math.h"
#include "gfx/runtime/anim/gf_animation_clip.h"
#include "gfx/runtime/gf_auto_backup_render.h"
#include "gfx/runtime/gf_canvas.h"
#include "gfx/runtime/gf_image.h"

namespace {

// target / clip on one axis; 1 where the clip has no size, so no scale is unbounded.
float Ratio(float target, float clip) {
    return GfIsWithin(clip) ? 1.0f : target / clip;
}

// A cell loses its outer pixel on every side, so that neighbouring cells of a sheet never
// bleed in; a cell under 3 px on an axis would have nothing left there and keeps it whole.
void InsetCell(int32_t origin, int32_t size, float& outOrigin, float& outSize) {
    // A 64 px cell at 64 is sampled from 65 over 62 px, and a 3 px cell keeps its middle pixel.
    if (size < 3) {
        outOrigin = static_cast<float>(origin);
        outSize = static_cast<float>(size);
    } else {
        outOrigin = static_cast<float>(origin) + 1.0f;
        outSize = static_cast<float>(size) - 2.0f;
    }
}

// Multiplies two 0..255 channels: 128 on 200 gives 100.39, cut to 100. A tint of 255 leaves the
// channel as it is.
uint8_t Tinted(uint8_t tint, uint8_t channel) {
    const int32_t value =
        GfTruncToInt(static_cast<float>(tint) * (1.0f / 255.0f) * static_cast<float>(channel));
    return static_cast<uint8_t>(value > 255 ? 255 : value);
}

}  // namespace

// The owner may be null. It is asked for its size at every layout and is not freed here.
GfAnimationPlayer::GfAnimationPlayer(GfAnimationOwner* animationOwner) : owner(animationOwner) {}

// A replaced animation is either deleted at once or moved to retired while its map slot is taken
// over, so the two loops do not meet the same object.
GfAnimationPlayer::~GfAnimationPlayer() {
    for (GfListIterator<GfMapItem<uint32_t, GfAnimation*>> it(animations.Items()); !it.IsAtEnd();
         it.Next()) {
        delete it.GetCurrent().value;
    }
    for (GfAnimation* animation : retired) {
        delete animation;
    }
}

GfAnimation* GfAnimationPlayer::AddAnimation(const char* name, GfAnimationClip* clip,
                                             GfPlayMode mode, const char* skinName) {
    if (clip == nullptr) {
        return nullptr;
    }
    // A failed allocation reaches Store as null, and Store then returns null without touching the
    // map.
    return Store(new (std::nothrow) GfAnimation(name, clip, mode), skinName);
}

GfAnimation* GfAnimationPlayer::AddAnimation(const char* name, GfImage* image,
                                             const char* imagePath, float seconds, GfPlayMode mode,
                                             const char* skinName) {
    GfAnimation* animation = new (std::nothrow) GfAnimation(name, image, imagePath, seconds, mode);
    // The animation makes its own image clip, and that can fail. It is dropped before Store so
    // that a clipless one cannot replace a working animation of the same name.
    if (animation != nullptr && animation->GetClip() == nullptr) {
        delete animation;
        return nullptr;
    }
    return Store(animation, skinName);
}

// Puts the animation under the hash of its name and settles what happens to the one already there.
// On success the player owns it; on failure it has been deleted, so the caller must not use it
// after a null result.
GfAnimation* GfAnimationPlayer::Store(GfAnimation* animation, const char* skinName) {
    if (animation == nullptr) {
        return nullptr;
    }
    animation->SetSkin(skinName);
    skinHash = GfHashString(skinName);
    const uint32_t key = GfHashString(animation->GetName());
    GfAnimation* replaced = nullptr;
    if (animations.TryGet(key, replaced) && replaced != nullptr) {
        // The current one, or one running its callbacks (which may be what replaces it),
        // must outlive this call.
        if (replaced == current || replaced->IsFiring()) {
            if (retired.PushBack(replaced) < 0) {
                // Kept in the map rather than freed under a running caller.
                delete animation;
                return nullptr;
            }
        } else {
            delete replaced;
        }
    }
    animations.Insert(key, animation, false);
    return animation;
}

// Looks up by hash alone and gives null for an unknown name. The player keeps ownership, and the
// pointer can become invalid once another animation is stored under the same name.
GfAnimation* GfAnimationPlayer::GetAnimation(const char* name) {
    GfAnimation* animation = nullptr;
    animations.TryGet(GfHashString(name), animation);
    return animation;
}

// Deletes what is no longer needed and closes the gaps in place. If A is firing, B is idle and C
// is current, B is freed and the list becomes A, C. Callers change current first, so the animation
// they leave can go unless it is still inside its callbacks.
void GfAnimationPlayer::FreeRetired() {
    int kept = 0;
    for (int i = 0; i < retired.count; ++i) {
        GfAnimation* animation = retired[i];
        if (animation == current || animation->IsFiring()) {
            retired[kept++] = animation;
        } else {
            delete animation;
        }
    }
    retired.count = kept;
}

void GfAnimationPlayer::Play(const char* name, float startSeconds, bool dontStart) {
    GfAnimation* animation = GetAnimation(name);
    // An unknown name changes nothing: whatever is current keeps playing.
    if (animation == nullptr) {
        return;
    }
    current = animation;
    FreeRetired();
    current->SetTime(startSeconds);
    // dontStart only withholds the start. It does not pause, so a player that was already playing
    // carries on with the new animation.
    if (!dontStart) {
        playing = true;
    }
    // Laying out now gives Draw and the layer queries the new pose without waiting for the next
    // Update.
    UpdateLayout();
}

// The layer states are left as they are. Draw shows nothing without a current animation, but
// GetLayerState still finds the last poses.
void GfAnimationPlayer::Stop() {
    current = nullptr;
    playing = false;
    FreeRetired();
}

void GfAnimationPlayer::Update(float dt) {
    if (current == nullptr) {
        return;
    }
    // A callback may release the player's last other holder: it lives until the step ends.
    AddRef();
    // A finished animation is not stepped again, except one of zero duration, which still gets its
    // Update while playing is set.
    if (playing && !(current->IsFinished() && current->GetDuration() != 0.0f)) {
        current->Update(dt);
    }
    // The callbacks may have played another animation or stopped.
    if (current != nullptr) {
        if (current->IsFinished()) {
            playing = false;
        }
        // Runs even while not playing, so a change of the owner's size takes effect on a still
        // animation too.
        UpdateLayout();
    }
    // This may destroy the player, so it has to be the last statement that touches it.
    Release();
}

// For a target of 200x300 and a clip of 100x200 the ratios are 2 and 1.5. Uniform gives 1.5 on
// both axes, Width 2 on both, Height 1.5 on both, and Stretch (2, 1.5).
GfVec2 GfAnimationPlayer::FitScale(const GfVec2& target, const GfVec2& clipSize) const {
    const float rx = Ratio(target.x, clipSize.x);
    const float ry = Ratio(target.y, clipSize.y);
    switch (fitMode) {
        case GfAnimationFit::Uniform: {
            // The smaller ratio keeps the whole clip inside the target.
            const float s = GfMin(rx, ry);
            return GfVec2(s, s);
        }
        case GfAnimationFit::Width:
            return GfVec2(rx, rx);
        case GfAnimationFit::Height:
            return GfVec2(ry, ry);
        case GfAnimationFit::Stretch:
            return GfVec2(rx, ry);
        default:
            return GfVec2(1.0f, 1.0f);
    }
}

void GfAnimationPlayer::UpdateLayout() {
    if (current == nullptr || current->GetClip() == nullptr) {
        return;
    }
    const GfAnimationClip* clip = current->GetClip();
    const GfVec2 size = clip->GetSize();
    const GfVec2 anchor = clip->GetAnchor();
    localBounds = GfRect(-anchor.x, -anchor.y, size.x, size.y);
    if (owner != nullptr) {
        targetSize = owner->GetSize();
    }
    // Without any target the clip is shown at its own size.
    if (targetSize.IsZero()) {
        targetSize = size;
    }
    GfVec2 fit(1.0f, 1.0f);
    if (owner != nullptr) {
        fit = FitScale(targetSize, size);
        targetSize = GfVec2(fit.x * size.x, fit.y * size.y);
    }
    localBounds = GfRect(localBounds.x * fit.x, localBounds.y * fit.y, localBounds.w * fit.x,
                         localBounds.h * fit.y);
    scale = GfVec2(1.0f, 1.0f);
    // A target that is zero on either axis leaves the scale at 1, and PoseLayers then brings in
    // the clip's own scale.
    if (!GfIsWithin(targetSize.x) && !GfIsWithin(targetSize.y)) {
        scale = GfVec2(Ratio(targetSize.x, size.x), Ratio(targetSize.y, size.y));
    }
    // Comes last because the layer matrices are built from scale and targetSize.
    PoseLayers();
}

// Relies on UpdateLayout having checked current and its clip. States are keyed by layer index and
// reused from one call to the next.
void GfAnimationPlayer::PoseLayers() {
    GfList<GfMapItem<int32_t, LayerState>>& states = layerStates.Items();
    for (bool more = states.First(); more; more = states.Next()) {
        // Clearing the flags first means a layer with no pose at this time is skipped by Draw,
        // though its old state stays stored.
        states.GetCurrentPtr()->value.active = false;
    }
    GfAnimationClip* clip = current->GetClip();
    // The clip's own scale counts only while the target is zero on an axis.
    GfVec2 clipScale(1.0f, 1.0f);
    if (GfIsWithin(targetSize.x) || GfIsWithin(targetSize.y)) {
        clipScale = clip->GetScale();
    }
    const GfTransform2D scaling =
        GfTransform2D::Scaling(scale.x * clipScale.x, scale.y * clipScale.y);
    const float time = current->GetTime();
    const int32_t fps = clip->GetFps();
    const GfArray<GfAnimationLayer*>& layers = clip->GetLayers();
    GfAnimationKeyframe pose;
    for (int32_t i = 0; i < layers.count; ++i) {
        GfAnimationLayer* layer = layers[i];
        if (!layer->GetKeyframeAtTime(time, fps, pose)) {
            continue;
        }
        LayerState* state = layerStates.GetOrAdd(i);
        if (state == nullptr) {
            continue;
        }
        state->active = true;
        state->layerHash = layer->GetNameHash();
        state->keyframe = pose;
        // The layer turns about its pivot, moves to its position, follows its parents, and is
        // scaled last, so that offsets grow with the picture. Position (10, 0) under an unrotated
        // parent at (100, 0) at scale 2 lands at (220, 0).
        state->matrix = GfTransform2D::Rotation(pose.rotation * kGfDegToRad)
                            .Then(GfTransform2D::Translation(pose.position))
                            .Then(layer->GetParentTransform(time, fps))
                            .Then(scaling);
        state->image = layer->GetImage(skinHash, pose.imageKey);
        const GfVec2 p = pose.pivot;
        const GfVec2 s = pose.size;
        // Corners run top left, top right, bottom right, bottom left, measured from the pivot
        // before the matrix is applied. A 64x64 picture with pivot (32, 32) spans -32 to 32 on
        // both axes.
        state->corners[0] = state->matrix.Apply(GfVec2(-p.x, -p.y));
        state->corners[1] = state->matrix.Apply(GfVec2(s.x - p.x, -p.y));
        state->corners[2] = state->matrix.Apply(GfVec2(s.x - p.x, s.y - p.y));
        state->corners[3] = state->matrix.Apply(GfVec2(-p.x, s.y - p.y));
    }
}

// Draws the states left by the last layout and computes no poses itself, so a new time or size
// shows only after UpdateLayout has run.
void GfAnimationPlayer::Draw() {
    GfCanvas* canvas = GfCanvas::Get();
    if (current == nullptr || canvas == nullptr) {
        return;
    }
    GfAutoBackupRenderState keepState;
    GfAutoBackupTransform keepTransform;
    // Read once, before the loop sets any transform. Each layer is combined with this outer
    // transform and not with that of the layer drawn before it.
    const GfTransform2D outer = canvas->GetTransform();
    for (GfListIterator<GfMapItem<int32_t, LayerState>> it(layerStates.Items()); !it.IsAtEnd();
         it.Next()) {
        const LayerState& state = it.GetCurrent().value;
        const GfAnimationKeyframe& pose = state.keyframe;
        if (!state.active || pose.visible == 0) {
            continue;
        }
        canvas->SetTransform(state.matrix.Then(outer));
        canvas->SetBlendMode(pose.blend);
        GfColorRGBA colour = pose.colour;
        if (tintEnabled) {
            colour = GfColorRGBA(Tinted(tint.r, colour.r), Tinted(tint.g, colour.g),
                                 Tinted(tint.b, colour.b), Tinted(tint.a, colour.a));
        }
        canvas->SetColor(colour);
        if (state.image == nullptr) {
            continue;
        }
        const GfVec2i origin = pose.GetCellOrigin(state.image);
        const GfVec2i cell = pose.GetCellSize(state.image);
        float sx = 0.0f, sy = 0.0f, sw = 0.0f, sh = 0.0f;
        InsetCell(origin.x, cell.x, sx, sw);
        InsetCell(origin.y, cell.y, sy, sh);
        // Drawing from minus the pivot puts the pivot on the origin, which the matrix carries to
        // the layer's position. The cell is stretched to the pose's size, so the inset alters only
        // what is sampled.
        canvas->DrawImageRegion(state.image, -pose.pivot.x, -pose.pivot.y, pose.size.x, pose.size.y,
                                sx, sy, sw, sh);
    }
}

// Returns a copy of the first state with this name hash and leaves out alone when there is none.
// The active flag is not tested, so the caller must check it to tell a current pose from an older
// one.
bool GfAnimationPlayer::GetLayerState(const char* layerName, LayerState& out) {
    const uint32_t hash = GfHashString(layerName);
    for (GfListIterator<GfMapItem<int32_t, LayerState>> it(layerStates.Items()); !it.IsAtEnd();
         it.Next()) {
        if (it.GetCurrent().value.layerHash == hash) {
            out = it.GetCurrent().value;
            return true;
        }
    }
    return false;
}

bool GfAnimationPlayer::GetLayerMatrix(const char* layerName, GfTransform2D& out) {
    LayerState state;
    if (!GetLayerState(layerName, state)) {
        return false;
    }
    out = state.matrix;
    return true;
}

// The translation is where the layer's pivot lands, with parents and scale included but without
// the canvas's own transform.
bool GfAnimationPlayer::GetLayerPosition(const char* layerName, GfVec2& out) {
    GfTransform2D matrix;
    if (!GetLayerMatrix(layerName, matrix)) {
        return false;
    }
    out = GfVec2(matrix.tx, matrix.ty);
    return true;
}

float GfAnimationPlayer::GetLayerAngle(const char* layerName) {
    GfTransform2D matrix;
    // The result is ignored on purpose of the default: for an unknown layer the matrix stays as
    // constructed, and its rotation is returned, which callers cannot tell from an unrotated
    // layer.
    GetLayerMatrix(layerName, matrix);
    return matrix.GetRotation();
}
