// A canvas that records every drawing call with the state in force, for drawing tests that
// need no window. Install it with GfScopedCanvas for the length of a test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/runtime/gf_canvas.h"
#include "gfx/runtime/gf_image.h"

// Turns drawing calls into entries of a list that a test can inspect afterwards. The setters only
// change the current state and leave no entry; the drawing, primitive and light calls go through
// Record(), which stamps a new entry with that state, and then add their own arguments.
// BeginPrimitive() also remembers its texture, so that the quads up to EndPrimitive() can name it.
// Nothing is rendered, and images, fonts and lights are kept as bare pointers that the canvas does
// not own.
class GfRecordingCanvas : public GfCanvas {
public:
    enum class Kind {
        FillRect,
        DrawRect,
        DrawImage,
        DrawImageRegion,
        // Stands for both DrawText() and DrawTextW(), so a test cannot tell from the kind which
        // was called.
        DrawText,
        Quad,
        Line,
        BeginPrimitive,
        EndPrimitive,
        PushLight,
        PopLight
    };

    // One call with the state it was drawn in.
    struct Call {
        Kind kind = Kind::FillRect;
        GfImage* image = nullptr;  // the image or primitive texture
        float x = 0, y = 0, w = 0, h = 0;       // the rectangle, or a line's end points (x, y)-(w, h)
        float sx = 0, sy = 0, sw = 0, sh = 0;   // source rectangle (pixels; uv for quads)
        int32_t horizontal = 0, vertical = 0;   // text alignment
        std::u16string text;                    // DrawText widened byte by byte
        GfColorRGBA color{255, 255, 255, 255};  // colour in force (line: the first end's)
        GfColorRGBA color2{255, 255, 255, 255}; // a line's second end
        // Stored beside the coordinates, not applied to them: x, y, w and h stay as the caller
        // passed them.
        GfTransform2D transform;
        int32_t blendMode = 0;
        int32_t shader = 0;
        GfFont* font = nullptr;
        int32_t primitiveKind = 0;
        GfxLight* light = nullptr;
    };

    // In the order the calls were made, across all kinds.
    std::vector<Call> calls;
    // Pushes not yet popped; a test can expect 0 once balanced drawing is done.
    int32_t lightDepth = 0;

    void SetColor(const GfColorRGBA& c) override { color_ = c; }
    GfColorRGBA GetColor() const override { return color_; }
    void SetTransform(const GfTransform2D& t) override { transform_ = t; }
    GfTransform2D GetTransform() const override { return transform_; }
    void SetBlendMode(int32_t mode) override { blend_ = mode; }
    int32_t GetBlendMode() const override { return blend_; }
    void SetShader(int32_t index) override { shader_ = index; }
    int32_t GetShader() const override { return shader_; }
    void SetFont(GfFont* font) override {
        // A null font is ignored and the one set before stays in force, so entries carry null only
        // until a first real font is set.
        if (font != nullptr) font_ = font;
    }
    GfFont* GetFont() const override { return font_; }
    int32_t GetUvLayout() const override { return 6; }

