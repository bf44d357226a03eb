// The GUI's fit rule, alignment conversion and image sizes.
#include "gfx/runtime/gui/gf_gui_state.h"

#include "gfx/core/gf_math.h"
#include "gfx/runtime/gf_image.h"

// Holds the small rules the controls share: scale factors for a fit, offsets and text codes for an
// alignment, and size lookup and clearing for image tables. The functions keep no state of their
// own; only DropImages changes the object it is called on.
bool GfGuiFitScale(GfGuiFit mode, const GfVec2& source, const GfVec2& target, GfVec2* factors) {
    *factors = GfVec2(1.0f, 1.0f);
    // Guards the divisions below against a zero or nearly zero side.
    if (GfIsWithin(source.x) || GfIsWithin(source.y)) {
        return false;
    }
    const float kx = target.x / source.x;
    const float ky = target.y / source.y;
    switch (mode) {
        case GfGuiFit::Stretch:
            *factors = GfVec2(kx, ky);
            break;
        case GfGuiFit::Width:
            *factors = GfVec2(kx, kx);
            break;
        case GfGuiFit::Height:
            *factors = GfVec2(ky, ky);
            break;
        case GfGuiFit::Uniform: {
            // The smaller factor keeps the whole source inside: 200x100 into 100x100 gives 0.5 and
            // 1, so 0.5 and a result of 100x50.
            const float k = GfMin(kx, ky);
            *factors = GfVec2(k, k);
            break;
        }
        // None and unlisted modes keep the factors of 1 and still succeed.
        default:
            break;
    }
    return true;
}

float GfGuiAlignOffset(int32_t align, float extent) {
    switch (align) {
        case kGfGuiAlignEnd:
            return -extent;
        case kGfGuiAlignCenter:
            return -extent * 0.5f;
        default:
            return 0.0f;
    }
}

int32_t GfGuiAlignToText(int32_t align) {
    switch (align) {
        case kGfGuiAlignStart:
            return 0;
        case kGfGuiAlignEnd:
            return 2;
        case kGfGuiAlignCenter:
            return 1;
        default:
            return 3;
    }
}

GfVec2i GfGuiImageSet::GetImageSize(int32_t state) const {
    const GfImage* image = Get(state);
    return image != nullptr ? GfVec2i(image->GetWidth(), image->GetHeight()) : GfVec2i(0, 0);
}

void GfGuiImageSet::DropImages() {
    for (GfGuiStateEntry<GfImage*>& entry : entries) {
        // isSet stays, so a state that had its own image shows nothing until it is set again, even
        // once entry 0 has a new one.
        entry.value = nullptr;
    }
}
