// Tests of image loading: power-of-two surfaces, descriptions, archives, failures, registry.
#include "gfx/runtime/gf_image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>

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

// Alpha 255 keeps these colours apart from the padding of a power-of-two surface, which is (0, 0,
// 0, 0).
GfColorRGBA Solid(uint8_t r, uint8_t g, uint8_t b) {
    return GfColorRGBA(r, g, b, 255);
}

// Images load without GL here: a recording renderer takes the place of the context, so
// everything but the texture upload runs.
class GfImageLoading : public ::testing::Test {
protected:
    // SDL_Init(0) starts no subsystem, which is enough for surfaces. The renderer has to exist
    // before any image is created: without one, Create returns null.
    void SetUp() override {
        ASSERT_EQ(SDL_Init(0), 0);
        renderer.reset(GfxRenderer::CreateRecording(64, 64));
        GfAssets::Create();
        GfxInstallImageHooks();
    }
    // The assets go first, while the renderer their images were loaded with still exists, and SDL
    // goes last. Images held by a test's own pointers are gone by then, as the test body has
    // ended.
    void TearDown() override {
        GfAssets::Destroy();
        renderer.reset();
        SDL_Quit();
    }

    // Reads the stored bytes in the order r, g, b, a. The coordinates may lie in the padding
    // beyond the picture but must stay inside the power-of-two size, since nothing checks them
    // here.
    static GfColorRGBA PotPixel(const GfImageImpl& image, int x, int y) {
        const SDL_Surface* s = image.GetSurface();
        const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        return GfColorRGBA(p[0], p[1], p[2], p[3]);
    }

    GfImageFolder folder;
    std::unique_ptr<GfxRenderer> renderer;
};

