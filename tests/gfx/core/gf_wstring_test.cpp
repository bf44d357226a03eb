/*
 * Checks a string of UTF-16 units: construction from narrow and wide text, the cached hash, growth
 * and release of the buffer, printf-style formatting, and the conversions to and from UTF-8.
 * `length` counts the terminator and CharCount does not, so the empty string has length 1 and
 * CharCount 0. The free conversion functions write into plain arrays prefilled with a marker
 * value, which shows a write beyond the stated size.
 */
#include "gfx/core/gf_wstring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes the text by its count instead of stopping at a zero unit, so a wrong CharCount makes the
// comparison fail too.
std::u16string Units(const GfWString& w) {
    return std::u16string(w.c_str(), w.CharCount());
}

// Unsigned bytes let the expected tables state values such as 0xC3 directly; as plain char they
// could be negative.
std::vector<unsigned char> Bytes(const GfString_c& s) {
    return std::vector<unsigned char>(s.buffer, s.buffer + s.CharCount());
}

TEST(GfWStringConstruction, NarrowTextIsWidenedByteByByte) {
    const GfWString fromString(GfString_c("abc"));
    EXPECT_EQ(fromString.length, 4);
    EXPECT_EQ(fromString.capacity, 4);  // exactly the narrow length
    EXPECT_EQ(Units(fromString), u"abc");

    // No UTF-8 decoding: the two bytes of é stay two units; high bytes are Latin-1.
    EXPECT_EQ(Units(GfWString("\xc3\xa9")), std::u16string(u"\u00c3\u00a9"));
    // Where char is signed, the byte 0xE9 is negative. Widening has to go through an unsigned
    // value, or the unit would become 0xFFE9 instead of 0x00E9.
    EXPECT_EQ(Units(GfWString(GfString_c("caf\xe9"))), u"caf\u00e9");

    const GfWString empty(GfString_c(""));
    EXPECT_EQ(empty.length, 1);
    EXPECT_EQ(empty.capacity, 1);
    // The casts choose between the narrow and the wide constructor; both turn null into the empty
    // string.
    EXPECT_EQ(GfWString(static_cast<const char*>(nullptr)).length, 1);
    EXPECT_EQ(GfWString(static_cast<const char16_t*>(nullptr)).length, 1);
}

TEST(GfWStringConstruction, WideTextIsCopiedWithTheStep) {
    const GfWString w(u"h\u00e9llo");
    EXPECT_EQ(w.length, 6);
    // Five characters and the terminator make 6; text from a wide source gets 64 spare units on
    // top, unlike the exact fit for narrow text.
    EXPECT_EQ(w.capacity, 6 + 64);
    EXPECT_EQ(Units(w), u"h\u00e9llo");
    const GfWString def;
    EXPECT_EQ(def.length, 1);
    EXPECT_EQ(def.capacity, 1);
    EXPECT_EQ(def.c_str()[0], 0);
}

TEST(GfWStringHash, FollowsTheNarrowRules) {
    GfWString w(u"text");
    // An arbitrary mark rather than a real hash, so the checks below can tell a hash that was
    // carried along from one that was reset to 0.
    w.hash = 77;
    EXPECT_EQ(GfWString(w).hash, 77u);
    GfWString assigned;
    assigned = w;
    EXPECT_EQ(assigned.hash, 77u);
    // Adding nothing leaves the text as it was, so its hash stays valid; adding "!" changes the
    // text and must drop the hash.
    EXPECT_EQ((w + GfWString()).hash, 77u);
    EXPECT_EQ((w + GfWString(u"!")).hash, 0u);
    EXPECT_EQ(Units(w + GfWString(u"!")), u"text!");
    GfWString appended(w);
    // A count of 0 and a null source both change nothing, so the hash survives them.
    appended.Append(u"x", 0);
    appended.Append(nullptr, 3);
    EXPECT_EQ(appended.hash, 77u);
    appended.Append(u"xyz", 2);
    EXPECT_EQ(appended.hash, 0u);
    EXPECT_EQ(Units(appended), u"textxy");
    GfWString formatted(w);
    formatted.Format(u"%d", 1);
    EXPECT_EQ(formatted.hash, 0u);
}

