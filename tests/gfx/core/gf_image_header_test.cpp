// Tests of the image header reader: the size each format declares, and headers that declare
// none. Files from real encoders are checked in tests/gfx/runtime/gf_image_test.cpp.
#include "gfx/core/gf_image_header.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The braces pick the character-list constructor, so zero bytes are kept and the string is four
// bytes long whatever the value. Be32(13) gives 00 00 00 0D.
std::string Be32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}
// Bits above the low 16 are dropped without notice. Jpeg passes appBytes + 2 here, so its segment
// can hold at most 65533 bytes.
std::string Be16(uint32_t v) {
    return {static_cast<char>(v >> 8), static_cast<char>(v)};
}
std::string Le16(uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8)};
}
// The low half goes first, so Le32(40) gives 28 00 00 00.
std::string Le32(uint32_t v) {
    return Le16(v & 0xFFFF) + Le16(v >> 16);
}

std::string Png(uint32_t w, uint32_t h) {
    // The explicit length on the last five bytes keeps their zeros, which a plain literal would
    // end at. The length 13 covers width, height and those five bytes. No checksum follows, so a
    // size is expected without one.
    return std::string("\x89PNG\r\n\x1A\n", 8) + Be32(13) + "IHDR" + Be32(w) + Be32(h) +
           std::string("\x08\x06\x00\x00\x00", 5);
}

// Start of image, an APP0 segment of `appBytes`, then a frame header.
std::string Jpeg(uint32_t w, uint32_t h, uint32_t appBytes = 14, char frame = '\xC2') {
    // A JPEG segment length counts its own two bytes but not the marker: 14 bytes of payload are
    // declared as 16.
    std::string app = std::string("\xFF\xE0", 2) + Be16(appBytes + 2) + std::string(appBytes, 'x');
    // Three 0xFF bytes come before the frame code; the extra ones are fill that a reader has to
    // skip. In the frame, height stands before width, the reverse of the arguments.
    return std::string("\xFF\xD8", 2) + app + "\xFF\xFF" + std::string("\xFF", 1) + frame +
           Be16(17) + "\x08" + Be16(h) + Be16(w) + std::string(12, '\0');
}

// Screen size, a global colour table of 4 entries, a comment extension, then a frame.
std::string Gif(uint32_t screenW, uint32_t screenH, uint32_t frameW, uint32_t frameH) {
    // The flag byte 0x81 below announces this table: the top bit says it is present and the low
    // three bits, 1, give 2^(1+1) = 4 entries of 3 bytes, so 12 bytes.
    std::string table(12, '\0');
    std::string comment = std::string("\x21\xFE\x03", 3) + "abc" + std::string(1, '\0');
    return std::string("GIF89a") + Le16(screenW) + Le16(screenH) + "\x81" + std::string(2, '\0') +
           table + comment + "\x2C" + Le16(0) + Le16(0) + Le16(frameW) + Le16(frameH) + "\0";
}

// The zeros after "BM" complete a 14-byte file header, and the last 28 complete the 40-byte info
// header. A negative height keeps its two's complement bits through the cast, which is how BMP
// marks rows stored top down.
std::string Bmp(int32_t w, int32_t h) {
    return std::string("BM") + std::string(12, '\0') + Le32(40) + Le32(static_cast<uint32_t>(w)) +
           Le32(static_cast<uint32_t>(h)) + std::string(28, '\0');
}

// The chunk name must be four characters, hence the trailing space in "VP8 ". Only the chunk's own
// length follows the body; the RIFF length is 100 for any body.
std::string WebP(const char* chunk, const std::string& body) {
    return std::string("RIFF") + Le32(100) + "WEBP" + chunk +
           Le32(static_cast<uint32_t>(body.size())) + body;
}

GfImageHeader Read(const std::string& bytes, GfImageSize* size) {
    GfRef<GfFile_r> stream = CreateMemoryReadFile(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                  static_cast<int32_t>(bytes.size()), false);
    if (!stream) {
        return GfImageHeader::kUnknownFormat;  // empty input
    }
    // Starting away from the beginning shows whether the reader finds the header by itself and
    // then puts the position back. Inputs of three bytes or fewer start at 0.
    stream->Seek(3 < stream->GetSize() ? 3 : 0, false);
    const int32_t position = stream->Tell();
    GfImageHeader result = GfReadImageSize(*stream, size);
    EXPECT_EQ(stream->Tell(), position) << "the position is kept";
    return result;
}