TEST_F(GfImageLoading, CopiesIntoTransparentPowerOfTwoSurface) {
    // Red marks just the last column and blue the last row, so a copy that is one pixel short or
    // shifted shows up at (99, 10) or (10, 59).
    ASSERT_TRUE(folder.WritePng("wide.png", 100, 60, [](int x, int y) {
        return x == 99 ? Solid(255, 0, 0) : y == 59 ? Solid(0, 0, 255) : Solid(0, 255, 0);
    }));
    std::unique_ptr<GfImageImpl> image(GfImageImpl::Create("wide.png"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 100);
    EXPECT_EQ(image->GetHeight(), 60);
    EXPECT_EQ(image->GetPotWidth(), 128);
    EXPECT_EQ(image->GetPotHeight(), 64);
    // The scale is the padded size over the picture's size: 128 / 100 = 1.28 across and 64 / 60
    // down.
    EXPECT_FLOAT_EQ(image->GetScaleX(), 1.28f);
    EXPECT_FLOAT_EQ(image->GetScaleY(), 64.0f / 60.0f);
    EXPECT_EQ(image->GetPath(), GfString_c("wide.png"));
    EXPECT_EQ(PotPixel(*image, 99, 10), Solid(255, 0, 0));
    EXPECT_EQ(PotPixel(*image, 10, 59), Solid(0, 0, 255));
    // x = 100 and y = 60 are the first column and row outside the picture. They must be fully
    // transparent, or a filtered edge would pick up stray colour.
    EXPECT_EQ(PotPixel(*image, 100, 10), GfColorRGBA(0, 0, 0, 0));
    EXPECT_EQ(PotPixel(*image, 10, 60), GfColorRGBA(0, 0, 0, 0));
}

TEST(GfxPowerOfTwo, SmallestNotBelowWithinTheDriverLimit) {
    struct Case {
        int32_t size;
        int32_t max;
        int32_t pot;
    };
    // A result of 0 means that no power of two fits the limit, while size 0 still gives 1. 129
    // goes up to 256, and 4097 would need 8192, above 4096. The last two cases sit at the top of
    // int32_t: 1 << 30 is its largest power of two, and one more would need 1 << 31, which the
    // type cannot hold.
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
    // The limit of 256 is passed straight to the decoder, so the test does not depend on the
    // renderer's own limit. The height fits, 10 going to 16, but the width of 300 needs 512 and
    // that alone is enough to fail.
    EXPECT_FALSE(GfxDecodeImage(stream, "data/big.png", false, 256, &decoded));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to create pow2 image\n");
    // On failure the result holds no surface, so the caller has nothing to free.
    EXPECT_EQ(decoded.surface, nullptr);
}

TEST(GfImageDescriptionPath, ReplacesTheExtensionOfTheLastComponent) {
    struct Case {
        const char* path;
        const char* description;
    };
    // A dot counts as the start of an extension just in the last component: the one in gui.v2
    // belongs to a folder and stays. Of several dots the last one counts, so a.tar.png keeps its
    // .tar.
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
    // Each picture has a width of its own, 4, 8, 2 and 3, so a width is enough to tell which file
    // an image or layer came from.
    ASSERT_TRUE(folder.WritePng("gui/tile.png", 4, 4, [](int, int) { return Solid(255, 0, 0); }));
    ASSERT_TRUE(folder.WritePng("gui/other.png", 8, 2, [](int, int) { return Solid(0, 255, 0); }));
    ASSERT_TRUE(folder.WritePng("gui/n0.png", 2, 2, [](int, int) { return Solid(128, 128, 255); }));
    ASSERT_TRUE(folder.WritePng("gui/n2.png", 3, 3, [](int, int) { return Solid(9, 9, 9); }));
    // Names in a description are relative to the folder of the described image: other.png means
    // gui/other.png. The keyword is matched whatever its case, as SubImage shows.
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
    // The path follows the pixels: it names the replacing file, not the one that was asked for.
    EXPECT_EQ(image->GetPath(), GfString_c("gui/other.png"));
    EXPECT_EQ(PotPixel(*image, 0, 0), Solid(0, 255, 0));
    ASSERT_NE(image->GetSubImage(0), nullptr);
    EXPECT_EQ(image->GetSubImage(0)->GetWidth(), 2);
    // A layer that cannot be loaded keeps its place as null. Closing the gap would move n2.png
    // from index 2 to index 1, and users of the layers find them by index.
    EXPECT_EQ(image->GetSubImage(1), nullptr);
    ASSERT_NE(image->GetSubImage(2), nullptr);
    EXPECT_EQ(image->GetSubImage(2)->GetWidth(), 3);
    // The fourth subimage line, which names n0.png a second time, gives no layer.
    EXPECT_EQ(image->GetSubImage(3), nullptr);
}

TEST_F(GfImageLoading, AssetCacheHoldsAReplacedImageUnderItsOwnName) {
    ASSERT_TRUE(folder.WritePng("gui/tile.png", 4, 4, [](int, int) { return Solid(255, 0, 0); }));
    ASSERT_TRUE(folder.WritePng("gui/other.png", 8, 2, [](int, int) { return Solid(0, 255, 0); }));
    ASSERT_TRUE(folder.WriteText("gui/tile.meta.txt", "{ image other.png }"));
    ASSERT_TRUE(GfAssets::Instance()->AddAlias("gui", "gui"));
    // The alias turns gui:tile.png into gui/tile.png, so both spellings must reach the same cached
    // object.
    GfImage* image = GfAssets::Instance()->GetImage("gui:tile.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 8);
    EXPECT_EQ(GfAssets::Instance()->GetImage("gui/tile.png"), image);
    EXPECT_EQ(GfAssets::Instance()->GetImage("gui/other.png")->GetWidth(), 8);
    // The replaced image reports gui/other.png as its path, yet the cache must file it under the
    // name asked for. Filed by path, it would be handed out here in place of other.png's own
    // image, and with it any layers of tile.png's description.
    EXPECT_NE(GfAssets::Instance()->GetImage("gui/other.png"), image);
}

TEST_F(GfImageLoading, NothingLoadsWithoutARenderer) {
    ASSERT_TRUE(folder.WritePng("a.png", 2, 2, [](int, int) { return Solid(1, 2, 3); }));
    // The file exists and is a good PNG, so the missing renderer alone explains the null results.
    // TearDown resets the pointer again, which does nothing when it is already empty.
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
    // The widths tell the outcome: 2 is a.png's own picture and 5 is b.png's. In the first case
    // the braces touch the words, the text does not parse, and a.png keeps its pixels. The last
    // case shows that a replacement works for a name without an extension.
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
        // Gives the name the loader will look for: a.png becomes a, and noext stays whole. The
        // names here have no folder part, so the last dot is enough.
        std::string descriptionName = (dot == std::string::npos ? base : base.substr(0, dot));
        ASSERT_TRUE(folder.WriteText(descriptionName + ".meta.txt", c.description));
        std::unique_ptr<GfImageImpl> image(GfImageImpl::Create(c.image));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetWidth(), c.width);
        // Each case leaves no description behind, so the next one starts from plain pictures.
        std::remove((folder.root + "/data/" + descriptionName + ".meta.txt").c_str());
    }
    // Two descriptions naming each other end, each with the other as its layer.
    ASSERT_TRUE(folder.WriteText("a.meta.txt", "{ subimage b.png }"));
    ASSERT_TRUE(folder.WriteText("b.meta.txt", "{ subimage a.png }"));
    // Loading a.png loads b.png as its layer, and b.png's description names a.png again. Create
    // has to notice this and return; following the names blindly would recurse until the stack ran
    // out.
    std::unique_ptr<GfImageImpl> image(GfImageImpl::Create("a.png"));
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->GetSubImage(0), nullptr);
    EXPECT_EQ(image->GetSubImage(0)->GetWidth(), 5);
}

