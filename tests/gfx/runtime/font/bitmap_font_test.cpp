// Tests of text layout and glyph drawing over the small hand-made font: widths and kerning,
// line breaking, the three encodings, alignment, justification, pages and draw lists.
#include "gfx/runtime/font/bitmap_font.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gfx/runtime/gf_draw.h"
#include "gfx/runtime/platform/gfx_renderer.h"
#include "tests/gfx/runtime/font/font_fixture.h"

namespace {

using acGraphics::CBitmapFont;
using acGraphics::CTextLine;
using Kind = GfRecordingCanvas::Kind;

// A narrow text as UTF-16 bytes (ASCII and Latin-1 only), without its terminator.
std::string Wide(const std::u16string& text) {
    // The length is passed explicitly because the high byte of an ASCII unit is zero and would end
    // a C string after one character.
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

using GfBitmapFontWidth = GfSmallFontTest;

// A count of 0 measures up to the terminator. A positive count is in bytes and also hides what
// lies behind it from kerning.
TEST_F(GfBitmapFontWidth, AddsAdvancesAndKerningWithinTheByteCount) {
    EXPECT_FLOAT_EQ(font.GetTextWidth("AV", 0), 19.0f);   // 10 - 2 + 11
    EXPECT_FLOAT_EQ(font.GetTextWidth("VA", 0), 21.0f);   // no pair starts with V
    EXPECT_FLOAT_EQ(font.GetTextWidth("AVa", 1), 10.0f);  // the pair's second lies past n
    // 10 for 'a' and 5 for the space. A default glyph that advances 0 makes the missing 'c'
    // invisible in the sum.
    EXPECT_FLOAT_EQ(font.GetTextWidth("a c", 0), 15.0f);  // 'c' has no glyph: default, 0
    EXPECT_FLOAT_EQ(font.GetTextWidth("", 0), 0.0f);
    EXPECT_FLOAT_EQ(font.GetTextWidth(nullptr, 0), 0.0f);
    font.SetEncoding(CBitmapFont::kUtf16);
    const std::u16string av = u"AV";
    EXPECT_FLOAT_EQ(font.GetTextWidth(reinterpret_cast<const char*>(av.c_str()), 0), 19.0f);
}

TEST_F(GfBitmapFontWidth, ByteLengthsStopAtTheFirstZeroByteOrUnit) {
    EXPECT_EQ(font.GetTextByteLength("ab\xc3\xa9"), 4);
    font.SetEncoding(CBitmapFont::kUtf16);
    // Two bytes for 'a', four for the surrogate pair and two for the lone low surrogate make 8.
    // The length counts bytes and does not care whether the units form valid characters.
    const std::u16string text = u"a\U0001F600\xDC00";
    EXPECT_EQ(font.GetTextByteLength(reinterpret_cast<const char*>(text.c_str())), 8);
    const char16_t high[] = {0x0100, 0};  // a zero low byte is not a zero unit
    EXPECT_EQ(font.GetTextByteLength(reinterpret_cast<const char*>(high)), 2);
}

TEST(GfBitmapFontDecoding, EncodingsDecodeWithinTheirBoundsAndInvalidCharactersTakeTheDefault) {
    GfFakePages pages;
    CBitmapFont font;
    // The added lines give U+1F600 an advance of 30, U+00E9 one of 7 and the default glyph, id -1,
    // one of 3 in place of 0, so that each use of the default shows in the width.
    ASSERT_EQ(GfLoadFontBytes(&font, std::string(GfSmallFontText()) +
                                         "char id=128512 xadvance=30\nchar id=233 xadvance=7\n"
                                         "char id=-1 xadvance=3\n"),
              0);
    // With 10 for 'a' and 'b', a width tells how the text was decoded: 17 is 10 + 7, 23 is 10 + 3
    // + 10. A character cut by the count takes the default glyph once: two bytes of "a\xc3\xa9"
    // give 10 + 3 = 13, and so does the half unit left by an odd count of 3 in UTF-16.
    const struct {
        const char* name;
        int32_t encoding;
        std::string text;
        int32_t n;
        float width;
    } cases[] = {
        {"bytes: each byte a code", CBitmapFont::kBytes, "a\xc3\xa9", 0, 10.0f + 3.0f + 3.0f},
        {"utf-8", CBitmapFont::kUtf8, "a\xc3\xa9", 0, 17.0f},
        {"utf-8: invalid lead takes the default", CBitmapFont::kUtf8,
         "a\xff"
         "b",
         0, 23.0f},
        {"utf-8: cut by the count", CBitmapFont::kUtf8, "a\xc3\xa9", 2, 13.0f},
        {"utf-16: pair", CBitmapFont::kUtf16, Wide(u"a\U0001F600"), 0, 40.0f},
        {"utf-16: lone low surrogate", CBitmapFont::kUtf16,
         Wide(u"a\xDC00"
              u"b"),
         0, 23.0f},
        {"utf-16: pair cut by the count", CBitmapFont::kUtf16, Wide(u"a\U0001F600"), 4, 13.0f},
        {"utf-16: odd count", CBitmapFont::kUtf16, Wide(u"ab"), 3, 13.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        font.SetEncoding(c.encoding);
        // The size is passed even for whole texts: a string from Wide ends in a single zero byte,
        // not in the zero unit that a UTF-16 scan would look for.
        EXPECT_FLOAT_EQ(
            font.GetTextWidth(c.text.c_str(), c.n > 0 ? c.n : static_cast<int32_t>(c.text.size())),
            c.width);
    }
}

// --- Line breaking ---

struct Measure {
    const char* text;
    // The limit is inclusive: "aa bb" measures 20 + 5 + 20 = 45 and fits in 45 but breaks at 44.
    float maxWidth;
    // Width of the widest line. The space at which a line breaks is not counted, so "aa bb" broken
    // in two is 20 wide and not 25.
    float width;
    int lines;
};

// In "aa bb  ab" the empty word between the two spaces brings a space of its own: 20 + 5 + 20 + 5
// + 5 + 20 = 75.
const Measure kMeasures[] = {
    {"aa bb", 30, 20, 2},      {"aa bb", 45, 45, 1},   {"aa bb", 44, 20, 2},
    {"aa bb", 0, 45, 1},        // without a limit only line feeds break
    {"aaaaaaa", 30, 70, 1},     // a word wider than the box keeps its own line
    {"aa bbbbbbb", 30, 70, 2},  // and goes to a line of its own
    {"a\n\nb", 0, 10, 3},       // an empty line between two line feeds counts
    {"a\n", 0, 10, 1},          // a final line feed starts no line
    {"\n", 100, 0, 1},         {"aa  bb", 100, 45, 1},  // the empty word after the first adds
                                                        // nothing
    {"aa bb  ab", 100, 75, 1},                          // after the second it adds a space
    {" aa", 100, 20, 1},                                // leading spaces add nothing
    {"aa\nbb bb", 45, 45, 2},  {"", 100, 0, 0},
};

using GfBitmapFontMeasure = GfSmallFontTest;

TEST_F(GfBitmapFontMeasure, BreaksAtSpacesAndLineFeedsInEveryEncoding) {
    for (const Measure& m : kMeasures) {
        SCOPED_TRACE(std::string(m.text) + " in " + std::to_string(m.maxWidth));
        // Every line is 20 high, also an empty one, so the height stands for the line count.
        const GfVec2 expected(m.width, 20.0f * static_cast<float>(m.lines));
        font.SetEncoding(CBitmapFont::kBytes);
        GfVec2 size = font.MeasureBox(m.text, m.maxWidth, 0);
        EXPECT_FLOAT_EQ(size.x, expected.x);
        EXPECT_FLOAT_EQ(size.y, expected.y);
        font.SetEncoding(CBitmapFont::kUtf8);
        size = font.MeasureBox(m.text, m.maxWidth, 0);
        EXPECT_FLOAT_EQ(size.x, expected.x);
        EXPECT_FLOAT_EQ(size.y, expected.y);
        font.SetEncoding(CBitmapFont::kUtf16);
        // The texts are plain ASCII, so widening them byte by byte gives valid UTF-16. The
        // terminator comes from c_str(), and a count of 0 relies on it.
        std::u16string wide;
        for (const char* p = m.text; *p != 0; ++p) {
            wide.push_back(static_cast<char16_t>(*p));
        }
        size = font.MeasureBox(reinterpret_cast<const char*>(wide.c_str()), m.maxWidth, 0);
        EXPECT_FLOAT_EQ(size.x, expected.x);
        EXPECT_FLOAT_EQ(size.y, expected.y);
    }
}

TEST_F(GfBitmapFontMeasure, LinesNameTheirBytesWordsAndWhetherTheyWrapped) {
    const char* text = "aaa aa aa bbb\nab";
    std::vector<CTextLine> lines;
    CTextLine line;
    // Each line's next is the start of the following one, and BreakLine returns false once no text
    // is left. The same line object is refilled each time, so a copy is stored.
    for (int32_t start = 0; font.BreakLine(text, 16, 100, start, &line); start = line.next) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].start, 0);
    // The first three words take 30 + 5 + 20 + 5 + 20 = 80, and "bbb" would make it 115, over the
    // limit of 100. The line ends before the space at byte 9, and next skips that space.
    EXPECT_EQ(lines[0].end, 9);
    EXPECT_EQ(lines[0].next, 10);
    EXPECT_FLOAT_EQ(lines[0].width, 80.0f);
    EXPECT_EQ(lines[0].words, 4);  // with the word that did not fit
    EXPECT_TRUE(lines[0].wrapped);
    EXPECT_EQ(lines[1].start, 10);
    EXPECT_EQ(lines[1].end, 13);
    // The line feed at byte 13 belongs to neither line: end stops before it and next steps over
    // it.
    EXPECT_EQ(lines[1].next, 14);
    EXPECT_FALSE(lines[1].wrapped);
    EXPECT_EQ(lines[2].start, 14);
    EXPECT_EQ(lines[2].next, 16);
}

// With a negative limit no word fits, yet each call must move forward, or a caller that loops on
// next would never finish. The cap of 100 keeps this test from hanging as well.
TEST_F(GfBitmapFontMeasure, ANegativeWidthStillEndsEveryLine) {
    CTextLine line;
    int lines = 0;
    for (int32_t start = 0; font.BreakLine("  a b ", 6, -5, start, &line) && lines < 100;
         start = line.next) {
        ASSERT_GT(line.next, start);
        ++lines;
    }
    EXPECT_LT(lines, 100);
}

// --- Drawing ---

class GfBitmapFontDraw : public GfSmallFontTest {
protected:
    std::vector<GfRecordingCanvas::Call> Quads() const { return canvas.Of(Kind::Quad); }

