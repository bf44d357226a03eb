// Tests of image loading: power-of-two surfaces, descriptions, archives, failures, registry.
#include "gfx/runtime/gf_image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_image_header.h"
#include "gfx/core/gf_vec2.h"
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

// A PNG of 16384 x 16384 one-bit grey pixels, all black: a few tens of kilobytes that
// decode to gigabytes.
std::string PngBomb() {
    auto be32 = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 8), static_cast<char>(v)};
    };
    auto chunk = [&](const char* type, const std::string& body) {
        std::string typed = std::string(type, 4) + body;
        uLong crc =
            crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
        return be32(static_cast<uint32_t>(body.size())) + typed + be32(static_cast<uint32_t>(crc));
    };
    const uint32_t side = 16384;
    const std::string header = be32(side) + be32(side) + std::string("\x01\x00\x00\x00\x00", 5);
    // Each row: filter byte 0 and side / 8 bytes of pixels, all zero.
    std::string row(1 + side / 8, '\0');
    std::string compressed;
    z_stream z{};
    deflateInit(&z, 9);
    std::vector<unsigned char> out(1 << 16);
    for (uint32_t y = 0; y <= side; ++y) {
        z.next_in = reinterpret_cast<Bytef*>(row.data());
        z.avail_in = y < side ? static_cast<uInt>(row.size()) : 0;
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, y < side ? Z_NO_FLUSH : Z_FINISH);
            compressed.append(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return std::string("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", header) + chunk("IDAT", compressed) +
           chunk("IEND", "");
}

// The largest block SDL was asked for while installed (SDL's surfaces come from it).
struct LargestSdlAllocation {
    static inline size_t largest = 0;
    static inline SDL_malloc_func realMalloc = nullptr;
    static inline SDL_calloc_func realCalloc = nullptr;
    static inline SDL_realloc_func realRealloc = nullptr;
    static inline SDL_free_func realFree = nullptr;

    LargestSdlAllocation() {
        largest = 0;
        SDL_GetMemoryFunctions(&realMalloc, &realCalloc, &realRealloc, &realFree);
        SDL_SetMemoryFunctions(
            [](size_t n) { return realMalloc(Note(n)); },
            [](size_t count, size_t n) { return realCalloc(count, Note(count * n) / count); },
            [](void* p, size_t n) { return realRealloc(p, Note(n)); }, realFree);
    }
    ~LargestSdlAllocation() {
        SDL_SetMemoryFunctions(realMalloc, realCalloc, realRealloc, realFree);
    }
    static size_t Note(size_t n) {
        largest = n > largest ? n : largest;
        return n;
    }
};

TEST_F(GfImageLoading, SizeIsCheckedFromTheHeaderBeforeDecoding) {
    const std::string bomb = PngBomb();
    ASSERT_LT(bomb.size(), 300u * 1024);
    ASSERT_TRUE(folder.WriteText("bomb.png", bomb));
    ASSERT_TRUE(
        folder.WriteText("scan.tif", std::string("II*\0\x08\0\0\0", 8) + std::string(64, '\0')));
    ASSERT_TRUE(folder.WritePng("fine.png", 300, 10, [](int, int) { return Solid(1, 2, 3); }));
    struct Case {
        const char* name;
        const char* message;  // empty: it loads
    };
    const Case cases[] = {
        {"bomb.png", "Failed to create pow2 image\n"},
        {"scan.tif",
         "Failed to load image data/scan.tif : not an image whose size can be read before "
         "decoding\n"},
        {"fine.png", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStdout();
        LargestSdlAllocation watch;
        std::unique_ptr<GfImageImpl> image(GfImageImpl::Create(c.name));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
        EXPECT_EQ(image != nullptr, c.message[0] == '\0');
        // The surfaces of a 300 x 10 image at most: 512 x 16 pixels of 4 bytes.
        EXPECT_LE(LargestSdlAllocation::largest, 64u * 1024) << LargestSdlAllocation::largest;
    }
}

// The header reader agrees with real encoders.
TEST_F(GfImageLoading, HeaderSizesMatchWhatEncodersWrite) {
    const GfVec2i sizes[] = {GfVec2i(1, 1), GfVec2i(37, 21), GfVec2i(300, 7)};
    for (const GfVec2i& size : sizes) {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        SDL_FillRect(surface, nullptr, 0xff336699u);
        const std::string base = folder.root + "/data/enc";
        ASSERT_EQ(IMG_SavePNG(surface, (base + ".png").c_str()), 0);
        ASSERT_EQ(SDL_SaveBMP(surface, (base + ".bmp").c_str()), 0);
        ASSERT_EQ(IMG_SaveJPG(surface, (base + ".jpg").c_str(), 90), 0);
        SDL_FreeSurface(surface);
        for (const char* extension : {".png", ".bmp", ".jpg"}) {
            SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y) + extension);
            GfRef<GfFile_r> stream = CreateReadFile((std::string("enc") + extension).c_str());
            ASSERT_TRUE(stream);
            GfImageSize read;
            ASSERT_EQ(GfReadImageSize(*stream, &read), GfImageHeader::kSize);
            EXPECT_EQ(read.width, size.x);
            EXPECT_EQ(read.height, size.y);
        }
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
