// GfCanvas: the drawing state and calls of everything that draws itself (animation players,
// particles, game objects, worlds, controls, text). The platform is the real canvas; tests
// install a recording one, so drawing logic runs and is checked without a window.
#pragma once

#include <cstdint>

#include "gfx/core/gf_color.h"
#include "gfx/core/gf_transform.h"

class GfFont;
class GfImage;
struct GfxLight;

class GfCanvas {
public:
    virtual ~GfCanvas() = default;

    // The installed canvas, else the platform's; null when there is neither.
    static GfCanvas* Get();
    // Tests put their own canvas in front of the platform; null goes back to the platform.
    static void Install(GfCanvas* canvas);

    // --- State ---
    virtual void SetColor(const GfColorRGBA& color) = 0;
    virtual GfColorRGBA GetColor() const = 0;
    virtual void SetTransform(const GfTransform2D& transform) = 0;
    virtual GfTransform2D GetTransform() const = 0;
    // 0 alpha blend, 1 alpha blend with halved vertex alpha, 2 additive, 3 multiply.
    virtual void SetBlendMode(int32_t mode) = 0;
    virtual int32_t GetBlendMode() const = 0;
    // 0 plain, 1 lit with a normal map, 2 lit with normal and reflection maps.
    virtual void SetShader(int32_t index) = 0;
    virtual int32_t GetShader() const = 0;
    // A null font is ignored.
    virtual void SetFont(GfFont* font) = 0;
    virtual GfFont* GetFont() const = 0;
    // The texture-coordinate layout AddQuad expects.
    virtual int32_t GetUvLayout() const = 0;

    // --- Primitives (kind 0 quads, 1 lines, 2 triangles); u, v, du, dv are relative to the
    // texture's real size ---
    virtual void BeginPrimitive(GfImage* texture, int32_t kind) = 0;
    virtual void AddQuad(float x, float y, float w, float h, float u, float v, float du, float dv,
                         int32_t uvLayout) = 0;
    virtual void AddLine(float x1, float y1, float x2, float y2, const GfColorRGBA& color1,
                         const GfColorRGBA& color2) = 0;
    virtual void EndPrimitive() = 0;

    // --- Immediate drawing through the current transform and colour ---
    virtual void FillRect(float x, float y, float w, float h) = 0;
    virtual void DrawRect(float x, float y, float w, float h) = 0;
    // A null image fills the rectangle in the current colour.
    virtual void DrawImage(GfImage* image, float x, float y, float w, float h) = 0;
    // The source rectangle is in the image's pixels.
    virtual void DrawImageRegion(GfImage* image, float x, float y, float w, float h, float sx,
                                 float sy, float sw, float sh) = 0;
    // Through the current font; horizontal 0 left, 1 centre, 2 right, 3 justified; vertical
    // 0 top, 1 centre, 2 bottom.
    virtual void DrawText(const char* text, float x, float y, float w, float h,
                          int32_t horizontal, int32_t vertical) = 0;
    virtual void DrawTextW(const char16_t* text, float x, float y, float w, float h,
                           int32_t horizontal, int32_t vertical) = 0;

    // --- Lights; the callers own them ---
    virtual void PushLight(GfxLight* light) = 0;
    virtual void PopLight() = 0;
};