TEST_F(GfImageLoading, ArchiveMemberShadowsThePlainFile) {
    // Half the pixels have alpha 128, so a copy that blended them onto the transparent surface
    // would change their bytes and fail the comparison below.
    auto checker = [](int x, int y) {
        return (x + y) % 2 == 0 ? Solid(250, 10, 10) : GfColorRGBA(10, 250, 10, 128);
    };
    ASSERT_TRUE(folder.WritePng("screen/pic.png", 6, 3, checker));
    ASSERT_TRUE(folder.WritePng("screen/stored.png", 3, 6, checker));
    // The description inside the archive is never read.
    ASSERT_TRUE(folder.WriteText("screen/pic.meta.txt", "{ image stored.png }"));
    // The two runs add to one archive, asking zip for strong compression with -9 and for none with
    // -0, so that both ways of storing a member are read back.
    ASSERT_EQ(folder.RunInData("zip -q -9 screen.data screen/pic.png screen/pic.meta.txt && "
                               "zip -q -0 screen.data screen/stored.png"),
              0);
    // The plain files now differ: only the archive has the checker.
    ASSERT_TRUE(folder.WritePng("screen/pic.png", 1, 1, [](int, int) { return Solid(0, 0, 0); }));
    ASSERT_TRUE(
        folder.WritePng("screen/stored.png", 1, 1, [](int, int) { return Solid(0, 0, 0); }));
    // With the plain description gone, no file in the folder can redirect pic.png to another
    // picture.
    std::remove((folder.root + "/data/screen/pic.meta.txt").c_str());
    ASSERT_TRUE(GfAssets::Instance()->MountArchive("screen.data"));

    for (const char* name : {"screen/pic.png", "screen/stored.png"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<GfImageImpl> image(GfImageImpl::Create(name));
        ASSERT_NE(image, nullptr);
        // The plain files are 1 x 1 by now, so an area above 1 proves that the pixels came from
        // the archive.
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
    // rfind with position 0 tests for a prefix. The text after the colon gives the reason and is
    // left open, as its wording is not fixed here.
    EXPECT_EQ(message.rfind("Failed to load image data/screen/absent.png : ", 0), 0u) << message;
}

TEST_F(GfImageLoading, FilesPastTheSizeCapAreRefused) {
    // Zeros: a member of this size deflates to almost nothing.
    const std::string command = "truncate -s " + std::to_string(kGfxMaxImageFileBytes + 1);
    // The plain huge.png is removed once it is zipped, so just the member can be found under that
    // name, while plain.png stays outside the archive.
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
    // PNG stores its numbers with the highest byte first. The casts keep the low eight bits of
    // each shifted value.
    auto be32 = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 8), static_cast<char>(v)};
    };
    // A chunk is the length of its body, a four-letter type, the body and a CRC. The length leaves
    // out the type, while the CRC covers both type and body.
    auto chunk = [&](const char* type, const std::string& body) {
        std::string typed = std::string(type, 4) + body;
        uLong crc =
            crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
        return be32(static_cast<uint32_t>(body.size())) + typed + be32(static_cast<uint32_t>(crc));
    };
    const uint32_t side = 16384;
    // The last five bytes are depth 1, grey, and the standard compression, filter and no
    // interlacing. The explicit length is needed because the literal holds zero bytes, and without
    // it the string would end after the first byte.
    const std::string header = be32(side) + be32(side) + std::string("\x01\x00\x00\x00\x00", 5);
    // Each row: filter byte 0 and side / 8 bytes of pixels, all zero.
    std::string row(1 + side / 8, '\0');
    std::string compressed;
    z_stream z{};
    deflateInit(&z, 9);
    std::vector<unsigned char> out(1 << 16);
    // One pass more than there are rows: the last has no input and uses Z_FINISH, which makes zlib
    // write out what it still holds. The rows add up to 16384 * 2049 = 33570816 bytes before
    // compression.
    for (uint32_t y = 0; y <= side; ++y) {
        z.next_in = reinterpret_cast<Bytef*>(row.data());
        z.avail_in = y < side ? static_cast<uInt>(row.size()) : 0;
        // A full output buffer means that more may be waiting, so the same input is continued
        // until deflate leaves room to spare.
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
    // SDL takes plain function pointers, which cannot carry an object, so the state is static. Two
    // of these must not be alive at once: the second would save the first one's wrappers as the
    // real functions, and they would then call themselves.
    static inline size_t largest = 0;
    static inline SDL_malloc_func realMalloc = nullptr;
    static inline SDL_calloc_func realCalloc = nullptr;
    static inline SDL_realloc_func realRealloc = nullptr;
    static inline SDL_free_func realFree = nullptr;

    LargestSdlAllocation() {
        largest = 0;
        SDL_GetMemoryFunctions(&realMalloc, &realCalloc, &realRealloc, &realFree);
        // The wrappers note the size and pass the request on to the saved functions, so blocks may
        // be allocated before the swap and freed after it, or the other way round. The calloc
        // wrapper notes the total, count * n, as that is the size of the block.
        SDL_SetMemoryFunctions(
            [](size_t n) { return realMalloc(Note(n)); },
            [](size_t count, size_t n) { return realCalloc(count, Note(count * n) / count); },
            [](void* p, size_t n) { return realRealloc(p, Note(n)); }, realFree);
    }
    ~LargestSdlAllocation() {
        SDL_SetMemoryFunctions(realMalloc, realCalloc, realRealloc, realFree);
    }
    // Returns its argument unchanged so that it can stand inside the forwarded call.
    static size_t Note(size_t n) {
        largest = n > largest ? n : largest;
        return n;
    }
};

