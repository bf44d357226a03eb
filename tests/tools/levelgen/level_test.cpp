// Reading and writing the level text form.
#include "tools/levelgen/levelkit/level.h"

#include <gtest/gtest.h>

namespace levelkit {
namespace {

// Checks how ParseLevel and FormatLevel turn level text into a Level and back. The braced text
// below is the shared reference: writing a hand-built level must give it byte for byte, and
// reading it or a plain variant must lead back to it. The other tests feed in small texts for
// object names, loose numbers, refusals and an absent object list.
constexpr char kBraced[] =
    "{(3,2),1}\n\r{3,(0,0)(1,0)(2,0)}\n\r{3}\n\r{WALL,(0,1)}\n\r{WALL,(1,1)}\n\r{WALL,(2,1)}\n\r";

TEST(LevelkitLevel, WritesTheBracedFormWithLineFeedThenCarriageReturn) {
    Level level;
    level.width = 3;
    level.height = 2;
    level.pairs = {{{0, 0}, {1, 0}, {2, 0}}};
    level.objects = {{ObjectKind::Wall, 0, 1}, {ObjectKind::Wall, 1, 1}, {ObjectKind::Wall, 2, 1}};
    EXPECT_EQ(FormatLevel(level), kBraced);
}

TEST(LevelkitLevel, ReadsBracedAndPlainFormsAlike) {
    Level braced;
    Level plain;
    std::string error;
    ASSERT_TRUE(ParseLevel(kBraced, &braced, &error)) << error;
    // The tab and the semicolon separate numbers as spaces do, and the wall name matches in any of
    // three casings. The lone 3 after the path is the object count, written {3} in the braced
    // form.
    ASSERT_TRUE(ParseLevel("3 2 1\t3 0 0 1 0 2 0;3 wall 0 1 Wall 1 1 WALL 2 1", &plain, &error))
        << error;
    EXPECT_EQ(FormatLevel(braced), kBraced);
    EXPECT_EQ(FormatLevel(plain), kBraced);
}

TEST(LevelkitLevel, KeepsTheKindOfEveryObjectName) {
    Level level;
    std::string error;
    ASSERT_TRUE(ParseLevel("3 3 0 4 BRIDGE 1 1 tube1 0 0 Tube2 2 2 BOX 1 2", &level, &error));
    ASSERT_EQ(level.objects.size(), 4u);
    EXPECT_EQ(level.objects[0].kind, ObjectKind::Bridge);
    EXPECT_EQ(level.objects[1].kind, ObjectKind::TubeH);
    EXPECT_EQ(level.objects[2].kind, ObjectKind::TubeV);
    // BOX is kept as an object instead of failing the parse, and its coordinates are still read.
    EXPECT_EQ(level.objects[3].kind, ObjectKind::Unknown);
    EXPECT_EQ(level.objects[3].y, 2);
}

TEST(LevelkitLevel, ReadsNumbersByTheirLeadingDigits) {
    Level level;
    std::string error;
    // The token 3x counts as 3 and its tail is dropped.
    ASSERT_TRUE(ParseLevel("3x 3 1 3 0 0 1 0 2 0", &level, &error)) << error;
    EXPECT_EQ(level.width, 3);
    ASSERT_EQ(level.pairs.size(), 1u);
    EXPECT_EQ(level.pairs[0].back(), (Cell{2, 0}));
}

TEST(LevelkitLevel, RefusesFilesTheGameCannotLoad) {
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"", "empty file"},
        {"3 3", "no pair count"},
        {"3 3 1", "no point count"},
        {"3 3 1 0", "a pair without points"},
        {"3 3 1 2 0 0 1", "a point cut short"},
        {"3 3 1 2 0 0 3 0", "a point outside the board"},
        {"3 3 1 2 0 0 -1 0", "a negative coordinate"},
        {"3 3 0 2 WALL 0 0", "fewer objects than counted"},
        {"0 3 0", "a board without width"},
        {"999 3 0", "a board far too wide"},
    };
    for (const Case& c : cases) {
        Level level;
        std::string error;
        EXPECT_FALSE(ParseLevel(c.text, &level, &error)) << c.why;
        EXPECT_FALSE(error.empty()) << c.why;
    }
}

TEST(LevelkitLevel, AcceptsAFileEndingAfterThePairs) {
    Level level;
    std::string error;
    // The text may stop before the object count; once a count is given, too few objects are
    // refused, as in the cases above.
    ASSERT_TRUE(ParseLevel("{(3,3),1}{3,(0,0)(1,0)(2,0)}", &level, &error)) << error;
    EXPECT_TRUE(level.objects.empty());
}

}  // namespace
}  // namespace levelkit
