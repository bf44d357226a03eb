// GfxSystem's drawing, frame, image and light calls, forwarded to the renderer.
#include "gfx/core/gf_assets.h"
#include "gfx/runtime/anim/gf_animation_clip.h"
#include "gfx/runtime/anim/gf_animation_scripts.h"
#include "gfx/runtime/gf_event_listener.h"
#include "gfx/runtime/gf_image.h"
#include "gfx/runtime/platform/gfx_renderer.h"
#include "gfx/runtime/platform/gfx_system.h"

namespace {

// Stands between the game's drawing calls and the renderer, which is looked up anew in nearly
// every call. Without a renderer the setters and draw calls do nothing and the getters answer with
// fixed defaults. Text takes another path: it goes to the replaceable hooks held here, together
// with the renderer's current font. A frame runs from BeginFrame through the drawing calls to
// Present, which flushes the batches, swaps the window and drops the lights.
GfxTextHooks gTextHooks;

GfImage* LoadImageHook(const char* path) {
    return GfImageImpl::Create(path);
}

// Counterpart of LoadImageHook, so an image obtained through the hooks is released by the same
// module that made it.
void FreeImageHook(GfImage* image) {
    delete image;
}

// Wherever the platform is linked, GfAssets loads images and clips through it (without a
// renderer, no window, the image loader gives null, as with no hook at all), and animation
// script events reach the script machine.
[[maybe_unused]] const bool kAssetHooksInstalled =
    (GfxInstallImageHooks(), GfInstallClipHooks(), GfInstallAnimationScripts(), true);

// Null passes through as null, so the renderer itself sees a call made without an image.
GfImageImpl* TextureOf(GfImage* image) {
    return image != nullptr ? image->GetImpl() : nullptr;
}

// Codes 1 to 3 pass unchanged and the rest become 0: 3 stays 3, while 4 and -1 both give 0.
int32_t FoldHorizontal(int32_t code) {
    return code >= 1 && code <= 3 ? code : 0;
}
// The vertical range is one shorter, so 3 gives 0 here although FoldHorizontal keeps it.
int32_t FoldVertical(int32_t code) {
    return code == 1 || code == 2 ? code : 0;
}

}  // namespace

void GfxInstallImageHooks() {
    // Starts from the hooks already installed, because SetHooks takes the whole record and the
    // clip hooks in it must survive, whichever installer runs first.
    GfAssetHooks hooks = GfAssets::GetHooks();
    hooks.loadImage = LoadImageHook;
    hooks.freeImage = FreeImageHook;
    GfAssets::SetHooks(hooks);
}

// Replaces the whole record. A hook left null in it switches that kind of text off, since DrawText
// and DrawTextW test their hook before each call.
void GfxSetTextHooks(const GfxTextHooks& hooks) {
    gTextHooks = hooks;
}
// Refers to the live record, so a later GfxSetTextHooks shows through a reference kept from here.
const GfxTextHooks& GfxGetTextHooks() {
    return gTextHooks;
}

// --- Drawing state ---

void GfxSystem::SetColor(const GfColorRGBA& color) {
    if (GfxRenderer* r = Renderer()) {
        r->SetColor(color);
    }
}

GfColorRGBA GfxSystem::GetColor() const {
    GfxRenderer* r = Renderer();
    // Opaque white stands in when there is no renderer; GetAmbientColor answers the same way.
    return r != nullptr ? r->GetColor() : GfColorRGBA(255, 255, 255, 255);
}

void GfxSystem::SetTransform(const GfTransform2D& transform) {
    if (GfxRenderer* r = Renderer()) {
        r->SetTransform(transform);
    }
}

GfTransform2D GfxSystem::GetTransform() const {
    GfxRenderer* r = Renderer();
    return r != nullptr ? r->GetTransform() : GfTransform2D();
}

void GfxSystem::SetFont(GfFont* font) {
    if (GfxRenderer* r = Renderer()) {
        r->SetFont(font);
    }
}

GfFont* GfxSystem::GetFont() const {
    GfxRenderer* r = Renderer();
    // The null font given without a renderer is also what makes the text calls return early.
    return r != nullptr ? r->GetFont() : nullptr;
}

void GfxSystem::SetBlendMode(int32_t mode) {
    if (GfxRenderer* r = Renderer()) {
        r->SetBlendMode(mode);
    }
}

