// The batch history a frame is compared with, and the texture copy of a frame's beginning.
#include "gfx/runtime/platform/gfx_frame_reuse.h"

#include <GL/glew.h>

#include <cmath>
#include <cstring>
#include <new>

#include "gfx/runtime/platform/gfx_texture.h"

namespace {

// Pixels a buffer covers: its triangles' areas, or its lines' lengths (a pixel wide).
double CoveredArea(int32_t kind, const GfxBufferImpl& buffer) {
    // Walks the indices, not the vertices, because a quad's two triangles share corners and the
    // index list alone says which three belong together.
    const GfxVertex* v = buffer.GetVertices();
    const uint16_t* index = buffer.GetIndices();
    const int32_t count = buffer.GetIndexCount();
    double area = 0.0;
    // Two indices make a segment: one from (0,0) to (3,4) adds 5. Both loops stop before a
    // leftover index that would not complete a line or triangle.
    if (kind == 1) {
        for (int32_t i = 0; i + 1 < count; i += 2) {
            const GfxVertex& a = v[index[i]];
            const GfxVertex& b = v[index[i + 1]];
            area += std::hypot(static_cast<double>(b.x - a.x), static_cast<double>(b.y - a.y));
        }
        return area;
    }
    for (int32_t i = 0; i + 2 < count; i += 3) {
        const GfxVertex& a = v[index[i]];
        const GfxVertex& b = v[index[i + 1]];
        const GfxVertex& c = v[index[i + 2]];
        // The cross product of two edges is twice the triangle's signed area, and fabs drops the
        // sign, which depends on the winding. Corners (0,0), (4,0), (0,2) give 4*2 - 0*0 = 8,
        // halved to 4.
        double cross = static_cast<double>(b.x - a.x) * static_cast<double>(c.y - a.y) -
                       static_cast<double>(c.x - a.x) * static_cast<double>(b.y - a.y);
        area += std::fabs(cross) * 0.5;
    }
    return area;
}

// The counts come first so that memcmp stays within both buffers. Comparing bytes is stricter than
// comparing floats (0.0 and -0.0 differ), which can cost a redraw but cannot take different
// vertices for equal ones.
bool SameBuffer(const GfxBufferImpl& a, const GfxBufferImpl& b) {
    return a.GetVertexCount() == b.GetVertexCount() && a.GetIndexCount() == b.GetIndexCount() &&
           std::memcmp(a.GetVertices(), b.GetVertices(),
                       sizeof(GfxVertex) * static_cast<size_t>(a.GetVertexCount())) == 0 &&
           std::memcmp(a.GetIndices(), b.GetIndices(),
                       sizeof(uint16_t) * static_cast<size_t>(a.GetIndexCount())) == 0;
}

}  // namespace

// Goes through the whole vector, not just the first count_, since Remember leaves older entries
// allocated behind them for later frames.
GfxBatchHistory::~GfxBatchHistory() {
    for (Entry* entry : entries_) {
        delete entry;
    }
}

// Stops at the first difference, because a later batch that is equal may still lie over pixels
// that changed. If the third of five batches differs, the answer is 2. The vertex comparison, the
// longest test, comes last.
int32_t GfxBatchHistory::LeadingMatch(const GfxBatchList& batches, int32_t count) const {
    int32_t matched = 0;
    while (matched < count && matched < count_) {
        const GfxBatch& batch = *batches.GetActive(matched);
        const Entry& entry = *entries_[static_cast<size_t>(matched)];
        if (batch.material.shaderIndex != 0 || entry.kind != batch.kind ||
            !entry.material.Equals(batch.material) || !SameBuffer(entry.buffer, batch.buffer)) {
            break;
        }
        ++matched;
    }
    return matched;
}

