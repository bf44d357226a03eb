/*
 * Checks a string holder that owns one copy of its text, either narrow or wide, and leaves the
 * other pointer null. Moving passes the same allocation on.
 */
#include "gfx/core/gf_signed_string.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

TEST(GfSignedString, HoldsExactlyOneOwnedCopy) {
    char source[] = "narrow";
    GfSignedString narrow(source);
    // Overwriting the source shows that the holder does not point into it.
    source[0] = 'X';
    ASSERT_NE(narrow.narrow, nullptr);
    EXPECT_EQ(narrow.wide, nullptr);
    EXPECT_STREQ(narrow.narrow, "narrow");

    char16_t wideSource[] = u"w\u00efde";
    GfSignedString wide(wideSource);
    wideSource[0] = u'X';
    EXPECT_EQ(wide.narrow, nullptr);
    ASSERT_NE(wide.wide, nullptr);
    EXPECT_EQ(std::u16string(wide.wide), u"w\u00efde");
}

// Null input still sets the pointer of its own width, so the chosen width remains readable.
TEST(GfSignedString, NullTextIsHeldAsAnEmptyCopy) {
    GfSignedString narrow(static_cast<const char*>(nullptr));
    ASSERT_NE(narrow.narrow, nullptr);
    EXPECT_STREQ(narrow.narrow, "");
    GfSignedString wide(static_cast<const char16_t*>(nullptr));
    ASSERT_NE(wide.wide, nullptr);
    EXPECT_EQ(wide.wide[0], 0);
}

TEST(GfSignedString, MovingHandsOverTheCopy) {
    GfSignedString a("text");
    char* copy = a.narrow;
    GfSignedString b(std::move(a));
    EXPECT_EQ(b.narrow, copy);
    EXPECT_EQ(a.narrow, nullptr);  // NOLINT: checked on purpose
    GfSignedString c(u"other");
    // The target held wide text before, so its wide pointer must end up null as well.
    c = std::move(b);
    EXPECT_EQ(c.narrow, copy);
    EXPECT_EQ(c.wide, nullptr);
}

}  // namespace