int32_t GfxSystem::GetBlendMode() const {
    GfxRenderer* r = Renderer();
    return r != nullptr ? r->GetBlendMode() : 0;
}

void GfxSystem::SetShader(int32_t index) {
    if (GfxRenderer* r = Renderer()) {
        r->SetShader(index);
    }
}

int32_t GfxSystem::GetShader() const {
    GfxRenderer* r = Renderer();
    return r != nullptr ? r->GetShader() : 0;
}

int32_t GfxSystem::GetUvLayout() const {
    // A compile-time constant of the renderer class, so the answer is the same before start-up.
    return GfxRenderer::kUvLayout;
}

void GfxSystem::SetAmbientColor(const GfColorRGBA& color) {
    if (GfxRenderer* r = Renderer()) {
        r->SetAmbientColor(color);
    }
}

GfColorRGBA GfxSystem::GetAmbientColor() const {
    GfxRenderer* r = Renderer();
    return r != nullptr ? r->GetAmbientColor() : GfColorRGBA(255, 255, 255, 255);
}

// --- Primitives and immediate drawing ---
// Calls that emit vertices hand GfxSystem's listener to the renderer first, so the two
// never disagree.

void GfxSystem::BeginPrimitive(GfImage* texture, int32_t kind) {
    if (GfxRenderer* r = Renderer()) {
        r->BeginPrimitive(TextureOf(texture), kind);
    }
}

void GfxSystem::AddQuad(float x, float y, float w, float h, float u, float v, float du, float dv,
                        int32_t uvLayout) {
    if (GfxRenderer* r = Renderer()) {
        // Read from the member at every call, so a listener changed between two quads applies from
        // the second one on.
        r->SetPostTransformListener(postTransformListener_);
        r->AddQuad(x, y, w, h, u, v, du, dv, uvLayout);
    }
}

void GfxSystem::AddLine(float x1, float y1, float x2, float y2, const GfColorRGBA& color1,
                        const GfColorRGBA& color2) {
    if (GfxRenderer* r = Renderer()) {
        r->SetPostTransformListener(postTransformListener_);
        r->AddLine(x1, y1, x2, y2, color1, color2);
    }
}

void GfxSystem::EndPrimitive() {
    if (GfxRenderer* r = Renderer()) {
        r->EndPrimitive();
    }
}

void GfxSystem::FillRect(float x, float y, float w, float h) {
    if (GfxRenderer* r = Renderer()) {
        r->SetPostTransformListener(postTransformListener_);
        r->FillRect(x, y, w, h);
    }
}

void GfxSystem::FillRect(const GfVec2i& position, const GfVec2i& size) {
    // The float overload does the work, including the renderer check and the listener.
    FillRect(static_cast<float>(position.x), static_cast<float>(position.y),
             static_cast<float>(size.x), static_cast<float>(size.y));
}

void GfxSystem::DrawImageRegion(GfImage* image, float x, float y, float w, float h, float sx,
                                float sy, float sw, float sh) {
    if (GfxRenderer* r = Renderer()) {
        r->SetPostTransformListener(postTransformListener_);
        r->DrawImageRegion(TextureOf(image), x, y, w, h, sx, sy, sw, sh);
    }
}

void GfxSystem::DrawImageRegion(GfImage* image, const GfVec2& position, const GfVec2& size,
                                const GfVec2& sourcePosition, const GfVec2& sourceSize) {
    DrawImageRegion(image, position.x, position.y, size.x, size.y, sourcePosition.x,
                    sourcePosition.y, sourceSize.x, sourceSize.y);
}

void GfxSystem::DrawImage(GfImage* image, float x, float y, float w, float h) {
    if (GfxRenderer* r = Renderer()) {
        r->SetPostTransformListener(postTransformListener_);
        r->DrawImage(TextureOf(image), x, y, w, h);
    }
}

void GfxSystem::DrawRect(float x, float y, float w, float h) {
    if (GfxRenderer* r = Renderer()) {
        r->SetPostTransformListener(postTransformListener_);
        r->DrawRect(x, y, w, h);
    }
}

