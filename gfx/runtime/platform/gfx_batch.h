// The vertex format, vertex buffers, batch materials and the batch list of the back-end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "gfx/core/gf_color.h"
#include "gfx/core/gf_rect.h"
#include "gfx/core/gf_vec2.h"
#include "gfx/runtime/platform/gfx_light.h"

class GfImageImpl;

// The vertex as OpenGL reads it: attributes a_position (x, y, angle, w) at 0, a_color at 16,
// a_texCoord at 32.
struct GfxVertex {
    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f;  // rotation of the drawing transform, radians
    float w = 1.0f;
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(GfxVertex) == 40, "OpenGL reads the vertex with a stride of 40 bytes");
static_assert(offsetof(GfxVertex, r) == 16 && offsetof(GfxVertex, u) == 32,
              "the attribute offsets the draw path hands to OpenGL");

// The vertex as OpenGL reads it, 24 bytes where a GfxVertex takes 40: a_position (x, y,
// angle; w is OpenGL's default 1) at 0, a_color as normalised bytes at 12, a_texCoord at 16.
// The colour is the drawing colour's bytes; the halving of blend mode 1 is applied by the
// programs (see PassContext), so it loses nothing to the bytes. Batches are streamed as plain
// lists, three vertices a triangle and two a line: llvmpipe recognises a quad's two triangles
// as a rectangle only there, which it sets up and fills in about two thirds of the time.
struct GfxStreamVertex {
    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f;
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(GfxStreamVertex) == 24, "OpenGL reads the stream with a stride of 24 bytes");
static_assert(offsetof(GfxStreamVertex, r) == 12 && offsetof(GfxStreamVertex, u) == 16,
              "the attribute offsets the draw path hands to OpenGL");

// Growable array of plain items that reports a failed allocation instead of throwing, and
// keeps its capacity when cleared.
template <typename T>
class GfxPodArray {
    static_assert(std::is_trivially_copyable<T>::value, "items are moved with memcpy");

public:
    GfxPodArray() = default;
    ~GfxPodArray() { std::free(items_); }
    GfxPodArray(const GfxPodArray&) = delete;
    GfxPodArray& operator=(const GfxPodArray&) = delete;

    // Room for `more` items beyond the count; false (nothing changed) when it cannot be had.
    bool Reserve(int32_t more) {
        if (more <= capacity_ - count_) {
            return true;
        }
        int64_t needed = static_cast<int64_t>(count_) + more;
        int64_t grown = capacity_ < 64 ? 64 : static_cast<int64_t>(capacity_) * 2;
        if (grown < needed) {
            grown = needed;
        }
        if (grown > INT32_MAX / static_cast<int64_t>(sizeof(T))) {
            return false;
        }
        void* fresh = std::realloc(items_, static_cast<size_t>(grown) * sizeof(T));
        if (fresh == nullptr) {
            return false;
        }
        items_ = static_cast<T*>(fresh);
        capacity_ = static_cast<int32_t>(grown);
        return true;
    }
    // Only after a successful Reserve.
    void PushUnchecked(const T& item) { items_[count_++] = item; }
    T* Data() { return items_; }
    const T* Data() const { return items_; }
    int32_t Count() const { return count_; }
    T& operator[](int32_t i) { return items_[i]; }
    void Swap(GfxPodArray& other) {
        std::swap(items_, other.items_);
        std::swap(count_, other.count_);
        std::swap(capacity_, other.capacity_);
    }
    const T& operator[](int32_t i) const { return items_[i]; }
    void Clear() { count_ = 0; }
    // Keeps the first `count` items (no more than there are).
    void Truncate(int32_t count) { count_ = count < count_ ? (count > 0 ? count : 0) : count_; }

private:
    T* items_ = nullptr;
    int32_t count_ = 0;
    int32_t capacity_ = 0;
};

// Vertices and 16-bit indices of one primitive or batch, with their bounds. Vertices and
// indices grow together or not at all, so an index never names a vertex that was dropped.
class GfxBufferImpl {
public:
    static constexpr int32_t kMaxVertices = 65536;  // the range of a 16-bit index

