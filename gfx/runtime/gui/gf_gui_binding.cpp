// Size sources and the binding of a control to a layer of its parent's main animation.
#include <new>

#include "gfx/core/gf_math.h"
#include "gfx/runtime/gui/gf_gui_control.h"
#include "gfx/runtime/gui/gf_gui_size_source.h"

namespace {

// Gives controls their size and placement from other visuals. A size source copies the frame or
// image size of the normal state into the control, and a (0, 0) result leaves the old size
// standing. Tick applies the source first and ApplyBinding after it, so a binding can refit the
// size just restored, and UpdateTransforms then makes both count.
void ApplyFrameSize(GfGuiControl* control, const GfVec2i& frame) {
    if (control != nullptr && (frame.x != 0 || frame.y != 0)) {
        control->size = frame.ToVec2();
    }
}

}  // namespace

void GfGuiControlSizeSource_Animation::Apply(GfGuiControl* control) {
    if (animations != nullptr) {
        ApplyFrameSize(control, animations->GetFrameSize(kGfGuiStateNormal));
    }
}

void GfGuiControlSizeSource_Image::Apply(GfGuiControl* control) {
    if (images != nullptr) {
        ApplyFrameSize(control, images->GetImageSize(kGfGuiStateNormal));
    }
}

void GfGuiControl::SetSizeFromAnimation(const GfGuiStateAnimations* animations) {
    // The control owns its source, so the old one goes first. If the allocation fails, sizeSource
    // is null and the current size stays.
    delete sizeSource;
    sizeSource = new (std::nothrow) GfGuiControlSizeSource_Animation(animations);
    if (sizeSource != nullptr) {
        sizeSource->Apply(this);
    }
    UpdateTransforms();
}

void GfGuiControl::SetSizeFromImage(const GfGuiImageSet* images) {
    delete sizeSource;
    sizeSource = new (std::nothrow) GfGuiControlSizeSource_Image(images);
    if (sizeSource != nullptr) {
        sizeSource->Apply(this);
    }
    UpdateTransforms();
}

void GfGuiControl::SetBinding(const char* element, int32_t flags, const GfVec2& offset) {
    bindingElement = element;
    bindingElement.hash = 0;
    bindingFlags = flags;
    bindingOffset = offset;
}

// The parent ticks itself before its children, so its animations and size are already those of
// this tick.
void GfGuiControl::ApplyBinding() {
    if (parent == nullptr) {
        return;
    }
    // The parent's normal-state player, whatever state the parent shows.
    GfRef<GfAnimationPlayer> player = parent->mainAnimations.GetPlayer(kGfGuiStateNormal);
    if (!player) {
        return;
    }
    GfAnimationPlayer::LayerState element;
    if (!player->GetLayerState(bindingElement.c_str(), element)) {
        // The control still ticks while hidden this way, so it shows again once the layer is back.
        visibleByBinding = false;
        return;
    }
    const GfAnimationKeyframe& pose = element.keyframe;
    visibleByBinding = pose.visible != 0;

    // The parent draws its clip fitted into its size; the element scales with it. A clip
    // without a size gives no scale, and then neither size nor position is taken.
    const GfRect bounds = player->GetLocalBounds();
    GfVec2 fit;
    const bool fitted = GfGuiFitScale(parent->mainAnimations.fitMode, GfVec2(bounds.w, bounds.h),
                                      parent->size, &fit);
    if (fitted && (bindingFlags & kBindSize) != 0) {
        const GfVec2 target(fit.x * pose.size.x, fit.y * pose.size.y);
        // isImage tells which source type the pointer really has, so it must be tested before the
        // cast.
        const GfGuiControlSizeSource_Animation* own =
            sizeSource != nullptr && sizeSource->isImage == 0 && !sizeSource->IsEmpty()
                ? static_cast<const GfGuiControlSizeSource_Animation*>(sizeSource)
                : nullptr;
        if (own == nullptr) {
            size = target;
        } else {
            // Keeps its own proportions inside the element.
            GfVec2 keep;
            // Tick has just reset size from the source, so the scale does not build up from tick
            // to tick.
            if (GfGuiFitScale(own->animations->fitMode, size, target, &keep)) {
                size = GfVec2(keep.x * size.x, keep.y * size.y);
            }
        }
    }
    if (fitted && (bindingFlags & kBindPosition) != 0) {
        const GfVec2 aligned(GfGuiAlignOffset(alignH, pose.size.x),
                             GfGuiAlignOffset(alignV, pose.size.y));
        const GfVec2 p = pose.pivot - aligned;
        pivot = GfVec2(fit.x * p.x, fit.y * p.y);
        // GetTopLeft adds the alignment offset, so it is taken off here. With fit.x 2, tx 50,
        // pivot 10, bounds.x 5 and no alignment offset, q.x is 35 and position.x is 70 plus
        // bindingOffset.x, which is not scaled.
        const GfVec2 q = GfVec2(element.matrix.tx - pose.pivot.x - bounds.x,
                                element.matrix.ty - pose.pivot.y - bounds.y) -
                         aligned;
        position = GfVec2(fit.x * q.x, fit.y * q.y) + bindingOffset;
    }
    // Rotation and colour need no fit scale, so they are taken even when fitted is false.
    if ((bindingFlags & kBindRotation) != 0) {
        rotation = player->GetLayerAngle(bindingElement.c_str()) * 57.29578f;
    }
    if ((bindingFlags & kBindColor) != 0) {
        defaultTint = pose.colour;
    }
}
