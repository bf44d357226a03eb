// GfxRenderer: the drawing back-end behind GfxSystem: state, primitives, batches, programs.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/core/gf_color.h"
#include "gfx/core/gf_transform.h"
#include "gfx/runtime/platform/gfx_batch.h"
#include "gfx/runtime/platform/gfx_frame_reuse.h"
#include "gfx/runtime/platform/gfx_light.h"

class GfFont;
class GfImageImpl;
class GfPostTransformListener;

namespace SdlShaders {
class ESShaderProgram;
struct GfxProgramSources;
}  // namespace SdlShaders

// Counters of the frame since the last BeginFrame.
struct GfxRenderStats {
    int32_t batchesDrawn = 0;
    int32_t drawCalls = 0;      // glDrawElements calls
    int64_t bytesUploaded = 0;  // vertex bytes streamed
    int32_t batchesReused = 0;  // drawn as the last frames' picture of them
};

// One batch as a recording renderer would have drawn it (see CreateRecording).
struct GfxRecordedBatch {
    int32_t kind = 0;
    int32_t vertexCount = 0;
    int32_t indexCount = 0;
    GfxBatchMaterialImpl material;
    std::vector<GfxVertex> vertices;
    std::vector<uint16_t> indices;
};

// Every OpenGL call of the drawing path goes through here or the files beside it. One
// instance exists while a context does; it is made by the platform's start-up and deleted
// before the context goes.
class GfxRenderer {
public:
    static constexpr int32_t kShaderCount = 3;
    static constexpr int32_t kUvLayout = 6;  // the layout every platform call uses
    // A frame's beginning is drawn from its picture only when it streams at least this many
    // vertices or covers the viewport's area.
    static constexpr int64_t kReuseMinVertices = 1536;

    // Called with the context current and GLEW initialised: sets the GL state, makes the
    // buffer objects and compiles the three programs. Null when a program cannot draw at all
    // (its first pass failed); a lit pass that fails is only left out.
    static GfxRenderer* Create(int width, int height);
    static GfxRenderer* Create(int width, int height, const SdlShaders::GfxProgramSources& sources);
    // A renderer without GL: FlushBatches records the batches it would draw instead (tests).
    static GfxRenderer* CreateRecording(int width, int height);
    ~GfxRenderer();

    GfxRenderer(const GfxRenderer&) = delete;
    GfxRenderer& operator=(const GfxRenderer&) = delete;

    // The live renderer, null when none exists (inline: the draw list asks for every quad).
    static GfxRenderer* Current() { return current_; }
    // False for a recording renderer.
    bool HasGl() const { return withGl_; }

