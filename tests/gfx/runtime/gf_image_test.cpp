// Tests of image loading: power-of-two surfaces, descriptions, archives, failures, registry.
#include "gfx/runtime/gf_image.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "gfx/core/gf_assets.h"
#include "gfx/runtime/platform/gfx_renderer.h"
#include "gfx/runtime/platform/gfx_texture.h"
#include "tests/gfx/runtime/gf_image_fixture.h"
#include "tests/gfx/runtime/sdl_leak_suppressions.h"

namespace {

GfColorRGBA Solid(uint8_t r, uint8_t g, uint8_t b) {
    return GfColorRGBA(r, g, b, 255);
}

// Images load without GL here: a recording renderer takes the place of the context, so
// everything but the texture upload runs.
class GfImageLoading : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(0), 0);
        renderer.reset(GfxRenderer::CreateRecording(64, 64));
        GfAssets::Create();
        GfxInstallImageHooks();
    }
    void TearDown() override {
        GfAssets::Destroy();
        renderer.reset();
        SDL_Quit();
    }

    static GfColorRGBA PotPixel(const GfImageImpl& image, int x, int y) {
        const SDL_Surface* s = image.GetSurface();
        const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        return GfColorRGBA(p[0], p[1], p[2], p[3]);
    }

    GfImageFolder folder;
    std::unique_ptr<GfxRenderer> renderer;
};

