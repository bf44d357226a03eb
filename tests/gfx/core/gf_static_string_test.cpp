/*
 * Checks a fixed-capacity string whose length leaves out the terminator and whose hash is a plain
 * field the caller fills in. Assignment carries text, length and hash together. Equality consults
 * length first, then the hashes if both are set, then the text.
 */
#include "gfx/core/gf_static_string.h"

#include <gtest/gtest.h>

#include <string>

#include "gfx/core/gf_hash.h"

namespace {

TEST(GfStaticString, LengthExcludesTheTerminator) {
    const GfStaticString_c<100> track("track.ogg");
    EXPECT_EQ(track.length, 9);
    EXPECT_STREQ(track.c_str(), "track.ogg");
    EXPECT_EQ(track.hash, 0u);
    const GfStaticString_c<100> none(nullptr);
    EXPECT_EQ(none.length, 0);
    EXPECT_STREQ(none.c_str(), "");
    const GfStaticString_c<100> empty;
    EXPECT_EQ(empty.length, 0);
}

TEST(GfStaticString, LongerTextsAreCutToTheCapacity) {
    const std::string name(200, 'n');
    const GfStaticString_c<64> s(name.c_str());
    // The capacity counts characters, with room for the terminator besides: 64 of the 200
    // characters survive.
    EXPECT_EQ(s.length, 64);
    EXPECT_EQ(s.c_str(), std::string(64, 'n'));
    const GfStaticString_c<4> exact("abcd");
    EXPECT_STREQ(exact.c_str(), "abcd");
}

TEST(GfStaticString, AssignmentCopiesTextLengthAndHash) {
    GfStaticString_c<128> a("screen:gui/button.png");
    a.hash = GfHashString(a.c_str());
    // The longer old text would show through if the terminator were not copied.
    GfStaticString_c<128> b("something much longer than the other text");
    b = a;
    EXPECT_STREQ(b.c_str(), "screen:gui/button.png");
    EXPECT_EQ(b.length, a.length);
    EXPECT_EQ(b.hash, a.hash);
    GfStaticString_c<128> c;
    c.Assign(a);
    EXPECT_EQ(c.hash, a.hash);
    // Self-assignment, by Assign and by operator, must leave the text intact.
    c.Assign(c);
    const GfStaticString_c<128>& self = c;
    c = self;
    EXPECT_STREQ(c.c_str(), "screen:gui/button.png");
    EXPECT_EQ(c.length, a.length);
}

TEST(GfStaticString, EqualityChecksLengthThenHashesThenText) {
    using Name = GfStaticString_c<64>;
    Name a("wall");
    Name b("wall");
    EXPECT_TRUE(a == b);
    a.hash = 1;
    EXPECT_TRUE(a == b);  // one hash unset
    b.hash = 2;
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    Name c("walk");
    c.hash = a.hash;
    EXPECT_FALSE(a == c);  // equal hashes, the text decides
    Name e1;
    Name e2;
    e1.hash = 3;
    e2.hash = 4;
    // Different hashes, 3 and 4, do not matter once both lengths are zero.
    EXPECT_TRUE(e1 == e2);  // both empty
    EXPECT_FALSE(Name("ab") == Name("abc"));
}

}  // namespace
