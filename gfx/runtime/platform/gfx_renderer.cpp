// GfxRenderer: drawing state, primitives and their merge into batches, and the GL draw path.
#include "gfx/runtime/platform/gfx_renderer.h"

#include <GL/glew.h>
#include <SDL.h>

#include <cstddef>
#include <new>

#include "gfx/runtime/gf_event_listener.h"
#include "gfx/runtime/gf_image.h"
#include "gfx/runtime/platform/gfx_shaders.h"
#include "gfx/runtime/platform/gfx_texture.h"

namespace {

// Texture coordinates of corners top-left, top-right, bottom-right, bottom-left for a UV
// layout code: 0 mirrored left to right, 1 top to bottom, 3 a quarter turn clockwise, 4 a
// half turn, 5 a quarter turn counter-clockwise, anything else plain.
void LayoutCorners(int32_t layout, float uL, float vT, float uR, float vB, float u[4], float v[4]) {
    // Each case gives the corners the texture coordinates that end up there. In layout 3 the
    // top-left corner takes (uL, vB) and the top-right (uL, vT), so the image's left edge lies
    // along the top: a clockwise quarter turn.
    switch (layout) {
        case 0:
            u[0] = uR, v[0] = vT, u[1] = uL, v[1] = vT, u[2] = uL, v[2] = vB, u[3] = uR, v[3] = vB;
            break;
        case 1:
            u[0] = uL, v[0] = vB, u[1] = uR, v[1] = vB, u[2] = uR, v[2] = vT, u[3] = uL, v[3] = vT;
            break;
        case 3:
            u[0] = uL, v[0] = vB, u[1] = uL, v[1] = vT, u[2] = uR, v[2] = vT, u[3] = uR, v[3] = vB;
            break;
        case 4:
            u[0] = uR, v[0] = vB, u[1] = uL, v[1] = vB, u[2] = uL, v[2] = vT, u[3] = uR, v[3] = vT;
            break;
        case 5:
            u[0] = uR, v[0] = vT, u[1] = uR, v[1] = vB, u[2] = uL, v[2] = vB, u[3] = uL, v[3] = vT;
            break;
        default:
            u[0] = uL, v[0] = vT, u[1] = uR, v[1] = vT, u[2] = uR, v[2] = vB, u[3] = uL, v[3] = vB;
            break;
    }
}

void BlendFactors(int32_t mode, GLenum* source, GLenum* destination) {
    switch (mode) {
        // Adds the source, weighted by its alpha, to what is there, so it can only brighten.
        case 2:
            *source = GL_SRC_ALPHA;
            *destination = GL_ONE;
            break;
        // Multiplies what is there by the source colour; white leaves it unchanged and black
        // blackens it.
        case 3:
            *source = GL_ZERO;
            *destination = GL_SRC_COLOR;
            break;
        default:  // 0, 1 (alpha halved in the vertices) and unknown modes
            *source = GL_SRC_ALPHA;
            *destination = GL_ONE_MINUS_SRC_ALPHA;
            break;
    }
}

// Modes with the same GL function share a key, so switching between them costs no call.
int32_t BlendKey(int32_t mode) {
    // Mode 1 falls to 0 with the unknown modes, since it differs from mode 0 in the alpha and not
    // in the GL function.
    return mode == 2 || mode == 3 ? mode : 0;
}

}  // namespace

GfxRenderer::GfxRenderer(bool withGl) : withGl_(withGl) {}

GfxRenderer* GfxRenderer::Create(int width, int height) {
    return Create(width, height, SdlShaders::GfxProgramSources());
}

GfxRenderer* GfxRenderer::Create(int width, int height,
                                 const SdlShaders::GfxProgramSources& sources) {
    // InitGl makes GL calls at once, so a GL context must be current before this runs.
    GfxRenderer* renderer = new (std::nothrow) GfxRenderer(true);
    if (renderer == nullptr) {
        return nullptr;
    }
    current_ = renderer;
    if (!renderer->InitGl(sources)) {
        // The destructor also clears current_, so a failed start leaves no pointer to a deleted
        // renderer.
        delete renderer;
        return nullptr;
    }
    renderer->SetViewport(width, height);
    return renderer;
}

GfxRenderer* GfxRenderer::CreateRecording(int width, int height) {
    // With withGl_ false, SetViewport, BeginFrame and the destructor make no GL calls, and
    // FlushBatches stores the batches in recorded_ instead of drawing them.
    GfxRenderer* renderer = new (std::nothrow) GfxRenderer(false);
    if (renderer == nullptr) {
        return nullptr;
    }
    current_ = renderer;
    renderer->SetViewport(width, height);
    return renderer;
}