TEST(GfWStringStorage, AppendFromItsOwnTextAndReleasedStates) {
    GfWString w(u"ab");
    // The source is the string's own buffer, which growing may replace, so Append must not read
    // from it after it is freed. Two characters doubled seven times give 2 * 128 = 256.
    for (int i = 0; i < 7; ++i) {
        w.Append(w.c_str(), w.CharCount());
    }
    EXPECT_EQ(w.CharCount(), 256);
    EXPECT_EQ(w.c_str()[255], u'b');

    // Three units hold two characters and the terminator, so the 256 characters are cut to "ab".
    w.Reserve(3, true, true);
    EXPECT_EQ(Units(w), u"ab");
    // Reserving nothing releases the buffer. c_str must still give a readable terminator, and
    // Append must be able to start again from that state.
    w.Reserve(0, true, true);
    EXPECT_EQ(w.buffer, nullptr);
    EXPECT_EQ(w.c_str()[0], 0);
    w.Append(u"z", 1);
    EXPECT_EQ(Units(w), u"z");
    GfWString moved(std::move(w));
    EXPECT_EQ(Units(moved), u"z");
    EXPECT_EQ(w.CharCount(), 0);  // NOLINT: moved-from is released
}

TEST(GfWStringFormat, NumbersAndTextAsInC) {
    struct Case {
        const char* name;
        // Variable arguments can't be kept in a table, so each case carries its own Format call;
        // lambdas without captures convert to this plain function pointer.
        GfWString (*make)();
        const char16_t* expected;
    };
    const Case cases[] = {
        {"clock",
         [] {
             GfWString w;
             w.Format(u"%.2d:%.2d", 3, 7);
             return w;
         },
         u"03:07"},
        {"size",
         [] {
             GfWString w;
             w.Format(u"%dx%d", 1280, 720);
             return w;
         },
         u"1280x720"},
        {"literal units",
         [] {
             GfWString w;
             w.Format(u"\u00e9\u20ac %d \u4e2d", -5);
             return w;
         },
         u"\u00e9\u20ac -5 \u4e2d"},
        {"percent",
         [] {
             GfWString w;
             w.Format(u"100%%");
             return w;
         },
         u"100%"},
        {"wide text",
         [] {
             GfWString w;
             // Here %ls takes UTF-16 text, whereas in the C library it takes wchar_t, whose size
             // depends on the platform.
             w.Format(u"[%ls]", u"\u00e9t\u00e9");
             return w;
         },
         u"[\u00e9t\u00e9]"},
        {"narrow text",
         [] {
             GfWString w;
             w.Format(u"[%s]", "caf\xe9");
             return w;
         },
         u"[caf\u00e9]"},
        {"padding",
         [] {
             GfWString w;
             // A width of 5 pads "ab" with three blanks in front, the minus sign pads "c" behind,
             // and the precision cuts "xyz" to two characters.
             w.Format(u"[%5s|%-4ls|%.2s]", "ab", u"c", "xyz");
             return w;
         },
         u"[   ab|c   |xy]"},
        {"star width",
         [] {
             GfWString w;
             w.Format(u"[%*d|%-*d]", 4, 7, 3, 1);
             return w;
         },
         u"[   7|1  ]"},
        {"negative star",
         [] {
             GfWString w;
             // As in C, a negative width taken from the arguments means left alignment in the
             // absolute width, here 3.
             w.Format(u"[%*d]", -3, 9);
             return w;
         },
         u"[9  ]"},
        {"chars",
         [] {
             GfWString w;
             w.Format(u"%c%lc", 'a', static_cast<int>(u'\u0416'));
             return w;
         },
         u"a\u0416"},
        {"floats",
         [] {
             GfWString w;
             w.Format(u"%.3f %g %e", 1.5, 0.25, 100.0);
             return w;
         },
         u"1.500 0.25 1.000000e+02"},
        {"lengths",
         [] {
             GfWString w;
             // 1 << 40 is 1099511627776, 171 is AB in hexadecimal, and %hd keeps the low 16 bits:
             // 70000 - 65536 = 4464.
             w.Format(u"%ld %lld %u %x %05X %hd", -3L, 1LL << 40, 4000000000u, 255u, 171u, 70000);
             return w;
         },
         u"-3 1099511627776 4000000000 ff 000AB 4464"},
        {"sizes",
         [] {
             GfWString w;
             w.Format(u"%zu %+d", static_cast<size_t>(12), 3);
             return w;
         },
         u"12 +3"},
        {"null text",
         [] {
             GfWString w;
             w.Format(u"%s", static_cast<const char*>(nullptr));
             return w;
         },
         u"(null)"},
    };
    for (const Case& c : cases) {
        const GfWString w = c.make();
        EXPECT_EQ(Units(w), std::u16string(c.expected)) << c.name;
        EXPECT_EQ(w.length, w.CharCount() + 1) << c.name;
    }
}

