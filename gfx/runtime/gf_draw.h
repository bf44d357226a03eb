// GfDraw: a retained draw list of quads and lines, in layers of batches keyed by render state.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/core/gf_color.h"
#include "gfx/core/gf_transform.h"
#include "gfx/core/gf_vec2.h"
#include "gfx/runtime/platform/gfx_light.h"

class GfImage;

class GfMaterial {
public:
    virtual ~GfMaterial() = default;
};

// The full render state of a batch. Lights are copied by value, so a light that goes away
// after recording still lights the replay.
class GfDrawBatchMaterial : public GfMaterial {
public:
    static constexpr int32_t kMaxLights = 16;

    int32_t blendMode = 0;
    int32_t shaderIndex = 0;
    GfColorRGBA ambientColor{255, 255, 255, 255};
    bool smoothing = true;
    int32_t lightCount = 0;
    GfxLight lights[kMaxLights];
    GfImage* texture = nullptr;  // null: untextured

    bool operator==(const GfDrawBatchMaterial& other) const;
    bool operator!=(const GfDrawBatchMaterial& other) const { return !(*this == other); }
};

struct GfDrawQuadRecord {
    GfColorRGBA color;  // the drawing colour when recorded
    GfTransform2D transform;
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    float u = 0.0f;  // source rectangle relative to the image's real size
    float v = 0.0f;
    float du = 0.0f;
    float dv = 0.0f;
    int32_t uvLayout = 0;
    int32_t reservedA = 0;  // carried, never read
    int32_t reservedB = 0;
};

struct GfDrawLineRecord {
    GfColorRGBA color;
    GfTransform2D transform;
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
    GfColorRGBA color1;
    GfColorRGBA color2;
};

struct GfDrawBatch {
    static constexpr int32_t kInitialCapacity = 512;

    GfDrawBatchMaterial material;
    std::vector<GfDrawQuadRecord> quads;
    std::vector<GfDrawLineRecord> lines;
};

// Batches of one layer in the order they were first made.
struct GfDrawLayer {
    int32_t number = 0;
    std::vector<GfDrawBatch*> batches;  // owned
};

// Records with the colour and transform in force when each is recorded; Render replays
// layers in ascending order, batches in creation order, each batch's quads as one platform
// primitive and its lines as another. Clear keeps layers, batches and capacities, so a list
// filled again each frame allocates nothing once warm.
class GfDraw {
public:
    GfDraw() = default;
    virtual ~GfDraw();
    GfDraw(const GfDraw&) = delete;
    GfDraw& operator=(const GfDraw&) = delete;

    virtual void Clear();
    virtual void Render();
    virtual void SetLayer(int32_t layer) { layer_ = layer; }
    virtual int32_t GetLayer() const { return layer_; }

    // Nothing for a null image or one of zero width or height.
    virtual void DrawImage(GfImage* image, const GfVec2& position);
    virtual void DrawImage(GfImage* image, float x, float y);
    virtual void DrawImage(GfImage* image, const GfVec2& position, const GfVec2& size);
    virtual void DrawImage(GfImage* image, float x, float y, float w, float h);
    // Source rectangles in the image's pixels.
    virtual void DrawImagePart(GfImage* image, const GfVec2& position, float sx, float sy, float sw,
                               float sh);
    virtual void DrawImagePart(GfImage* image, float x, float y, float sx, float sy, float sw,
                               float sh);
    virtual void DrawImagePart(GfImage* image, const GfVec2& position, const GfVec2& size, float sx,
                               float sy, float sw, float sh);
    virtual void DrawImagePart(GfImage* image, float x, float y, float w, float h, float sx,
                               float sy, float sw, float sh);
    virtual void FillRect(const GfVec2& position, const GfVec2& size);
    virtual void FillRect(float x, float y, float w, float h);
    virtual void DrawRect(const GfVec2& position, const GfVec2& size);
    virtual void DrawRect(float x, float y, float w, float h);
    // Through the platform's current font, recorded as glyph quads into this list.
    virtual void DrawText(const char* text, const GfVec2& position, const GfVec2& size,
                          int32_t horizontal, int32_t vertical);
    virtual void DrawText(const char* text, float x, float y, float w, float h, int32_t horizontal,
                          int32_t vertical);
    virtual void DrawTextW(const char16_t* text, const GfVec2& position, const GfVec2& size,
                           int32_t horizontal, int32_t vertical);
    virtual void DrawTextW(const char16_t* text, float x, float y, float w, float h,
                           int32_t horizontal, int32_t vertical);

    // kind 0 quads, 1 lines; closes an open batch first and captures the platform's state.
    virtual void BeginBatch(GfImage* texture, int32_t kind);
    // The source in the open texture's pixels (factor 0 without a texture).
    virtual void AddQuadPixels(float x, float y, float w, float h, float sx, float sy, float sw,
                               float sh, int32_t uvLayout, int32_t a, int32_t b);
    // Nothing without an open batch.
    virtual void AddQuad(float x, float y, float w, float h, float u, float v, float du, float dv,
                         int32_t uvLayout, int32_t a, int32_t b);
    virtual void Line(const GfVec2& p1, const GfVec2& p2, const GfColorRGBA& color1,
                      const GfColorRGBA& color2);
    virtual void AddLine(float x1, float y1, float x2, float y2, const GfColorRGBA& color1,
                         const GfColorRGBA& color2);
    virtual void Line(const GfVec2& p1, const GfVec2& p2);
    virtual void Line(float x1, float y1, float x2, float y2);
    virtual void EndBatch();
    virtual GfImage* GetTexture() const { return texture_; }
    virtual bool IsBatchOpen() const { return batch_ != nullptr; }

    int32_t GetLayerCount() const { return static_cast<int32_t>(layers_.size()); }
    const GfDrawLayer* GetLayerAt(int32_t index) const {
        return layers_[static_cast<size_t>(index)];
    }

private:
    GfDrawLayer* FindOrAddLayer(int32_t number);

    int32_t layer_ = 0;
    GfImage* texture_ = nullptr;
    int32_t kind_ = 0;
    GfDrawBatch* batch_ = nullptr;
    GfDrawBatch* last_ = nullptr;  // the batch opened last, in layer lastLayer_
    int32_t lastLayer_ = 0;
    std::vector<GfDrawLayer*> layers_;    // owned, ascending by number
    std::vector<GfxLight*> savedLights_;  // Render's copy of the platform's stack
};
