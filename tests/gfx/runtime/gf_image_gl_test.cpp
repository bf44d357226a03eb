// Images on a real driver: filters by the texture switches, extra layers, the size limit.
#include "gfx/runtime/gf_image.h"

#include <memory>
#include <vector>

#include "gfx/runtime/platform/gfx_texture.h"
#include "tests/gfx/runtime/gf_image_fixture.h"
#include "tests/gfx/runtime/platform/gfx_gl_fixture.h"

namespace {

// The folder member changes the working directory to a fresh temporary folder for the life of each
// test, so a name such as f.png is looked up under that folder's data/.
class GfImageTextures : public GfxGlFixture {
protected:
    static GLint Parameter(const GfImageImpl& image, GLenum name) {
        GLint value = 0;
        // The texture stays bound after the call, so whatever the caller next asks of
        // GL_TEXTURE_2D concerns this image.
        glBindTexture(GL_TEXTURE_2D, image.GetTexture());
        glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
        return value;
    }

    GfImageFolder folder;
};

TEST_F(GfImageTextures, FiltersFollowSmoothingAndMipmaps) {
    ASSERT_TRUE(folder.WritePng("f.png", 5, 3, [](int, int) { return GfColorRGBA(1, 2, 3, 4); }));
    struct Case {
        bool smoothing;
        bool mipmaps;
        GLint min;
        GLint mag;
    };
    const Case cases[] = {
        {true, true, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
        {true, false, GL_LINEAR, GL_LINEAR},
        {false, true, GL_NEAREST, GL_NEAREST},
        {false, false, GL_NEAREST, GL_NEAREST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.smoothing << c.mipmaps);
        // Both switches are set before Create because the filters are read from a texture made
        // under them, and each case makes a new image. With smoothing off the mipmap switch
        // changes nothing: both cases expect GL_NEAREST.
        renderer->SetSmoothing(c.smoothing);
        renderer->SetMipmaps(c.mipmaps);
        std::unique_ptr<GfImageImpl> image(GfImageImpl::Create("f.png"));
        ASSERT_NE(image, nullptr);
        ASSERT_NE(image->GetTexture(), 0u);
        EXPECT_EQ(Parameter(*image, GL_TEXTURE_MIN_FILTER), c.min);
        EXPECT_EQ(Parameter(*image, GL_TEXTURE_MAG_FILTER), c.mag);
        EXPECT_EQ(Parameter(*image, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
        EXPECT_EQ(Parameter(*image, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    }
    // A query that GL rejects leaves its result at 0 and raises an error flag, which stays set
    // until it is read here.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GfImageTextures, MipmapsGoDownToOneTexelEachTheMeanOfTheLevelAbove) {
    // 6 x 3 in an 8 x 4 texture: levels 8 x 4, 4 x 2, 2 x 1, 1 x 1.
    ASSERT_TRUE(folder.WritePng("m.png", 6, 3, [](int x, int y) {
        return GfColorRGBA(static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 90), 7, 255);
    }));
    renderer->SetMipmaps(true);
    std::unique_ptr<GfImageImpl> image(GfImageImpl::Create("m.png"));
    ASSERT_NE(image, nullptr);
    glBindTexture(GL_TEXTURE_2D, image->GetTexture());
    const int sizes[][2] = {{8, 4}, {4, 2}, {2, 1}, {1, 1}};
    std::vector<uint8_t> above(8 * 4 * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, above.data());
    // Each level is checked against GfxHalveRgba run on the level above as the driver returned it,
    // so one wrong level is reported at its own size instead of spoiling the whole chain.
    for (int level = 1; level < 4; ++level) {
        SCOPED_TRACE(level);
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
        ASSERT_EQ(width, sizes[level][0]);
        ASSERT_EQ(height, sizes[level][1]);
        // Four bytes a texel keep each row a multiple of 4, so GL's default row alignment adds no
        // padding and width * height * 4 bytes are enough.
        std::vector<uint8_t> texels(static_cast<size_t>(width * height * 4));
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        std::vector<uint8_t> expected(texels.size());
        GfxHalveRgba(above.data(), sizes[level - 1][0], sizes[level - 1][1], expected.data());
        EXPECT_EQ(texels, expected);
        above = texels;
    }
    // Level 1 (0, 0) covers (0..1, 0..1): red (0 + 40 + 0 + 40) / 4, green (0 + 0 + 90 + 90) / 4.
    glGetTexImage(GL_TEXTURE_2D, 1, GL_RGBA, GL_UNSIGNED_BYTE, above.data());
    EXPECT_EQ(above[0], 20);
    EXPECT_EQ(above[1], 45);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GfImageTextures, ExtraLayersGetTexturesOfTheirOwn) {
    ASSERT_TRUE(folder.WritePng("s.png", 4, 4, [](int, int) { return GfColorRGBA(9, 9, 9, 255); }));
    ASSERT_TRUE(
        folder.WritePng("s_n.png", 4, 4, [](int, int) { return GfColorRGBA(128, 128, 255, 255); }));
    ASSERT_TRUE(folder.WriteText("s.meta.txt", "{ subimage s_n.png }"));
    std::unique_ptr<GfImageImpl> image(GfImageImpl::Create("s.png"));
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->GetSubImage(0), nullptr);
    EXPECT_NE(image->GetSubImage(0)->GetTexture(), 0u);
    // Equal names would mean that the layer and its image share one texture, and the layer's
    // pixels could not be drawn apart from the image's.
    EXPECT_NE(image->GetSubImage(0)->GetTexture(), image->GetTexture());
}

TEST_F(GfImageTextures, LargerThanTheDriverAllowsFails) {
    // The limit differs between drivers, so it is asked for here. One texel more has no power of
    // two within the limit, and a height of 1 keeps the picture small.
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    ASSERT_GT(largest, 0);
    ASSERT_TRUE(folder.WritePng("long.png", largest + 1, 1,
                                [](int, int) { return GfColorRGBA(1, 1, 1, 255); }));
    // Capturing starts after the file is written, so the exact comparison sees what Create prints
    // and nothing from the set-up.
    testing::internal::CaptureStdout();
    EXPECT_EQ(GfImageImpl::Create("long.png"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to create pow2 image\n");
}

}  // namespace
