// Vertex buffers, batch materials and the batch list: the CPU side of the back-end.
#include "gfx/runtime/platform/gfx_batch.h"

#include <new>

// Collects geometry into as few batches as drawing order allows. Buffers hold vertices with 16-bit
// indices, materials decide whether two primitives can share a batch, and the list hands out
// pooled batches through Acquire and takes them all back in Recycle. Clearing keeps the arrays'
// capacity, so recycled batches refill without allocating until they outgrow it.
void GfxBufferImpl::Clear() {
    vertices_.Clear();
    indices_.Clear();
    bounds_ = GfRect();
}

bool GfxBufferImpl::Reserve(int32_t vertices, int32_t indices) {
    // Subtracting from the limit, rather than adding to the count, keeps a huge request from
    // overflowing.
    if (vertices < 0 || indices < 0 || vertices > kMaxVertices - vertices_.Count()) {
        return false;
    }
    // Growing one array and failing the other leaves the first merely larger: harmless.
    return vertices_.Reserve(vertices) && indices_.Reserve(indices);
}

void GfxBufferImpl::AddLineIndices(int32_t base) {
    indices_.PushUnchecked(static_cast<uint16_t>(base));
    indices_.PushUnchecked(static_cast<uint16_t>(base + 1));
}

// Needs three reserved index slots; the order matches the first triangle of a quad.
void GfxBufferImpl::AddTriangleIndices(int32_t base) {
    indices_.PushUnchecked(static_cast<uint16_t>(base));
    indices_.PushUnchecked(static_cast<uint16_t>(base + 2));
    indices_.PushUnchecked(static_cast<uint16_t>(base + 1));
}

void GfxBufferImpl::Swap(GfxBufferImpl& other) {
    vertices_.Swap(other.vertices_);
    indices_.Swap(other.indices_);
    std::swap(bounds_, other.bounds_);
}

bool GfxBufferImpl::Append(const GfxBufferImpl& other) {
    // Taken before anything is pushed, as it is the offset for the incoming indices.
    int32_t base = vertices_.Count();
    bool wasEmpty = base == 0;
    if (!Reserve(other.vertices_.Count(), other.indices_.Count())) {
        return false;
    }
    int32_t n = other.vertices_.Count();
    for (int32_t i = 0; i < n; ++i) {
        vertices_.PushUnchecked(other.vertices_[i]);
    }
    int32_t m = other.indices_.Count();
    for (int32_t i = 0; i < m; ++i) {
        // With 4 vertices already here, incoming index 2 becomes 6. Reserve has capped the total
        // at 65536 vertices, so valid indices still fit in 16 bits.
        indices_.PushUnchecked(static_cast<uint16_t>(other.indices_[i] + base));
    }
    // The bounds of an empty buffer describe no vertices, so they are replaced rather than united.
    if (wasEmpty) {
        bounds_ = other.bounds_;
    } else if (n > 0) {
        bounds_.SetUnion(bounds_, other.bounds_);
    }
    return true;
}

bool GfxBatchMaterialImpl::Equals(const GfxBatchMaterialImpl& other) const {
    if (texture != other.texture || blendMode != other.blendMode ||
        shaderIndex != other.shaderIndex || ambientColor != other.ambientColor ||
        smoothing != other.smoothing || lightCount != other.lightCount) {
        return false;
    }
    // Only the first lightCount entries count; those beyond may be left over from an earlier use,
    // since CopyFrom does not touch them.
    for (int32_t i = 0; i < lightCount; ++i) {
        if (lights[i] != other.lights[i]) {
            return false;
        }
    }
    return true;
}

void GfxBatchMaterialImpl::CopyFrom(const GfxBatchMaterialImpl& other) {
    if (&other == this) {
        return;
    }
    blendMode = other.blendMode;
    shaderIndex = other.shaderIndex;
    ambientColor = other.ambientColor;
    smoothing = other.smoothing;
    texture = other.texture;
    lightCount = other.lightCount;
    for (int32_t i = 0; i < lightCount; ++i) {
        lights[i] = other.lights[i];
    }
}

// Material and kind keep their old values, which Acquire overwrites when it hands the batch out
// again.
void GfxBatch::Reset() {
    clean = true;
    empty = true;
    bounds = GfRect();
    buffer.Clear();
}

GfxBatchList::GfxBatchList() {
    Grow(kInitialBatches);
}

GfxBatchList::~GfxBatchList() {
    // A batch sits in exactly one of the two lists, so each is deleted once.
    for (GfxBatch* batch : active_) {
        delete batch;
    }
    for (GfxBatch* batch : free_) {
        delete batch;
    }
}

bool GfxBatchList::Grow(int32_t count) {
    // Both lists can hold the whole pool, so moving batches between them never allocates.
    size_t total = static_cast<size_t>(poolSize_ + count);
    free_.reserve(total);
    active_.reserve(total);
    for (int32_t i = 0; i < count; ++i) {
        GfxBatch* batch = new (std::nothrow) GfxBatch();
        if (batch == nullptr) {
            // A partial growth still counts as success, because Acquire needs just one batch.
            return i > 0;
        }
        free_.push_back(batch);
        ++poolSize_;
    }
    return true;
}

GfxBatch* GfxBatchList::Acquire(int32_t kind, const GfxBatchMaterialImpl& material,
                                const GfRect& bounds, int32_t vertices) {
    // Goes from newest to oldest; the decrement inside the test lets the unsigned index stop
    // cleanly at 0.
    for (size_t i = active_.size(); i-- > 0;) {
        GfxBatch* candidate = active_[i];
        if (candidate->kind != kind || !candidate->material.Equals(material)) {
            continue;
        }
        // The walk stops at the first match: it is taken or a fresh batch is.
        bool blocked = vertices > GfxBufferImpl::kMaxVertices - candidate->buffer.GetVertexCount();
        // Joining an older batch puts the primitive beneath everything recorded later. With A then
        // B active, a new A primitive joins A only if it does not touch B; otherwise it needs a
        // fresh batch after B.
        for (size_t j = i + 1; j < active_.size() && !blocked; ++j) {
            blocked = !active_[j]->empty && active_[j]->bounds.Intersects(bounds);
        }
        if (!blocked) {
            return candidate;
        }
        // An older match would have the same later batches in front of it, so searching on could
        // break the order.
        break;
    }
    if (free_.empty() && !Grow(kGrowBatches)) {
        return nullptr;
    }
    GfxBatch* batch = free_.back();
    free_.pop_back();
    if (!batch->clean) {
        batch->Reset();
    }
    batch->material.CopyFrom(material);
    batch->kind = kind;
    batch->clean = false;
    // The batch is returned without geometry, and the overlap test ignores it until the flag is
    // cleared.
    batch->empty = true;
    active_.push_back(batch);
    return batch;
}

// Pointers obtained from Acquire must not be used after this, as the same batches will be handed
// out again.
void GfxBatchList::Recycle() {
    for (GfxBatch* batch : active_) {
        batch->Reset();
        free_.push_back(batch);
    }
    active_.clear();
}
