// GfDraw: recording into layers and batches, and the replay through the back-end.
#include "gfx/runtime/gf_draw.h"

#include <new>

#include "gfx/runtime/gf_image.h"
#include "gfx/runtime/platform/gfx_renderer.h"

namespace {

// Whether the platform's state with this texture is the material, without making a copy.
bool StateIs(const GfxRenderer& r, const GfImage* texture, const GfDrawBatchMaterial& m) {
    // Capped the same way as CaptureMaterial: with 20 lights on the stack both sides count 16.
    // Comparing the raw 20 with a stored 16 would never match, and BeginBatch would lose its short
    // path.
    const int32_t lights = r.GetLightCount() < GfDrawBatchMaterial::kMaxLights
                               ? r.GetLightCount()
                               : GfDrawBatchMaterial::kMaxLights;
    if (m.texture != texture || m.blendMode != r.GetBlendMode() || m.shaderIndex != r.GetShader() ||
        m.ambientColor != r.GetAmbientColor() || m.smoothing != r.GetSmoothing() ||
        m.lightCount != lights) {
        return false;
    }
    // The counts are equal by now, so each index is filled in the material and present on the
    // renderer's stack.
    for (int32_t i = 0; i < lights; ++i) {
        if (m.lights[i] != *r.GetLight(i)) {
            return false;
        }
    }
    return true;
}

// Fills everything but the texture, which is an argument of BeginBatch and not renderer state. Of
// more than 16 lights only the first 16 are copied.
void CaptureMaterial(const GfxRenderer& r, GfDrawBatchMaterial* m) {
    m->blendMode = r.GetBlendMode();
    m->shaderIndex = r.GetShader();
    m->ambientColor = r.GetAmbientColor();
    m->smoothing = r.GetSmoothing();
    m->lightCount = 0;
    for (int32_t i = 0; i < r.GetLightCount() && m->lightCount < GfDrawBatchMaterial::kMaxLights;
         ++i) {
        m->lights[m->lightCount++] = *r.GetLight(i);
    }
}

// Codes outside 1 to 3 become 0, so 4 or -1 lays the text out from the left.
int32_t FoldHorizontal(int32_t code) {
    return code >= 1 && code <= 3 ? code : 0;
}
// There is no justified form here: 3 is kept by FoldHorizontal but becomes 0, top, in this one.
int32_t FoldVertical(int32_t code) {
    return code == 1 || code == 2 ? code : 0;
}

}  // namespace

bool GfDrawBatchMaterial::operator==(const GfDrawBatchMaterial& other) const {
    if (texture != other.texture || blendMode != other.blendMode ||
        shaderIndex != other.shaderIndex || ambientColor != other.ambientColor ||
        lightCount != other.lightCount || smoothing != other.smoothing) {
        return false;
    }
    // Compares only the entries in use; what lies beyond lightCount must not keep two equal states
    // apart.
    for (int32_t i = 0; i < lightCount; ++i) {
        if (lights[i] != other.lights[i]) {
            return false;
        }
    }
    return true;
}

// Layers own their batches and the list owns its layers. batch_ and last_ only point into them,
// and the textures belong to others, so none of those is deleted.
GfDraw::~GfDraw() {
    for (GfDrawLayer* layer : layers_) {
        for (GfDrawBatch* batch : layer->batches) {
            delete batch;
        }
        delete layer;
    }
}

// Empties the records but frees no batch, which is why last_ stays valid for the next BeginBatch.
// A batch that is open stays open.
void GfDraw::Clear() {
    for (GfDrawLayer* layer : layers_) {
        for (GfDrawBatch* batch : layer->batches) {
            batch->quads.clear();
            batch->lines.clear();
        }
    }
}

// Keeps layers_ ascending and free of duplicate numbers, as Render simply walks it from front to
// back. With layers 0, 5 and 10, asking for 7 stops at index 2 and inserts the new layer before
// 10.
GfDrawLayer* GfDraw::FindOrAddLayer(int32_t number) {
    size_t at = 0;
    while (at < layers_.size() && layers_[at]->number < number) {
        ++at;
    }
    if (at < layers_.size() && layers_[at]->number == number) {
        return layers_[at];
    }
    GfDrawLayer* layer = new (std::nothrow) GfDrawLayer();
    // Null reaches BeginBatch, which then leaves no batch open, so the records that follow are
    // dropped.
    if (layer == nullptr) {
        return nullptr;
    }
    layer->number = number;
    layers_.insert(layers_.begin() + static_cast<std::ptrdiff_t>(at), layer);
    return layer;
}