GfxRenderer::~GfxRenderer() {
    if (withGl_) {
        // Everything in this block belongs to the GL context, which must still be current when the
        // renderer is deleted.
        for (SdlShaders::ESShaderProgram*& program : programs_) {
            delete program;
            program = nullptr;
        }
        glUseProgram(0);
        if (vertexBuffer_ != 0) {
            GLuint name = vertexBuffer_;
            glDeleteBuffers(1, &name);
        }
        picture_.Release();
        GfxDeleteTexture(whiteTexture_);
        GfxDeleteTexture(flatNormalTexture_);
    }
    // A renderer created later has already taken current_ over, and deleting an older one must not
    // clear it.
    if (current_ == this) {
        current_ = nullptr;
    }
}

bool GfxRenderer::InitGl(const SdlShaders::GfxProgramSources& sources) {
    // Depth plays no part: what covers what is decided by the order of drawing alone.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Must agree with the blend function just set, because ApplyBlend makes no call while the key
    // stays the same.
    appliedBlend_ = 0;
    GLuint name = 0;
    glGenBuffers(1, &name);
    vertexBuffer_ = name;
    // The two textures stand in for missing images. White changes nothing when multiplied, and
    // (128, 128, 255) is, in the usual 2c - 1 encoding of normals, about (0, 0, 1): a surface
    // facing straight out.
    whiteTexture_ = GfxCreateSolidTexture(255, 255, 255, 255);
    flatNormalTexture_ = GfxCreateSolidTexture(128, 128, 255, 255);
    programs_[0] = new (std::nothrow) SdlShaders::ESShaderProgram1(sources);
    programs_[1] = new (std::nothrow) SdlShaders::ESShaderProgram2(sources);
    programs_[2] = new (std::nothrow) SdlShaders::ESShaderProgram3(sources);
    bool ok = vertexBuffer_ != 0;
    for (SdlShaders::ESShaderProgram* program : programs_) {
        // Init comes before `ok` in the chain, so the programs after a failed one are still
        // initialised.
        ok = program != nullptr && program->Init() && ok;
    }
    shaderIndex_ = 0;
    return ok;
}

void GfxRenderer::SetViewport(int width, int height) {
    width_ = width;
    height_ = height;
    if (withGl_) {
        glViewport(0, 0, width, height);
    }
    for (float& m : mvp_) {
        m = 0.0f;
    }
    // With a zero size the divisions below would fail, so the matrix becomes the identity.
    if (width != 0 && height != 0) {
        // Orthographic: x' = 2x/W - 1, y' = 1 - 2y/H, z' = -z; column-major.
        mvp_[0] = 2.0f / static_cast<float>(width);
        // Negative, so that y grows downwards: at a height of 600, y = 0 lands on 1 (the top) and
        // y = 600 on -1.
        mvp_[5] = -2.0f / static_cast<float>(height);
        mvp_[10] = -1.0f;
        mvp_[12] = -1.0f;
        mvp_[13] = 1.0f;
        mvp_[15] = 1.0f;
    } else {
        mvp_[0] = mvp_[5] = mvp_[10] = mvp_[15] = 1.0f;
    }
}

void GfxRenderer::SetFont(GfFont* font) {
    if (font != nullptr) {
        font_ = font;
    }
}

void GfxRenderer::SetBlendMode(int32_t mode) {
    blendMode_ = mode;
}

void GfxRenderer::SetShader(int32_t index) {
    // Refused while a primitive is open, because BeginPrimitive has already copied the shader
    // index, and the lights that go with it, into the material.
    if (primitiveOpen_ || index < 0 || index >= kShaderCount) {
        return;
    }
    shaderIndex_ = index;
}

void GfxRenderer::ApplyBlend(int32_t mode) {
    int32_t key = BlendKey(mode);
    // appliedBlend_ mirrors GL's own state. Code that calls glBlendFunc elsewhere must keep it in
    // step, or the next batch is blended with the wrong function.
    if (key == appliedBlend_) {
        return;
    }
    GLenum source = GL_SRC_ALPHA;
    GLenum destination = GL_ONE_MINUS_SRC_ALPHA;
    BlendFactors(key, &source, &destination);
    glEnable(GL_BLEND);
    glBlendFunc(source, destination);
    appliedBlend_ = key;
}

float GfxRenderer::Angle() {
    // Kept between calls, so many quads under one transform work the rotation out once. Whatever
    // changes transform_ has to clear angleKnown_.
    if (!angleKnown_) {
        angle_ = transform_.GetRotation();
        angleKnown_ = true;
    }
    return angle_;
}