    // Declared before scoped, which holds its address: members are destroyed in reverse order, so
    // the scope ends while the canvas still exists.
    GfRecordingCanvas canvas;
    GfScopedCanvas scoped{&canvas};
};

TEST_F(GfBitmapFontDraw, GlyphQuadsSitOnThePenWithHalfTexelCoordinates) {
    canvas.SetColor(GfColorRGBA(1, 2, 3, 4));
    // A null last argument draws on the current canvas. The 'A' is offset by (1, 2) from the pen,
    // and its texture origin (30, 0) is moved by half a texel on the 100-wide page.
    font.DrawLine(100, 50, "AVa", 3, 0, nullptr);
    const auto quads = Quads();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_FLOAT_EQ(quads[0].x, 101.0f);
    EXPECT_FLOAT_EQ(quads[0].y, 52.0f);
    EXPECT_FLOAT_EQ(quads[0].w, 8.0f);
    EXPECT_FLOAT_EQ(quads[0].h, 12.0f);
    EXPECT_FLOAT_EQ(quads[0].sx, 30.5f / 100.0f);
    EXPECT_FLOAT_EQ(quads[0].sy, 0.5f / 100.0f);
    EXPECT_FLOAT_EQ(quads[0].sw, 0.08f);
    EXPECT_FLOAT_EQ(quads[0].sh, 0.12f);
    EXPECT_EQ(quads[0].color, GfColorRGBA(1, 2, 3, 4));  // the caller's colour
    EXPECT_FLOAT_EQ(quads[1].x, 109.0f);                 // kerned: 100 + 10 - 2 + 1
    EXPECT_FLOAT_EQ(quads[2].x, 120.0f);                 // 108 + 11 + 1
    EXPECT_EQ(quads[0].image, font.GetPage(0));
}

TEST_F(GfBitmapFontDraw, EachPageChangeBeginsAPrimitiveAndMissingPagesOnlyMoveThePen) {
    font.DrawLine(0, 0, "abab", 4, 0, nullptr);
    EXPECT_EQ(canvas.Of(Kind::BeginPrimitive).size(), 1u);
    EXPECT_EQ(canvas.Of(Kind::EndPrimitive).size(), 1u);

    canvas.Clear();
    // 'x' lies on page 1, so the pages run 0, 1, 0. Going back to page 0 opens a third primitive,
    // because quads keep the order of the text.
    font.DrawLine(0, 0, "axa", 3, 0, nullptr);
    const auto begins = canvas.Of(Kind::BeginPrimitive);
    ASSERT_EQ(begins.size(), 3u);
    EXPECT_EQ(begins[0].image, font.GetPage(0));
    EXPECT_EQ(begins[1].image, font.GetPage(1));
    EXPECT_EQ(begins[2].image, font.GetPage(0));
    EXPECT_EQ(canvas.Of(Kind::EndPrimitive).size(), 3u);
    EXPECT_EQ(canvas.calls.back().kind, Kind::EndPrimitive);

    // 'z' lies on page 7, which the font does not have: no quad, no new primitive.
    canvas.Clear();
    font.DrawLine(0, 0, "aza", 3, 0, nullptr);
    const auto quads = Quads();
    ASSERT_EQ(quads.size(), 2u);
    // 10 for 'a', 10 for the undrawn 'z' and the offset of 1.
    EXPECT_FLOAT_EQ(quads[1].x, 21.0f);
    EXPECT_EQ(canvas.Of(Kind::BeginPrimitive).size(), 1u);
}

TEST_F(GfBitmapFontDraw, ACharacterWithoutGlyphDrawsTheDefaultGlyph) {
    font.DrawLine(0, 0, "aca", 3, 0, nullptr);
    const auto quads = Quads();
    ASSERT_EQ(quads.size(), 3u);
    // The default glyph still produces a quad, of no width, so quads can be counted by character.
    EXPECT_FLOAT_EQ(quads[1].w, 0.0f);
    EXPECT_FLOAT_EQ(quads[1].x, 10.0f);
    EXPECT_FLOAT_EQ(quads[2].x, 11.0f);  // the default glyph advances 0
}

TEST_F(GfBitmapFontDraw, BoxAlignmentPlacesTheFirstGlyph) {
    // "aa bb" is one 45-wide line of 20 in the box (100, 50, 100, 100).
    const struct {
        int32_t horizontal;
        int32_t vertical;
        float x;
        float y;
    } cases[] = {
        {0, 0, 101.0f, 52.0f},  {1, 0, 128.5f, 52.0f}, {2, 0, 156.0f, 52.0f},
        {3, 0, 101.0f, 52.0f},  {0, 1, 101.0f, 92.0f}, {0, 2, 101.0f, 132.0f},
        {2, 2, 156.0f, 132.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.horizontal) + "," + std::to_string(c.vertical));
        canvas.Clear();
        font.DrawTextInBox(100, 50, 100, 100, "aa bb", 0, c.horizontal, c.vertical, nullptr);
        const auto quads = Quads();
        ASSERT_EQ(quads.size(), 5u);
        EXPECT_FLOAT_EQ(quads[0].x, c.x);
        EXPECT_FLOAT_EQ(quads[0].y, c.y);
    }
    canvas.Clear();
    font.DrawTextInBox(0, 0, 100, 40, "aaaaaa", 0, 1, 0, nullptr);  // 60 wide
    EXPECT_FLOAT_EQ(Quads()[0].x, 21.0f);
}

