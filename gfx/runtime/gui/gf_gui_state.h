// The GUI's codes (visual states, alignments, fits) and its per-state tables of plain values:
// colours and images.
#pragma once

#include <cstdint>

#include "gfx/core/gf_color.h"
#include "gfx/core/gf_string.h"
#include "gfx/core/gf_vec2.h"

class GfImage;

// Visual states as GetState reports them; no state uses code 4.
constexpr int32_t kGfGuiStateNormal = 0;
constexpr int32_t kGfGuiStateDisabled = 1;
constexpr int32_t kGfGuiStatePressed = 2;
constexpr int32_t kGfGuiStateChecked = 3;
constexpr int32_t kGfGuiStateHover = 5;
constexpr int32_t kGfGuiStateCount = 6;

// Control alignment: which point of the box `position` names. Any other code acts as 0.
constexpr int32_t kGfGuiAlignStart = 0;  // left or top
constexpr int32_t kGfGuiAlignEnd = 1;    // right or bottom
constexpr int32_t kGfGuiAlignCenter = 2;

constexpr GfColorRGBA kGfGuiWhite{255, 255, 255, 255};

// How the toolkit scales a source size into a target size. Not the animation player's codes;
// any value not listed scales by 1.
enum class GfGuiFit : int32_t { None = 0, Stretch = 1, Width = 2, Height = 3, Uniform = 4 };

// The x and y factors of a fit. False, with the factors 1, when a source side is within the
// engine's zero tolerance: nothing sensible can be scaled from it.
bool GfGuiFitScale(GfGuiFit mode, const GfVec2& source, const GfVec2& target, GfVec2* factors);

// Where the point an alignment code names lies from a box's top-left, along one axis.
float GfGuiAlignOffset(int32_t align, float extent);

// A GUI alignment code as a text alignment code: 0 -> 0, 1 -> 2, 2 -> 1, anything else -> 3.
int32_t GfGuiAlignToText(int32_t align);

// One state's entry: a value of its own or none. sourceName (with its hash) is the path the
// value was made from, which lets animation tables skip a repeated assignment.
template <typename T>
struct GfGuiStateEntry {
    T value{};
    bool isSet = false;
    GfString_c sourceName;
};

// A value per visual state. A state without a value of its own shows entry 0's.
template <typename T>
class GfGuiStateSet {
public:
    GfGuiStateEntry<T> entries[kGfGuiStateCount];
    // Colour tables that are off are not applied; the drawing an image table belongs to is
    // skipped while off.
    bool isEnabled = true;

    GfGuiStateSet(const T& normal, bool enabled) : isEnabled(enabled) {
        entries[0].value = normal;
        entries[0].isSet = true;
    }

    // The state's own entry when set, else entry 0 (a code outside the table counts as unset).
    const T& Get(int32_t state) const {
        if (state > 0 && state < kGfGuiStateCount && entries[state].isSet) {
            return entries[state].value;
        }
        return entries[0].value;
    }
    // Gives the state a value of its own; codes outside the table are ignored.
    void Set(int32_t state, const T& value) {
        if (state >= 0 && state < kGfGuiStateCount) {
            entries[state].value = value;
            entries[state].isSet = true;
        }
    }
    // Copies the six entries; isEnabled stays as it is.
    void Assign(const GfGuiStateSet& other) {
        for (int32_t i = 0; i < kGfGuiStateCount; ++i) {
            entries[i] = other.entries[i];
        }
    }
};

// Colours; white for the normal state.
class GfGuiColorSet : public GfGuiStateSet<GfColorRGBA> {
public:
    explicit GfGuiColorSet(bool enabled = true) : GfGuiStateSet(kGfGuiWhite, enabled) {}
};

// Images, not owned (they belong to the asset caches).
class GfGuiImageSet : public GfGuiStateSet<GfImage*> {
public:
    explicit GfGuiImageSet(GfImage* normal = nullptr) : GfGuiStateSet(normal, true) {}
    // The chosen image's size; (0, 0) when it is null.
    GfVec2i GetImageSize(int32_t state) const;
    // Every entry's image becomes null (entries keep whether they are set): the table names no
    // image of a cache about to be emptied. Without paths the images cannot come back.
    void DropImages();
};
