// Image header readers: one small function per format, each reading only what it needs.
#include "gfx/core/gf_image_header.h"

#include <cstring>

namespace {

// Segments (JPEG) and blocks (GIF) walked before the size must show up; real files need a
// handful.
constexpr int32_t kMaxWalkSteps = 4096;

bool ReadBytes(GfFile_r& stream, int64_t position, uint8_t* out, int32_t count) {
    if (position < 0 || position > INT32_MAX) {
        return false;
    }
    return stream.ReadAt(out, count, static_cast<int32_t>(position), true) == count;
}

uint32_t Be16(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 8 | p[1];
}
uint32_t Le16(const uint8_t* p) {
    return static_cast<uint32_t>(p[1]) << 8 | p[0];
}
uint32_t Be32(const uint8_t* p) {
    return Be16(p) << 16 | Be16(p + 2);
}
uint32_t Le32(const uint8_t* p) {
    return Le16(p + 2) << 16 | Le16(p);
}

GfImageHeader Sized(int64_t width, int64_t height, GfImageSize* size) {
    if (width < 1 || height < 1) {
        return GfImageHeader::kBroken;
    }
    size->width = width;
    size->height = height;
    return GfImageHeader::kSize;
}

// Signature, then the IHDR chunk first: length, type, width and height big-endian.
GfImageHeader Png(GfFile_r& stream, GfImageSize* size) {
    uint8_t b[24];
    if (!ReadBytes(stream, 0, b, 24) || std::memcmp(b + 12, "IHDR", 4) != 0) {
        return GfImageHeader::kBroken;
    }
    return Sized(Be32(b + 16), Be32(b + 20), size);
}

bool IsJpegFrameMarker(uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Segments from the start-of-image marker on, each but the standalone ones with a length,
// until a start-of-frame segment: precision, height, width.
GfImageHeader Jpeg(GfFile_r& stream, GfImageSize* size) {
    int64_t position = 2;
    for (int32_t step = 0; step < kMaxWalkSteps; ++step) {
        uint8_t b[2];
        if (!ReadBytes(stream, position, b, 2) || b[0] != 0xFF) {
            return GfImageHeader::kBroken;
        }
        const uint8_t marker = b[1];
        if (marker == 0xFF) {
            ++position;  // fill byte
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            position += 2;
            continue;
        }
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) {
            return GfImageHeader::kBroken;  // no frame before the image data
        }
        uint8_t segment[7];
        if (!ReadBytes(stream, position + 2, segment, IsJpegFrameMarker(marker) ? 7 : 2)) {
            return GfImageHeader::kBroken;
        }
        const uint32_t length = Be16(segment);
        if (length < 2) {
            return GfImageHeader::kBroken;
        }
        if (IsJpegFrameMarker(marker)) {
            return Sized(Be16(segment + 5), Be16(segment + 3), size);
        }
        position += 2 + length;
    }
    return GfImageHeader::kBroken;
}

// The logical screen, then blocks up to the first image descriptor: its frame is what the
// decoder allocates, and may be larger than the screen.
GfImageHeader Gif(GfFile_r& stream, GfImageSize* size) {
    uint8_t b[13];
    if (!ReadBytes(stream, 0, b, 13)) {
        return GfImageHeader::kBroken;
    }
    int64_t width = Le16(b + 6);
    int64_t height = Le16(b + 8);
    int64_t position = 13;
    if ((b[10] & 0x80) != 0) {
        position += 3 * (int64_t{2} << (b[10] & 0x07));  // global colour table
    }
    for (int32_t step = 0; step < kMaxWalkSteps; ++step) {
        uint8_t block[9];
        if (!ReadBytes(stream, position, block, 1)) {
            return GfImageHeader::kBroken;
        }
        if (block[0] == 0x2C) {
            if (!ReadBytes(stream, position + 1, block + 1, 8)) {
                return GfImageHeader::kBroken;
            }
            const int64_t frameWidth = Le16(block + 5);
            const int64_t frameHeight = Le16(block + 7);
            if (frameWidth < 1 || frameHeight < 1) {
                return GfImageHeader::kBroken;
            }
            return Sized(frameWidth > width ? frameWidth : width,
                         frameHeight > height ? frameHeight : height, size);
        }
        if (block[0] != 0x21) {
            return GfImageHeader::kBroken;  // the trailer, or not a block at all
        }
        // An extension: its label, then sub-blocks until an empty one.
        position += 2;
        for (;; ++step) {
            uint8_t length = 0;
            if (step >= kMaxWalkSteps || !ReadBytes(stream, position, &length, 1)) {
                return GfImageHeader::kBroken;
            }
            position += 1 + length;
            if (length == 0) {
                break;
            }
        }
    }
    return GfImageHeader::kBroken;
}

// The file header, then an OS/2 core header (16-bit sizes) or a Windows one (signed 32-bit;
// a negative height runs top down).
GfImageHeader Bmp(GfFile_r& stream, GfImageSize* size) {
    uint8_t b[26];
    if (!ReadBytes(stream, 0, b, 18)) {
        return GfImageHeader::kBroken;
    }
    const uint32_t headerSize = Le32(b + 14);
    if (headerSize == 12) {
        if (!ReadBytes(stream, 18, b + 18, 4)) {
            return GfImageHeader::kBroken;
        }
        return Sized(Le16(b + 18), Le16(b + 20), size);
    }
    if (headerSize < 16 || !ReadBytes(stream, 18, b + 18, 8)) {
        return GfImageHeader::kBroken;
    }
    const int64_t width = static_cast<int32_t>(Le32(b + 18));
    const int64_t height = static_cast<int32_t>(Le32(b + 22));
    return Sized(width, height < 0 ? -height : height, size);
}

GfImageHeader Qoi(GfFile_r& stream, GfImageSize* size) {
    uint8_t b[12];
    if (!ReadBytes(stream, 0, b, 12)) {
        return GfImageHeader::kBroken;
    }
    return Sized(Be32(b + 4), Be32(b + 8), size);
}

// RIFF, then the first chunk: a lossy frame header, a lossless one, or the extended header
// with the canvas size.
GfImageHeader WebP(GfFile_r& stream, GfImageSize* size) {
    uint8_t b[30];
    if (!ReadBytes(stream, 0, b, 30)) {
        return GfImageHeader::kBroken;
    }
    if (std::memcmp(b + 12, "VP8 ", 4) == 0) {
        if (b[23] != 0x9D || b[24] != 0x01 || b[25] != 0x2A) {
            return GfImageHeader::kBroken;
        }
        return Sized(Le16(b + 26) & 0x3FFF, Le16(b + 28) & 0x3FFF, size);
    }
    if (std::memcmp(b + 12, "VP8L", 4) == 0) {
        if (b[20] != 0x2F) {
            return GfImageHeader::kBroken;
        }
        const uint32_t bits = Le32(b + 21);
        return Sized((bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1, size);
    }
    if (std::memcmp(b + 12, "VP8X", 4) == 0) {
        const int64_t width = (Le16(b + 24) | static_cast<int64_t>(b[26]) << 16) + 1;
        const int64_t height = (Le16(b + 27) | static_cast<int64_t>(b[29]) << 16) + 1;
        return Sized(width, height, size);
    }
    return GfImageHeader::kBroken;
}

// The window's corners, inclusive.
GfImageHeader Pcx(GfFile_r& stream, GfImageSize* size) {
    uint8_t b[12];
    if (!ReadBytes(stream, 0, b, 12)) {
        return GfImageHeader::kBroken;
    }
    const int64_t width = static_cast<int64_t>(Le16(b + 8)) - Le16(b + 4) + 1;
    const int64_t height = static_cast<int64_t>(Le16(b + 10)) - Le16(b + 6) + 1;
    return Sized(width, height, size);
}

// "P1" to "P6", then width and height in decimal, separated by white space and comments.
GfImageHeader Pnm(GfFile_r& stream, GfImageSize* size) {
    constexpr int32_t kHeaderBytes = 1024;
    uint8_t text[kHeaderBytes];
    const int32_t count = stream.ReadAt(text, kHeaderBytes, 0, true);
    int32_t at = 2;
    int64_t values[2] = {0, 0};
    for (int64_t& value : values) {
        while (at < count && (text[at] == '#' || text[at] == ' ' || text[at] == '\t' ||
                              text[at] == '\r' || text[at] == '\n')) {
            if (text[at] == '#') {
                while (at < count && text[at] != '\n') {
                    ++at;
                }
            } else {
                ++at;
            }
        }
        const int32_t start = at;
        while (at < count && text[at] >= '0' && text[at] <= '9' && at - start < 9) {
            value = value * 10 + (text[at] - '0');
            ++at;
        }
        if (at == start || at >= count || (text[at] >= '0' && text[at] <= '9')) {
            return GfImageHeader::kBroken;  // no number, or cut off, or too long to be a size
        }
    }
    return Sized(values[0], values[1], size);
}

}  // namespace

GfImageHeader GfReadImageSize(GfFile_r& stream, GfImageSize* size) {
    *size = GfImageSize();
    uint8_t magic[16] = {};
    const int32_t count = stream.ReadAt(magic, 16, 0, true);
    auto starts = [&](const char* text, int32_t length) {
        return count >= length && std::memcmp(magic, text, static_cast<size_t>(length)) == 0;
    };
    if (starts("\x89PNG\r\n\x1A\n", 8)) {
        return Png(stream, size);
    }
    if (starts("\xFF\xD8\xFF", 3)) {
        return Jpeg(stream, size);
    }
    if (starts("GIF87a", 6) || starts("GIF89a", 6)) {
        return Gif(stream, size);
    }
    if (starts("BM", 2)) {
        return Bmp(stream, size);
    }
    if (starts("qoif", 4)) {
        return Qoi(stream, size);
    }
    if (starts("RIFF", 4) && count >= 12 && std::memcmp(magic + 8, "WEBP", 4) == 0) {
        return WebP(stream, size);
    }
    // As the decoder recognises it: versions 0, 2, 3 and 5, run-length encoded.
    if (count >= 3 && magic[0] == 0x0A &&
        (magic[1] == 0 || magic[1] == 2 || magic[1] == 3 || magic[1] == 5) && magic[2] == 1) {
        return Pcx(stream, size);
    }
    if (count >= 3 && magic[0] == 'P' && magic[1] >= '1' && magic[1] <= '6' &&
        std::strchr(" \t\r\n\v\f", magic[2]) != nullptr && magic[2] != 0) {
        return Pnm(stream, size);
    }
    return GfImageHeader::kUnknownFormat;
}
