// The pair colours: the second sixteen repeat the first but for two, and indices wrap.
#include "game/board/dot_palette.h"

#include <gtest/gtest.h>

namespace {

// Compares palette entries sixteen apart, then pins four colours outright, so a change made alike
// to both halves still shows at entries 0 and 13.
TEST(DotPalette, SecondHalfRepeatsTheFirstButForTwoAndIndicesWrap) {
    for (int32_t c = 0; c < 16; ++c) {
        if (c + 16 == 24 || c + 16 == 27) {
            EXPECT_NE(DotPalette::Get(c + 16), DotPalette::Get(c)) << c;
        } else {
            EXPECT_EQ(DotPalette::Get(c + 16), DotPalette::Get(c)) << c;
        }
        EXPECT_EQ(DotPalette::Get(c).a, 255);
    }
    EXPECT_EQ(DotPalette::Get(0), GfColorRGBA(255, 0, 0, 255));
    EXPECT_EQ(DotPalette::Get(13), GfColorRGBA(100, 20, 20, 255));
    EXPECT_EQ(DotPalette::Get(24), GfColorRGBA(20, 160, 160, 255));
    EXPECT_EQ(DotPalette::Get(27), GfColorRGBA(20, 160, 20, 255));
    EXPECT_EQ(DotPalette::Get(32 + 24), DotPalette::Get(24));
    // C++ gives -1 % 32 as -1, so the lookup has to lift negatives into range.
    EXPECT_EQ(DotPalette::Get(-1), DotPalette::Get(31));
}

}  // namespace
