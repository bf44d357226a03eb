// Images on a real driver: filters by the texture switches, extra layers, the size limit.
#include "gfx/runtime/gf_image.h"

#include <memory>

#include "tests/gfx/runtime/gf_image_fixture.h"
#include "tests/gfx/runtime/platform/gfx_gl_fixture.h"

namespace {

class GfImageTextures : public GfxGlFixture {
protected:
    static GLint Parameter(const GfImageImpl& image, GLenum name) {
        GLint value = 0;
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
    EXPECT_NE(image->GetSubImage(0)->GetTexture(), image->GetTexture());
}

TEST_F(GfImageTextures, LargerThanTheDriverAllowsFails) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    ASSERT_GT(largest, 0);
    ASSERT_TRUE(folder.WritePng("long.png", largest + 1, 1,
                                [](int, int) { return GfColorRGBA(1, 1, 1, 255); }));
    testing::internal::CaptureStdout();
    EXPECT_EQ(GfImageImpl::Create("long.png"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to create pow2 image\n");
}

}  // namespace