    void Clear();
    const GfRect& GetBounds() const { return bounds_; }
    int32_t GetVertexCount() const { return vertices_.Count(); }
    int32_t GetIndexCount() const { return indices_.Count(); }
    const GfxVertex* GetVertices() const { return vertices_.Data(); }
    const uint16_t* GetIndices() const { return indices_.Data(); }

    // Room for that many more vertices and indices, both or neither; false when the vertex
    // count would pass kMaxVertices or memory runs out.
    bool Reserve(int32_t vertices, int32_t indices);
    // After a successful Reserve: appends a vertex and extends the bounds. Inline, like the
    // index patterns: the renderer calls them for every vertex it emits.
    void AddVertex(const GfxVertex& vertex) {
        if (vertices_.Count() == 0) {
            bounds_ = GfRect(vertex.x, vertex.y, 0.0f, 0.0f);
        } else {
            bounds_.Extend(GfVec2(vertex.x, vertex.y));
        }
        vertices_.PushUnchecked(vertex);
    }
    // base, base+2, base+1, base+3, base+2, base
    void AddQuadIndices(int32_t base) {
        const int32_t pattern[6] = {0, 2, 1, 3, 2, 0};
        for (int32_t offset : pattern) {
            indices_.PushUnchecked(static_cast<uint16_t>(base + offset));
        }
    }
    void AddLineIndices(int32_t base);      // base, base+1
    void AddTriangleIndices(int32_t base);  // base, base+2, base+1
    // Appends the other's vertices and its indices rebased; false (nothing appended) when
    // they do not fit.
    bool Append(const GfxBufferImpl& other);
    // Exchanges contents and storage: how a primitive becomes a fresh batch without a copy.
    void Swap(GfxBufferImpl& other);

private:
    GfxPodArray<GfxVertex> vertices_;
    GfxPodArray<uint16_t> indices_;
    GfRect bounds_;
};

// The render state a batch is drawn with. Lit programs read their lights from here, copied
// by value when the primitive began, so a light popped before the flush still lights what
// was drawn under it.
struct GfxBatchMaterialImpl {
    static constexpr int32_t kMaxLights = 16;

    int32_t blendMode = 0;
    int32_t shaderIndex = 0;
    GfColorRGBA ambientColor{255, 255, 255, 255};
    bool smoothing = true;
    GfImageImpl* texture = nullptr;  // null: untextured
    int32_t lightCount = 0;
    GfxLight lights[kMaxLights];

    bool Equals(const GfxBatchMaterialImpl& other) const;
    void CopyFrom(const GfxBatchMaterialImpl& other);
};

struct GfxBatch {
    GfxBatchMaterialImpl material;
    int32_t kind = 0;  // 0 quads, 1 lines, 2 triangles
    GfRect bounds;
    bool clean = true;  // reset since last use
    bool empty = true;  // no primitive merged yet
    GfxBufferImpl buffer;

    void Reset();
};

// Pooled batches: the active ones in recording order and the free ones. Nothing is freed
// until the list goes, and no frame allocates once the pool and buffers are large enough.
class GfxBatchList {
public:
    static constexpr int32_t kInitialBatches = 32;
    static constexpr int32_t kGrowBatches = 4;

    GfxBatchList();
    ~GfxBatchList();
    GfxBatchList(const GfxBatchList&) = delete;
    GfxBatchList& operator=(const GfxBatchList&) = delete;

    // The batch a closed primitive of this kind, material and bounds joins: the latest active
    // batch of equal kind and material, unless a later non-empty batch intersects the bounds
    // (touching counts) or it cannot take `vertices` more; else a fresh one. Null only when
    // no batch can be had.
    GfxBatch* Acquire(int32_t kind, const GfxBatchMaterialImpl& material, const GfRect& bounds,
                      int32_t vertices);
    // Resets every active batch and returns it to the free list.
    void Recycle();
    int32_t GetActiveCount() const { return static_cast<int32_t>(active_.size()); }
    GfxBatch* GetActive(int32_t index) { return active_[static_cast<size_t>(index)]; }
    const GfxBatch* GetActive(int32_t index) const { return active_[static_cast<size_t>(index)]; }
    int32_t GetPoolSize() const { return poolSize_; }

private:
    bool Grow(int32_t count);

    std::vector<GfxBatch*> free_;
    std::vector<GfxBatch*> active_;
    int32_t poolSize_ = 0;
};