void GfxRenderer::ColorFloats(float out[4]) {
    // floatsColor_ is the colour that colorFloats_ was made from, so the divisions run again only
    // after a change of colour.
    if (color_ != floatsColor_) {
        floatsColor_ = color_;
        colorFloats_[0] = color_.r / 255.0f;
        colorFloats_[1] = color_.g / 255.0f;
        colorFloats_[2] = color_.b / 255.0f;
        colorFloats_[3] = color_.a / 255.0f;
    }
    for (int32_t i = 0; i < 4; ++i) {
        out[i] = colorFloats_[i];
    }
}

// --- Primitives ---

void GfxRenderer::BeginPrimitive(GfImageImpl* texture, int32_t kind) {
    // An unfinished primitive is committed and not lost, so a forgotten EndPrimitive costs no
    // drawing.
    if (primitiveOpen_) {
        EndPrimitive();
    }
    texture_ = texture;
    primitiveKind_ = kind;
    primitiveOpen_ = true;
    scratch_.Clear();
    GfxBatchMaterialImpl& m = scratchMaterial_;
    m.texture = texture;
    m.smoothing = smoothing_;
    m.blendMode = blendMode_;
    m.shaderIndex = shaderIndex_;
    m.ambientColor = ambientColor_;
    // Only the lit programs read lights; plain batches merge whatever the stack holds.
    m.lightCount = 0;
    // Lights are copied by value from the bottom of the stack, up to kMaxLights. Moving or popping
    // a light afterwards does not change this primitive.
    if (shaderIndex_ != 0) {
        for (GfxLight* light : lights_) {
            if (m.lightCount == GfxBatchMaterialImpl::kMaxLights) {
                break;
            }
            m.lights[m.lightCount++] = *light;
        }
    }
}

// May leave scratch_ with its vertices or with storage swapped in from a batch, so EndPrimitive
// and ReserveScratch both clear it afterwards.
void GfxRenderer::CommitScratch() {
    if (scratch_.GetVertexCount() == 0) {
        return;  // an empty primitive would only block merges near the origin
    }
    // The merge rule compares the pixels primitives may light. A quad lights pixel centres
    // inside its corners; a line also lights pixels whose centre lies up to half a pixel
    // beyond, so its bounds grow by a whole pixel, leaving room for how drivers round.
    GfRect bounds = scratch_.GetBounds();
    // A level line from (10, 5) to (20, 5) has bounds with no height; grown, they start at (9, 4)
    // and measure 12 by 2.
    if (primitiveKind_ == 1) {
        bounds = GfRect(bounds.x - 1.0f, bounds.y - 1.0f, bounds.w + 2.0f, bounds.h + 2.0f);
    }
    GfxBatch* batch =
        batches_.Acquire(primitiveKind_, scratchMaterial_, bounds, scratch_.GetVertexCount());
    if (batch == nullptr) {
        return;
    }
    // A batch without vertices takes over the scratch storage, which spares a copy; one that
    // already holds some gets the new vertices appended behind them, keeping their order.
    if (batch->buffer.GetVertexCount() == 0) {
        batch->buffer.Swap(scratch_);  // the scratch buffer keeps the batch's empty storage
    } else if (!batch->buffer.Append(scratch_)) {
        return;
    }
    // The first bounds are assigned, not united, or the batch would also cover whatever rectangle
    // was left in it.
    if (batch->empty) {
        batch->bounds = bounds;
        batch->empty = false;
    } else {
        batch->bounds.SetUnion(batch->bounds, bounds);
    }
}

// To be called while the image and its texture still exist, because batches hold a bare pointer to
// it and the flush below may draw with it.
void GfxRenderer::ReleaseImage(const GfImageImpl* image) {
    if (image == nullptr) {
        return;
    }
    // Another image may come to live at its address: nothing remembered may stand for it.
    ForgetFrames();
    // The open primitive is not in the batch list yet, so it needs a test of its own. Ending it
    // moves its vertices into a batch, where the flush reaches them.
    bool drawn = primitiveOpen_ && texture_ == image;
    if (drawn) {
        EndPrimitive();
        texture_ = nullptr;
    }
    for (int32_t i = 0; i < batches_.GetActiveCount() && !drawn; ++i) {
        drawn = batches_.GetActive(i)->material.texture == image;
    }
    // Flushes the whole list and not just the batches with this image, since drawing some of them
    // early would change what covers what.
    if (drawn) {
        FlushBatches();
    }
}