TEST_F(GfImageLoading, SizeIsCheckedFromTheHeaderBeforeDecoding) {
    const std::string bomb = PngBomb();
    // Checks the builder itself: the bomb proves something only if the file is small while the
    // picture it declares is huge.
    ASSERT_LT(bomb.size(), 300u * 1024);
    ASSERT_TRUE(folder.WriteText("bomb.png", bomb));
    // The first eight bytes are a TIFF header. Its zero bytes need the explicit length here, and
    // WriteText writes by size, so they reach the file.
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
        // Made anew for each case, which sets the largest size back to 0. It is declared before
        // the image so that the image is released first, while the wrappers are still in place.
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
    // Widths and heights differ in two of the sizes, so swapped fields show. 300 needs two bytes,
    // so a reader that takes the bytes in the wrong order or drops one shows as well.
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
            // The size is read from the open stream without decoding any pixels, so the loss in
            // JPEG does not matter here.
            ASSERT_EQ(GfReadImageSize(*stream, &read), GfImageHeader::kSize);
            EXPECT_EQ(read.width, size.x);
            EXPECT_EQ(read.height, size.y);
        }
    }
}

TEST_F(GfImageLoading, UndecodableFileFailsWithTheMessage) {
    ASSERT_TRUE(folder.WriteText("broken.png", "not a picture at all"));
    testing::internal::CaptureStdout();
    // The file can be opened, so this failure comes from its content and not from a missing name.
    // The reason after the colon is again left open.
    EXPECT_EQ(GfImageImpl::Create("broken.png"), nullptr);
    std::string message = testing::internal::GetCapturedStdout();
    EXPECT_EQ(message.rfind("Failed to load image data/broken.png : ", 0), 0u) << message;
}

