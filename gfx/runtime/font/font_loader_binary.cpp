// CFontLoaderBinaryFormat: the BMFont binary form, version 3, little-endian, block by block.
#include <cstring>
#include <string>
#include <vector>

#include "gfx/runtime/font/bitmap_font.h"
#include "gfx/runtime/font/font_loader.h"

namespace acGraphics {

namespace {

constexpr uint8_t kVersion = 3;
constexpr uint32_t kCharRecordBytes = 20;
constexpr uint32_t kKerningRecordBytes = 10;

enum BlockType : uint8_t {
    kInfo = 1,
    kCommon = 2,
    kPages = 3,
    kChars = 4,
    kKerningPairs = 5,
};

// Fields of one block, read by offset; a field reaching past the block's end reads 0.
class Block {
public:
    Block(const std::vector<uint8_t>& bytes, uint32_t base, uint32_t size)
        : bytes_(bytes), base_(base), size_(size) {}

    uint32_t U8(uint32_t at) const { return at < size_ ? bytes_[base_ + at] : 0u; }
    uint32_t U16(uint32_t at) const { return Fits(at, 2) ? U8(at) | (U8(at + 1) << 8) : 0u; }
    int32_t S16(uint32_t at) const { return static_cast<int16_t>(static_cast<uint16_t>(U16(at))); }
    uint32_t U32(uint32_t at) const {
        return Fits(at, 4) ? U8(at) | (U8(at + 1) << 8) | (U8(at + 2) << 16) | (U8(at + 3) << 24)
                           : 0u;
    }
    int32_t S32(uint32_t at) const { return static_cast<int32_t>(U32(at)); }

private:
    bool Fits(uint32_t at, uint32_t count) const { return at <= size_ && size_ - at >= count; }

    const std::vector<uint8_t>& bytes_;
    uint32_t base_;
    uint32_t size_;
};

}  // namespace

int32_t CFontLoaderBinaryFormat::Load() {
    if (!stream_ || font_ == nullptr) {
        return -1;
    }
    // The whole file at once: every block is then read by its declared size, and a block that
    // runs past the end of the file is seen before any of it is used.
    std::vector<uint8_t> bytes;
    ReadRest(&bytes);
    const uint32_t fileSize = static_cast<uint32_t>(bytes.size());
    if (fileSize < 4 || bytes[0] != 'B' || bytes[1] != 'M' || bytes[2] != 'F' ||
        bytes[3] != kVersion) {
        return -1;
    }

    std::string name;
    uint32_t at = 4;
    while (at < fileSize) {
        const uint8_t type = bytes[at];
        if (fileSize - at < 5) {
            return -1;  // the size field is cut off
        }
        const uint32_t blockSize = Block(bytes, at + 1, 4).U32(0);
        const uint32_t base = at + 5;
        if (blockSize > fileSize - base) {
            return -1;  // runs past the end of the file
        }
        const Block block(bytes, base, blockSize);
        switch (type) {
            case kInfo:
                break;
            case kCommon:
                if (!SetMetrics(
                        static_cast<int32_t>(block.U16(0)), static_cast<int32_t>(block.U16(4)),
                        static_cast<int32_t>(block.U16(6)), static_cast<int32_t>(block.U16(8)))) {
                    return -1;
                }
                break;
            case kPages: {
                // Zero-terminated names until the block is full; a name without its zero ends it.
                int32_t page = 0;
                uint32_t p = 0;
                while (p < blockSize) {
                    const uint8_t* start = bytes.data() + base + p;
                    const void* zero = std::memchr(start, 0, blockSize - p);
                    if (zero == nullptr) {
                        break;
                    }
                    const uint32_t length =
                        static_cast<uint32_t>(static_cast<const uint8_t*>(zero) - start);
                    name.assign(reinterpret_cast<const char*>(start), length);
                    LoadPageImage(page++, name.c_str());
                    p += length + 1;
                }
                break;
            }
            case kChars:
                for (uint32_t r = 0; blockSize - r >= kCharRecordBytes; r += kCharRecordBytes) {
                    DefineGlyph(block.S32(r), static_cast<int32_t>(block.U16(r + 4)),
                                static_cast<int32_t>(block.U16(r + 6)),
                                static_cast<int32_t>(block.U16(r + 8)),
                                static_cast<int32_t>(block.U16(r + 10)), block.S16(r + 12),
                                block.S16(r + 14), block.S16(r + 16),
                                static_cast<int32_t>(block.U8(r + 18)),
                                static_cast<int32_t>(block.U8(r + 19)));
                }
                break;
            case kKerningPairs:
                for (uint32_t r = 0; blockSize - r >= kKerningRecordBytes;
                     r += kKerningRecordBytes) {
                    DefineKerningPair(block.S32(r), block.S32(r + 4), block.S16(r + 8));
                }
                break;
            default:
                return -1;  // what was loaded so far stays
        }
        at = base + blockSize;
    }
    return 0;
}

}  // namespace acGraphics