void GfxRenderer::EndPrimitive() {
    if (!primitiveOpen_) {
        return;
    }
    CommitScratch();
    scratch_.Clear();
    primitiveOpen_ = false;
}

bool GfxRenderer::ReserveScratch(int32_t vertices, int32_t indices) {
    // The check is on the sum, so a quad that does not fit goes into the new part whole. Because
    // the buffer may be emptied here, callers must read their base vertex number after this call,
    // as AddQuad and AddLine do.
    if (scratch_.GetVertexCount() + vertices > GfxBufferImpl::kMaxVertices) {
        // A batch holds what 16-bit indices can reach: close this part and go on in a new
        // one with the same material, which keeps the order.
        CommitScratch();
        scratch_.Clear();
    }
    return scratch_.Reserve(vertices, indices);
}

void GfxRenderer::AddQuad(float x, float y, float w, float h, float u, float v, float du, float dv,
                          int32_t uvLayout) {
    if (!primitiveOpen_ || primitiveKind_ != 0 || !ReserveScratch(4, 6)) {
        return;
    }
    // The coordinates passed in run from 0 to 1 over the image; the division turns them into those
    // of its texture. With a scale of 1.28, the right edge at 1 becomes 0.78125.
    if (texture_ != nullptr) {
        u /= texture_->GetScaleX();
        du /= texture_->GetScaleX();
        v /= texture_->GetScaleY();
        dv /= texture_->GetScaleY();
    }
    // Clockwise from the top left, the same order in which LayoutCorners fills its arrays; the two
    // must stay in step.
    GfVec2 points[4] = {transform_.Apply(GfVec2(x, y)), transform_.Apply(GfVec2(x + w, y)),
                        transform_.Apply(GfVec2(x + w, y + h)), transform_.Apply(GfVec2(x, y + h))};
    // The listener works on points that have already been through transform_, and gets the four
    // corners in one call.
    if (listener_ != nullptr) {
        listener_->Transform(points, 4);
    }
    float us[4];
    float vs[4];
    LayoutCorners(uvLayout, u, v, u + du, v + dv, us, vs);
    float rgba[4];
    ColorFloats(rgba);
    GfxVertex vertex;
    vertex.angle = Angle();
    vertex.r = rgba[0];
    vertex.g = rgba[1];
    vertex.b = rgba[2];
    vertex.a = rgba[3];
    // Mode 1 shares its GL blend function with mode 0, so the halved alpha is what sets it apart.
    // StreamBatches undoes the halving and DrawBatch passes it on as alphaScale.
    if (blendMode_ == 1) {
        vertex.a *= 0.5f;
    }
    int32_t base = scratch_.GetVertexCount();
    for (int32_t i = 0; i < 4; ++i) {
        vertex.x = points[i].x;
        vertex.y = points[i].y;
        vertex.u = us[i];
        vertex.v = vs[i];
        scratch_.AddVertex(vertex);
    }
    // Makes two triangles from the four vertices just added; `base` is where they start in the
    // scratch buffer.
    scratch_.AddQuadIndices(base);
}

void GfxRenderer::AddLine(float x1, float y1, float x2, float y2, const GfColorRGBA& color1,
                          const GfColorRGBA& color2) {
    if (!primitiveOpen_ || primitiveKind_ != 1 || !ReserveScratch(2, 2)) {
        return;
    }
    // A line has its own colour at each end and does not use color_; GL blends from one to the
    // other along it.
    GfVec2 points[2] = {transform_.Apply(GfVec2(x1, y1)), transform_.Apply(GfVec2(x2, y2))};
    if (listener_ != nullptr) {
        listener_->Transform(points, 2);
    }
    const GfColorRGBA* colors[2] = {&color1, &color2};
    float angle = Angle();
    int32_t base = scratch_.GetVertexCount();
    for (int32_t i = 0; i < 2; ++i) {
        GfxVertex vertex;
        vertex.x = points[i].x;
        vertex.y = points[i].y;
        vertex.angle = angle;
        vertex.r = colors[i]->r / 255.0f;
        vertex.g = colors[i]->g / 255.0f;
        vertex.b = colors[i]->b / 255.0f;
        vertex.a = colors[i]->a / 255.0f;
        if (blendMode_ == 1) {
            vertex.a *= 0.5f;
        }
        scratch_.AddVertex(vertex);
    }
    scratch_.AddLineIndices(base);
}

// --- Immediate drawing ---

