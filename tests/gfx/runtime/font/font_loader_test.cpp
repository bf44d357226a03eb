// Tests of the descriptor readers: the text and binary forms, the rules both share (channels,
// first definition, kerning, page paths) and damaged files.
#include "gfx/runtime/font/font_loader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/runtime/font/bitmap_font.h"
#include "tests/gfx/runtime/font/font_fixture.h"

namespace {

using acGraphics::CBitmapFont;
using acGraphics::CGlyph;

// --- Binary descriptors, built field by field ---

std::string U8(uint32_t v) {
    // Masking to one byte lets U16 and U32 pass a whole value and just shift it: U16(0x1234) gives
    // 34 and then 12, low byte first.
    return std::string(1, static_cast<char>(v & 0xff));
}
std::string U16(uint32_t v) {
    return U8(v) + U8(v >> 8);
}
std::string U32(uint32_t v) {
    return U16(v) + U16(v >> 16);
}

// Fifteen bytes: five 16-bit fields, then five single bytes. The base is derived as lineHeight -
// 4, so a height of 20 gives 16, the base in the text form of the small font.
std::string CommonBlock(uint32_t lineHeight, uint32_t scaleW, uint32_t scaleH, uint32_t pages) {
    return U16(lineHeight) + U16(lineHeight - 4) + U16(scaleW) + U16(scaleH) + U16(pages) + U8(0) +
           U8(0) + U8(4) + U8(4) + U8(4);
}
// Twenty bytes a record, the length that the partial-record tests cut short. Signed arguments pass
// through uint32_t and keep their low 16 bits in two's complement, so a yo of -4 is written as FC
// FF.
std::string CharRecord(int32_t id, uint32_t x, uint32_t y, uint32_t w, uint32_t h, int32_t xo,
                       int32_t yo, int32_t xa, uint32_t page, uint32_t chnl) {
    return U32(static_cast<uint32_t>(id)) + U16(x) + U16(y) + U16(w) + U16(h) +
           U16(static_cast<uint32_t>(xo)) + U16(static_cast<uint32_t>(yo)) +
           U16(static_cast<uint32_t>(xa)) + U8(page) + U8(chnl);
}
std::string KerningRecord(int32_t first, int32_t second, int32_t amount) {
    return U32(static_cast<uint32_t>(first)) + U32(static_cast<uint32_t>(second)) +
           U16(static_cast<uint32_t>(amount));
}
// A block with its header; declared is the size written, by default the payload's.
std::string Block(uint8_t type, const std::string& payload, int64_t declared = -1) {
    // The default of -1 stands for the payload's own size, so a declared size of 0 can still be
    // written. A larger one promises more than follows: Block(4, "", 1000) is five bytes that
    // announce a thousand.
    return U8(type) + U32(static_cast<uint32_t>(declared >= 0 ? declared : payload.size())) +
           payload;
}
const std::string kHeader = std::string("BMF") + U8(3);

// The small font of the fixture in the binary form.
std::string SmallFontBinary() {
    // These records must match GfSmallFontText number for number, because the first test compares
    // full dumps of the two fonts. 'z' (122) names page 7 here too, so both readers have to treat
    // a glyph on a nonexistent page alike.
    std::string chars = CharRecord(32, 0, 0, 0, 0, 0, 0, 5, 0, 15) +
                        CharRecord(97, 10, 0, 8, 12, 1, 2, 10, 0, 15) +
                        CharRecord(98, 20, 0, 8, 12, 1, 2, 10, 0, 15) +
                        CharRecord(65, 30, 0, 8, 12, 1, 2, 10, 0, 15) +
                        CharRecord(86, 40, 0, 8, 12, 1, 2, 11, 0, 15) +
                        CharRecord(120, 10, 20, 8, 12, 1, 2, 10, 1, 15) +
                        CharRecord(122, 10, 40, 8, 12, 1, 2, 10, 7, 15);
    // Each U8(0) is written out because a std::string made from a literal leaves out the literal's
    // closing zero. The content of the info block does not affect the comparison, since the dump
    // shows nothing from it.
    return kHeader + Block(1, U16(16) + std::string(12, '\0') + "Test" + U8(0)) +
           Block(2, CommonBlock(20, 100, 100, 2)) +
           Block(3, std::string("test_0.png") + U8(0) + "test_1.png" + U8(0)) + Block(4, chars) +
           Block(5, KerningRecord(65, 86, -2));
}

// --- Both forms ---

TEST(GfFontLoaderForms, TextAndBinaryFormsOfOneFontLoadAlike) {
    GfFakePages pages;
    CBitmapFont text;
    CBitmapFont binary;
    ASSERT_EQ(GfLoadFontBytes(&text, GfSmallFontText()), 0);
    // A copy, since Paths() returns the one shared vector, which the next line clears for the
    // second load.
    const std::vector<std::string> textPages = GfFakePages::Paths();
    GfFakePages::Paths().clear();
    ASSERT_EQ(GfLoadFontBytes(&binary, SmallFontBinary()), 0);
    EXPECT_EQ(GfDescribeFont(text), GfDescribeFont(binary));
    EXPECT_EQ(GfFakePages::Paths(), textPages);
    EXPECT_EQ(textPages, (std::vector<std::string>{"fonts/test_0.png", "fonts/test_1.png"}));
    EXPECT_NE(binary.GetPage(0), nullptr);
    EXPECT_NE(binary.GetPage(1), nullptr);
    // Rules out that both readers dropped the pair, which would leave the dumps equal.
    EXPECT_EQ(binary.FindGlyph(65)->kerning.size(), 1u);
}

TEST(GfFontLoaderForms, CarriageReturnsReadAsWhiteSpace) {
    GfFakePages pages;
    std::string crlf;
    for (const char* p = GfSmallFontText(); *p != 0; ++p) {
        if (*p == '\n') {
            crlf += '\r';
        }
        crlf += *p;
    }
    CBitmapFont lf;
    CBitmapFont cr;
    ASSERT_EQ(GfLoadFontBytes(&lf, GfSmallFontText()), 0);
    ASSERT_EQ(GfLoadFontBytes(&cr, crlf), 0);
    EXPECT_EQ(GfDescribeFont(cr), GfDescribeFont(lf));
    EXPECT_EQ(GfFakePages::Paths().back(), "fonts/test_1.png");  // no '\r' in the name
}

// --- Rules both forms share ---

TEST(GfFontLoaderGlyphs, ChannelMasksFirstDefinitionAndDefaultGlyph) {
    CBitmapFont font;
    ASSERT_EQ(GfLoadFontBytes(&font,
                              "char id=1 chnl=1\nchar id=2 chnl=2\nchar id=4 chnl=4\n"
                              "char id=8 chnl=8\nchar id=15 chnl=15\nchar id=3 chnl=3\n"
                              "char id=70 xadvance=7\nchar id=70 xadvance=9\n"
                              "char id=-1 width=6 xadvance=8\nchar id=-2 xadvance=99\n"
                              "char id=128512 xadvance=30\n"),
              0);
    // A single channel bit becomes a one in one byte of the mask; the values made of several bits,
    // 15 and 3, give 0.
    const struct {
        int32_t id;
        uint32_t mask;
    } masks[] = {{1, 0x00010000u}, {2, 0x00000100u}, {4, 0x00000001u},
                 {8, 0x01000000u}, {15, 0u},         {3, 0u}};
    for (const auto& m : masks) {
        SCOPED_TRACE(m.id);
        ASSERT_NE(font.FindGlyph(m.id), nullptr);
        EXPECT_EQ(font.FindGlyph(m.id)->channelMask, m.mask);
    }
    EXPECT_EQ(font.FindGlyph(70)->xadvance, 7);  // the first definition wins
    // Character -1 sets defaultGlyph, which GlyphOf returns for 'c', a character without an entry.
    // FindGlyph has no such fallback and returns null for -2.
    EXPECT_EQ(font.defaultGlyph.xadvance, 8);
    EXPECT_EQ(font.defaultGlyph.width, 6);
    EXPECT_EQ(font.GlyphOf('c').xadvance, 8);
    EXPECT_EQ(font.FindGlyph(-2), nullptr);
    // Looks in the map itself, as the null above could also come from a lookup that turns negative
    // ids away.
    EXPECT_EQ(font.GetGlyphs().count(-2), 0u);
    EXPECT_EQ(font.GlyphOf(128512).xadvance, 30);  // beyond the fast table
}

TEST(GfFontLoaderGlyphs, KerningNeedsAFirstCharacterUpTo255DefinedBeforeThePair) {
    CBitmapFont font;
    // The first pair comes before character 65 is defined, and 300 lies above 255, so neither pair
    // is kept. The two (65, 87) pairs are both kept in file order, as the dump below shows, and
    // the lookup then stops at the first.
    ASSERT_EQ(GfLoadFontBytes(&font,
                              "kerning first=65 second=86 amount=-3\n"
                              "char id=65 xadvance=10\nchar id=300 xadvance=10\n"
                              "kerning first=65 second=87 amount=-1\n"
                              "kerning first=300 second=65 amount=-5\n"
                              "kerning first=-1 second=65 amount=-5\n"
                              "kerning first=65 second=87 amount=-4\n"),
              0);
    ASSERT_NE(font.FindGlyph(65), nullptr);  // still entered after the early pair
    EXPECT_EQ(GfDescribeGlyph(*font.FindGlyph(65)), "0 0 0 0 0 0 10 0 mask 0 k87:-1 k87:-4");
    EXPECT_TRUE(font.FindGlyph(300)->kerning.empty());
    EXPECT_FLOAT_EQ(font.GetKerningAmount(65, 87), -1.0f);  // the first pair for a second
    EXPECT_FLOAT_EQ(font.GetKerningAmount(65, 86), 0.0f);
}

TEST(GfFontLoaderPages, PathsComeFromTheDescriptorsFolder) {
    // The folder is what precedes the descriptor's last slash, so "small.fnt" and "/small.fnt" put
    // nothing in front of the name. Slashes and backslashes that begin a page name are stripped.
    // An empty name, a "../" and a colon are refused, and so are the ids 1 and -1, because pages=1
    // gives only slot 0.
    const struct {
        const char* descriptor;
        const char* line;
        const char* asked;  // null: nothing asked for
    } cases[] = {
        {"fonts/small.fnt", "page id=0 file=\"small_0.png\"", "fonts/small_0.png"},
        {"small.fnt", "page id=0 file=\"small_0.png\"", "small_0.png"},
        {"/small.fnt", "page id=0 file=\"small_0.png\"", "small_0.png"},
        {"fonts/small.fnt", "page id=0 file=small_0.png", "fonts/small_0.png"},
        {"small.fnt", "page id=0 file=\"/\\small_0.png\"", "small_0.png"},
        {"small.fnt", "page id=0 file=\"", "\""},  // a lone quote is a name, not quotes
        {"small.fnt", "page id=0 file=\"\"", nullptr},
        {"fonts/small.fnt", "page id=0 file=\"../secret.png\"", nullptr},
        {"fonts/small.fnt", "page id=0 file=\"c:small.png\"", nullptr},
        {"fonts/small.fnt", "page id=1 file=\"small_1.png\"", nullptr},
        {"fonts/small.fnt", "page id=-1 file=\"small_1.png\"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Built anew for each row: the constructor clears the recorded paths, so a request from
        // one row cannot pass for one from the next.
        GfFakePages pages;
        CBitmapFont font;
        // The common line has to come first, because page lines before it find no slots to fill.
        const std::string text =
            std::string("common lineHeight=10 scaleW=64 scaleH=64 pages=1\n") + c.line + "\n";
        // Holds for the refused names as well: a refused page leaves its slot empty but does not
        // fail the load.
        ASSERT_EQ(GfLoadFontBytes(&font, text, c.descriptor), 0);
        if (c.asked == nullptr) {
            EXPECT_TRUE(GfFakePages::Paths().empty());
            EXPECT_EQ(font.GetPage(0), nullptr);
        } else {
            EXPECT_EQ(GfFakePages::Paths(), std::vector<std::string>{c.asked});
            EXPECT_NE(font.GetPage(0), nullptr);
        }
    }
}

TEST(GfFontLoaderPages, PagesBeforeTheCommonLineAndFailedImagesStayEmpty) {
    GfFakePages pages;
    CBitmapFont font;
    // The descriptor is called "missing" and has no folder, so page names are asked for unchanged.
    // That way "missing.png" reaches the fake loader with the prefix it answers with null; behind
    // "fonts/" it would get an image.
    ASSERT_EQ(GfLoadFontBytes(&font,
                              "page id=0 file=\"early.png\"\n"
                              "common lineHeight=10 scaleW=64 scaleH=64 pages=3\n"
                              "page id=1 file=\"missing.png\"\n"
                              "page id=2 file=\"first.png\"\n"
                              "page id=2 file=\"second.png\"\n",
                              "missing"),
              0);
    EXPECT_EQ(font.GetPageCount(), 3);
    EXPECT_EQ(font.GetPage(0), nullptr);
    EXPECT_EQ(font.GetPage(1), nullptr);
    EXPECT_NE(font.GetPage(2), nullptr);  // the later line replaces the page (freeing the first)
    EXPECT_EQ(GfFakePages::Paths().back(), "second.png");
    EXPECT_EQ(font.GetPage(3), nullptr);
    EXPECT_EQ(font.GetPage(-1), nullptr);
}

// --- Damaged files: each loads as far as it can, and the font stays safe to use ---

struct Damaged {
    const char* name;
    std::string bytes;
    // What the load returns. A -1 does not mean an empty font: an unknown block type fails the
    // load, yet the metrics read before it stay.
    int32_t result;
    const char* expected;  // Describe of the font's first line (metrics and pages)
};

std::vector<Damaged> DamagedFiles() {
    // The rows that begin with kHeader + common expect this block's "20 64 64 pages 1", whatever
    // the bytes after it do to the result. The text rows all return 0, even with a refused page
    // count, while a binary file returns -1 for a bad version, block type, block size or page
    // count. A partial record inside a complete block still returns 0.
    const std::string common = Block(2, CommonBlock(20, 64, 64, 1));
    const std::string oneChar = Block(4, CharRecord(97, 1, 2, 3, 4, 0, 0, 9, 0, 15));
    return {
        {"text: page count below 0 is 0", "common lineHeight=20 scaleW=64 scaleH=64 pages=-5\n", 0,
         "20 64 64 pages 0"},
        {"text: page count above 256 is refused",
         "common lineHeight=20 scaleW=64 scaleH=64 pages=100000000\n", 0, "0 0 0 pages 0"},
        {"text: 256 pages are allowed", "common lineHeight=20 scaleW=64 scaleH=64 pages=256\n", 0,
         "20 64 64 pages 256"},
        {"text: numbers saturate to 16 bits",
         "common lineHeight=99999999999999999999 scaleW=-70000 scaleH=40000 pages=0\n", 0,
         "32767 -32768 32767 pages 0"},
        {"text: zero scale", "common lineHeight=20 scaleW=0 scaleH=0 pages=1\n", 0,
         "20 0 0 pages 1"},
        {"text: a line of only a key and no values", "common\nchar\npage\nkerning\n=\n", 0,
         "0 0 0 pages 0"},
        {"text: a quote left open", "common lineHeight=\"20 scaleW=64\n", 0, "0 0 0 pages 0"},
        {"binary: version 2", std::string("BMF") + U8(2) + common, -1, "0 0 0 pages 0"},
        {"binary: only the signature", kHeader, 0, "0 0 0 pages 0"},
        {"binary: shorter than a signature", "BMF", -1, "0 0 0 pages 0"},
        {"binary: unknown block type keeps what came before",
         kHeader + common + Block(9, "xyz") + oneChar, -1, "20 64 64 pages 1"},
        {"binary: block running past the end", kHeader + common + Block(4, "", 1000), -1,
         "20 64 64 pages 1"},
        {"binary: block size cut off", kHeader + common + U8(4) + U16(20), -1, "20 64 64 pages 1"},
        {"binary: common block of 6 bytes", kHeader + Block(2, U16(20) + U16(0) + U16(64)), 0,
         "20 64 0 pages 0"},
        {"binary: 65535 pages are refused", kHeader + Block(2, CommonBlock(20, 64, 64, 65535)), -1,
         "0 0 0 pages 0"},
        {"binary: names without a final zero",
         kHeader + Block(2, CommonBlock(20, 64, 64, 2)) +
             Block(3, std::string("a.png") + U8(0) + "b.png"),
         0, "20 64 64 pages 2"},
        {"binary: a char block with a partial record",
         kHeader + common + Block(4, CharRecord(97, 1, 2, 3, 4, 0, 0, 9, 0, 15) + "short"), 0,
         "20 64 64 pages 1"},
        {"binary: a kerning block with a partial record",
         kHeader + common + oneChar + Block(5, KerningRecord(97, 98, -1) + "abc"), 0,
         "20 64 64 pages 1"},
        {"binary: zero scale", kHeader + Block(2, CommonBlock(20, 0, 0, 1)), 0, "20 0 0 pages 1"},
    };
}

TEST(GfFontLoaderDamaged, LoadAsFarAsTheyCanAndStaySafeToUse) {
    for (const Damaged& d : DamagedFiles()) {
        SCOPED_TRACE(d.name);
        GfFakePages pages;
        GfRecordingCanvas canvas;
        GfScopedCanvas scoped(&canvas);
        CBitmapFont font;
        // Not fatal, so that measuring and drawing below run even when the result is wrong.
        EXPECT_EQ(GfLoadFontBytes(&font, d.bytes), d.result);
        const std::string described = GfDescribeFont(font);
        EXPECT_EQ(described.substr(0, described.find('\n')), d.expected);
        // Measuring and drawing any text must stay inside the font's data (ASan watches).
        font.SetEncoding(CBitmapFont::kUtf8);
        // The text ends in E4 B8, the first two bytes of a three-byte UTF-8 character, so a
        // decoder that went by the lead byte alone would read past the end.
        font.MeasureBox("a ab\nba \xe4\xb8", 30.0f, 0);
        font.DrawTextInBox(0, 0, 30, 30, "a ab\nba \xe4\xb8", 0, 3, 1, nullptr);
        // Includes the rows in which no metrics were read, since their scaleW is 0 too.
        if (font.scaleW == 0) {
            EXPECT_TRUE(canvas.calls.empty());  // a font of zero scale draws nothing
        }
    }
}

TEST(GfFontLoaderDamaged, PartialRecordsAndUnterminatedNamesAreDropped) {
    GfFakePages pages;
    CBitmapFont font;
    // Two names of which only the first is terminated, and two records of which the second has 19
    // of its 20 bytes. Each declared size matches its block's content, so the load succeeds and
    // only the incomplete tails are lost.
    ASSERT_EQ(GfLoadFontBytes(
                  &font, kHeader + Block(2, CommonBlock(20, 64, 64, 2)) +
                             Block(3, std::string("a.png") + U8(0) + "b.png") +
                             Block(4, CharRecord(97, 1, 2, 3, 4, 0, 0, 9, 0, 4) +
                                          CharRecord(98, 1, 2, 3, 4, 0, 0, 9, 0, 4).substr(0, 19))),
              0);
    EXPECT_EQ(GfFakePages::Paths(), std::vector<std::string>{"fonts/a.png"});
    EXPECT_NE(font.GetPage(0), nullptr);
    EXPECT_EQ(font.GetPage(1), nullptr);
    EXPECT_EQ(font.GetGlyphs().size(), 1u);
    EXPECT_EQ(GfDescribeGlyph(*font.FindGlyph(97)), "1 2 3 4 0 0 9 0 mask 1");
}

TEST(GfFontLoaderDamaged, BinaryFieldsAreReadUnsignedOrSignedAsTheFormatSays) {
    CBitmapFont font;
    // The values tell signed and unsigned reads apart. An x of 65535 read as signed would be -1;
    // here it is held at 32767. Page 200 would turn into -56, while -3, -4 and -5 must stay
    // negative. Id -1 sends the first record to defaultGlyph, and the second char block adds to
    // what the first one gave.
    ASSERT_EQ(
        GfLoadFontBytes(&font, kHeader + Block(2, CommonBlock(40000, 1024, 512, 0)) +
                                   Block(4, CharRecord(-1, 65535, 7, 8, 9, -3, -4, -5, 200, 8)) +
                                   Block(4, CharRecord(66, 1, 2, 3, 4, 5, 6, 7, 8, 1))),
        0);
    // Read as signed, 40000 would come out as -25536.
    EXPECT_EQ(font.lineHeight, 32767);  // unsigned 40000, held at the int16 bound
    EXPECT_EQ(font.scaleW, 1024);
    EXPECT_EQ(font.scaleH, 512);
    EXPECT_EQ(GfDescribeGlyph(font.defaultGlyph), "32767 7 8 9 -3 -4 -5 200 mask 16777216");
    EXPECT_EQ(GfDescribeGlyph(*font.FindGlyph(66)), "1 2 3 4 5 6 7 8 mask 65536");
}

}  // namespace
