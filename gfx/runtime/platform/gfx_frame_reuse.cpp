// The batch history a frame is compared with, and the texture copy of a frame's beginning.
#include "gfx/runtime/platform/gfx_frame_reuse.h"

#include <GL/glew.h>

#include <cmath>
#include <cstring>

#include "gfx/runtime/platform/gfx_texture.h"

namespace {

// Pixels a batch covers: its triangles' areas, or its lines' lengths (a pixel wide).
double CoveredArea(const GfxBatch& batch) {
    const GfxVertex* v = batch.buffer.GetVertices();
    const uint16_t* index = batch.buffer.GetIndices();
    const int32_t count = batch.buffer.GetIndexCount();
    double area = 0.0;
    if (batch.kind == 1) {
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
        double cross = static_cast<double>(b.x - a.x) * static_cast<double>(c.y - a.y) -
                       static_cast<double>(c.x - a.x) * static_cast<double>(b.y - a.y);
        area += std::fabs(cross) * 0.5;
    }
    return area;
}

}  // namespace

bool GfxBatchHistory::Equals(const Entry& entry, const GfxBatch& batch) const {
    const GfxBufferImpl& buffer = batch.buffer;
    return entry.kind == batch.kind && entry.vertexCount == buffer.GetVertexCount() &&
           entry.indexCount == buffer.GetIndexCount() && entry.material.Equals(batch.material) &&
           std::memcmp(vertices_.Data() + entry.firstVertex, buffer.GetVertices(),
                       sizeof(GfxVertex) * static_cast<size_t>(entry.vertexCount)) == 0 &&
           std::memcmp(indices_.Data() + entry.firstIndex, buffer.GetIndices(),
                       sizeof(uint16_t) * static_cast<size_t>(entry.indexCount)) == 0;
}

int32_t GfxBatchHistory::LeadingMatch(const GfxBatchList& batches, int32_t count) const {
    int32_t matched = 0;
    while (matched < count && matched < entries_.Count()) {
        const GfxBatch& batch = *batches.GetActive(matched);
        if (batch.material.shaderIndex != 0 || !Equals(entries_[matched], batch)) {
            break;
        }
        ++matched;
    }
    return matched;
}

bool GfxBatchHistory::Remember(const GfxBatchList& batches, int32_t count, int32_t kept) {
    if (kept > entries_.Count() || kept > count) {
        kept = 0;
    }
    entries_.Truncate(kept);
    const Entry* last = kept > 0 ? &entries_[kept - 1] : nullptr;
    vertices_.Truncate(last != nullptr ? last->firstVertex + last->vertexCount : 0);
    indices_.Truncate(last != nullptr ? last->firstIndex + last->indexCount : 0);
    for (int32_t i = kept; i < count; ++i) {
        const GfxBatch& batch = *batches.GetActive(i);
        const GfxBufferImpl& buffer = batch.buffer;
        if (!entries_.Reserve(1) || !vertices_.Reserve(buffer.GetVertexCount()) ||
            !indices_.Reserve(buffer.GetIndexCount())) {
            Forget();
            return false;
        }
        Entry entry;
        entry.kind = batch.kind;
        entry.material.CopyFrom(batch.material);
        entry.firstVertex = vertices_.Count();
        entry.vertexCount = buffer.GetVertexCount();
        entry.firstIndex = indices_.Count();
        entry.indexCount = buffer.GetIndexCount();
        entry.area = CoveredArea(batch);
        entries_.PushUnchecked(entry);
        for (int32_t k = 0; k < entry.vertexCount; ++k) {
            vertices_.PushUnchecked(buffer.GetVertices()[k]);
        }
        for (int32_t k = 0; k < entry.indexCount; ++k) {
            indices_.PushUnchecked(buffer.GetIndices()[k]);
        }
    }
    return true;
}

void GfxBatchHistory::Forget() {
    entries_.Clear();
    vertices_.Clear();
    indices_.Clear();
}

int64_t GfxBatchHistory::VerticesOf(int32_t batches) const {
    int64_t total = 0;
    for (int32_t i = 0; i < batches && i < entries_.Count(); ++i) {
        total += entries_[i].indexCount;  // as streamed: one vertex per index
    }
    return total;
}

double GfxBatchHistory::AreaOf(int32_t batches) const {
    double total = 0.0;
    for (int32_t i = 0; i < batches && i < entries_.Count(); ++i) {
        total += entries_[i].area;
    }
    return total;
}

bool GfxFramePicture::Capture(int32_t viewportWidth, int32_t viewportHeight, int32_t batchCount,
                              const GfColorRGBA& clear) {
    const int32_t maxSize = GfxMaxTextureSize();
    const int32_t wantWidth = GfxPowerOfTwo(viewportWidth, maxSize);
    const int32_t wantHeight = GfxPowerOfTwo(viewportHeight, maxSize);
    if (viewportWidth <= 0 || viewportHeight <= 0 || wantWidth == 0 || wantHeight == 0) {
        Invalidate();
        return false;
    }
    glActiveTexture(GL_TEXTURE0);
    if (texture == 0 || potWidth != wantWidth || potHeight != wantHeight) {
        Release();
        GLuint name = 0;
        glGenTextures(1, &name);
        if (name == 0) {
            return false;
        }
        glBindTexture(GL_TEXTURE_2D, name);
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
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, viewportWidth, viewportHeight);
    width = viewportWidth;
    height = viewportHeight;
    batches = batchCount;
    clearColor = clear;
    return true;
}

void GfxFramePicture::Release() {
    GfxDeleteTexture(texture);
    texture = 0;
    potWidth = 0;
    potHeight = 0;
    Invalidate();
}