    void BeginPrimitive(GfImage* texture, int32_t kind) override {
        Call& c = Record(Kind::BeginPrimitive);
        c.image = texture;
        c.primitiveKind = kind;
        // AddQuad() gets no texture of its own, so it takes this one.
        texture_ = texture;
    }
    void AddQuad(float x, float y, float w, float h, float u, float v, float du, float dv,
                 int32_t) override {
        Call& c = Record(Kind::Quad);
        c.image = texture_;
        Rect(c, x, y, w, h);
        // The uv origin and extent share the source fields: u = 0.25 with du = 0.5 is stored as sx
        // = 0.25 and sw = 0.5. The last argument is not recorded.
        Source(c, u, v, du, dv);
    }
    void AddLine(float x1, float y1, float x2, float y2, const GfColorRGBA& c1,
                 const GfColorRGBA& c2) override {
        Call& c = Record(Kind::Line);
        // Here w and h hold the second end point, not a size: a line from (10, 10) to (30, 10) has
        // w = 30.
        Rect(c, x1, y1, x2, y2);
        // Replaces the colour stamped by Record(), since a line brings its own two.
        c.color = c1;
        c.color2 = c2;
    }
    void EndPrimitive() override {
        Record(Kind::EndPrimitive);
        // A quad added outside a primitive is therefore recorded with a null image.
        texture_ = nullptr;
    }
    void FillRect(float x, float y, float w, float h) override {
        Rect(Record(Kind::FillRect), x, y, w, h);
    }
    void DrawRect(float x, float y, float w, float h) override {
        Rect(Record(Kind::DrawRect), x, y, w, h);
    }
    void DrawImage(GfImage* image, float x, float y, float w, float h) override {
        Call& c = Record(Kind::DrawImage);
        c.image = image;
        Rect(c, x, y, w, h);
    }
    void DrawImageRegion(GfImage* image, float x, float y, float w, float h, float sx, float sy,
                         float sw, float sh) override {
        Call& c = Record(Kind::DrawImageRegion);
        c.image = image;
        Rect(c, x, y, w, h);
        Source(c, sx, sy, sw, sh);
    }
    void DrawText(const char* text, float x, float y, float w, float h, int32_t horizontal,
                  int32_t vertical) override {
        std::u16string wide;
        for (const char* p = text; p != nullptr && *p != 0; ++p) {
            // The step through unsigned char keeps bytes above 127 positive where char is signed:
            // 0xE9 becomes 0x00E9, not 0xFFE9. A multi-byte character gives one unit per byte.
            wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(*p)));
        }
        Text(wide, x, y, w, h, horizontal, vertical);
    }
    void DrawTextW(const char16_t* text, float x, float y, float w, float h, int32_t horizontal,
                   int32_t vertical) override {
        // A string cannot be built from a null pointer, so null text is recorded as empty, just as
        // in DrawText().
        Text(text != nullptr ? std::u16string(text) : std::u16string(), x, y, w, h, horizontal,
             vertical);
    }
    void PushLight(GfxLight* light) override {
        Record(Kind::PushLight).light = light;
        ++lightDepth;
    }
    void PopLight() override {
        Record(Kind::PopLight);
        // A pop without a push is still recorded, but the depth does not go below 0.
        if (lightDepth > 0) --lightDepth;
    }

    // The calls of one kind, in order.
    std::vector<Call> Of(Kind kind) const {
        // Holds copies, so the result stays valid after Clear() or further drawing.
        std::vector<Call> out;
        for (const Call& c : calls) {
            if (c.kind == kind) out.push_back(c);
        }
        return out;
    }
    // Drops the entries only; colour, font, the other state and lightDepth carry over.
    void Clear() { calls.clear(); }

private:
    Call& Record(Kind kind) {
        // The reference returned points into the vector and may dangle once another entry is
        // added, so callers fill it in before recording again.
        calls.emplace_back();
        Call& c = calls.back();
        c.kind = kind;
        c.color = color_;
        c.transform = transform_;
        c.blendMode = blend_;
        c.shader = shader_;
        c.font = font_;
        return c;
    }
    static void Rect(Call& c, float x, float y, float w, float h) {
        c.x = x;
        c.y = y;
        c.w = w;
        c.h = h;
    }
    static void Source(Call& c, float sx, float sy, float sw, float sh) {
        c.sx = sx;
        c.sy = sy;
        c.sw = sw;
        c.sh = sh;
    }
    void Text(const std::u16string& text, float x, float y, float w, float h, int32_t horizontal,
              int32_t vertical) {
        Call& c = Record(Kind::DrawText);
        c.text = text;
        Rect(c, x, y, w, h);
        c.horizontal = horizontal;
        c.vertical = vertical;
    }

    GfColorRGBA color_{255, 255, 255, 255};
    GfTransform2D transform_;
    int32_t blend_ = 0;
    int32_t shader_ = 0;
    GfFont* font_ = nullptr;
    GfImage* texture_ = nullptr;
};

// Installs a canvas for the life of the guard, then goes back to the platform.
class GfScopedCanvas {
public:
    // The guard does not own the canvas, which must outlive it. Guards do not nest: the end of an
    // inner one installs null, not the outer canvas.
    explicit GfScopedCanvas(GfCanvas* canvas) { GfCanvas::Install(canvas); }
    ~GfScopedCanvas() { GfCanvas::Install(nullptr); }
    // A copy would uninstall the canvas at its own end, while the first guard is still alive.
    GfScopedCanvas(const GfScopedCanvas&) = delete;
    GfScopedCanvas& operator=(const GfScopedCanvas&) = delete;
};

// An image without a texture: only its size, for clips and controls tested headless.
class GfFakeImage : public GfImage {
public:
    GfFakeImage(int32_t w, int32_t h) : w_(w), h_(h) {}
    int32_t GetWidth() const override { return w_; }
    int32_t GetHeight() const override { return h_; }

private:
    int32_t w_;
    int32_t h_;
};
