// GfGuiHLayout: a measure pass over the children that take part, then a place pass.
#include "gfx/runtime/gui/gf_gui_hlayout.h"

#include <new>

#include "gfx/core/gf_math.h"

namespace {

// Arranges the children as a block of rows inside localRect. Layout walks the child list twice
// through the same TakesPart filter: the first walk sums the block's size, the content alignment
// turns that into a starting corner, and the second steps from there cell by cell, moving the
// children. Both walks must keep the same filter and wrap rule, or the corner no longer suits what
// is placed. Adding a child runs it at once unless suspended; EndUpdate runs it once for a whole
// batch.
bool TakesPart(const GfGuiControl* child) {
    return child != nullptr && child->IsVisible() && !child->excludedFromLayout;
}

// A margin of `percent` percent of the truncated extent.
float Margin(int32_t percent, float extent) {
    // The extent loses its fraction first: 10 percent of 59.9 is 5.9, not 5.99. A negative percent
    // gives a negative margin, which Layout replaces with its even spread.
    return static_cast<float>(percent) / 100.0f * static_cast<float>(GfTruncToInt(extent));
}

}  // namespace

GfGuiHLayout::GfGuiHLayout(const GfVec2& position, const GfVec2& size, int32_t spacingX,
                           int32_t spacingY, int32_t alignH, int32_t alignV)
    : GfGuiView(position, size, alignH, alignV), spacingX(spacingX), spacingY(spacingY) {
    AddClassName("GfGuiHLayout");
}

GfGuiHLayout::~GfGuiHLayout() = default;

GfGuiHLayout* GfGuiHLayout::Create(const GfVec2i& position, const GfVec2i& size, int32_t spacingX,
                                   int32_t spacingY, int32_t alignH, int32_t alignV) {
    return new (std::nothrow)
        GfGuiHLayout(position.ToVec2(), size.ToVec2(), spacingX, spacingY, alignH, alignV);
}

GfGuiHLayout* GfGuiHLayout::CreateUniform(const GfVec2i& position, const GfVec2i& size,
                                          int32_t spacing, int32_t alignH, int32_t alignV) {
    return Create(position, size, spacing, spacing, alignH, alignV);
}

void GfGuiHLayout::OnChildAdded(GfGuiControl* /*child*/) {
    if (!suspended) {
        Layout();
    }
}

void GfGuiHLayout::EndUpdate() {
    // A plain flag, not a counter: one EndUpdate ends any number of BeginUpdate calls.
    suspended = false;
    Layout();
}

void GfGuiHLayout::Layout() {
    const float width = localRect.w;
    const float height = localRect.h;
    const int32_t childCount = children.Count();
    // Children across: with 5 children, itemsPerRow 2 gives 2, while 8 or 0 gives 5.
    const int32_t n = itemsPerRow > 0 && itemsPerRow < childCount ? itemsPerRow : childCount;
    const bool wrap = itemsPerRow > 0;

    // Measure: the block's size, from the first n children across and the rows down.
    int32_t rows = 0;
    int32_t inRow = 0;
    float totalW = 0.0f;
    float totalH = 0.0f;
    int32_t placed = 0;
    int32_t lastW = 0;
    int32_t lastH = 0;
    int32_t index = 0;
    for (GfListIterator<GfGuiControl*> it(children); !it.IsAtEnd(); it.Next(), ++index) {
        const GfGuiControl* child = it.GetCurrent();
        if (!TakesPart(child)) {
            continue;
        }
        const float w = child->size.x;
        const float h = child->size.y;
        if (rows == 0 && inRow == 0) {
            totalH = h;
            rows = 1;
        } else if (wrap && inRow >= itemsPerRow) {
            // The wrap is tested before the child is counted, so a full last row opens no empty
            // one: 4 children at 2 per row make 2 rows.
            inRow = 0;
            rows += 1;
            totalH += h + 2.0f * Margin(spacingY, h);
        }
        const GfRect bounds = child->GetBounds();
        lastW = GfTruncToInt(bounds.w);
        lastH = GfTruncToInt(bounds.h);
        if (index < n) {
            totalW += w + 2.0f * Margin(spacingX, w);
        }
        ++placed;
        ++inRow;
    }
    // Past this check n and rows are at least 1, so the divisions below have no zero divisor.
    if (placed == 0) {
        return;
    }

    float evenX = 0.0f;
    float evenY = 0.0f;
    if (spacingX < 0) {
        // The sum above was built with negative margins, so the full width takes its place.
        totalW = width;
        if (contentAlignH == kGfGuiAlignCenter) {
            // Half of one child's share of the free width, counting each child as wide as the
            // last: width 300 with 3 children of 50 gives 150 / 3 * 0.5 = 25. The 64-bit product
            // keeps a large width times n from overflowing.
            evenX = (width - static_cast<float>(static_cast<int64_t>(lastW) * n)) /
                    static_cast<float>(n) * 0.5f;
        }
    }
    if (spacingY < 0) {
        totalH = height;
        if (contentAlignV == kGfGuiAlignCenter) {
            evenY = (height - static_cast<float>(static_cast<int64_t>(lastH) * rows)) /
                    static_cast<float>(rows) * 0.5f;
        }
    }

    const float x0 = contentAlignH == kGfGuiAlignCenter ? width * 0.5f - totalW * 0.5f
                     : contentAlignH == kGfGuiAlignEnd  ? width - totalW
                                                        : 0.0f;
    const float y0 = contentAlignV == kGfGuiAlignCenter ? height * 0.5f - totalH * 0.5f
                     : contentAlignV == kGfGuiAlignEnd  ? height - totalH
                                                        : 0.0f;

    // Place: each child on the centre of its cell.
    float x = x0;
    float y = y0;
    inRow = 0;
    for (GfListIterator<GfGuiControl*> it(children); !it.IsAtEnd(); it.Next()) {
        GfGuiControl* child = it.GetCurrent();
        if (!TakesPart(child)) {
            continue;
        }
        const float w = child->size.x;
        const float h = child->size.y;
        const float sx = spacingX < 0 ? evenX : Margin(spacingX, w);
        const float sy = spacingY < 0 ? evenY : Margin(spacingY, h);
        // With x 0, a margin of 5 and a width of 50, the centre is 30 and the next cell starts at
        // 60.
        child->SetPosition(GfVec2(x + sx + w * 0.5f, y + sy + h * 0.5f));
        child->UpdateTransforms();
        x += w + 2.0f * sx;
        ++inRow;
        if (wrap && inRow >= itemsPerRow) {
            inRow = 0;
            x = x0;
            y += h + 2.0f * sy;
        }
    }
}