    // Viewport (0, 0, width, height) and the orthographic projection of that size.
    void SetViewport(int width, int height);
    const float* GetProjection() const { return mvp_; }
    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }

    // --- Drawing state ---
    void SetColor(const GfColorRGBA& color) { color_ = color; }
    GfColorRGBA GetColor() const { return color_; }
    // A replay sets the same transform quad after quad: its angle is worked out once.
    void SetTransform(const GfTransform2D& transform) {
        if (transform != transform_) {
            transform_ = transform;
            angleKnown_ = false;
        }
    }
    GfTransform2D GetTransform() const { return transform_; }
    void SetFont(GfFont* font);
    GfFont* GetFont() const { return font_; }
    // A font about to go stops being the current one (SetFont ignores null).
    void ForgetFont(const GfFont* font) {
        if (font_ == font) {
            font_ = nullptr;
        }
    }
    void SetBlendMode(int32_t mode);
    int32_t GetBlendMode() const { return blendMode_; }
    // Ignored while a primitive is open and outside 0..kShaderCount-1.
    void SetShader(int32_t index);
    int32_t GetShader() const { return shaderIndex_; }
    int32_t GetUvLayout() const { return kUvLayout; }
    void SetAmbientColor(const GfColorRGBA& color) { ambientColor_ = color; }
    GfColorRGBA GetAmbientColor() const { return ambientColor_; }
    // Applied to every transformed vertex position; null for none.
    void SetPostTransformListener(GfPostTransformListener* listener) { listener_ = listener; }
    GfPostTransformListener* GetPostTransformListener() const { return listener_; }

    // --- Primitives, in window pixels (kind 0 quads, 1 lines, 2 triangles) ---
    void BeginPrimitive(GfImageImpl* texture, int32_t kind);
    // u, v, du, dv relative to the texture's real size.
    void AddQuad(float x, float y, float w, float h, float u, float v, float du, float dv,
                 int32_t uvLayout);
    void AddLine(float x1, float y1, float x2, float y2, const GfColorRGBA& color1,
                 const GfColorRGBA& color2);
    void EndPrimitive();
    bool IsPrimitiveOpen() const { return primitiveOpen_; }
    // An image is about to go: batches waiting to draw it are drawn now, while it exists,
    // and a primitive open on it is closed, so nothing reads it after it is freed.
    void ReleaseImage(const GfImageImpl* image);

    // --- Immediate drawing: one primitive each ---
    void FillRect(float x, float y, float w, float h);
    void DrawImageRegion(GfImageImpl* image, float x, float y, float w, float h, float sx, float sy,
                         float sw, float sh);
    void DrawImage(GfImageImpl* image, float x, float y, float w, float h);
    void DrawRect(float x, float y, float w, float h);
    void FillScreen(uint8_t red, uint8_t green, uint8_t blue);

    // --- Frame ---
    // Clears (alpha writes stay off afterwards), recycles the batches, resets the counters.
    bool BeginFrame(const GfColorRGBA& clearColor);
    // Draws and recycles the collected batches; the number drawn.
    int32_t FlushBatches();
    const GfxRenderStats& GetStats() const { return stats_; }
    // A frame whose first batches are those the last frames began with draws the pixels
    // they left instead (gfx_frame_reuse.h); on by default. Off, every batch is drawn.
    void SetFrameReuse(bool on);
    bool GetFrameReuse() const { return frameReuse_; }
    int32_t GetPrimitiveCount() const { return primitiveCount_; }
    // The batches a recording renderer drew since the last BeginFrame.
    const std::vector<GfxRecordedBatch>& GetRecorded() const { return recorded_; }

    // --- Texture switches, for textures created afterwards ---
    void SetSmoothing(bool on) { smoothing_ = on; }
    bool GetSmoothing() const { return smoothing_; }
    void SetMipmaps(bool on) { mipmaps_ = on; }
    bool GetMipmaps() const { return mipmaps_; }

    // --- The light stack; the callers own the lights ---
    void PushLight(GfxLight* light);
    void PopLight();
    GfxLight* GetLight(int32_t index) const;
    int32_t GetLightCount() const { return static_cast<int32_t>(lights_.size()); }
    void ClearLights() { lights_.clear(); }

    // The program of a shader index, null outside 0..kShaderCount-1 (and without GL).
    SdlShaders::ESShaderProgram* GetProgram(int32_t index) const;