void GfxRenderer::FillRect(float x, float y, float w, float h) {
    // With no image there is nothing to look up, so zero texture coordinates will do.
    BeginPrimitive(nullptr, 0);
    AddQuad(x, y, w, h, 0.0f, 0.0f, 0.0f, 0.0f, kUvLayout);
    EndPrimitive();
}

void GfxRenderer::DrawImageRegion(GfImageImpl* image, float x, float y, float w, float h, float sx,
                                  float sy, float sw, float sh) {
    float fx = 0.0f;
    float fy = 0.0f;
    // Without a usable size the factors stay 0, which avoids dividing by zero. Otherwise they turn
    // pixels into fractions: in an image 64 wide, sx = 16 and sw = 32 give u = 0.25 and du = 0.5.
    if (image != nullptr && image->GetWidth() > 0 && image->GetHeight() > 0) {
        fx = 1.0f / static_cast<float>(image->GetWidth());
        fy = 1.0f / static_cast<float>(image->GetHeight());
    }
    BeginPrimitive(image, 0);
    AddQuad(x, y, w, h, sx * fx, sy * fy, sw * fx, sh * fy, kUvLayout);
    EndPrimitive();
}

void GfxRenderer::DrawImage(GfImageImpl* image, float x, float y, float w, float h) {
    // Without an image this becomes a plain rectangle in the current colour.
    if (image == nullptr) {
        FillRect(x, y, w, h);
        return;
    }
    DrawImageRegion(image, x, y, w, h, 0.0f, 0.0f, static_cast<float>(image->GetWidth()),
                    static_cast<float>(image->GetHeight()));
}

void GfxRenderer::DrawRect(float x, float y, float w, float h) {
    // One primitive holds the four sides, so they are committed together and share one set of
    // bounds.
    BeginPrimitive(nullptr, 1);
    AddLine(x, y, x + w, y, color_, color_);
    AddLine(x + w, y, x + w, y + h, color_, color_);
    AddLine(x + w, y + h, x, y + h, color_, color_);
    AddLine(x, y + h, x, y, color_, color_);
    EndPrimitive();
}

void GfxRenderer::FillScreen(uint8_t red, uint8_t green, uint8_t blue) {
    // The fill must cover the viewport whatever the caller has set up, so colour, transform and
    // listener are replaced for one rectangle and then put back.
    GfColorRGBA savedColor = color_;
    GfTransform2D savedTransform = transform_;
    GfPostTransformListener* savedListener = listener_;
    color_ = GfColorRGBA(red, green, blue, 255);
    // Uses SetTransform and not a plain assignment, because Angle keeps a value derived from
    // transform_.
    SetTransform(GfTransform2D());
    listener_ = nullptr;
    FillRect(0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_));
    color_ = savedColor;
    SetTransform(savedTransform);
    listener_ = savedListener;
}

// --- Frame ---

