// CBitmapFont: glyph quads for a line and for a text laid out in a box.
#include "gfx/runtime/font/bitmap_font.h"

#include "gfx/runtime/gf_canvas.h"
#include "gfx/runtime/gf_draw.h"

namespace acGraphics {

namespace {

constexpr int32_t kSpace = 0x20;
constexpr int32_t kPlainUvLayout = 6;

// Where the quads of one line go: a draw list, or the canvas at once. A primitive (or batch)
// stays open over consecutive glyphs of one page.
class GlyphSink {
public:
    GlyphSink(GfDraw* target, GfCanvas* canvas) : target_(target), canvas_(canvas) {}
    ~GlyphSink() { End(); }
    GlyphSink(const GlyphSink&) = delete;
    GlyphSink& operator=(const GlyphSink&) = delete;

    void Use(GfImage* page) {
        if (open_ && page == page_) {
            return;
        }
        End();
        if (target_ != nullptr) {
            target_->BeginBatch(page, 0);
        } else {
            canvas_->BeginPrimitive(page, 0);
        }
        page_ = page;
        open_ = true;
    }
    void Quad(float x, float y, float w, float h, float u, float v, float du, float dv) {
        if (target_ != nullptr) {
            target_->AddQuad(x, y, w, h, u, v, du, dv, kPlainUvLayout, 0, 0);
        } else {
            canvas_->AddQuad(x, y, w, h, u, v, du, dv, kPlainUvLayout);
        }
    }
    void End() {
        if (!open_) {
            return;
        }
        if (target_ != nullptr) {
            target_->EndBatch();
        } else {
            canvas_->EndPrimitive();
        }
        open_ = false;
    }

private:
    GfDraw* target_;
    GfCanvas* canvas_;
    GfImage* page_ = nullptr;
    bool open_ = false;
};

}  // namespace

void CBitmapFont::DrawLine(float x, float y, const char* text, int32_t n, float extra,
                           GfDraw* target) const {
    if (text == nullptr || n < 1 || scaleW <= 0 || scaleH <= 0) {
        return;
    }
    GfCanvas* canvas = target == nullptr ? GfCanvas::Get() : nullptr;
    if (target == nullptr && canvas == nullptr) {
        return;
    }
    const float pageW = static_cast<float>(scaleW);
    const float pageH = static_cast<float>(scaleH);
    GlyphSink sink(target, canvas);
    float penX = x;
    int32_t position = 0;
    int32_t code = DecodeAt(text, 0, n, &position);
    for (;;) {
        const CGlyph& g = GlyphOf(code);
        // A glyph whose page is missing draws nothing but still moves the pen.
        if (GfImage* page = GetPage(g.page)) {
            sink.Use(page);
            sink.Quad(penX + static_cast<float>(g.xoffset), y + static_cast<float>(g.yoffset),
                      static_cast<float>(g.width), static_cast<float>(g.height),
                      (static_cast<float>(g.x) + 0.5f) / pageW,
                      (static_cast<float>(g.y) + 0.5f) / pageH, static_cast<float>(g.width) / pageW,
                      static_cast<float>(g.height) / pageH);
        }
        if (position >= n) {
            return;
        }
        const int32_t nextCode = DecodeAt(text, position, n, &position);
        penX += static_cast<float>(g.xadvance) + (code == kSpace ? extra : 0.0f) +
                GetKerningAmount(code, nextCode);
        code = nextCode;
    }
}

void CBitmapFont::DrawTextInBox(float x, float y, float w, float h, const char* text, int32_t n,
                                int32_t horizontal, int32_t vertical, GfDraw* target) const {
    if (text == nullptr || pages_.empty() || scaleW <= 0 || scaleH <= 0) {
        return;
    }
    if (n <= 0) {
        n = GetTextByteLength(text);
    }
    if (n < 1) {
        return;
    }
    // Placed by the height of the whole text, even when only part of it is drawn.
    const float boxHeight = MeasureBox(text, w, 0).y;
    float top = y;
    if (vertical == 1) {
        top = y + h * 0.5f - boxHeight * 0.5f;
    } else if (vertical == 2) {
        top = y + h - boxHeight;
    }
    CTextLine line;
    for (int32_t start = 0; BreakLine(text, n, w, start, &line); start = line.next) {
        const char* begin = text + line.start;
        const int32_t count = line.end - line.start;
        if (horizontal == 3) {
            // Only wrapped lines stretch: a paragraph's last line and lines before a line feed
            // keep their width. words counts the word that did not fit.
            float extra = 0.0f;
            if (line.wrapped) {
                extra = w - line.width;
                if (line.words > 2) {
                    extra /= static_cast<float>(line.words - 2);
                }
            }
            DrawLine(x, top, begin, count, extra, target);
        } else {
            float left = x;
            if (horizontal == 2) {
                left = x + w - line.width;
            } else if (horizontal == 1) {
                left = x + (w - line.width) * 0.5f;
            }
            DrawLine(left, top, begin, count, 0.0f, target);
        }
        top += static_cast<float>(lineHeight);
    }
}

}  // namespace acGraphics
