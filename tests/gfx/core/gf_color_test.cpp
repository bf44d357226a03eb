/*
 * Checks byte colours and their float counterpart: packing order, multiplication, curve blending
 * and conversion both ways. Red sits in the lowest byte of the packed value and alpha in the
 * highest. Fractions are cut off, not rounded, and the expected values depend on that.
 */
#include "gfx/core/gf_color.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(GfColorRGBA, PacksAlphaHighRedLowInMemoryOrder) {
    const GfColorRGBA c(0x11, 0x22, 0x33, 0x44);
    EXPECT_EQ(c.ToUInt32(), 0x44332211u);
    unsigned char bytes[4];
    static_assert(sizeof(GfColorRGBA) == 4, "four bytes");
    std::memcpy(bytes, &c, 4);
    EXPECT_EQ(bytes[0], 0x11);
    EXPECT_EQ(bytes[3], 0x44);
}

TEST(GfColorRGBA, ModulateIsFlooredProductForEveryBytePair) {
    EXPECT_EQ(GfColorRGBA(255, 128, 0, 255).Modulate(GfColorRGBA(255, 128, 77, 0)),
              GfColorRGBA(255, 64, 0, 0));
    for (int x = 0; x < 256; ++x) {
        for (int y = 0; y < 256; ++y) {
            GfColorRGBA self(x, 0, 0, 0), other(y, 0, 0, 0);
            ASSERT_EQ(self.Modulate(other).r, x * y / 255) << x << " x " << y;
        }
    }
}

TEST(GfColorRGBA, QuadraticBezierClampsTAndTruncates) {
    const GfColorRGBA c0(0, 255, 100, 10), c1(100, 0, 100, 20), c2(200, 255, 100, 30);
    // Weights at t = 0.5 are 0.25, 0.5 and 0.25, so green is 63.75 + 0 + 63.75 = 127.5, cut to
    // 127.
    EXPECT_EQ(GfColorRGBA::QuadraticBezier(c0, c1, c2, 0.5f), GfColorRGBA(100, 127, 100, 20));
    EXPECT_EQ(GfColorRGBA::QuadraticBezier(c0, c1, c2, -1.0f), c0);
    EXPECT_EQ(GfColorRGBA::QuadraticBezier(c0, c1, c2, 4.0f), c2);
}

TEST(GfColor4f, RoundTripsEveryByte) {
    for (int v = 0; v < 256; ++v) {
        const GfColorRGBA c(v, 255 - v, v / 2, 255);
        const GfColor4f f = GfColor4f::FromRGBA(c);
        EXPECT_FLOAT_EQ(f.r, v / 255.0f);
        EXPECT_EQ(f.ToRGBA(), c.ToUInt32()) << v;
    }
    EXPECT_EQ(GfColor4f(1.0f, 0.0f, 0.5f, 1.0f).ToRGBA(), 0xFF7F00FFu);
}

TEST(GfColor4f, OutOfRangeChannelsDoNotSpill) {
    // Without clamping, red would be 510 (0x1FE) and carry a bit into green.
    EXPECT_EQ(GfColor4f(2.0f, -1.0f, 0.0f, 0.0f).ToRGBA(), 0x000000FFu);
    EXPECT_EQ(GfColor4f(0.0f, 1.5f, 0.0f, -3.0f).ToRGBA(), 0x0000FF00u);
}

}  // namespace