TEST(GfWStringFormat, MalformedFormatsGiveTheEmptyString) {
    // A lone percent sign, an unknown letter, %n, a non-ASCII unit and a width without a
    // conversion. The whole result is dropped: "abc %y" gives "", not "abc ". Were %n carried out
    // as in C, it would write through the argument 1 as an address.
    const char16_t* formats[] = {u"%", u"abc %y", u"%n", u"%\u00e9", u"%5"};
    for (const char16_t* f : formats) {
        GfWString w(u"before");
        w.Format(f, 1);
        EXPECT_EQ(Units(w), u"") << GfWString(f).ToUtf8().c_str();
    }
    GfWString w(u"before");
    w.Format(nullptr);
    EXPECT_EQ(Units(w), u"");
}

TEST(GfWStringFormat, LongResultsAreCutAt1023Units) {
    const std::u16string exact(1023, u'\u00e9');
    GfWString w;
    w.Format(u"%ls", exact.c_str());
    EXPECT_EQ(w.CharCount(), 1023);
    // 1023 units and the terminator fill 1024, so this text is the longest that is kept whole.
    EXPECT_EQ(w.capacity, 1024);

    const std::u16string longer(3000, u'w');
    w.Format(u"<%ls>%d", longer.c_str(), 5);
    ASSERT_EQ(w.CharCount(), 1023);
    // The opening bracket and 1022 letters fill the result; the rest of the letters, ">" and "5"
    // are cut off.
    EXPECT_EQ(w.c_str()[0], u'<');
    EXPECT_EQ(w.c_str()[1022], u'w');
    EXPECT_EQ(w.c_str()[1023], 0);

    w.Format(u"%2000d", 1);
    EXPECT_EQ(w.CharCount(), 1023);
    // The digit would stand at index 1999, so what is kept consists of padding alone.
    EXPECT_EQ(w.c_str()[1022], u' ');
}

TEST(GfWStringFormat, ArgumentsMayBeItsOwnText) {
    // The result outgrows the buffer the arguments point into, which Resize frees.
    GfWString w(u"ab\u00e9");
    std::u16string expected = u"ab\u00e9";
    // Each round gives twice the length plus one: 3, 7, 15, 31, 63, 127 and at last 255 units.
    for (int i = 0; i < 6; ++i) {
        w.Format(u"%ls-%ls", w.c_str(), w.c_str());
        expected = expected + u"-" + expected;
    }
    EXPECT_EQ(Units(w), expected);
}

TEST(GfWStringToUtf8, EncodesUnitByUnit) {
    struct Case {
        const char16_t* text;
        std::vector<unsigned char> bytes;
    };
    // The values sit on both sides of the change from two to three bytes, U+07FF and U+0800. Each
    // half of a surrogate pair becomes three bytes of its own, so U+1F600 takes six bytes where
    // standard UTF-8 has four.
    const Case cases[] = {
        {u"", {}},
        {u"a", {'a'}},
        {u"\u00e9", {0xC3, 0xA9}},
        {u"\u07ff", {0xDF, 0xBF}},
        {u"\u0800", {0xE0, 0xA0, 0x80}},
        {u"\u20ac", {0xE2, 0x82, 0xAC}},
        {u"\U0001F600", {0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}},  // pair D83D DE00, unpaired
        {u"\uffff", {0xEF, 0xBF, 0xBF}},
    };
    for (const Case& c : cases) {
        const GfString_c utf8 = GfWString(c.text).ToUtf8();
        EXPECT_EQ(Bytes(utf8), c.bytes);
        EXPECT_EQ(utf8.length, static_cast<int32_t>(c.bytes.size()) + 1);
    }
}

