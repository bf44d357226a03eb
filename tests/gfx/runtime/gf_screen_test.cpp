// The engine's screen size and centre, and the identity converter's life.
#include "gfx/runtime/gf_screen.h"

#include <gtest/gtest.h>

TEST(GfScreen, CentreIsHalfTheSizeTruncatedTowardZero) {
    struct Case {
        int32_t width, height, centreX, centreY;
    };
    // The odd and negative sizes tell truncation from rounding down: 1023 / 2 is 511.5 and gives
    // 511, while -3 / 2 is -1.5 and gives -1, where rounding down would give -2.
    const Case cases[] = {
        {1024, 600, 512, 300},
        {1023, 601, 511, 300},
        {1, 0, 0, 0},
        {-3, -5, -1, -2},
    };
    for (const Case& c : cases) {
        GfSetScreenSize(c.width, c.height);
        // Zero and negative sizes are stored as given, without clamping.
        EXPECT_EQ(GfGetScreenSize(), GfVec2i(c.width, c.height));
        EXPECT_EQ(GfGetScreenCenter(), GfVec2i(c.centreX, c.centreY)) << c.width << "x" << c.height;
    }
}

TEST(GfScreen, InitMakesOneIdentityConverterAndShutdownDeletesIt) {
    GfSetScreenSize(800, 480);
    GfInitScreen();  // no platform: the size stays
    EXPECT_EQ(GfGetScreenSize(), GfVec2i(800, 480));
    GfScreenCoordsConverter* converter = GfGetScreenCoordsConverter();
    ASSERT_NE(converter, nullptr);
    GfInitScreen();
    // A second init keeps the existing converter, so pointers obtained earlier stay valid until
    // shutdown.
    EXPECT_EQ(GfGetScreenCoordsConverter(), converter);

    const GfVec2 in(12.5f, -3.0f);
    GfVec2 out;
    converter->ToScreenPosition(&out, &in);
    EXPECT_EQ(out, in);
    // Wiped between calls so that a result left by the previous conversion cannot satisfy the next
    // check.
    out = GfVec2();
    converter->FromScreenPosition(&out, &in);
    EXPECT_EQ(out, in);
    out = GfVec2();
    converter->ToScreenSize(&out, &in);
    EXPECT_EQ(out, in);
    out = GfVec2();
    converter->FromScreenSize(&out, &in);
    EXPECT_EQ(out, in);

    GfShutdownScreen();
    EXPECT_EQ(GfGetScreenCoordsConverter(), nullptr);
    GfShutdownScreen();  // nothing left to delete
}