bool GfxRenderer::BeginFrame(const GfColorRGBA& clearColor) {
    if (withGl_) {
        // glClear obeys the colour mask, so alpha is opened for the clear to 1 and closed again
        // afterwards. Drawing then leaves the back buffer's alpha at 1, however transparent the
        // batches are.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(clearColor.r / 255.0f, clearColor.g / 255.0f, clearColor.b / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    }
    primitiveCount_ = 0;
    // Batches that were not flushed before this point are dropped, not drawn into the new frame.
    batches_.Recycle();
    stats_ = GfxRenderStats();
    // Just the first flush with batches in it takes part in reuse: it alone starts from the clear
    // colour, which is kept here because a picture is valid for that colour only.
    firstFlush_ = true;
    frameClear_ = clearColor;
    recorded_.clear();
    return true;
}

int32_t GfxRenderer::FlushBatches() {
    // Works on committed batches. The vertices of a primitive that is still open stay in scratch_
    // and wait for a later flush.
    int32_t drawn = 0;
    if (withGl_) {
        drawn = DrawActiveBatches();
    } else {
        for (int32_t i = 0; i < batches_.GetActiveCount(); ++i) {
            const GfxBatch& batch = *batches_.GetActive(i);
            if (batch.buffer.GetIndexCount() == 0) {
                continue;
            }
            GfxRecordedBatch record;
            record.kind = batch.kind;
            record.vertexCount = batch.buffer.GetVertexCount();
            record.indexCount = batch.buffer.GetIndexCount();
            record.material.CopyFrom(batch.material);
            const GfxBufferImpl& buffer = batch.buffer;
            // Copied out, because the batch's storage is recycled at the end of this flush.
            record.vertices.assign(buffer.GetVertices(), buffer.GetVertices() + record.vertexCount);
            record.indices.assign(buffer.GetIndices(), buffer.GetIndices() + record.indexCount);
            recorded_.push_back(record);
            ++drawn;
        }
    }
    // Happens even when nothing could be drawn, so a failed flush drops its batches and does not
    // try them again.
    batches_.Recycle();
    primitiveCount_ += drawn;
    stats_.batchesDrawn += drawn;
    return drawn;
}

bool GfxRenderer::StreamBatches(int32_t from, int32_t to, bool withPicture) {
    // Indices are resolved here, so a quad becomes 6 streamed vertices. The sum is kept in 64 bits
    // and checked before it is narrowed for Reserve.
    int64_t total = withPicture ? kPictureVertices : 0;
    for (int32_t i = from; i < to; ++i) {
        total += batches_.GetActive(i)->buffer.GetIndexCount();
    }
    stream_.Clear();
    // Reserving the full total first is what permits PushUnchecked below; a vertex pushed but not
    // counted in `total` would overrun the storage.
    if (total > INT32_MAX || !stream_.Reserve(static_cast<int32_t>(total))) {
        return false;
    }
    if (withPicture) {
        // The whole viewport, each pixel centre on its texel's; the copy's rows run bottom up.
        const float w = static_cast<float>(picture_.width);
        // An 800 x 600 picture in a 1024 x 1024 texture gives uR = 0.78125 and vT = 0.5859375. The
        // top of the screen takes vT and the bottom 0, which turns the copied rows the right way
        // up.
        const float h = static_cast<float>(picture_.height);
        const float uR = w / static_cast<float>(picture_.potWidth);
        const float vT = h / static_cast<float>(picture_.potHeight);
        const float corners[kPictureVertices][4] = {{0, 0, 0, vT}, {w, 0, uR, vT}, {w, h, uR, 0},
                                                    {w, h, uR, 0}, {0, h, 0, 0},   {0, 0, 0, vT}};
        for (const auto& c : corners) {
            GfxStreamVertex out;
            out.x = c[0];
            out.y = c[1];
            out.r = out.g = out.b = out.a = 255;
            out.u = c[2];
            out.v = c[3];
            stream_.PushUnchecked(out);
        }
    }
    for (int32_t i = from; i < to; ++i) {
        const GfxBatch& batch = *batches_.GetActive(i);
        const GfxVertex* vertices = batch.buffer.GetVertices();
        const uint16_t* indices = batch.buffer.GetIndices();
        // Back to the colour's bytes: blend mode 1 halved the alpha, its programs halve it again.
        const float alphaBytes = batch.material.blendMode == 1 ? 510.0f : 255.0f;
        for (int32_t k = 0; k < batch.buffer.GetIndexCount(); ++k) {
            const GfxVertex& v = vertices[indices[k]];
            GfxStreamVertex out;
            out.x = v.x;
            out.y = v.y;
            out.angle = v.angle;
            // Adding a half rounds where the cast alone would cut off, so the original byte comes
            // back from the float. In blend mode 1 a full alpha is stored as 0.5, and 0.5 * 510 +
            // 0.5 = 255.5 gives 255.
            out.r = static_cast<uint8_t>(v.r * 255.0f + 0.5f);
            out.g = static_cast<uint8_t>(v.g * 255.0f + 0.5f);
            out.b = static_cast<uint8_t>(v.b * 255.0f + 0.5f);
            out.a = static_cast<uint8_t>(v.a * alphaBytes + 0.5f);
            out.u = v.u;
            out.v = v.v;
            stream_.PushUnchecked(out);
        }
    }
    GLsizeiptr bytes = static_cast<GLsizeiptr>(sizeof(GfxStreamVertex)) * stream_.Count();
    // The buffer stays bound on return, because DrawActiveBatches sets its attribute pointers
    // against it.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // Replaces the whole store at each flush, so the driver need not wait for draws that still
    // read the old one.
    glBufferData(GL_ARRAY_BUFFER, bytes, stream_.Data(), GL_STREAM_DRAW);
    stats_.bytesUploaded += bytes;
    return true;
}

// Forgets when switching on as well, so that no comparison is made with a frame from before reuse
// was off.
void GfxRenderer::SetFrameReuse(bool on) {
    frameReuse_ = on;
    ForgetFrames();
}

void GfxRenderer::ForgetFrames() {
    // The picture's texture stays allocated. After this, one frame fills the history, the next
    // finds a match, a third finds the same match and may take the picture, and the fourth can
    // draw it.
    history_.Forget();
    picture_.Invalidate();
    lastMatch_ = 0;
}

void GfxRenderer::PlanReuse(int32_t count, int32_t* matched, int32_t* reused, int32_t* captureAt) {
    *matched = history_.LeadingMatch(batches_, count);
    *reused = 0;
    *captureAt = 0;
    // The picture is usable only if all its batches lie within the matching beginning. With 5
    // matched, a picture of 3 stands in for those 3; with 2 matched it would show a batch that has
    // changed.
    if (picture_.Holds(width_, height_, frameClear_) && picture_.batches <= *matched) {
        *reused = picture_.batches;
    } else {
        // Must go now: the history is about to take on this frame's batches, and later matches
        // against it would say nothing about what an older picture shows.
        picture_.Invalidate();
    }
    // Taking the picture waits for the rasteriser, and drawing it costs a screenful of
    // pixels: only for a beginning that held still over the last frame and costs more.
    if (*matched > *reused && *matched == lastMatch_ &&
        (history_.VerticesOf(*matched) >= kReuseMinVertices ||
         history_.AreaOf(*matched) >= static_cast<double>(width_) * height_)) {
        *captureAt = *matched;
    }
    // Set after the test above, which needs the value from the frame before.
    lastMatch_ = *matched;
}

int32_t GfxRenderer::DrawActiveBatches() {
    const int32_t count = batches_.GetActiveCount();
    // Returns before firstFlush_ is cleared, so an empty flush does not use up the frame's chance
    // of reuse.
    if (count == 0) {
        return 0;
    }
    const bool remember = firstFlush_ && frameReuse_;
    int32_t matched = 0;
    int32_t reused = 0;
    int32_t captureAt = 0;
    if (remember) {
        PlanReuse(count, &matched, &reused, &captureAt);
    }
    firstFlush_ = false;
    // The stream leaves out the reused batches and puts the picture in their place, so the plan
    // has to be made first.
    if (!StreamBatches(reused, count, reused > 0)) {
        // These batches are missing from the back buffer, so neither history nor picture may be
        // carried on from here.
        ForgetFrames();
        return 0;
    }
    using SdlShaders::ESShaderProgram;
    const GLsizei stride = sizeof(GfxStreamVertex);
    glEnableVertexAttribArray(ESShaderProgram::kPositionAttribute);
    glEnableVertexAttribArray(ESShaderProgram::kColorAttribute);
    glEnableVertexAttribArray(ESShaderProgram::kTexCoordAttribute);
    glVertexAttribPointer(ESShaderProgram::kPositionAttribute, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GfxStreamVertex, x)));
    // GL_TRUE scales the bytes 0 to 255 to 0 to 1 for the shader.
    glVertexAttribPointer(ESShaderProgram::kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(GfxStreamVertex, r)));
    glVertexAttribPointer(ESShaderProgram::kTexCoordAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GfxStreamVertex, u)));
    // Counts streamed vertices, not batches, and must advance exactly as StreamBatches wrote them.
    // Behind a picture of 6 vertices, a batch of one quad starts at 6 and the next batch at 12.
    int32_t first = 0;
    if (reused > 0) {
        DrawPicture();
        first = kPictureVertices;
        stats_.batchesReused += reused;
    }
    int32_t drawn = reused;
    for (int32_t i = reused; i < count; ++i) {
        const GfxBatch& batch = *batches_.GetActive(i);
        const int32_t vertices = batch.buffer.GetIndexCount();
        if (vertices > 0) {
            DrawBatch(batch, first, vertices);
            ++drawn;
        }
        first += vertices;
        // The copy is taken between two batches, when the back buffer holds just the beginning. A
        // captureAt of 0 is never met, and any other lies beyond `reused`, so the loop gets to it.
        if (i + 1 == captureAt && !picture_.Capture(width_, height_, captureAt, frameClear_)) {
            // This empties the history too, so `matched` is then too large for Remember, which
            // starts over from 0.
            ForgetFrames();
        }
    }
    glDisableVertexAttribArray(ESShaderProgram::kPositionAttribute);
    glDisableVertexAttribArray(ESShaderProgram::kColorAttribute);
    glDisableVertexAttribArray(ESShaderProgram::kTexCoordAttribute);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Comes after the last draw because Remember swaps the vertices out of the batches, and before
    // FlushBatches recycles the list.
    if (remember && !history_.Remember(batches_, count, matched)) {
        ForgetFrames();
    }
    return drawn;
}

