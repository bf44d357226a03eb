// The shipped fonts on screen: a line of text in each font and in Latin, Cyrillic, Chinese and
// Korean, drawn through the platform's text calls in a real window and read back. Ink appears
// only inside the glyph rectangles the layout gives, and each rectangle holds the ink of its
// glyph in the page image.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gfx/core/gf_assets.h"
#include "gfx/runtime/font/gf_font.h"
#include "gfx/runtime/gf_draw.h"
#include "gfx/runtime/gf_image.h"
#include "gfx/runtime/platform/gfx_system.h"
#include "tests/gfx/runtime/font/gf_shipped_fonts.h"
#include "tests/gfx/runtime/gf_loop_window_fixture.h"
#include "tests/gfx/runtime/gf_recording_canvas.h"

namespace {

using acGraphics::CBitmapFont;

constexpr int kWidth = 640;
constexpr int kHeight = 120;
constexpr int kInk = 40;  // a channel above this is ink

struct Frame {
    std::vector<uint8_t> rgba;
    int32_t width = 0;
    int32_t height = 0;

    // Gives the brightest of red, green and blue, and 0 outside the frame, so a caller may sum a
    // glyph rectangle that reaches past an edge.
    int At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return 0;
        }
        const size_t i =
            (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return std::max(rgba[i], std::max(rgba[i + 1], rgba[i + 2]));
    }
};

struct Rect {
    int x0, y0, x1, y1;  // inclusive-exclusive pixels
};

// The page's coverage (alpha) summed over a glyph's rectangle.
int64_t PageInk(GfImage* page, int x, int y, int w, int h) {
    // A page without a decoded surface gives -1, which no sum of alphas can be, so the caller can
    // tell it from an empty glyph.
    SDL_Surface* surface = page->GetImpl() != nullptr ? page->GetImpl()->GetSurface() : nullptr;
    if (surface == nullptr) {
        return -1;
    }
    int64_t sum = 0;
    // The rectangle is not clipped and must lie inside the page. Rows advance by the surface's
    // pitch, which can be larger than the width times the pixel size.
    for (int row = y; row < y + h; ++row) {
        for (int column = x; column < x + w; ++column) {
            const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + row * surface->pitch +
                               column * surface->format->BytesPerPixel;
            uint32_t pixel = 0;
            std::memcpy(&pixel, p, surface->format->BytesPerPixel);
            uint8_t r, g, b, a;
            SDL_GetRGBA(pixel, surface->format, &r, &g, &b, &a);
            sum += a;
        }
    }
    return sum;
}

class GfFontPixels : public GfLoopWindowTest {
protected:
    void SetUp() override {
        // A failed ASSERT inside a helper returns from that helper only; the wrapper makes it end
        // SetUp too.
        ASSERT_NO_FATAL_FAILURE(
            EnterWindowFolder("gf_font_gl_test", "FontTest", nullptr, kWidth, kHeight));
        ASSERT_TRUE(GfxSystem::Create());
        platform = GfxSystem::Instance();
        ASSERT_TRUE(platform->IsStarted());
        ASSERT_NO_FATAL_FAILURE(LoadShippedFonts(GF_DATA_DIR "/screen.data", &fonts));
    }
    void TearDown() override {
        // The fonts and their page images go while the platform still exists. Left to the member's
        // destructor, they would outlive Destroy.
        fonts.clear();
        GfxSystem::Destroy();
        LeaveWindowFolder();
    }

    Frame Read() {
        Frame frame;
        // EXPECT, because a method that returns a value cannot use ASSERT. Callers read before
        // Present, since the contents of the back buffer are undefined after a swap.
        EXPECT_TRUE(platform->ReadPixels(&frame.rgba, &frame.width, &frame.height));
        return frame;
    }

    GfxSystem* platform = nullptr;
    std::vector<std::unique_ptr<GfFontImpl>> fonts;
};

struct Line {
    const char* name;
    int font;             // 0 small, 1 normal, 2 large
    const char* narrow;   // drawn with DrawText when set
    std::u16string wide;  // else with DrawTextW
};