TEST(GfImageHeader, ReadsTheSizeEachFormatDeclares) {
    struct Case {
        const char* name;
        std::string bytes;
        int64_t width, height;
    };
    // VP8L packs width-1 and height-1 in 14 bits each after its signature byte.
    const uint32_t losslessBits = (300 - 1) | ((200 - 1) << 14);
    // Some expected sizes are derived. VP8X stores size minus one in 24 bits, so FF FF 00 is 65535
    // + 1. PCX stores inclusive corners, so 109 - 10 + 1 = 100 and 69 - 20 + 1 = 50. Both GIF
    // cases expect the larger of screen and frame.
    const Case cases[] = {
        {"PNG", Png(16384, 16384), 16384, 16384},
        {"PNG of the largest size it can declare", Png(0x7FFFFFFF, 1), 0x7FFFFFFF, 1},
        {"JPEG, progressive frame", Jpeg(640, 480), 640, 480},
        {"JPEG, baseline frame after a long segment", Jpeg(65535, 7, 60000, '\xC0'), 65535, 7},
        {"GIF frame larger than its screen", Gif(10, 10, 4000, 30), 4000, 30},
        {"GIF screen larger than its frame", Gif(300, 200, 10, 10), 300, 200},
        {"BMP", Bmp(37, 21), 37, 21},
        {"BMP top down", Bmp(37, -21), 37, 21},
        {"BMP core header",
         std::string("BM") + std::string(12, '\0') + Le32(12) + Le16(5) + Le16(6) +
             std::string(4, '\0'),
         5, 6},
        {"QOI", std::string("qoif") + Be32(12) + Be32(34) + "\x04\x00", 12, 34},
        {"WebP lossy", WebP("VP8 ", std::string(3, '\0') + "\x9D\x01\x2A" + Le16(800) + Le16(600)),
         800, 600},
        {"WebP lossless", WebP("VP8L", "\x2F" + Le32(losslessBits) + std::string(5, '\0')), 300,
         200},
        {"WebP extended",
         WebP("VP8X", std::string(4, '\0') + std::string("\xFF\xFF\x00\x0F\x00\x00", 6) +
                          std::string(2, '\0')),
         65536, 16},
        {"PCX", std::string("\x0A\x05\x01\x08", 4) + Le16(10) + Le16(20) + Le16(109) + Le16(69),
         100, 50},
        {"PNM with a comment", "P6\n# made by hand\n 640\t480\n255\n", 640, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GfImageSize size;
        // The size means something only with kSize, so a wrong result ends the test here.
        ASSERT_EQ(Read(c.bytes, &size), GfImageHeader::kSize);
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
}

TEST(GfImageHeader, HeadersWithoutAUsableSize) {
    struct Case {
        const char* name;
        std::string bytes;
        GfImageHeader result;
    };
    std::string jpegWithoutFrame = std::string("\xFF\xD8\xFF\xDA", 4) + std::string(20, '\0');
    std::string jpegLoop = std::string("\xFF\xD8", 2);
    for (int i = 0; i < 5000; ++i) {
        jpegLoop += std::string("\xFF\xE1", 2) + Be16(2);  // empty segments, never a frame
    }
    // kUnknownFormat is for a signature the reader does not take, kBroken for a known format
    // without a usable size. The short PNG ends right after its width, at byte 20. In "P5 640 48"
    // nothing ends the last number, so it could be the start of a longer one.
    const Case cases[] = {
        {"empty", "", GfImageHeader::kUnknownFormat},
        {"text", "not a picture at all", GfImageHeader::kUnknownFormat},
        {"TIFF", std::string("II*\0", 4) + std::string(20, '\0'), GfImageHeader::kUnknownFormat},
        {"PNG cut short", Png(5, 5).substr(0, 20), GfImageHeader::kBroken},
        {"PNG without IHDR first",
         std::string("\x89PNG\r\n\x1A\n", 8) + Be32(13) + "IDAT" + Be32(5) + Be32(5),
         GfImageHeader::kBroken},
        {"PNG of zero width", Png(0, 5), GfImageHeader::kBroken},
        {"JPEG with image data before a frame", jpegWithoutFrame, GfImageHeader::kBroken},
        {"JPEG of zero height", Jpeg(640, 0), GfImageHeader::kBroken},
        {"JPEG segment length below 2",
         std::string("\xFF\xD8\xFF\xE0", 4) + Be16(1) + std::string(10, '\0'),
         GfImageHeader::kBroken},
        {"JPEG of more segments than are walked", jpegLoop, GfImageHeader::kBroken},
        {"GIF without a frame", Gif(10, 10, 5, 5).substr(0, 30) + "\x3B", GfImageHeader::kBroken},
        {"GIF frame of zero width", Gif(10, 10, 0, 5), GfImageHeader::kBroken},
        {"BMP of negative width", Bmp(-37, 21), GfImageHeader::kBroken},
        {"BMP of the most negative height", Bmp(5, INT32_MIN),
         GfImageHeader::kSize},  // 2^31 rows: a size, refused by the loader's limit
        {"WebP with another chunk", WebP("ALPH", std::string(16, '\0')), GfImageHeader::kBroken},
        {"PCX with its corners swapped",
         std::string("\x0A\x05\x01\x08", 4) + Le16(100) + Le16(0) + Le16(10) + Le16(10),
         GfImageHeader::kBroken},
        {"PNM cut off in its height", "P5 640 48", GfImageHeader::kBroken},
        {"PNM with a number too long to be a size", "P5 123456789012 4\n", GfImageHeader::kBroken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GfImageSize size;
        EXPECT_EQ(Read(c.bytes, &size), c.result);
        // A failed read must leave zeros, so that a caller who ignores the result does not pick up
        // half a size.
        if (c.result != GfImageHeader::kSize) {
            EXPECT_EQ(size.width, 0);
            EXPECT_EQ(size.height, 0);
        }
    }
}

}  // namespace