void GfxRenderer::DrawPicture() {
    SdlShaders::ESShaderProgram* program = GetProgram(0);
    if (program == nullptr || !program->IsPassValid(0)) {
        return;
    }
    // A default material, so that no setting of the first real batch affects the copy.
    GfxBatchMaterialImpl plain;
    SdlShaders::PassContext context;
    context.projection = mvp_;
    context.material = &plain;
    context.listener = listener_;
    // The copy replaces what is there, byte for byte.
    glDisable(GL_BLEND);
    program->BeginPass(0, context);
    program->SetTexture(0, picture_.texture, picture_.potWidth, picture_.potHeight);
    // Starts at vertex 0, where StreamBatches puts the picture ahead of the batches.
    glDrawArrays(GL_TRIANGLES, 0, kPictureVertices);
    ++stats_.drawCalls;
    program->EndPass(0);
    // Blending was switched off without changing its function, so appliedBlend_ is still right for
    // the next batch.
    glEnable(GL_BLEND);
}

void GfxRenderer::DrawBatch(const GfxBatch& batch, int32_t first, int32_t vertices) {
    const GfxBatchMaterialImpl& material = batch.material;
    SdlShaders::ESShaderProgram* program = GetProgram(material.shaderIndex);
    // Without a usable first pass the batch is skipped; the caller still steps over its vertices,
    // so those behind it are not shifted.
    if (program == nullptr || !program->IsPassValid(0)) {
        return;
    }
    GLenum mode = batch.kind == 1 ? GL_LINES : GL_TRIANGLES;
    ApplyBlend(material.blendMode);

    const GfImageImpl* texture = material.texture;
    bool textured = texture != nullptr && texture->GetTexture() != 0;
    SdlShaders::PassContext context;
    context.projection = mvp_;
    context.material = &material;
    context.listener = listener_;
    // The streamed alpha is back at full value for blend mode 1, so the halving has to reach the
    // program this way.
    context.alphaScale = material.blendMode == 1 ? 0.5f : 1.0f;
    for (int32_t pass = 0; pass < SdlShaders::ESShaderProgram::kMaxPasses; ++pass) {
        if (!program->IsPassValid(pass)) {
            continue;
        }
        program->BeginPass(pass, context);
        if (textured) {
            program->SetTexture(0, texture->GetTexture(), texture->GetPotWidth(),
                                texture->GetPotHeight());
        } else if (pass == 0) {
            // The first pass can draw from the vertex colour alone.
            program->ClearTexture();
        } else {
            program->SetTexture(0, whiteTexture_, 2, 2);  // the lit passes always sample unit 0
        }
        // Units from 1 up take the image's sub-images, one number lower: unit 1 reads sub-image 0.
        // Where a layer is missing, unit 1 gets the flat normal and the others white, so no unit
        // samples what an earlier batch left bound.
        for (int32_t unit = 1; unit < program->GetTextureUnitCount(pass); ++unit) {
            const GfImageImpl* layer =
                texture != nullptr ? texture->GetSubImage(unit - 1) : nullptr;
            if (layer != nullptr && layer->GetTexture() != 0) {
                program->SetTexture(unit, layer->GetTexture(), layer->GetPotWidth(),
                                    layer->GetPotHeight());
            } else {
                program->SetTexture(unit, unit == 1 ? flatNormalTexture_ : whiteTexture_, 2, 2);
            }
        }
        // The program decides how often the same vertices are drawn in a pass, so drawCalls can be
        // higher than the number of batches.
        while (program->NextDraw(pass, context)) {
            glDrawArrays(mode, first, vertices);
            ++stats_.drawCalls;
        }
        program->EndPass(pass);
    }
}

void GfxRequestGlAttributes() {
    // SDL reads these when a window and its context are created, so they must be set before that.
    // Depth and stencil bits are not asked for, as InitGl turns the depth test off.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

// --- Lights ---

void GfxRenderer::PushLight(GfxLight* light) {
    // The stack keeps the pointer, so the light must live until it is popped. Its values are read
    // when a lit primitive begins.
    if (light != nullptr) {
        lights_.push_back(light);
    }
}

void GfxRenderer::PopLight() {
    // Popping an empty vector is undefined, so one pop too many is ignored.
    if (!lights_.empty()) {
        lights_.pop_back();
    }
}

GfxLight* GfxRenderer::GetLight(int32_t index) const {
    if (index < 0 || index >= GetLightCount()) {
        return nullptr;
    }
    return lights_[static_cast<size_t>(index)];
}

SdlShaders::ESShaderProgram* GfxRenderer::GetProgram(int32_t index) const {
    // An index out of range gives null, which DrawBatch and DrawPicture take as a reason to draw
    // nothing.
    return index >= 0 && index < kShaderCount ? programs_[index] : nullptr;
}