TEST(GfUtf16ToUtf8, NeverWritesPastTheGivenSize) {
    char out[8] = {'#', '#', '#', '#', '#', '#', '#', '#'};
    EXPECT_EQ(GfUtf16ToUtf8(u"a\u20acb", out, 3), 1);  // the euro sign does not fit in 2
    EXPECT_EQ(out[1], '#');
    // One byte for "a" and three for the euro sign fill the size exactly: the return value counts
    // bytes, no terminator is added, and "b" is left out.
    EXPECT_EQ(GfUtf16ToUtf8(u"a\u20acb", out, 4), 4);
    EXPECT_EQ(out[4], '#');
    EXPECT_EQ(GfUtf16ToUtf8(u"", out, 8), 0);
    EXPECT_EQ(GfUtf16ToUtf8(nullptr, out, 8), 0);
}

TEST(GfUtf8ToUtf16, DecodesUpToThreeBytesAndStopsOnErrors) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string units;
    };
    // Valid two- and three-byte sequences become one unit. A byte that can't start one (0x80,
    // 0xF0, 0xFF) passes through as a unit of the same value. A broken sequence, or one that
    // decodes to zero, ends the conversion and keeps what came before. Overlong forms aren't
    // rejected as such: C0 AF gives (0 << 6) | 0x2F, a slash.
    const Case cases[] = {
        {"ascii", "abc", u"abc"},
        {"two bytes", "\xC3\xA9", u"\u00e9"},
        {"three bytes", "\xE2\x82\xAC!", u"\u20ac!"},
        {"bad continuation ends",
         "a\xC3"
         "b",
         u"a"},
        {"zero continuation ends", std::string("a\xE2\x82\0z", 5), u"a"},
        {"four bytes become four units", "\xF0\x9F\x98\x80", u"\u00f0\u009f\u0098\u0080"},
        {"stray continuation", "\x80x", u"\u0080x"},
        {"high lead", "\xFFy", u"\u00ffy"},
        {"overlong zero ends", "a\xC0\x80z", u"a"},
        {"overlong slash decodes", "\xC0\xAF", u"/"},
        {"encoded surrogate", "\xED\xA0\xBD", u"\xd83d"},
        {"zero byte stops", std::string("ab\0cd", 5), u"ab"},
    };
    for (const Case& c : cases) {
        char16_t out[16];
        const int32_t n =
            GfUtf8ToUtf16(c.bytes.data(), static_cast<int32_t>(c.bytes.size()), out, 16);
        EXPECT_EQ(std::u16string(out, n), c.units) << c.name;
        EXPECT_EQ(out[n], 0) << c.name;
    }
}

TEST(GfUtf8ToUtf16, RespectsBothLengths) {
    char16_t out[6] = {9, 9, 9, 9, 9, 9};
    EXPECT_EQ(GfUtf8ToUtf16("abcdef", 6, out, 4), 3);  // room for 3 and the terminator
    EXPECT_EQ(std::u16string(out, 4), std::u16string(u"abc\0", 4));
    EXPECT_EQ(out[4], 9);  // past dstCount untouched

    EXPECT_EQ(GfUtf8ToUtf16("abcdef", 2, out, 6), 2);
    EXPECT_EQ(GfUtf8ToUtf16("\xC3\xA9", 1, out, 6), 0);  // the sequence is cut by srcLength
    // Room for one unit holds just the terminator, so nothing is converted, but out[0] is still
    // set to 0.
    EXPECT_EQ(GfUtf8ToUtf16("abc", 3, out, 1), 0);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(GfUtf8ToUtf16("abc", 3, nullptr, 4), 0);
    EXPECT_EQ(GfUtf8ToUtf16(nullptr, 3, out, 4), 0);
}

TEST(GfWideHelpers, WidenAndMeasure) {
    char16_t out[4] = {7, 7, 7, 7};
    EXPECT_FALSE(GfWidenAscii("ab", out, 0));
    EXPECT_FALSE(GfWidenAscii(nullptr, out, 2));
    EXPECT_FALSE(GfWidenAscii("ab", nullptr, 2));
    // The refused calls above must leave the output untouched.
    EXPECT_EQ(out[0], 7);
    // The size counts the terminator: two characters need 3. The byte 0xFF becomes unit 0x00FF, so
    // the input isn't limited to ASCII.
    EXPECT_TRUE(GfWidenAscii("a\xff", out, 3));
    EXPECT_EQ(std::u16string(out, 3), std::u16string(u"a\u00ff\0", 3));

    EXPECT_EQ(GfWideLength(u"abc"), 3);
    EXPECT_EQ(GfWideLength(u""), 0);
    EXPECT_EQ(GfWideLength(nullptr), 0);
}

}  // namespace
