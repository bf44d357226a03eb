// Reusing a frame's unchanged beginning: what the last frame drew, and a copy of its pixels.
//
// A frame starts from its clear colour, and its batches are drawn in order onto it; when the
// first batches of a frame are the very batches the last frame began with (same kind,
// material and vertices, bit for bit), the pixels after them are the same too. So once the
// beginning has held still for two frames its pixels are copied into a texture, and later
// frames that begin the same way draw that copy instead: one rectangle in place of thousands
// of triangles, and the same picture to the last bit.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/core/gf_color.h"
#include "gfx/runtime/platform/gfx_batch.h"

class GfImageImpl;

// The batches the first flush of the last frame drew, kept to compare the next frame with.
class GfxBatchHistory {
public:
    GfxBatchHistory() = default;
    ~GfxBatchHistory();
    GfxBatchHistory(const GfxBatchHistory&) = delete;
    GfxBatchHistory& operator=(const GfxBatchHistory&) = delete;

    // How many of the first `count` active batches equal the remembered ones, from the
    // first on. Lit batches never count (their lights pass through the post-transform
    // listener when drawn, which the batch does not hold), nor does anything after one.
    int32_t LeadingMatch(const GfxBatchList& batches, int32_t count) const;
    // Once the flush has drawn them: remembers the first `count` active batches, of which
    // the first `kept` equal the remembered ones already. The others' vertices are taken
    // over, not copied: each batch gets the storage of what it replaces, which the list
    // clears when it recycles the batch. False (and nothing remembered) without memory.
    bool Remember(GfxBatchList& batches, int32_t count, int32_t kept);
    void Forget() { count_ = 0; }
    // The vertices (as streamed) and the area covered (pixels, overlaps counted again) of
    // the first remembered batches; the area is worked out when first asked for.
    int64_t VerticesOf(int32_t batches) const;
    double AreaOf(int32_t batches);

private:
    struct Entry {
        int32_t kind = 0;
        GfxBatchMaterialImpl material;
        GfxBufferImpl buffer;
        double area = -1.0;  // not worked out yet
    };

    std::vector<Entry*> entries_;  // owned; the first count_ are remembered
    int32_t count_ = 0;
};

// A texture holding a copy of the back buffer's pixels after the first `batches` batches of
// a frame cleared to `clearColor`.
struct GfxFramePicture {
    uint32_t texture = 0;
    int32_t width = 0;  // the copied size, the viewport's
    int32_t height = 0;
    int32_t potWidth = 0;  // the texture's
    int32_t potHeight = 0;
    int32_t batches = 0;  // 0: holds nothing usable
    GfColorRGBA clearColor;

    // Copies the back buffer (width x height from the bottom left) into the texture, made on
    // first use or when the size changed; false when no texture can be had.
    bool Capture(int32_t viewportWidth, int32_t viewportHeight, int32_t batchCount,
                 const GfColorRGBA& clear);
    bool Holds(int32_t viewportWidth, int32_t viewportHeight, const GfColorRGBA& clear) const {
        return batches > 0 && width == viewportWidth && height == viewportHeight &&
               clearColor == clear;
    }
    void Invalidate() { batches = 0; }
    void Release();
};