TEST_F(GfImageLoading, RegistryKeepsConstructionOrder) {
    // Other images may be registered already, so positions are counted from here.
    int32_t before = GfImageImpl::GetRegistryCount();
    auto a = std::make_unique<GfImageImpl>(true);
    auto b = std::make_unique<GfImageImpl>(true);
    auto c = std::make_unique<GfImageImpl>(true);
    b.reset();
    ASSERT_EQ(GfImageImpl::GetRegistryCount(), before + 2);
    EXPECT_EQ(GfImageImpl::GetRegistered(before), a.get());
    // Removing b closes the gap: c moves from before + 2 to before + 1. An index just past the end
    // gives null, so the list can be walked until null.
    EXPECT_EQ(GfImageImpl::GetRegistered(before + 1), c.get());
    EXPECT_EQ(GfImageImpl::GetRegistered(before + 2), nullptr);
}

}  // namespace

namespace {

// A PNG of any form, written by libpng itself: `rows` holds the packed samples of each row.
struct PngForm {
    const char* what;
    int colorType;
    // Bits per sample, not per pixel: an rgba pixel at depth 16 takes 64 bits.
    int depth;
    bool interlaced;
    bool transparentColour;  // a tRNS chunk
};

std::string EncodePng(const PngForm& form, int width, int height,
                      const std::vector<std::vector<uint8_t>>& rows) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, so it has to be set before the calls
    // below. The result is then an empty string, which callers must check for.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::string();
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, size_t size) {
            static_cast<std::string*>(png_get_io_ptr(p))
                ->append(reinterpret_cast<char*>(data), size);
        },
        nullptr);
    png_set_IHDR(png, info, width, height, form.depth, form.colorType,
                 form.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[4] = {{10, 20, 30}, {200, 100, 50}, {0, 255, 0}, {255, 255, 255}};
    // Used for palette pictures alone, one alpha per entry: entry 0 is invisible, entry 1 about
    // half transparent and the other two opaque.
    png_byte alphas[4] = {0, 128, 255, 255};
    // The first sample of SampleRows, so that pixel (0, 0) is the transparent one.
    png_color_16 key = {};
    // The values follow from SampleRows in row 0: 0 * 29 + 7 = 7, 1 * 29 + 7 = 36 and 2 * 29 + 7 =
    // 65.
    key.gray = 7;
    key.red = 7;
    key.green = 36;
    key.blue = 65;
    if (form.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, palette, 4);
    }
    // The palette and the transparency have to be set before png_write_info, which writes the
    // chunks that come ahead of the pixels.
    if (form.transparentColour) {
        png_set_tRNS(png, info, alphas, form.colorType == PNG_COLOR_TYPE_PALETTE ? 4 : 0, &key);
    }
    png_write_info(png, info);
    std::vector<png_bytep> pointers;
    for (const std::vector<uint8_t>& row : rows) {
        pointers.push_back(const_cast<png_bytep>(row.data()));
    }
    // png_write_image makes the passes of an interlaced picture itself, so the rows are given
    // whole and in order for both kinds.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Samples for a 5 x 3 picture of the form, every byte different.
