/*
 * Checks a growable string whose length counts the terminator, together with the formatting and
 * ASCII case helpers beside it. The tests read buffer, length, capacity and hash directly, because
 * how storage grows and when the cached hash is dropped are part of the contract. A hash of 0
 * means none is stored, and comparison then falls back to the bytes. A string can also be
 * released, with a null buffer and length 0, and must keep working from that state. The last test
 * makes allocations fail and expects existing strings to stay as they were.
 */
#include "gfx/core/gf_string.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "tests/gfx/core/gf_failing_alloc.h"

namespace {

// Construction leaves the hash at 0, so tests that need a stored hash set it by hand.
GfString_c Hashed(const char* text) {
    GfString_c s(text);
    s.hash = GfHashString(text);
    return s;
}

// Text constructors reserve length + 64: "abc" takes 4 bytes and gets 68. The constructor with a
// count adds the 64 to the characters alone, so 3 characters get 67. Null input or a zero count
// gives the minimal string of length 1 and capacity 1.
TEST(GfStringConstruction, LengthCountsTheTerminatorAndCapacityAddsTheStep) {
    struct Case {
        const char* name;
        GfString_c s;
        int32_t length;
        int32_t capacity;
    };
    const Case cases[] = {
        {"default", GfString_c(), 1, 1},
        {"null", GfString_c(static_cast<const char*>(nullptr)), 1, 1},
        {"empty", GfString_c(""), 1, 65},
        {"abc", GfString_c("abc"), 4, 68},
        {"data", GfString_c("abcdef", 3), 4, 67},
        {"null data", GfString_c(nullptr, 3), 1, 1},
        {"zero count", GfString_c("abc", 0), 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.s.length, c.length) << c.name;
        EXPECT_EQ(c.s.capacity, c.capacity) << c.name;
        EXPECT_EQ(c.s.hash, 0u) << c.name;
        EXPECT_EQ(c.s.buffer[c.s.length - 1], '\0') << c.name;
    }
}

TEST(GfStringConstruction, DataConstructorKeepsInnerZeros) {
    // A constructor that looked for the terminator would stop after the first character; the count
    // of 3 carries the zero through.
    const GfString_c s("a\0b", 3);
    EXPECT_EQ(s.length, 4);
    EXPECT_EQ(std::memcmp(s.buffer, "a\0b\0", 4), 0);
    // The two strings differ only after the inner zero, so a comparison that stopped there would
    // call the second pair equal too.
    EXPECT_TRUE(s.EqualBytes(GfString_c("a\0b", 3)));
    EXPECT_FALSE(s.EqualBytes(GfString_c("a\0c", 3)));
}

TEST(GfStringHash, CopiesKeepItAndChangesClearIt) {
    const GfString_c key = Hashed("key");
    const uint32_t h = key.hash;

    EXPECT_EQ(GfString_c(key).hash, h);
    GfString_c assigned;
    assigned = key;
    EXPECT_EQ(assigned.hash, h);
    GfString_c unhashed("x");
    unhashed.hash = 5;
    unhashed = GfString_c("y");  // a zero hash is copied too
    EXPECT_EQ(unhashed.hash, 0u);

    struct Change {
        const char* name;
        void (*apply)(GfString_c&);
        bool clears;
    };
    // Appending nothing keeps the hash. Other calls drop it even when the text ends up the same,
    // as with assigning "key" again or replacing a character that does not occur.
    const Change changes[] = {
        {"append empty", [](GfString_c& s) { s.Append(""); }, false},
        {"append null", [](GfString_c& s) { s.Append(nullptr); }, false},
        {"append no data", [](GfString_c& s) { s.AppendData("x", 0); }, false},
        {"append text", [](GfString_c& s) { s.Append("x"); }, true},
        {"append char", [](GfString_c& s) { s.AppendChar('x'); }, true},
        {"assign text", [](GfString_c& s) { s = "key"; }, true},
        {"clear", [](GfString_c& s) { s.Clear(); }, true},
        {"replace nothing", [](GfString_c& s) { s.ReplaceChar('q', 'r'); }, true},
        {"format", [](GfString_c& s) { s.Format("%s", "key"); }, true},
        {"concat empty", [](GfString_c& s) { s = s + ""; }, false},
        {"concat text", [](GfString_c& s) { s = s + "x"; }, true},
        {"concat string", [](GfString_c& s) { s = s + GfString_c("x"); }, true},
    };
    for (const Change& c : changes) {
        // A fresh copy per row restores the hash that an earlier row may have cleared.
        GfString_c s = key;
        c.apply(s);
        EXPECT_EQ(s.hash, c.clears ? 0u : h) << c.name;
    }
    // With the empty text on the left the hash is not carried over, unlike key + "" in the table.
    EXPECT_EQ(("" + key).hash, 0u);
    // A part that covers the whole text still loses the hash.
    EXPECT_EQ(key.Substring(0, 3).hash, 0u);
    EXPECT_EQ(key.Right(3).hash, 0u);
}

TEST(GfStringEquality, HashesShortCutOnlyWhenBothAreSet) {
    GfString_c a("wall");
    GfString_c b("wall");
    EXPECT_TRUE(a == b);
    a.hash = GfHashString("wall");
    EXPECT_TRUE(a == b);  // one hash missing: the bytes decide
    b.hash = a.hash + 1;
    EXPECT_FALSE(a == b);  // both set and different, even with equal bytes
    EXPECT_TRUE(a != b);
    // EqualBytes ignores the stored hashes, so it still sees the same text.
    EXPECT_TRUE(a.EqualBytes(b));

    GfString_c c("walk");
    c.hash = a.hash;  // same stored hash, different bytes
    EXPECT_FALSE(a == c);
    // The capacities are 1 and 65 here; equality does not look at them.
    EXPECT_TRUE(GfString_c() == GfString_c(""));
    EXPECT_FALSE(GfString_c("ab") == GfString_c("abc"));
}

TEST(GfStringEquality, EqualsCStringIgnoresAsciiCaseOnly) {
    const GfString_c wall("wall");
    EXPECT_TRUE(wall.EqualsCString("WALL"));
    EXPECT_TRUE(wall.EqualsCString("wAlL"));
    EXPECT_FALSE(wall.EqualsCString("WALLS"));
    EXPECT_FALSE(wall.EqualsCString("WAL"));
    EXPECT_FALSE(wall.EqualsCString(nullptr));
    EXPECT_TRUE(GfString_c().EqualsCString(""));
    // These two bytes differ by 0x20, just as ASCII letter pairs do, yet they must not be folded
    // together.
    EXPECT_FALSE(GfString_c("\xe9").EqualsCString("\xc9"));
}

// With signed char, 0xff would be -1 and sort before "a"; the last row of cases rules that out. A
// prefix sorts before the longer text.
TEST(GfStringEquality, LessIsStrcmpOrderOverUnsignedBytes) {
    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    const Case cases[] = {
        {"a", "b", true},    {"b", "a", false},    {"ab", "a", false},
        {"a", "ab", true},   {"a", "a", false},    {"", "a", true},
        {"a", "\xff", true}, {"\xff", "a", false}, {"Z", "a", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GfString_c::Less(GfString_c(c.a), GfString_c(c.b)), c.less)
            << c.a << " < " << c.b;
    }
}

// The last backslash wins even when a slash follows it: "a\\b/c" splits into "a" and "b/c".
// Without a separator the directory is "./", whereas a leading slash gives an empty directory.
TEST(GfStringParts, GetDirectoryPrefersTheLastBackslash) {
    struct Case {
        const char* path;
        const char* directory;
        const char* fileName;
    };
    const Case cases[] = {
        {"levels/tutorial/level00.txt", "levels/tutorial", "level00.txt"},
        {"a\\b/c", "a", "b/c"},
        {"a/b\\c/d", "a/b", "c/d"},
        {"b.png", "./", "b.png"},
        {"", "./", ""},
        {"/file", "", "file"},
        {"dir/", "dir", ""},
        {"x\\", "x", ""},
    };
    for (const Case& c : cases) {
        const GfString_c s(c.path);
        EXPECT_STREQ(s.GetDirectory().c_str(), c.directory) << c.path;
        EXPECT_STREQ(s.GetFileName().c_str(), c.fileName) << c.path;
    }
    // Without a separator the file name is a copy, hash included.
    EXPECT_EQ(Hashed("b.png").GetFileName().hash, GfHashString("b.png"));
}

// Requests that run past the end are refused, not shortened: two characters from index 2 of "abc"
// give "" and not "c".
TEST(GfStringParts, SubstringRightAndLeftRefuseOutOfRange) {
    const GfString_c abc("abc");
    struct Case {
        int32_t index;
        int32_t count;
        const char* expected;
    };
    // The INT32_MAX rows would overflow if index and count were simply added as 32-bit values.
    const Case subs[] = {{0, 3, "abc"}, {1, 2, "bc"},       {2, 1, "c"},
                         {2, 2, ""},    {-1, 1, ""},        {0, 0, ""},
                         {3, 1, ""},    {1, INT32_MAX, ""}, {INT32_MAX, 1, ""}};
    for (const Case& c : subs) {
        EXPECT_STREQ(abc.Substring(c.index, c.count).c_str(), c.expected)
            << c.index << "," << c.count;
    }
    EXPECT_STREQ(abc.Right(3).c_str(), "abc");
    EXPECT_STREQ(abc.Right(1).c_str(), "c");
    EXPECT_STREQ(abc.Right(4).c_str(), "");
    EXPECT_STREQ(abc.Right(0).c_str(), "");
    // INT32_MIN has no positive counterpart in 32 bits, so a check that negates the count would go
    // wrong here.
    EXPECT_STREQ(abc.Right(INT32_MIN).c_str(), "");

    // Left signals a refused count by leaving the output alone, while Substring and Right return
    // an empty string.
    GfString_c out("untouched");
    abc.Left(4, out);
    EXPECT_STREQ(out.c_str(), "untouched");
    abc.Left(0, out);
    EXPECT_STREQ(out.c_str(), "untouched");
    abc.Left(2, out);
    EXPECT_STREQ(out.c_str(), "ab");
    out.Left(1, out);  // into itself
    EXPECT_STREQ(out.c_str(), "a");
}

// Find takes the pattern, its length and the start index, and returns an index into the whole text
// or -1. Searching "abcabc" for "b" from 2 therefore gives 4, not 2.
TEST(GfStringParts, FindScansUpwardWithinBounds) {
    const GfString_c s("abcabc");
    struct Case {
        const char* pattern;
        int32_t count;
        int32_t start;
        int32_t found;
    };
    // A match must fit completely: "bc" from 5 has one character left and fails, while "c" from 5
    // is the last valid hit. A negative start, an empty pattern and a null pattern find nothing.
    const Case cases[] = {
        {"b", 1, 0, 1},  {"b", 1, 2, 4},   {"bc", 2, 5, -1},    {"c", 1, 5, 5},
        {"c", 1, 6, -1}, {"a", 1, -1, -1}, {"a", 0, 0, -1},     {"abcabcx", 7, 0, -1},
        {"ca", 2, 0, 2}, {"x", 1, 0, -1},  {nullptr, 1, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.Find(c.pattern, c.count, c.start), c.found)
            << (c.pattern ? c.pattern : "null") << " from " << c.start;
    }
    EXPECT_EQ(GfString_c("abc").Find("b", 1, 0), 1);
    EXPECT_EQ(GfString_c("abc").Find("b", 1, 2), -1);
}

TEST(GfStringParts, ReplaceCharTouchesEveryMatch) {
    GfString_c s("a\\b\\c");
    s.ReplaceChar('\\', '/');
    EXPECT_STREQ(s.c_str(), "a/b/c");
    // Five characters and the terminator; replacing does not change the length.
    EXPECT_EQ(s.length, 6);
}

// Leading blanks and a sign are accepted, and reading stops at the first character that is no
// digit, so "0x10" gives 0. Values outside the 32-bit range stick to the nearer limit instead of
// wrapping.
TEST(GfStringParts, ToIntReadsLikeAtoiAndClamps) {
    struct Case {
        const char* text;
        int32_t value;
    };
    const Case cases[] = {
        {"42", 42},
        {"  -17x", -17},
        {"+5", 5},
        {"abc", 0},
        {"", 0},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"99999999999999999999999", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-99999999999", INT32_MIN},
        {"0x10", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GfString_c(c.text).ToInt(), c.value) << c.text;
    }
}

TEST(GfStringStorage, AppendGrowsByTheStep) {
    GfString_c s("abc");  // capacity 68
    // 3 + 64 characters and the terminator make exactly 68, the largest text that needs no growth.
    s.AppendData("0123456789012345678901234567890123456789012345678901234567890123", 64);
    EXPECT_EQ(s.length, 68);
    EXPECT_EQ(s.capacity, 68);  // 67 characters and the terminator still fit
    s.AppendChar('x');
    EXPECT_EQ(s.length, 69);
    EXPECT_EQ(s.capacity, 69 + 64);  // full: grown to length + 1 + 64 before the terminator

    GfString_c t("abc");
    // Here the characters alone fill the 68 bytes, so growth happens when the terminator is
    // written, which adds the extra 1.
    t.AppendData(std::string(65, 'y').c_str(), 65);  // 68 characters: terminator does not fit
    EXPECT_EQ(t.capacity, 68 + 1 + 64);
    GfString_c u("abc");
    // Here the characters do not fit, so growth comes first, to 73 + 64. The terminator then lands
    // in the spare room, which is why this formula has no extra 1.
    u.AppendData(std::string(70, 'y').c_str(), 70);  // 73 characters exceed the capacity
    EXPECT_EQ(u.capacity, 73 + 64);
    EXPECT_EQ(u.length, 74);
    EXPECT_EQ(u.buffer[73], '\0');
    EXPECT_EQ(std::strncmp(u.c_str(), "abcyyy", 6), 0);
}

// The source points into the buffer that growth replaces, so its bytes have to be read before the
// old buffer goes away.
TEST(GfStringStorage, AppendFromItsOwnTextSurvivesGrowth) {
    GfString_c s("abcdefgh");
    for (int i = 0; i < 6; ++i) {
        s.Append(s.c_str());  // doubles, reallocating on the way
    }
    // Six doublings of 8 characters give 512. The check is fatal because the loop below relies on
    // the length.
    ASSERT_EQ(s.CharCount(), 8 * 64);
    for (int i = 0; i < s.CharCount(); ++i) {
        ASSERT_EQ(s.buffer[i], "abcdefgh"[i % 8]);
    }
    GfString_c t("0123456789");
    // Copies "789" from offset 7 to the end at offset 10 of the same buffer.
    t.AppendData(t.buffer + 7, 3);
    EXPECT_STREQ(t.c_str(), "0123456789789");
    // Source and destination share one buffer, and the text has to move down to its start.
    t = t.c_str() + 10;  // a tail of its own text
    EXPECT_STREQ(t.c_str(), "789");
    t = t.c_str();  // its own buffer: nothing happens
    EXPECT_STREQ(t.c_str(), "789");
    const GfString_c& self = t;
    t = self;
    EXPECT_STREQ(t.c_str(), "789");
}

TEST(GfStringStorage, ShrinkingReserveKeepsTheStringTerminated) {
    GfString_c s = Hashed("abcdef");
    // The first flag allows shrinking and the second keeps the text. The new capacity of 3
    // includes the terminator, so only "ab" remains, and the hash goes because the text changed.
    EXPECT_NE(s.Reserve(3, true, true), nullptr);
    EXPECT_EQ(s.capacity, 3);
    EXPECT_EQ(s.length, 3);
    EXPECT_STREQ(s.c_str(), "ab");
    EXPECT_EQ(s.hash, 0u);

    GfString_c g = Hashed("abc");
    g.Reserve(200, false, true);  // growing keeps text and hash
    EXPECT_EQ(g.capacity, 200);
    EXPECT_STREQ(g.c_str(), "abc");
    EXPECT_EQ(g.hash, GfHashString("abc"));

    GfString_c d("abc");
    EXPECT_EQ(d.Reserve(10, false, true), d.buffer);  // smaller, no shrink: unchanged
    EXPECT_EQ(d.capacity, 68);
    // With the keep flag off, growing leaves an empty string.
    d.Reserve(100, false, false);
    EXPECT_EQ(d.capacity, 100);
    EXPECT_STREQ(d.c_str(), "");
}

TEST(GfStringStorage, AReleasedStringReadsEmptyAndStillWorks) {
    GfString_c s("abc");
    // Reserving 0 bytes with shrinking allowed frees the buffer. Length is then 0, unlike the 1 of
    // an ordinary empty string, while c_str still returns readable empty text.
    EXPECT_EQ(s.Reserve(0, true, true), nullptr);
    EXPECT_EQ(s.buffer, nullptr);
    EXPECT_EQ(s.length, 0);
    EXPECT_EQ(s.capacity, 0);
    EXPECT_STREQ(s.c_str(), "");
    EXPECT_TRUE(s == GfString_c());
    EXPECT_EQ(s.ToInt(), 0);
    EXPECT_STREQ(s.GetDirectory().c_str(), "./");

    GfString_c copy(s);
    EXPECT_STREQ(copy.c_str(), "");
    GfString_c target("old");
    target = s;
    EXPECT_STREQ(target.c_str(), "");
    // Assigning from a released string gives an ordinary empty one with its terminator, not
    // another released one.
    EXPECT_EQ(target.length, 1);

    // Appending has to allocate from a null buffer and count the terminator that was missing: 2 +
    // 1 = 3.
    s.Append("xy");
    EXPECT_STREQ(s.c_str(), "xy");
    EXPECT_EQ(s.length, 3);

    GfString_c moved(std::move(s));
    EXPECT_STREQ(moved.c_str(), "xy");
    EXPECT_STREQ(s.c_str(), "");  // NOLINT: a moved-from string is released
    s.AppendChar('z');
    EXPECT_STREQ(s.c_str(), "z");
    s.Clear();
    EXPECT_EQ(s.length, 1);
}

TEST(GfStringStorage, ResizeGrowsExactlyAndNeverShrinks) {
    GfString_c s;
    // Resize takes a length that includes the terminator and adds no 64-byte step, so 10 means
    // nine characters and a zero at index 9.
    s.Resize(10);
    EXPECT_EQ(s.capacity, 10);
    EXPECT_EQ(s.length, 10);
    EXPECT_EQ(s.buffer[9], '\0');
    s.Resize(4);
    EXPECT_EQ(s.capacity, 10);
    EXPECT_EQ(s.length, 4);
}

TEST(GfStringFormat, ResultsAreSizedExactly) {
    GfString_c s;
    s.Format("%d-%s-%.2f", 12, "ab", 0.5);
    EXPECT_STREQ(s.c_str(), "12-ab-0.50");
    // Ten characters and the terminator; formatting reserves no spare room, unlike construction
    // and appending.
    EXPECT_EQ(s.length, 11);
    EXPECT_EQ(s.capacity, 11);
    s.Format("%d", 7);
    EXPECT_STREQ(s.c_str(), "7");
    EXPECT_EQ(s.capacity, 11);  // never shrunk
    s.Format("levels/%s/level%.2d.txt", "8x8", 3);
    EXPECT_STREQ(s.c_str(), "levels/8x8/level03.txt");
}

TEST(GfStringFormat, LongResultsAreCutAt1023Characters) {
    const std::string exact(1023, 'x');
    GfString_c s;
    s.Format("%s", exact.c_str());
    EXPECT_EQ(s.CharCount(), 1023);
    EXPECT_EQ(s.c_str(), exact);

    const std::string longer = std::string(1500, 'y') + "tail";
    // The full result would have 1 + 1504 + 1 = 1506 characters. The cut keeps '<' and 1022 of the
    // 'y', losing the tail and the closing bracket.
    s.Format("<%s>", longer.c_str());
    ASSERT_EQ(s.CharCount(), 1023);
    EXPECT_EQ(s.buffer[0], '<');
    EXPECT_EQ(s.buffer[1022], 'y');
    EXPECT_EQ(s.buffer[1023], '\0');
}

TEST(GfStringFormat, ArgumentsMayBeItsOwnText) {
    GfString_c s("abc");
    std::string expected = "abc";
    for (int i = 0; i < 5; ++i) {
        // Both arguments point into the buffer being rewritten, so the result must be complete
        // before that buffer is changed or freed. Five doublings take 3 characters to 96, beyond
        // the initial capacity of 68.
        s.Format("%s%s", s.c_str(), s.c_str());  // grows past the old buffer
        expected += expected;
    }
    EXPECT_EQ(s.c_str(), expected);
}

TEST(GfStringFormat, AFormattingErrorGivesTheEmptyString) {
    GfString_c s("before");
    // A wide character that the "C" locale cannot encode makes the C library fail.
    s.Format("%ls", L"\u00e9");
    // The old text is dropped here, whereas a failed allocation during formatting keeps it.
    EXPECT_STREQ(s.c_str(), "");
    EXPECT_EQ(s.hash, 0u);
}

// The return value is the number of characters without the terminator, and 0 for a null buffer, a
// size that is not positive or a result that does not fit.
TEST(GfFormatToBuffer, WritesOnlyWhenTheResultFits) {
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(GfFormatToBuffer(nullptr, 8, "%d", 1), 0);
    EXPECT_EQ(GfFormatToBuffer(buffer, 0, "%d", 1), 0);
    EXPECT_EQ(GfFormatToBuffer(buffer, -3, "%d", 1), 0);
    // Eight characters need nine bytes, so this is refused as a whole rather than cut.
    EXPECT_EQ(GfFormatToBuffer(buffer, 8, "%s", "12345678"), 0);
    EXPECT_EQ(buffer[0], '#');  // nothing written
    EXPECT_EQ(GfFormatToBuffer(buffer, 8, "%s", "1234567"), 7);
    EXPECT_STREQ(buffer, "1234567");
    EXPECT_EQ(GfFormatToBuffer(buffer, 8, "%d:%d", 4, 2), 3);
    EXPECT_STREQ(buffer, "4:2");

    std::string big(4096, '#');
    const std::string text(2000, 'z');
    // The 1023-character limit applies before the fit test, so the cut text counts as fitting and
    // is written.
    EXPECT_EQ(GfFormatToBuffer(&big[0], 4096, "%s", text.c_str()), 1023);
    EXPECT_EQ(big[1023], '\0');
    EXPECT_EQ(big[1024], '#');
}

TEST(GfStringFreeFunctions, CaseFoldingTouchesAsciiLettersOnly) {
    EXPECT_TRUE(GfCompareNoCaseN("Screen:GUI", "screen:gui", 10));
    EXPECT_TRUE(GfCompareNoCaseN("a\0b", "A\0B", 3));  // compares past a zero
    EXPECT_FALSE(GfCompareNoCaseN("a\0b", "A\0c", 3));
    EXPECT_TRUE(GfCompareNoCaseN("a\0b", "A\0c", 2));
    EXPECT_TRUE(GfCompareNoCaseN("x", "y", 0));
    // Null is refused even for a count of 0, which would otherwise compare equal.
    EXPECT_FALSE(GfCompareNoCaseN(nullptr, "y", 0));
    EXPECT_FALSE(GfCompareNoCaseN("\xc9", "\xe9", 1));
    // Both pairs differ by 0x20 like upper and lower case letters, so folding by that bit without
    // a range check would make them equal.
    EXPECT_FALSE(GfCompareNoCaseN("@", "`", 1));  // neighbours of the letter ranges
    EXPECT_FALSE(GfCompareNoCaseN("[", "{", 1));

    EXPECT_TRUE(GfEqualsNoCase("Locale", "LOCALE"));
    EXPECT_FALSE(GfEqualsNoCase("Locale", "LOCALES"));
    EXPECT_FALSE(GfEqualsNoCase(nullptr, "a"));
    EXPECT_FALSE(GfEqualsNoCase("a", nullptr));
    EXPECT_TRUE(GfEqualsNoCase("", ""));

    // The letter after \xc9 must not be a hex digit, or the compiler would read it as part of the
    // escape.
    char text[] = "Mixed-Case_\xc9z@[";
    GfToLowerAscii(text);
    EXPECT_STREQ(text, "mixed-case_\xc9z@[");
    GfToUpperAscii(text);
    EXPECT_STREQ(text, "MIXED-CASE_\xc9Z@[");
    GfToLowerAscii(nullptr);
    GfToUpperAscii(nullptr);
}

TEST(GfStringStorage, FailedAllocationLeavesTheStringUnchanged) {
    GfString_c s("abc");
    // 100 characters exceed the capacity of 68, so the calls that take this text cannot succeed
    // without allocating. It is built before allocations start to fail.
    const GfString_c big(std::string(100, 'q').c_str());
    char* buffer = s.buffer;
    {
        gf_test::FailingAllocations failing;
        EXPECT_EQ(s.Append(big.c_str()), nullptr);
        EXPECT_EQ(s.Reserve(500, false, true), nullptr);
        s = big;
        s.Format("%s", big.c_str());
        // A constructor has no earlier text to fall back on, so it ends up in the released state
        // with length 0.
        GfString_c made("text");
        EXPECT_STREQ(made.c_str(), "");
        EXPECT_EQ(made.length, 0);
    }
    // The same pointer shows that the old buffer was not given up before the new one was secured.
    EXPECT_EQ(s.buffer, buffer);
    EXPECT_STREQ(s.c_str(), "abc");
    EXPECT_EQ(s.capacity, 68);
}

}  // namespace