// Finds or makes the batch for this texture and the renderer's present state. State set later,
// such as another blend mode, has no effect on the open batch; it takes a new BeginBatch. The kind
// is not part of the key, so quads and lines of equal state share a batch.
void GfDraw::BeginBatch(GfImage* texture, int32_t kind) {
    // Comes first so that each early return below leaves nothing open, instead of records landing
    // in the previous batch.
    EndBatch();
    GfxRenderer* r = GfxRenderer::Current();
    if (r == nullptr) {
        return;
    }
    // Drawing calls in a row mostly share layer and state: the batch used last is the one
    // (a layer never holds two batches of equal material).
    if (last_ != nullptr && lastLayer_ == layer_ && StateIs(*r, texture, last_->material)) {
        batch_ = last_;
        kind_ = kind;
        texture_ = texture;
        return;
    }
    GfDrawBatchMaterial material;
    CaptureMaterial(*r, &material);
    material.texture = texture;
    GfDrawLayer* layer = FindOrAddLayer(layer_);
    if (layer == nullptr) {
        return;
    }
    GfDrawBatch* found = nullptr;
    // Reusing an equal batch changes the drawing order within a layer: a rectangle, an image, then
    // a second rectangle of the same state replays both rectangles before the image. Where the
    // overlap matters, the calls need different layers.
    for (GfDrawBatch* batch : layer->batches) {
        if (batch->material == material) {
            found = batch;
            break;
        }
    }
    if (found == nullptr) {
        found = new (std::nothrow) GfDrawBatch();
        if (found == nullptr) {
            return;
        }
        found->material = material;
        // Room for 512 records of each sort up front; the vectors still grow past that.
        found->quads.reserve(GfDrawBatch::kInitialCapacity);
        found->lines.reserve(GfDrawBatch::kInitialCapacity);
        layer->batches.push_back(found);
    }
    batch_ = found;
    kind_ = kind;
    texture_ = texture;
    // Remembered together with its layer number, since an equal material in another layer is a
    // different batch.
    last_ = found;
    lastLayer_ = layer_;
}

// Leaves last_ alone, so the next BeginBatch can still take the short path.
void GfDraw::EndBatch() {
    batch_ = nullptr;
    texture_ = nullptr;
}

// Turns pixels into fractions of the open texture: at a width of 256, sx 64 gives u 0.25. It
// relies on texture_, so it belongs between BeginBatch and EndBatch.
void GfDraw::AddQuadPixels(float x, float y, float w, float h, float sx, float sy, float sw,
                           float sh, int32_t uvLayout, int32_t a, int32_t b) {
    float fx = 0.0f;
    float fy = 0.0f;
    // The size test prevents a division by zero; the factors then stay 0 and the quad is still
    // recorded, with all its texture coordinates 0.
    if (texture_ != nullptr && texture_->GetWidth() > 0 && texture_->GetHeight() > 0) {
        fx = 1.0f / static_cast<float>(texture_->GetWidth());
        fy = 1.0f / static_cast<float>(texture_->GetHeight());
    }
    AddQuad(x, y, w, h, sx * fx, sy * fy, sw * fx, sh * fy, uvLayout, a, b);
}

void GfDraw::AddQuad(float x, float y, float w, float h, float u, float v, float du, float dv,
                     int32_t uvLayout, int32_t a, int32_t b) {
    GfxRenderer* r = GfxRenderer::Current();
    if (batch_ == nullptr || r == nullptr) {
        return;
    }
    GfDrawQuadRecord record;
    // Colour and transform are stored per quad and are not in the material, so moving or tinting
    // between two quads does not split the batch.
    record.color = r->GetColor();
    record.transform = r->GetTransform();
    record.x = x;
    record.y = y;
    record.w = w;
    record.h = h;
    record.u = u;
    record.v = v;
    record.du = du;
    record.dv = dv;
    record.uvLayout = uvLayout;
    record.reservedA = a;
    record.reservedB = b;
    batch_->quads.push_back(record);
}

void GfDraw::AddLine(float x1, float y1, float x2, float y2, const GfColorRGBA& color1,
                     const GfColorRGBA& color2) {
    GfxRenderer* r = GfxRenderer::Current();
    if (batch_ == nullptr || r == nullptr) {
        return;
    }
    GfDrawLineRecord record;
    // The drawing colour is kept beside the two end colours because Render sets it again before
    // replaying the line.
    record.color = r->GetColor();
    record.transform = r->GetTransform();
    record.x1 = x1;
    record.y1 = y1;
    record.x2 = x2;
    record.y2 = y2;
    record.color1 = color1;
    record.color2 = color2;
    batch_->lines.push_back(record);
}

void GfDraw::Line(const GfVec2& p1, const GfVec2& p2, const GfColorRGBA& color1,
                  const GfColorRGBA& color2) {
    AddLine(p1.x, p1.y, p2.x, p2.y, color1, color2);
}