std::vector<std::vector<uint8_t>> SampleRows(const PngForm& form, int width, int height) {
    const int channels =
        form.colorType == PNG_COLOR_TYPE_GRAY || form.colorType == PNG_COLOR_TYPE_PALETTE ? 1
        : form.colorType == PNG_COLOR_TYPE_GRAY_ALPHA                                     ? 2
        : form.colorType == PNG_COLOR_TYPE_RGB                                            ? 3
                                                                                          : 4;
    // Rows are packed and rounded up to whole bytes: five pixels of a 2-bit palette give (10 + 7)
    // / 8 = 2 bytes, and five of 16-bit rgba give 40.
    const size_t rowBytes = (static_cast<size_t>(width) * channels * form.depth + 7) / 8;
    std::vector<std::vector<uint8_t>> rows(static_cast<size_t>(height),
                                           std::vector<uint8_t>(rowBytes));
    for (int y = 0; y < height; ++y) {
        for (size_t i = 0; i < rowBytes; ++i) {
            // Rows and columns step by different amounts, so shifted or swapped samples do not
            // match. Larger values wrap when cut to a byte, for example 2 * 53 + 19 * 29 + 7 = 664
            // becomes 152.
            const int value = y * 53 + static_cast<int>(i) * 29 + 7;
            // Palette samples must stay below 4, the number of entries. At depth 8 the remainder
            // sees to that. At depth 2 the byte 0x1B is 00 01 10 11 in binary, so it uses each of
            // the entries 0 to 3 once.
            rows[y][i] = static_cast<uint8_t>(form.colorType == PNG_COLOR_TYPE_PALETTE
                                                  ? (form.depth == 8 ? value % 4 : 0x1B)
                                                  : value);
        }
    }
    return rows;
}

// Copies w * 4 bytes of each row and leaves out what the pitch adds, so surfaces with different
// pitches can be compared. The surface must have 4 bytes a pixel.
std::vector<uint8_t> SurfaceBytes(const SDL_Surface* s) {
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels);
    std::vector<uint8_t> out;
    for (int y = 0; y < s->h; ++y) {
        out.insert(out.end(), p + y * s->pitch, p + y * s->pitch + s->w * 4);
    }
    return out;
}

// What the loader made of every image before it decoded PNGs itself: SDL2_image's surface
// copied, without blending, into a transparent power-of-two one.
std::vector<uint8_t> ThroughSdlImage(const std::string& file, int potWidth, int potHeight) {
    // An unreadable file gives an empty vector, which the caller catches by checking the size.
    SDL_Surface* decoded = IMG_Load(file.c_str());
    if (decoded == nullptr) {
        return {};
    }
    SDL_Surface* pot = SDL_CreateRGBSurface(0, potWidth, potHeight, 32, 0x000000FFu, 0x0000FF00u,
                                            0x00FF0000u, 0xFF000000u);
    // SDL turns blending on for surfaces with alpha, and a blended copy onto transparent pixels
    // would scale each colour by its alpha instead of keeping its bytes.
    SDL_SetSurfaceBlendMode(decoded, SDL_BLENDMODE_NONE);
    SDL_SetSurfaceBlendMode(pot, SDL_BLENDMODE_NONE);
    SDL_Rect destination = {0, 0, decoded->w, decoded->h};
    SDL_BlitSurface(decoded, nullptr, pot, &destination);
    std::vector<uint8_t> bytes = SurfaceBytes(pot);
    SDL_FreeSurface(pot);
    SDL_FreeSurface(decoded);
    return bytes;
}

}  // namespace