void GfxSystem::DrawText(const char* text, float x, float y, float w, float h, int32_t horizontal,
                         int32_t vertical) {
    // The font lives in the renderer, so this one test for null also covers a missing renderer.
    GfFont* font = GetFont();
    if (font == nullptr || text == nullptr || gTextHooks.drawText == nullptr) {
        return;
    }
    if (GfxRenderer* r = Renderer()) {
        // The hook is not given the listener, so the renderer must hold the current one before the
        // hook runs.
        r->SetPostTransformListener(postTransformListener_);
    }
    // The hook sees only folded codes, 0 to 3 across and 0 to 2 down, and need not check them
    // again.
    gTextHooks.drawText(font, text, x, y, w, h, FoldHorizontal(horizontal), FoldVertical(vertical),
                        textTarget_);
}

void GfxSystem::DrawTextW(const char16_t* text, float x, float y, float w, float h,
                          int32_t horizontal, int32_t vertical) {
    GfFont* font = GetFont();
    // An empty string stops here, whereas DrawText passes one on to its hook.
    if (font == nullptr || text == nullptr || text[0] == 0 || gTextHooks.drawTextW == nullptr) {
        return;
    }
    if (GfxRenderer* r = Renderer()) {
        r->SetPostTransformListener(postTransformListener_);
    }
    gTextHooks.drawTextW(font, text, x, y, w, h, FoldHorizontal(horizontal), FoldVertical(vertical),
                         textTarget_);
}

void GfxSystem::DrawTextW(const char16_t* text, int32_t x, int32_t y, int32_t w, int32_t h,
                          int32_t horizontal, int32_t vertical) {
    // The casts to float select the other overload; with integer arguments this one would call
    // itself.
    DrawTextW(text, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
              static_cast<float>(h), horizontal, vertical);
}

void GfxSystem::FillScreen(uint8_t red, uint8_t green, uint8_t blue) {
    if (GfxRenderer* r = Renderer()) {
        r->FillScreen(red, green, blue);
    }
}

// --- Frame ---

bool GfxSystem::BeginFrame(const GfColorRGBA& clearColor) {
    GfxRenderer* r = Renderer();
    // Without a renderer the frame counts as begun.
    return r != nullptr ? r->BeginFrame(clearColor) : true;
}

int32_t GfxSystem::FlushBatches() {
    GfxRenderer* r = Renderer();
    if (r == nullptr) {
        // No renderer means no batches, hence a count of 0.
        return 0;
    }
    r->SetPostTransformListener(postTransformListener_);  // light positions pass through it
    return r->FlushBatches();
}

void GfxSystem::Present() {
    // The flush comes first so that batched drawing lands in the frame being shown. The lights go
    // last because the flush still reads their positions, and each frame therefore has to push its
    // lights again.
    FlushBatches();
    SwapWindow();
    ClearLights();
}

// --- Images and texture switches ---

GfImageImpl* GfxSystem::CreateImage(const char* path) {
    // Goes straight to the image class without asking for the renderer; the outcome of a failed
    // load is left to Create.
    return GfImageImpl::Create(path);
}

void GfxSystem::SetSmoothing(bool on) {
    if (GfxRenderer* r = Renderer()) {
        r->SetSmoothing(on);
    }
}

bool GfxSystem::GetSmoothing() const {
    GfxRenderer* r = Renderer();
    // Smoothing is reported as on when there is no renderer to ask.
    return r != nullptr ? r->GetSmoothing() : true;
}

void GfxSystem::SetMipmaps(bool on) {
    if (GfxRenderer* r = Renderer()) {
        r->SetMipmaps(on);
    }
}

// --- Lights ---

void GfxSystem::PushLight(GfxLight* light) {
    if (GfxRenderer* r = Renderer()) {
        r->PushLight(light);
    }
}

void GfxSystem::PopLight() {
    if (GfxRenderer* r = Renderer()) {
        r->PopLight();
    }
}

GfxLight* GfxSystem::GetLight(int32_t index) const {
    GfxRenderer* r = Renderer();
    // Null agrees with the count of 0 from GetLightCount, so a loop over the lights runs no step
    // without a renderer.
    return r != nullptr ? r->GetLight(index) : nullptr;
}

int32_t GfxSystem::GetLightCount() const {
    GfxRenderer* r = Renderer();
    return r != nullptr ? r->GetLightCount() : 0;
}

void GfxSystem::ClearLights() {
    if (GfxRenderer* r = Renderer()) {
        r->ClearLights();
    }
}