TEST_F(GfImageLoading, CopiesIntoTransparentPowerOfTwoSurface) {
    ASSERT_TRUE(folder.WritePng("wide.png", 100, 60, [](int x, int y) {
        return x == 99 ? Solid(255, 0, 0) : y == 59 ? Solid(0, 0, 255) : Solid(0, 255, 0);
    }));
    std::unique_ptr<GfImageImpl> image(GfImageImpl::Create("wide.png"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 100);
    EXPECT_EQ(image->GetHeight(), 60);
    EXPECT_EQ(image->GetPotWidth(), 128);
    EXPECT_EQ(image->GetPotHeight(), 64);
    EXPECT_FLOAT_EQ(image->GetScaleX(), 1.28f);
    EXPECT_FLOAT_EQ(image->GetScaleY(), 64.0f / 60.0f);
    EXPECT_EQ(image->GetPath(), GfString_c("wide.png"));
    EXPECT_EQ(PotPixel(*image, 99, 10), Solid(255, 0, 0));
    EXPECT_EQ(PotPixel(*image, 10, 59), Solid(0, 0, 255));
    EXPECT_EQ(PotPixel(*image, 100, 10), GfColorRGBA(0, 0, 0, 0));
    EXPECT_EQ(PotPixel(*image, 10, 60), GfColorRGBA(0, 0, 0, 0));
}

TEST(GfxPowerOfTwo, SmallestNotBelowWithinTheDriverLimit) {
    struct Case {
        int32_t size;
        int32_t max;
        int32_t pot;
    };
    const Case cases[] = {{0, 4096, 1},
                          {1, 4096, 1},
                          {2, 4096, 2},
                          {3, 4096, 4},
                          {128, 4096, 128},
                          {129, 4096, 256},
                          {4096, 4096, 4096},
                          {4097, 4096, 0},
                          {INT32_MAX, 16384, 0},
                          {1 << 30, INT32_MAX, 1 << 30},
                          {(1 << 30) + 1, INT32_MAX, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(GfxPowerOfTwo(c.size, c.max), c.pot) << c.size << " within " << c.max;
    }
}

TEST_F(GfImageLoading, TooLargeForTheDriverFailsWithTheMessage) {
    ASSERT_TRUE(folder.WritePng("big.png", 300, 10, [](int, int) { return Solid(1, 2, 3); }));
    GfImageImpl image(false);
    testing::internal::CaptureStdout();
    GfRef<GfFile_r> stream = CreateReadFile("big.png");
    GfxDecodedImage decoded;
    EXPECT_FALSE(GfxDecodeImage(stream, "data/big.png", false, 256, &decoded));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to create pow2 image\n");
    EXPECT_EQ(decoded.surface, nullptr);
}

TEST(GfImageDescriptionPath, ReplacesTheExtensionOfTheLastComponent) {
    struct Case {
        const char* path;
        const char* description;
    };
    const Case cases[] = {
        {"gui/button.png", "gui/button.meta.txt"},
        {"gui/button", "gui/button.meta.txt"},
        {"gui.v2/button", "gui.v2/button.meta.txt"},
        {"a.tar.png", "a.tar.meta.txt"},
        {"plain", "plain.meta.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GfImageImpl::DescriptionPath(c.path), GfString_c(c.description)) << c.path;
    }
}

TEST_F(GfImageLoading, DescriptionReplacesPixelsAndFillsLayers) {
    ASSERT_TRUE(folder.WritePng("gui/tile.png", 4, 4, [](int, int) { return Solid(255, 0, 0); }));
    ASSERT_TRUE(folder.WritePng("gui/other.png", 8, 2, [](int, int) { return Solid(0, 255, 0); }));
    ASSERT_TRUE(folder.WritePng("gui/n0.png", 2, 2, [](int, int) { return Solid(128, 128, 255); }));
    ASSERT_TRUE(folder.WritePng("gui/n2.png", 3, 3, [](int, int) { return Solid(9, 9, 9); }));
    ASSERT_TRUE(folder.WriteText("gui/tile.meta.txt",
                                 "{ image other.png }\n{ subimage n0.png }\n"
                                 "{ subimage missing.png }\n{ SubImage n2.png }\n"
                                 "{ subimage n0.png }\n"));
    testing::internal::CaptureStdout();
    std::unique_ptr<GfImageImpl> image(GfImageImpl::Create("gui/tile.png"));
    // Sub-images are quiet: the missing one says nothing.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 8);
    EXPECT_EQ(image->GetPath(), GfString_c("gui/other.png"));
    EXPECT_EQ(PotPixel(*image, 0, 0), Solid(0, 255, 0));
    ASSERT_NE(image->GetSubImage(0), nullptr);
    EXPECT_EQ(image->GetSubImage(0)->GetWidth(), 2);
    EXPECT_EQ(image->GetSubImage(1), nullptr);
    ASSERT_NE(image->GetSubImage(2), nullptr);
    EXPECT_EQ(image->GetSubImage(2)->GetWidth(), 3);
    EXPECT_EQ(image->GetSubImage(3), nullptr);
}

TEST_F(GfImageLoading, AssetCacheHoldsAReplacedImageUnderItsOwnName) {
    ASSERT_TRUE(folder.WritePng("gui/tile.png", 4, 4, [](int, int) { return Solid(255, 0, 0); }));
    ASSERT_TRUE(folder.WritePng("gui/other.png", 8, 2, [](int, int) { return Solid(0, 255, 0); }));
    ASSERT_TRUE(folder.WriteText("gui/tile.meta.txt", "{ image other.png }"));
    ASSERT_TRUE(GfAssets::Instance()->AddAlias("gui", "gui"));
    GfImage* image = GfAssets::Instance()->GetImage("gui:tile.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 8);
    EXPECT_EQ(GfAssets::Instance()->GetImage("gui/tile.png"), image);
    EXPECT_EQ(GfAssets::Instance()->GetImage("gui/other.png")->GetWidth(), 8);
    EXPECT_NE(GfAssets::Instance()->GetImage("gui/other.png"), image);
}

TEST_F(GfImageLoading, NothingLoadsWithoutARenderer) {
    ASSERT_TRUE(folder.WritePng("a.png", 2, 2, [](int, int) { return Solid(1, 2, 3); }));
    renderer.reset();
    EXPECT_EQ(GfImageImpl::Create("a.png"), nullptr);
    EXPECT_EQ(GfAssets::Instance()->GetImage("a.png"), nullptr);
}

TEST_F(GfImageLoading, DescriptionsThatFailOrLoopStillLoadTheImage) {
    ASSERT_TRUE(folder.WritePng("a.png", 2, 2, [](int, int) { return Solid(1, 2, 3); }));
    ASSERT_TRUE(folder.WritePng("b.png", 5, 5, [](int, int) { return Solid(4, 5, 6); }));
    ASSERT_TRUE(folder.WritePng("noext", 3, 1, [](int, int) { return Solid(7, 8, 9); }));
    struct Case {
        const char* name;
        const char* image;
        const char* description;  // of a, or of the image itself
        int32_t width;
    };
    const Case cases[] = {
        {"unparsable", "a.png", "{image b.png}", 2},
        {"empty", "a.png", "", 2},
        {"names itself", "a.png", "{ subimage a.png }", 2},
        {"replacement of a file without extension", "noext", "{ image b.png }", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string base = c.image;
        size_t dot = base.rfind('.');
        std::string descriptionName = (dot == std::string::npos ? base : base.substr(0, dot));
        ASSERT_TRUE(folder.WriteText(descriptionName + ".meta.txt", c.description));
        std::unique_ptr<GfImageImpl> image(GfImageImpl::Create(c.image));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetWidth(), c.width);
        std::remove((folder.root + "/data/" + descriptionName + ".meta.txt").c_str());
    }
    // Two descriptions naming each other end, each with the other as its layer.
    ASSERT_TRUE(folder.WriteText("a.meta.txt", "{ subimage b.png }"));
    ASSERT_TRUE(folder.WriteText("b.meta.txt", "{ subimage a.png }"));
    std::unique_ptr<GfImageImpl> image(GfImageImpl::Create("a.png"));
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->GetSubImage(0), nullptr);
    EXPECT_EQ(image->GetSubImage(0)->GetWidth(), 5);
}

TEST_F(GfImageLoading, ArchiveMemberShadowsThePlainFile) {
    auto checker = [](int x, int y) {
        return (x + y) % 2 == 0 ? Solid(250, 10, 10) : GfColorRGBA(10, 250, 10, 128);
    };
    ASSERT_TRUE(folder.WritePng("screen/pic.png", 6, 3, checker));
    ASSERT_TRUE(folder.WritePng("screen/stored.png", 3, 6, checker));
    // The description inside the archive is never read.
    ASSERT_TRUE(folder.WriteText("screen/pic.meta.txt", "{ image stored.png }"));
    ASSERT_EQ(folder.RunInData("zip -q -9 screen.data screen/pic.png screen/pic.meta.txt && "
                               "zip -q -0 screen.data screen/stored.png"),
              0);
    // The plain files now differ: only the archive has the checker.
    ASSERT_TRUE(folder.WritePng("screen/pic.png", 1, 1, [](int, int) { return Solid(0, 0, 0); }));
    ASSERT_TRUE(
        folder.WritePng("screen/stored.png", 1, 1, [](int, int) { return Solid(0, 0, 0); }));
    std::remove((folder.root + "/data/screen/pic.meta.txt").c_str());
    ASSERT_TRUE(GfAssets::Instance()->MountArchive("screen.data"));

    for (const char* name : {"screen/pic.png", "screen/stored.png"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<GfImageImpl> image(GfImageImpl::Create(name));
        ASSERT_NE(image, nullptr);
        EXPECT_GT(image->GetWidth() * image->GetHeight(), 1);
        for (int y = 0; y < image->GetHeight(); ++y) {
            for (int x = 0; x < image->GetWidth(); ++x) {
                ASSERT_EQ(PotPixel(*image, x, y), checker(x, y)) << x << "," << y;
            }
        }
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(GfImageImpl::Create("screen/absent.png"), nullptr);
    std::string message = testing::internal::GetCapturedStdout();
    EXPECT_EQ(message.rfind("Failed to load image data/screen/absent.png : ", 0), 0u) << message;
}

TEST_F(GfImageLoading, FilesPastTheSizeCapAreRefused) {
    // Zeros: a member of this size deflates to almost nothing.
    const std::string command = "truncate -s " + std::to_string(kGfxMaxImageFileBytes + 1);
    ASSERT_EQ(folder.RunInData("mkdir -p screen && " + command + " screen/huge.png && " +
                               "zip -q -9 screen.data screen/huge.png && rm screen/huge.png && " +
                               command + " plain.png"),
              0);
    ASSERT_TRUE(GfAssets::Instance()->MountArchive("screen.data"));
    const std::string tail = " : larger than " + std::to_string(kGfxMaxImageFileBytes) + " bytes\n";
    for (const char* name : {"screen/huge.png", "plain.png"}) {
        SCOPED_TRACE(name);
        testing::internal::CaptureStdout();
        EXPECT_EQ(GfImageImpl::Create(name), nullptr);
        std::string prefix = name[0] == 's' ? "zip://" : "data/";
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Failed to load image " + prefix + name + tail);
    }
}

TEST_F(GfImageLoading, UndecodableFileFailsWithTheMessage) {
    ASSERT_TRUE(folder.WriteText("broken.png", "not a picture at all"));
    testing::internal::CaptureStdout();
    EXPECT_EQ(GfImageImpl::Create("broken.png"), nullptr);
    std::string message = testing::internal::GetCapturedStdout();
    EXPECT_EQ(message.rfind("Failed to load image data/broken.png : ", 0), 0u) << message;
}

TEST_F(GfImageLoading, RegistryKeepsConstructionOrder) {
    int32_t before = GfImageImpl::GetRegistryCount();
    auto a = std::make_unique<GfImageImpl>(true);
    auto b = std::make_unique<GfImageImpl>(true);
    auto c = std::make_unique<GfImageImpl>(true);
    b.reset();
    ASSERT_EQ(GfImageImpl::GetRegistryCount(), before + 2);
    EXPECT_EQ(GfImageImpl::GetRegistered(before), a.get());
    EXPECT_EQ(GfImageImpl::GetRegistered(before + 1), c.get());
    EXPECT_EQ(GfImageImpl::GetRegistered(before + 2), nullptr);
}

}  // namespace