void GfDraw::Line(const GfVec2& p1, const GfVec2& p2) {
    Line(p1.x, p1.y, p2.x, p2.y);
}

// Reads the colour at the time of the call and gives it to both ends. Like AddLine it needs an
// open batch.
void GfDraw::Line(float x1, float y1, float x2, float y2) {
    GfxRenderer* r = GfxRenderer::Current();
    if (r == nullptr) {
        return;
    }
    GfColorRGBA color = r->GetColor();
    AddLine(x1, y1, x2, y2, color, color);
}

// --- Immediate forms ---

void GfDraw::DrawImage(GfImage* image, const GfVec2& position) {
    DrawImage(image, position.x, position.y);
}

void GfDraw::DrawImage(GfImage* image, float x, float y) {
    // Checked here as well as in the callee, because the image's size is read before the call.
    if (image == nullptr) {
        return;
    }
    DrawImage(image, x, y, static_cast<float>(image->GetWidth()),
              static_cast<float>(image->GetHeight()));
}

void GfDraw::DrawImage(GfImage* image, const GfVec2& position, const GfVec2& size) {
    DrawImage(image, position.x, position.y, size.x, size.y);
}

void GfDraw::DrawImage(GfImage* image, float x, float y, float w, float h) {
    if (image == nullptr) {
        return;
    }
    DrawImagePart(image, x, y, w, h, 0.0f, 0.0f, static_cast<float>(image->GetWidth()),
                  static_cast<float>(image->GetHeight()));
}

void GfDraw::DrawImagePart(GfImage* image, const GfVec2& position, float sx, float sy, float sw,
                           float sh) {
    DrawImagePart(image, position.x, position.y, sx, sy, sw, sh);
}

void GfDraw::DrawImagePart(GfImage* image, float x, float y, float sx, float sy, float sw,
                           float sh) {
    // Source size doubles as destination size, so the part is drawn unscaled.
    DrawImagePart(image, x, y, sw, sh, sx, sy, sw, sh);
}

void GfDraw::DrawImagePart(GfImage* image, const GfVec2& position, const GfVec2& size, float sx,
                           float sy, float sw, float sh) {
    DrawImagePart(image, position.x, position.y, size.x, size.y, sx, sy, sw, sh);
}

void GfDraw::DrawImagePart(GfImage* image, float x, float y, float w, float h, float sx, float sy,
                           float sw, float sh) {
    if (image == nullptr || image->GetWidth() == 0 || image->GetHeight() == 0) {
        // Returns before the divisions below and before BeginBatch, so a batch the caller has open
        // survives a rejected image.
        return;
    }
    float width = static_cast<float>(image->GetWidth());
    float height = static_cast<float>(image->GetHeight());
    // This closes any batch the caller had open, and EndBatch leaves none. A caller in the middle
    // of its own batch must begin it again, or its further quads are dropped.
    BeginBatch(image, 0);
    // For a 128 by 64 image, the source 32, 16, 64, 32 becomes u 0.25, v 0.25, du 0.5, dv 0.5.
    AddQuad(x, y, w, h, sx / width, sy / height, sw / width, sh / height, GfxRenderer::kUvLayout, 0,
            0);
    EndBatch();
}

void GfDraw::FillRect(const GfVec2& position, const GfVec2& size) {
    FillRect(position.x, position.y, size.x, size.y);
}

void GfDraw::FillRect(float x, float y, float w, float h) {
    BeginBatch(nullptr, 0);
    AddQuad(x, y, w, h, 0.0f, 0.0f, 0.0f, 0.0f, GfxRenderer::kUvLayout, 0, 0);
    EndBatch();
}

void GfDraw::DrawRect(const GfVec2& position, const GfVec2& size) {
    DrawRect(position.x, position.y, size.x, size.y);
}

void GfDraw::DrawRect(float x, float y, float w, float h) {
    BeginBatch(nullptr, 1);
    // Four lines run corner to corner and meet again at the start: for 10, 20, 30, 40 they join
    // (10,20), (40,20), (40,60) and (10,60).
    Line(x, y, x + w, y);
    Line(x + w, y, x + w, y + h);
    Line(x + w, y + h, x, y + h);
    Line(x, y + h, x, y);
    EndBatch();
}

// Text goes to the fonts with this list as the target that receives the glyph quads.
void GfDraw::DrawText(const char* text, const GfVec2& position, const GfVec2& size,
                      int32_t horizontal, int32_t vertical) {
    DrawText(text, position.x, position.y, size.x, size.y, horizontal, vertical);
}