bool GfxBatchHistory::Remember(GfxBatchList& batches, int32_t count, int32_t kept) {
    // An impossible `kept` falls back to 0, so everything is written anew. Entries below it are
    // left alone and keep the area already worked out for them.
    count_ = kept >= 0 && kept <= count_ && kept <= count ? kept : 0;
    for (int32_t i = count_; i < count; ++i) {
        // One new entry is enough here: i starts at count_, which is not above the vector's size,
        // and rises by one.
        if (static_cast<size_t>(i) == entries_.size()) {
            Entry* fresh = new (std::nothrow) Entry();
            if (fresh == nullptr) {
                // Forgetting keeps a half-written history from being matched; the entries made so
                // far stay owned and are filled again later.
                Forget();
                return false;
            }
            entries_.push_back(fresh);
        }
        Entry& entry = *entries_[static_cast<size_t>(i)];
        GfxBatch& batch = *batches.GetActive(i);
        entry.kind = batch.kind;
        entry.material.CopyFrom(batch.material);
        entry.buffer.Swap(batch.buffer);
        // Marks the area as stale, or AreaOf would answer for the geometry this entry held before.
        entry.area = -1.0;
        count_ = i + 1;
    }
    return true;
}

// Counts indices because StreamBatches writes one vertex for each: a quad counts 6, not 4.
int64_t GfxBatchHistory::VerticesOf(int32_t batches) const {
    int64_t total = 0;
    for (int32_t i = 0; i < batches && i < count_; ++i) {
        total += entries_[static_cast<size_t>(i)]->buffer.GetIndexCount();
    }
    return total;
}

double GfxBatchHistory::AreaOf(int32_t batches) {
    double total = 0.0;
    for (int32_t i = 0; i < batches && i < count_; ++i) {
        Entry& entry = *entries_[static_cast<size_t>(i)];
        // The result is stored in the entry, so a beginning that holds still is measured once, not
        // in each frame.
        if (entry.area < 0.0) {
            entry.area = CoveredArea(entry.kind, entry.buffer);
        }
        total += entry.area;
    }
    return total;
}

bool GfxFramePicture::Capture(int32_t viewportWidth, int32_t viewportHeight, int32_t batchCount,
                              const GfColorRGBA& clear) {
    const int32_t maxSize = GfxMaxTextureSize();
    const int32_t wantWidth = GfxPowerOfTwo(viewportWidth, maxSize);
    const int32_t wantHeight = GfxPowerOfTwo(viewportHeight, maxSize);
    // Invalidate leaves the texture in place for a later call but makes Holds refuse it.
    if (viewportWidth <= 0 || viewportHeight <= 0 || wantWidth == 0 || wantHeight == 0) {
        Invalidate();
        return false;
    }
    glActiveTexture(GL_TEXTURE0);
    // A viewport change that leaves both power-of-two sizes alone keeps the texture and just
    // copies a different part of it.
    if (texture == 0 || potWidth != wantWidth || potHeight != wantHeight) {
        Release();
        GLuint name = 0;
        glGenTextures(1, &name);
        if (name == 0) {
            return false;
        }
        glBindTexture(GL_TEXTURE_2D, name);
        // Null data reserves storage without filling it. Texels beyond the viewport stay
        // undefined, so whoever draws the picture must stop at width / potWidth and height /
        // potHeight.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, wantWidth, wantHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        // Drawn one texel to one pixel: nearest gives back the very bytes.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        texture = name;
        potWidth = wantWidth;
        potHeight = wantHeight;
    } else {
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    // Copies what is drawn so far, so the call belongs right after the last batch the picture
    // stands for. Row 0 of the texture is the bottom row of the screen.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, viewportWidth, viewportHeight);
    width = viewportWidth;
    height = viewportHeight;
    batches = batchCount;
    clearColor = clear;
    return true;
}

void GfxFramePicture::Release() {
    // Clearing the name and sizes as well makes the next Capture build a new texture.
    GfxDeleteTexture(texture);
    texture = 0;
    potWidth = 0;
    potHeight = 0;
    Invalidate();
}
