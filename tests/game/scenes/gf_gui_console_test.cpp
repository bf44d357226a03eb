// The console: newest line on top, four older ones moved down and fading, the rest dropped;
// an empty text changes nothing; without a font of its own it measures with the current one.
#include "game/scenes/gf_gui_console.h"

#include <gtest/gtest.h>

#include <string>

#include "gfx/runtime/font/gf_font.h"
#include "gfx/runtime/gui/gf_gui_label.h"
#include "tests/gfx/runtime/gf_recording_canvas.h"

namespace {

// Every text measures 10 units a line, whatever the width.
class LineFont : public GfFont {
public:
    int32_t GetLineHeight() override { return 10; }
    int32_t GetTextWidth(const char*) override { return 0; }
    int32_t GetTextWidthW(const char16_t*) override { return 0; }
    GfVec2 MeasureText(const char*, float) override { return GfVec2(0.0f, 10.0f); }
    // Counts line breaks, so "5\nfive" measures 20 units high and "6" measures 10. The wrap width
    // is ignored, which keeps the expected positions independent of the console's size.
    GfVec2 MeasureTextW(const char16_t* text, float) override {
        float lines = 1.0f;
        for (const char16_t* p = text; *p != 0; ++p) {
            lines += *p == u'\n' ? 1.0f : 0.0f;
        }
        return GfVec2(0.0f, 10.0f * lines);
    }
};

// The cast is unchecked: it relies on the console's children being labels. The text is copied into
// a string so that a failed comparison can print it.
std::u16string TextOf(GfGuiControl* control) {
    return static_cast<GfGuiLabel*>(control)->text.c_str();
}

}  // namespace

// Six texts go in after an empty one, so "1" is the line that drops out.
TEST(GfGuiConsole, KeepsFiveLinesNewestFirstWithTheOlderOnesFading) {
    LineFont font;
    GfGuiConsole console(GfVec2(), GfVec2(300.0f, 200.0f), &font, 0, 0);
    console.AddLine(GfWString(u""));
    EXPECT_EQ(console.children.Count(), 0);
    const char16_t* lines[] = {u"1", u"2", u"3", u"4", u"5\nfive", u"6"};
    for (const char16_t* line : lines) {
        console.AddLine(GfWString(line));
    }
    ASSERT_EQ(console.children.Count(), 5);
    // Each y is the sum of the heights above it: "4" sits at 10 + 20 = 30 because the line over it
    // is two lines high. Alpha falls by 50 a place, from 255 to 55.
    const struct {
        std::u16string text;
        float y;
        int alpha;
    } expected[] = {
        {u"6", 0, 255}, {u"5\nfive", 10, 205}, {u"4", 30, 155}, {u"3", 40, 105}, {u"2", 50, 55}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        GfGuiControl* line = console.children.At(i);
        EXPECT_EQ(TextOf(line), expected[i].text);
        EXPECT_FLOAT_EQ(line->position.y, expected[i].y);
        EXPECT_EQ(static_cast<GfGuiLabel*>(line)->textColors.Get(0).a, expected[i].alpha);
    }
    EXPECT_FLOAT_EQ(console.children.At(1)->size.y, 20.0f);
    // An empty text must neither add a blank line nor push the oldest one out.
    console.AddLine(GfWString(u""));
    EXPECT_EQ(console.children.Count(), 5);
}

// The console is built with a null font, so AddLine has to take the canvas's font at the time of
// the call.
TEST(GfGuiConsole, WithoutAFontItMeasuresWithTheCurrentOne) {
    GfGuiConsole console(GfVec2(), GfVec2(300.0f, 200.0f), nullptr, 0, 0);
    {
        GfRecordingCanvas canvas;  // no font in force
        GfScopedCanvas scoped(&canvas);
        console.AddLine(GfWString(u"dropped"));
        EXPECT_EQ(console.children.Count(), 0);
        LineFont font;
        canvas.SetFont(&font);
        console.AddLine(GfWString(u"a\nb"));
    }
    // Only the second text is there: a line added with no font to measure it is lost, not kept for
    // later. Its height of 20 is two lines of 10, which shows that the canvas's font did the
    // measuring.
    ASSERT_EQ(console.children.Count(), 1);
    EXPECT_FLOAT_EQ(console.children.At(0)->size.y, 20.0f);
}