TEST_F(GfBitmapFontDraw, JustifiedLinesStretchOnlyWhenWrapped) {
    // Line 1 holds three words, 80 wide, and wraps before "bbb": 20 more over two spaces.
    font.DrawTextInBox(0, 0, 100, 100, "aaa aa aa bbb", 0, 3, 0, nullptr);
    const auto quads = Quads();
    // Nine quads for the first line and three for "bbb": the space at the break is not drawn.
    ASSERT_EQ(quads.size(), 12u);
    // Each space grows from 5 to 15, so the glyph after the first one moves from 36 to 46. The
    // values include the glyph offset of 1, which spaces lack, so the loop takes it off for quads
    // of no width.
    const float line1[] = {1, 11, 21, 31, 46, 56, 66, 81, 91};  // glyphs and the two spaces
    for (size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const float expected = line1[i] - (quads[i].w == 0.0f ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(quads[i].x, expected);
        EXPECT_FLOAT_EQ(quads[i].y, quads[i].w == 0.0f ? 0.0f : 2.0f);
    }
    EXPECT_FLOAT_EQ(quads[9].x, 1.0f);  // the last line stays left
    EXPECT_FLOAT_EQ(quads[9].y, 22.0f);

    // A line that ends in a line feed is not stretched either.
    canvas.Clear();
    font.DrawTextInBox(0, 0, 100, 100, "aa a\nbb", 0, 3, 0, nullptr);
    // Index 3 is the 'a' after the space: 20 + 5 + 1 = 26, with the space at its normal width.
    EXPECT_FLOAT_EQ(Quads()[3].x, 26.0f);
}

TEST_F(GfBitmapFontDraw, WideTextDrawsOneQuadPerCharacterAndALoneSurrogateAsDefault) {
    // Split in two because 'b' is a hex digit and would otherwise be read as part of the escape.
    const std::u16string text =
        u"a\xDC00"
        u"b";
    font.SetEncoding(CBitmapFont::kUtf16);
    // A box width of 0 sets no limit, so the text stays on one line.
    font.DrawTextInBox(0, 0, 0, 0, reinterpret_cast<const char*>(text.c_str()), 0, 0, 0, nullptr);
    const auto quads = Quads();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_FLOAT_EQ(quads[1].w, 0.0f);
    EXPECT_FLOAT_EQ(quads[2].x, 11.0f);
}

TEST_F(GfBitmapFontDraw, APartOfATextIsPlacedByTheWholeTextsHeight) {
    // Two lines: vertically centred as a 40-high block even though one line is drawn.
    font.DrawTextInBox(0, 0, 100, 100, "ab\nab", 2, 0, 1, nullptr);
    const auto quads = Quads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[0].y, 32.0f);
}

