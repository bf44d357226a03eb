// Keyframe records and their sprite-sheet cells.
#include "gfx/runtime/anim/gf_animation_keyframe.h"

#include "gfx/core/gf_hash.h"
#include "gfx/runtime/gf_image.h"

namespace {

// Rows and columns come from clip files and serve as divisors, so 0 or a negative count is read as
// 1 here.
int32_t AtLeastOne(int32_t value) {
    return value < 1 ? 1 : value;
}

// Cell offsets are products of file values: kept in the int32 range instead of overflowing.
int32_t Saturate(int64_t value) {
    if (value > INT32_MAX) {
        return INT32_MAX;
    }
    if (value < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

}  // namespace

// The name goes through SetName in the body rather than the initializer list, so that nameHash is
// filled in with it.
GfAnimationKeyframe::GfAnimationKeyframe(int32_t frame, const char* name, const char* imagePath,
                                         int32_t imageKey, int32_t rows, int32_t columns,
                                         int32_t cell, const GfVec2& position, const GfVec2& size,
                                         const GfVec2& pivot, float rotation, bool visible,
                                         const GfColorRGBA& colour, int32_t blend)
    : isFull(1),
      frame(frame),
      imagePath(imagePath),
      imageKey(imageKey),
      rows(rows),
      columns(columns),
      cell(cell),
      position(position),
      size(size),
      pivot(pivot),
      rotation(rotation),
      visible(visible ? 1 : 0),
      colour(colour),
      blend(blend) {
    SetName(name);
}

GfAnimationKeyframe GfAnimationKeyframe::Marker(int32_t frame) {
    GfAnimationKeyframe marker;
    marker.frame = frame;
    return marker;
}

// The hash is taken from the stored copy, not from text, so the two agree even where the copy is
// shorter than what was passed in.
void GfAnimationKeyframe::SetName(const char* text) {
    name = GfStaticString_c<kTextChars>(text);
    nameHash = GfHashString(name.c_str());
}

GfVec2i GfAnimationKeyframe::GetCellSize(const GfImage* image) const {
    if (image == nullptr) {
        return GfVec2i();
    }
    // Pixels left over by the division belong to no cell: 100 pixels in 3 columns give cells 33
    // wide.
    return GfVec2i(image->GetWidth() / AtLeastOne(columns), image->GetHeight() / AtLeastOne(rows));
}

GfVec2i GfAnimationKeyframe::GetCellOrigin(const GfImage* image) const {
    if (image == nullptr) {
        return GfVec2i();
    }
    const GfVec2i cellSize = GetCellSize(image);
    const int32_t cols = AtLeastOne(columns);
    // The remainder picks the column and the quotient the row. In a 256x128 image with 2 rows and
    // 4 columns, cells are 64x64, and cell 6 is column 2, row 1, at (128, 64).
    return GfVec2i(Saturate(static_cast<int64_t>(cell % cols) * cellSize.x),
                   Saturate(static_cast<int64_t>(cell / cols) * cellSize.y));
}