TEST_F(GfImageLoading, EveryPngFormGivesThePixelsSdlImageGives) {
    // The first four decode into the texture buffer directly, the rest through SDL2_image.
    const PngForm forms[] = {
        {"grey", PNG_COLOR_TYPE_GRAY, 8, false, false},
        {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
        {"rgb", PNG_COLOR_TYPE_RGB, 8, false, false},
        {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false},
        {"rgb with a transparent colour", PNG_COLOR_TYPE_RGB, 8, false, true},
        {"grey with a transparent colour", PNG_COLOR_TYPE_GRAY, 8, false, true},
        {"palette with alphas", PNG_COLOR_TYPE_PALETTE, 8, false, true},
        {"2-bit palette", PNG_COLOR_TYPE_PALETTE, 2, false, false},
        {"4-bit grey", PNG_COLOR_TYPE_GRAY, 4, false, false},
        {"16-bit rgba", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false},
        {"interlaced rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false},
    };
    for (const PngForm& form : forms) {
        SCOPED_TRACE(form.what);
        const std::string bytes = EncodePng(form, 5, 3, SampleRows(form, 5, 3));
        ASSERT_FALSE(bytes.empty());
        // The same name is written again for each form. That works because Create is called
        // directly here and not through the asset cache, which would return the first picture.
        ASSERT_TRUE(folder.WriteText("form.png", bytes));
        const std::vector<uint8_t> expected = ThroughSdlImage(folder.root + "/data/form.png", 8, 4);
        // 5 x 3 pads to 8 x 4, so 128 bytes are expected. A failed decode gives none and stops the
        // test here, before it could be compared with anything.
        ASSERT_EQ(expected.size(), 8u * 4u * 4u);
        std::unique_ptr<GfImageImpl> image(GfImageImpl::Create("form.png"));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetWidth(), 5);
        EXPECT_EQ(image->GetHeight(), 3);
        ASSERT_EQ(image->GetPotWidth(), 8);
        ASSERT_EQ(image->GetPotHeight(), 4);
        // The whole padded surface is compared, so stray bytes right of column 4 or below row 2
        // fail as well as wrong pixels.
        EXPECT_EQ(SurfaceBytes(image->GetSurface()), expected);
    }
}

TEST_F(GfImageLoading, PngChecksumsAreSkippedOnlyForBytesTheArchiveVerified) {
    const PngForm rgba = {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false};
    std::string bytes = EncodePng(rgba, 5, 3, SampleRows(rgba, 5, 3));
    // The four bytes before the type hold the length of the data. Skipping the type and that many
    // bytes, idat + 4 + length, lands on the first byte of the CRC.
    const size_t idat = bytes.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    const uint32_t length = (static_cast<uint8_t>(bytes[idat - 4]) << 24) |
                            (static_cast<uint8_t>(bytes[idat - 3]) << 16) |
                            (static_cast<uint8_t>(bytes[idat - 2]) << 8) |
                            static_cast<uint8_t>(bytes[idat - 1]);
    bytes[idat + 4 + length] ^= 0x5A;  // the chunk's CRC, not its data
    ASSERT_TRUE(folder.WriteText("screen/crc.png", bytes));
    ASSERT_EQ(folder.RunInData("zip -q -0 screen.data screen/crc.png"), 0);
    // Cut inside the image data: no check skipped makes that decodable.
    ASSERT_TRUE(folder.WriteText("screen/cut.png", bytes.substr(0, idat + 10)));
    ASSERT_EQ(folder.RunInData("zip -q -0 screen.data screen/cut.png"), 0);

    testing::internal::CaptureStdout();
    // The archive exists but is not mounted yet, so this reads the plain file. Nothing has vouched
    // for its bytes, and the wrong CRC must be fatal.
    EXPECT_EQ(GfImageImpl::Create("screen/crc.png"), nullptr);
    std::string message = testing::internal::GetCapturedStdout();
    EXPECT_EQ(message.rfind("Failed to load image data/screen/crc.png : ", 0), 0u) << message;

    ASSERT_TRUE(GfAssets::Instance()->MountArchive("screen.data"));
    // The same bytes now come from the archive, whose own CRC for the member covers them, so the
    // chunk's CRC is not consulted.
    std::unique_ptr<GfImageImpl> image(GfImageImpl::Create("screen/crc.png"));
    ASSERT_NE(image, nullptr);
    const std::vector<std::vector<uint8_t>> rows = SampleRows(rgba, 5, 3);
    // Pixel 4 of a row starts at byte 4 * 4 = 16. It is the last pixel of the last row, so the
    // picture was decoded to its end.
    EXPECT_EQ(PotPixel(*image, 4, 2),
              GfColorRGBA(rows[2][16], rows[2][17], rows[2][18], rows[2][19]));
    EXPECT_EQ(PotPixel(*image, 5, 2), GfColorRGBA(0, 0, 0, 0));

    testing::internal::CaptureStdout();
    EXPECT_EQ(GfImageImpl::Create("screen/cut.png"), nullptr);
    message = testing::internal::GetCapturedStdout();
    EXPECT_EQ(message.rfind("Failed to load image zip://screen/cut.png : ", 0), 0u) << message;
}

TEST(GfxHalveRgba, EachTexelIsTheRoundedMeanOfTheTexelsItCovers) {
    struct Case {
        const char* what;
        int32_t width, height;
        std::vector<uint8_t> source, expected;
    };
    const Case cases[] = {
        // 4 x 2 to 2 x 1, each channel on its own: 10 / 4 gives 3, 2 / 4 rounds up to 1,
        // 1 / 4 down to 0, four times 255 stays 255.
        {"square blocks",
         4,
         2,
         {1, 0, 255, 0, 2, 1, 255, 0, 9, 0, 0, 1, 9, 0, 0, 1,  //
          3, 0, 255, 1, 4, 1, 255, 0, 9, 0, 0, 0, 9, 0, 0, 1},
         {3, 1, 255, 0, 9, 0, 0, 1}},
        // A row of 1 stays 1 high: pairs side by side, 1.5 rounds up.
        {"row",
         4,
         1,
         {1, 2, 3, 4, 2, 3, 4, 5, 0, 0, 0, 255, 0, 0, 0, 0},
         {2, 3, 4, 5, 0, 0, 0, 128}},
        // A column of 1 stays 1 wide: pairs one above the other.
        {"column",
         1,
         4,
         {10, 20, 30, 40, 11, 21, 31, 41, 255, 255, 255, 255, 254, 254, 254, 254},
         {11, 21, 31, 41, 255, 255, 255, 255}},
        {"2 x 2 to 1 x 1", 2, 2, {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 255, 1, 1, 1}, {64, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Four bytes more than the level needs, filled with a marker, stand behind the output to
        // show a write past its end.
        std::vector<uint8_t> out(c.expected.size() + 4, 0xEE);
        GfxHalveRgba(c.source.data(), c.width, c.height, out.data());
        EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.end() - 4), c.expected);
        EXPECT_EQ(out.back(), 0xEE);  // nothing written past the level
    }
}

TEST(GfxHalveRgba, WideRowsGiveTheSameMeansAsTexelByTexel) {
    // Wide rows go four texels at a time; 10 also leaves one over for the plain loop.
    for (int32_t width : {8, 10, 64}) {
        SCOPED_TRACE(width);
        const int32_t height = 4;
        std::vector<uint8_t> source(static_cast<size_t>(width) * height * 4);
        // A fixed seed gives the same bytes on each run, so a failure can be repeated. The top
        // byte is taken because the low bits of such a generator repeat after few steps.
        uint32_t seed = 12345;
        for (uint8_t& byte : source) {
            seed = seed * 1103515245u + 12345u;
            byte = static_cast<uint8_t>(seed >> 24);
        }
        const int32_t outWidth = width / 2;
        std::vector<uint8_t> expected(static_cast<size_t>(outWidth) * 2 * 4);
        for (int32_t y = 0; y < 2; ++y) {
            for (int32_t x = 0; x < outWidth; ++x) {
                for (int c = 0; c < 4; ++c) {
                    // Fetches one channel of the source texel at (sx, sy). Output texel (1, 0),
                    // for example, reads columns 2 and 3 of rows 0 and 1.
                    auto at = [&](int32_t sx, int32_t sy) {
                        return source[(static_cast<size_t>(sy) * width + sx) * 4 + c];
                    };
                    const int sum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) +
                                    at(2 * x + 1, 2 * y + 1);
                    // Adding 2 before dividing by 4 rounds halves up: a sum of 5 gives 1 and a sum
                    // of 6 gives 2. The largest sum, 4 * 255 = 1020, gives 255, so the result fits
                    // a byte.
                    expected[(static_cast<size_t>(y) * outWidth + x) * 4 + c] =
                        static_cast<uint8_t>((sum + 2) / 4);
                }
            }
        }
        std::vector<uint8_t> out(expected.size());
        GfxHalveRgba(source.data(), width, height, out.data());
        EXPECT_EQ(out, expected);
    }
}