TEST_F(GfFontPixels, GlyphsAppearWhereTheLayoutPutsThemAndNowhereElse) {
    // A hex escape takes in every hex digit after it, so some literals are split in front of an
    // 'e': written together, \x010C and the 'e' would form a single escape.
    const Line lines[] = {
        {"small, 8-bit Latin", 0, "Dotweave: connect the dots! 0123", u""},
        {"normal, Latin", 1, nullptr,
         u"Tokens \x010C"
         u"e\x0161tina T\x00FCrk\x00E7"
         u"e"},
        {"large, Latin", 2, nullptr, u"Large Text 42"},
        {"normal, Cyrillic", 1, nullptr,
         u"\x0420\x0443\x0441\x0441\x043A\x0438\x0439 "
         u"\x0423\x043A\x0440\x0430\x0457\x043D\x0441\x044C"
         u"\x043A\x0430"},
        {"normal, Chinese", 1, nullptr, u"\x7B80\x4F53\x4E2D\x6587 \x7E41\x9AD4\x4E2D\x6587"},
        {"normal, Korean", 1, nullptr, u"\xD55C\xAD6D\xC5B4"},
        {"large, two scripts", 2, nullptr, u"Aa \x4E2D\x6587 \xD55C\xAD6D\xC5B4"},
    };
    for (const Line& line : lines) {
        SCOPED_TRACE(line.name);
        GfFontImpl* font = fonts[static_cast<size_t>(line.font)].get();
        CBitmapFont& data = font->GetFontData();
        // Does nothing for the 8-bit row, whose wide text is empty. The characters used here each
        // fit one UTF-16 unit, so a unit is also the glyph's id.
        for (char16_t c : line.wide) {
            EXPECT_NE(data.FindGlyph(c), nullptr) << "no glyph for U+" << std::hex << int(c);
        }
        const float x = 20.0f;
        const float y = 30.0f;

        // The layout: the quads the font hands a canvas.
        GfRecordingCanvas recorder;
        GfCanvas::Install(&recorder);
        if (line.narrow != nullptr) {
            font->DrawText(line.narrow, x, y, 0, 0, 0, 0, nullptr);
        } else {
            font->DrawTextW(line.wide.c_str(), x, y, 0, 0, 0, 0, nullptr);
        }
        // The recorder is local to this pass of the loop, so it has to be taken out before it goes
        // out of scope, and before the fatal check below can return early.
        GfCanvas::Install(nullptr);
        std::vector<GfRecordingCanvas::Call> quads = recorder.Of(GfRecordingCanvas::Kind::Quad);
        ASSERT_FALSE(quads.empty());

        // White on black makes each colour channel show the glyph's coverage, so sums over the
        // frame can be held against sums of the page's alpha.
        ASSERT_TRUE(platform->BeginFrame(GfColorRGBA(0, 0, 0, 255)));
        platform->SetColor(GfColorRGBA(255, 255, 255, 255));
        platform->SetFont(font);
        if (line.narrow != nullptr) {
            platform->DrawText(line.narrow, x, y, 0.0f, 0.0f, 0, 0);
        } else {
            platform->DrawTextW(line.wide.c_str(), x, y, 0.0f, 0.0f, 0, 0);
        }
        const Frame frame = Read();
        ASSERT_EQ(frame.width, kWidth);
        platform->Present();

        // Each glyph's own rectangle shows its ink (neighbours may overlap a little, so only
        // most of it is asked for); the whole line holds the ink of all its glyphs; filtering
        // may spill ink one pixel past a rectangle, but nothing lies further out.
        std::vector<Rect> rects;
        int64_t expectedTotal = 0;
        int inked = 0;
        for (const auto& q : quads) {
            // The casts drop fractions. A quad at x 21 with width 8 covers columns 21 to 28; the
            // widened copy allows ink in columns 20 to 29.
            const Rect own{static_cast<int>(q.x), static_cast<int>(q.y),
                           static_cast<int>(q.x + q.w), static_cast<int>(q.y + q.h)};
            rects.push_back(Rect{own.x0 - 1, own.y0 - 1, own.x1 + 1, own.y1 + 1});
            if (q.w <= 0 || q.h <= 0) {
                continue;
            }
            // sx and sy are fractions of the page, and the scale turns them back into page pixels.
            // The drawn size also serves as the size on the page, which is right only while text
            // is drawn one to one.
            const int64_t expected =
                PageInk(q.image, static_cast<int>(q.sx * data.scaleW),
                        static_cast<int>(q.sy * data.scaleH), own.x1 - own.x0, own.y1 - own.y0);
            ASSERT_GE(expected, 0);
            expectedTotal += expected;
            int64_t drawn = 0;
            for (int row = own.y0; row < own.y1; ++row) {
                for (int column = own.x0; column < own.x1; ++column) {
                    drawn += frame.At(column, row);
                }
            }
            // 255 is the ink of one fully covered pixel, and with less than that a ratio says
            // little. Above it, an expected 10000 needs more than 6000 drawn.
            if (expected > 255) {
                ++inked;
                EXPECT_GT(drawn, expected * 6 / 10) << "glyph at " << q.x << ", " << q.y;
            }
        }
        EXPECT_GE(inked, 1);
        int64_t drawnTotal = 0;
        int stray = 0;
        for (int row = 0; row < frame.height; ++row) {
            for (int column = 0; column < frame.width; ++column) {
                drawnTotal += frame.At(column, row);
                // Faint pixels still count in the total above, but are not judged as stray ink.
                if (frame.At(column, row) <= kInk) {
                    continue;
                }
                bool inside = false;
                for (const Rect& r : rects) {
                    if (column >= r.x0 && column < r.x1 && row >= r.y0 && row < r.y1) {
                        inside = true;
                        break;
                    }
                }
                stray += inside ? 0 : 1;
            }
        }
        // Finds what the looser check for each glyph lets through, such as ink drawn twice: an
        // expected 50000 allows 49000 to 51000.
        EXPECT_NEAR(static_cast<double>(drawnTotal), static_cast<double>(expectedTotal),
                    0.02 * static_cast<double>(expectedTotal));
        EXPECT_EQ(stray, 0);
    }
}

