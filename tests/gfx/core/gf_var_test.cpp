/*
 * Checks a tagged value that holds nothing, an integer, a pointer, a boolean, a narrow string or a
 * wide string, by reading its public fields and its getters side by side. Scalars are expected in
 * the byte array `value`, strings in `text` and `wtext`, and `type` says which of them counts.
 * Each test builds its own values, so the order of the tests doesn't matter.
 */
#include "gfx/core/gf_var.h"

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

namespace {

// Compares the full kPayloadSize bytes, so a stray byte fails even when it lies outside the part a
// scalar uses.
bool PayloadIsZero(const GfVar& v) {
    static const unsigned char zero[GfVar::kPayloadSize] = {};
    return std::memcmp(v.value, zero, sizeof zero) == 0;
}

TEST(GfVarConstruct, EachConstructorSetsItsTagAndPayload) {
    GfVar none;
    EXPECT_EQ(none.type, GfVarType::kNone);
    EXPECT_TRUE(PayloadIsZero(none));
    EXPECT_TRUE(none.text.IsEmpty());
    EXPECT_TRUE(none.wtext.IsEmpty());

    EXPECT_EQ(GfVar(42).type, GfVarType::kInt);
    EXPECT_EQ(GfVar(-7).GetInt(), -7);

    int target = 0;
    GfVar ptr(static_cast<void*>(&target));
    EXPECT_EQ(ptr.type, GfVarType::kPointer);
    EXPECT_EQ(ptr.GetPointer(), &target);

    GfVar flag(true);
    EXPECT_EQ(flag.type, GfVarType::kBool);
    EXPECT_EQ(flag.value[0], 1);
    EXPECT_EQ(GfVar(false).value[0], 0);

    GfVar narrow(GfString_c("levels/tutorial/level01.txt"));
    EXPECT_EQ(narrow.type, GfVarType::kString);
    EXPECT_STREQ(narrow.GetString().c_str(), "levels/tutorial/level01.txt");
    // A string lives in `text` alone; the byte payload must stay zero.
    EXPECT_TRUE(PayloadIsZero(narrow));

    GfVar wide(GfWString(u"h\u00e9"));
    EXPECT_EQ(wide.type, GfVarType::kWString);
    EXPECT_EQ(wide.GetWString().c_str()[1], u'\u00e9');
}

// A literal decays to a pointer, and C++ prefers the built-in conversion from pointer to bool over
// a user-defined one to a string class. Without constructors that take character pointers,
// "episode" would become the boolean true.
TEST(GfVarConstruct, LiteralsBecomeStringsNotBooleans) {
    GfVar narrow("episode");
    EXPECT_EQ(narrow.type, GfVarType::kString);
    EXPECT_STREQ(narrow.GetString().c_str(), "episode");
    GfVar wide(u"OK");
    EXPECT_EQ(wide.type, GfVarType::kWString);
    EXPECT_EQ(wide.GetWString().CharCount(), 2);
    // A pointer to const must not pick the boolean constructor.
    static_assert(!std::is_constructible<GfVar, const int*>::value, "const pointer refused");
    static_assert(std::is_constructible<GfVar, int*>::value, "pointer accepted");
}

TEST(GfVarGetters, MismatchedTagsGiveZeroNullOrEmpty) {
    GfVar none;
    GfVar number(5);
    GfVar narrow("text");
    GfVar wide(u"text");
    GfVar flag(true);
    int target = 0;
    GfVar ptr(static_cast<void*>(&target));

    EXPECT_EQ(none.GetInt(), 0);
    EXPECT_EQ(narrow.GetInt(), 0);
    EXPECT_EQ(ptr.GetInt(), 0);
    // The first payload byte of a true flag is 1, so a getter that skipped the tag check would
    // return a nonzero number here.
    EXPECT_EQ(flag.GetInt(), 0);
    EXPECT_TRUE(number.GetString().IsEmpty());
    EXPECT_TRUE(wide.GetString().IsEmpty());
    EXPECT_EQ(narrow.GetPointer(), nullptr);
    EXPECT_EQ(number.GetPointer(), nullptr);
    EXPECT_TRUE(narrow.GetWString().IsEmpty());
    EXPECT_TRUE(none.GetWString().IsEmpty());
}

TEST(GfVarCopy, CopiesTagStringsHashesAndWholePayload) {
    GfString_c s("levelPath");
    s.hash = 0xDEADBEEFu;  // a cached hash set by its holder
    GfVar original(s);
    EXPECT_EQ(original.text.hash, 0xDEADBEEFu);
    EXPECT_EQ(original.GetString().hash, 0xDEADBEEFu);

    GfVar copy(original);
    EXPECT_EQ(copy.type, GfVarType::kString);
    EXPECT_EQ(copy.text.hash, 0xDEADBEEFu);
    EXPECT_STREQ(copy.GetString().c_str(), "levelPath");

    // The whole payload goes along, whatever the tag.
    GfVar number(123);
    // Byte 15 lies beyond the bytes of the integer 123, so a copy of the integer alone would lose
    // it.
    number.value[15] = 0x5A;
    GfVar assigned;
    assigned = number;
    EXPECT_EQ(assigned.GetInt(), 123);
    EXPECT_EQ(assigned.value[15], 0x5A);

    // Deep copy: changing the copy leaves the original alone.
    copy.text.Append("X");
    EXPECT_STREQ(original.GetString().c_str(), "levelPath");
    GfVar& alias = assigned;
    // Self-assignment through the alias: an operator that cleared its target before reading the
    // source would give 0 instead of 123.
    assigned = alias;
    EXPECT_EQ(assigned.GetInt(), 123);
}

TEST(GfVarReset, BackToNoneWithEmptyStrings) {
    GfString_c s("abc");
    s.hash = 77;
    GfVar v(s);
    // The tag says narrow string, yet the wide string and a payload byte are filled too: Reset has
    // to clear every member, not just the one the tag selects.
    v.wtext = GfWString(u"left over");
    v.value[3] = 9;
    v.Reset();
    EXPECT_EQ(v.type, GfVarType::kNone);
    EXPECT_TRUE(PayloadIsZero(v));
    EXPECT_TRUE(v.text.IsEmpty());
    EXPECT_EQ(v.text.hash, 0u);
    EXPECT_TRUE(v.wtext.IsEmpty());
    EXPECT_EQ(v.wtext.hash, 0u);
}

}  // namespace