private:
    explicit GfxRenderer(bool withGl);
    bool InitGl(const SdlShaders::GfxProgramSources& sources);
    // Applies the blend function of a mode to GL when it differs from the one applied last.
    void ApplyBlend(int32_t mode);
    // Draws the active batches from one stream uploaded for them all; the number drawn.
    int32_t DrawActiveBatches();
    // At a frame's first flush: how many of its `count` batches begin as the last frame's
    // did, how many of them the picture stands for, and after how many the picture is taken
    // anew (0: not).
    void PlanReuse(int32_t count, int32_t* matched, int32_t* reused, int32_t* captureAt);
    // Fills the stream with the picture's rectangle (when asked) and the batches from..to-1
    // as plain lists, and uploads it.
    bool StreamBatches(int32_t from, int32_t to, bool withPicture);
    void DrawPicture();
    void ForgetFrames();
    // One batch, whose vertices start at `first` in the uploaded stream.
    void DrawBatch(const GfxBatch& batch, int32_t first, int32_t vertices);
    // Room in the scratch buffer for one more quad or line. Past kMaxVertices the part
    // collected so far goes to a batch first (same material), so order is kept.
    bool ReserveScratch(int32_t vertices, int32_t indices);
    // Hands the scratch buffer to the batch it joins; an empty one joins none.
    void CommitScratch();

    static inline GfxRenderer* current_ = nullptr;
    bool withGl_ = false;
    int32_t width_ = 0;
    int32_t height_ = 0;
    float mvp_[16] = {};

    // The transform's rotation angle (and whether it is worked out), and the colour as the
    // vertices carry it, for the colour it was worked out from.
    float Angle();
    void ColorFloats(float out[4]);

    GfTransform2D transform_;
    float angle_ = 0.0f;
    bool angleKnown_ = true;  // the identity's angle is 0
    GfColorRGBA color_{255, 255, 255, 255};
    GfColorRGBA floatsColor_{255, 255, 255, 255};
    float colorFloats_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    GfColorRGBA ambientColor_{255, 255, 255, 255};
    GfFont* font_ = nullptr;
    int32_t blendMode_ = 0;
    int32_t appliedBlend_ = -1;  // the GL blend function in force, as a mode (-1 unknown)
    int32_t shaderIndex_ = 0;
    bool smoothing_ = true;
    bool mipmaps_ = false;
    GfPostTransformListener* listener_ = nullptr;

    int32_t primitiveKind_ = 0;
    bool primitiveOpen_ = false;
    GfImageImpl* texture_ = nullptr;
    GfxBufferImpl scratch_;
    GfxBatchMaterialImpl scratchMaterial_;
    GfxBatchList batches_;
    int32_t primitiveCount_ = 0;

    std::vector<GfxLight*> lights_;
    SdlShaders::ESShaderProgram* programs_[kShaderCount] = {};
    uint32_t vertexBuffer_ = 0;
    static constexpr int32_t kPictureVertices = 6;
    GfxPodArray<GfxStreamVertex> stream_;
    // Bound where a batch has no texture or layer of its own, so no unit keeps a texture of
    // an earlier batch: white for the colour and reflection units, a flat normal for unit 1.
    uint32_t whiteTexture_ = 0;
    uint32_t flatNormalTexture_ = 0;

    bool frameReuse_ = true;
    bool firstFlush_ = false;  // no flush since BeginFrame
    GfColorRGBA frameClear_;
    int32_t lastMatch_ = 0;  // batches the last frame had in common with the one before
    GfxBatchHistory history_;
    GfxFramePicture picture_;

    GfxRenderStats stats_;
    std::vector<GfxRecordedBatch> recorded_;
};

// Asks SDL for the context the renderer draws with; call before the window is made. OpenGL
// 2.1, and no depth or stencil buffer: nothing is depth-tested, and a software rasteriser
// sets up and fills noticeably less without one.
void GfxRequestGlAttributes();

// Installs the image loader and freer into GfAssets' hooks (the other hooks are kept). The
// platform's start-up calls it once the renderer exists.
void GfxInstallImageHooks();

class GfDraw;

// How GfxSystem::DrawText reaches the fonts: installed by the font code. target is the draw
// list that receives the glyphs, or null to draw them as primitives at once. Codes arrive
// already folded (horizontal 0..3, vertical 0..2).
struct GfxTextHooks {
    void (*drawText)(GfFont* font, const char* text, float x, float y, float w, float h,
                     int32_t horizontal, int32_t vertical, GfDraw* target) = nullptr;
    void (*drawTextW)(GfFont* font, const char16_t* text, float x, float y, float w, float h,
                      int32_t horizontal, int32_t vertical, GfDraw* target) = nullptr;
};
void GfxSetTextHooks(const GfxTextHooks& hooks);
const GfxTextHooks& GfxGetTextHooks();