TEST_F(GfBitmapFontDraw, NothingWithoutPagesOrText) {
    CBitmapFont empty;
    empty.DrawTextInBox(0, 0, 100, 100, "ab", 0, 0, 0, nullptr);
    font.DrawTextInBox(0, 0, 100, 100, nullptr, 0, 0, 0, nullptr);
    font.DrawTextInBox(0, 0, 100, 100, "", 0, 0, 0, nullptr);
    // For DrawLine a count of 0 means no characters, unlike DrawTextInBox, where it means the text
    // up to its terminator.
    font.DrawLine(0, 0, "ab", 0, 0, nullptr);
    EXPECT_TRUE(canvas.calls.empty());
}

TEST_F(GfBitmapFontDraw, ADrawListTargetRecordsTheGlyphsInsteadOfTheCanvas) {
    std::unique_ptr<GfxRenderer> renderer(GfxRenderer::CreateRecording(256, 256));
    // The recorded quads take this colour, that of the renderer, and not the canvas's.
    renderer->SetColor(GfColorRGBA(9, 8, 7, 255));
    GfDraw list;
    list.SetLayer(3);
    font.DrawTextInBox(0, 0, 100, 100, "axa", 0, 0, 0, &list);
    EXPECT_TRUE(canvas.calls.empty());
    ASSERT_EQ(list.GetLayerCount(), 1);
    // The argument is a position among the layers in use, so layer number 3 is found at 0.
    const GfDrawLayer* layer = list.GetLayerAt(0);
    EXPECT_EQ(layer->number, 3);
    // Drawn on a canvas, the same text needs three primitives. The list groups quads by texture,
    // so the second 'a' joins the first batch although 'x' came between.
    ASSERT_EQ(layer->batches.size(), 2u);  // page 0 twice into one batch, page 1
    EXPECT_EQ(layer->batches[0]->material.texture, font.GetPage(0));
    EXPECT_EQ(layer->batches[0]->quads.size(), 2u);
    EXPECT_EQ(layer->batches[1]->material.texture, font.GetPage(1));
    const GfDrawQuadRecord& q = layer->batches[1]->quads[0];
    EXPECT_FLOAT_EQ(q.x, 11.0f);
    EXPECT_FLOAT_EQ(q.u, 10.5f / 100.0f);
    EXPECT_FLOAT_EQ(q.v, 20.5f / 100.0f);
    EXPECT_EQ(q.uvLayout, 6);
    EXPECT_EQ(q.color, GfColorRGBA(9, 8, 7, 255));
    EXPECT_FALSE(list.IsBatchOpen());
}

}  // namespace