void GfDraw::DrawText(const char* text, float x, float y, float w, float h, int32_t horizontal,
                      int32_t vertical) {
    GfxRenderer* r = GfxRenderer::Current();
    const GfxTextHooks& hooks = GfxGetTextHooks();
    // Without a font or an installed hook the text is dropped silently. An empty string does pass
    // here, unlike in DrawTextW.
    if (r == nullptr || r->GetFont() == nullptr || text == nullptr || hooks.drawText == nullptr) {
        return;
    }
    // No batch is opened for the text here; the hook gets this list and has to open one before
    // adding quads, unless the caller already did.
    hooks.drawText(r->GetFont(), text, x, y, w, h, FoldHorizontal(horizontal),
                   FoldVertical(vertical), this);
}

void GfDraw::DrawTextW(const char16_t* text, const GfVec2& position, const GfVec2& size,
                       int32_t horizontal, int32_t vertical) {
    DrawTextW(text, position.x, position.y, size.x, size.y, horizontal, vertical);
}

void GfDraw::DrawTextW(const char16_t* text, float x, float y, float w, float h, int32_t horizontal,
                       int32_t vertical) {
    GfxRenderer* r = GfxRenderer::Current();
    const GfxTextHooks& hooks = GfxGetTextHooks();
    if (r == nullptr || r->GetFont() == nullptr || text == nullptr || text[0] == 0 ||
        hooks.drawTextW == nullptr) {
        return;
    }
    hooks.drawTextW(r->GetFont(), text, x, y, w, h, FoldHorizontal(horizontal),
                    FoldVertical(vertical), this);
}

// --- Replay ---

void GfDraw::Render() {
    // Replays without consuming: the records stay until Clear, so a second Render draws the same
    // again. The renderer's own state is saved first and put back at the end, since the replay
    // overwrites all of it.
    GfxRenderer* r = GfxRenderer::Current();
    if (r == nullptr) {
        return;
    }
    GfColorRGBA savedColor = r->GetColor();
    GfTransform2D savedTransform = r->GetTransform();
    int32_t savedBlend = r->GetBlendMode();
    int32_t savedShader = r->GetShader();
    GfColorRGBA savedAmbient = r->GetAmbientColor();
    bool savedSmoothing = r->GetSmoothing();
    // The whole stack, not only the 16 a material holds.
    savedLights_.clear();
    for (int32_t i = 0; i < r->GetLightCount(); ++i) {
        // Saves pointers, not copies, so these lights must outlive the replay.
        savedLights_.push_back(r->GetLight(i));
    }

    for (GfDrawLayer* layer : layers_) {
        for (GfDrawBatch* batch : layer->batches) {
            if (batch->quads.empty() && batch->lines.empty()) {
                continue;  // nothing to draw, and its texture may be long gone
            }
            GfDrawBatchMaterial& m = batch->material;
            r->SetBlendMode(m.blendMode);
            r->SetShader(m.shaderIndex);
            r->SetAmbientColor(m.ambientColor);
            // Removes the lights of the previous batch or of the caller, so that this batch is lit
            // by its own copies alone.
            r->ClearLights();
            for (int32_t i = 0; i < m.lightCount; ++i) {
                // Pushes the address of the batch's copy, which holds because no batch is freed
                // during the replay.
                r->PushLight(&m.lights[i]);
            }
            r->SetSmoothing(m.smoothing);
            // An image without a texture (a test's stand-in) replays untextured.
            GfImageImpl* texture = m.texture != nullptr ? m.texture->GetImpl() : nullptr;
            if (!batch->quads.empty()) {
                r->BeginPrimitive(texture, 0);
                for (const GfDrawQuadRecord& q : batch->quads) {
                    // Set before each quad inside the open primitive, which lets one primitive
                    // hold quads of different colours and transforms.
                    r->SetColor(q.color);
                    r->SetTransform(q.transform);
                    r->AddQuad(q.x, q.y, q.w, q.h, q.u, q.v, q.du, q.dv, q.uvLayout);
                }
                r->EndPrimitive();
            }
            // Lines follow the quads of their batch even when they were recorded before them.
            if (!batch->lines.empty()) {
                r->BeginPrimitive(texture, 1);
                for (const GfDrawLineRecord& l : batch->lines) {
                    r->SetColor(l.color);
                    r->SetTransform(l.transform);
                    r->AddLine(l.x1, l.y1, l.x2, l.y2, l.color1, l.color2);
                }
                r->EndPrimitive();
            }
        }
    }

    r->SetColor(savedColor);
    r->SetTransform(savedTransform);
    r->SetBlendMode(savedBlend);
    r->SetShader(savedShader);
    r->SetAmbientColor(savedAmbient);
    r->SetSmoothing(savedSmoothing);
    // Drops the pointers into the batches' materials before the saved lights return in their
    // former order; otherwise the renderer would keep addresses that die with this list.
    r->ClearLights();
    for (GfxLight* light : savedLights_) {
        r->PushLight(light);
    }
}