TEST_F(GfFontPixels, TextRecordedIntoADrawListReplaysAsDrawnAtOnce) {
    const std::u16string text = u"Draw list \x4E2D\x6587 \xD55C\xAD6D\xC5B4";
    platform->SetFont(fonts[2].get());
    platform->SetColor(GfColorRGBA(255, 200, 80, 255));

    ASSERT_TRUE(platform->BeginFrame(GfColorRGBA(0, 0, 40, 255)));
    platform->DrawTextW(text.c_str(), 0.0f, 0.0f, static_cast<float>(kWidth),
                        static_cast<float>(kHeight), 1, 1);
    const Frame direct = Read();
    platform->Present();

    GfDraw list;
    // Recorded between two frames, with the font and colour that are current now; the black set
    // before Render must not reach the text.
    list.DrawTextW(text.c_str(), 0.0f, 0.0f, static_cast<float>(kWidth),
                   static_cast<float>(kHeight), 1, 1);
    ASSERT_TRUE(platform->BeginFrame(GfColorRGBA(0, 0, 40, 255)));
    platform->SetColor(GfColorRGBA(0, 0, 0, 255));  // the list keeps the recorded colour
    list.Render();
    const Frame replayed = Read();
    platform->Present();

    int inked = 0;
    int differing = 0;
    // Steps pixel by pixel and leaves alpha out of the comparison. The background has red 0 and
    // the text red 255, so red alone tells ink from background.
    for (size_t i = 0; i < direct.rgba.size(); i += 4) {
        inked += direct.rgba[i] > kInk ? 1 : 0;
        for (size_t c = 0; c < 3; ++c) {
            differing += direct.rgba[i + c] != replayed.rgba[i + c] ? 1 : 0;
        }
    }
    // Two blank frames would also be equal, so this asks for visible text first.
    EXPECT_GT(inked, 200);
    EXPECT_EQ(differing, 0);
}

}  // namespace
