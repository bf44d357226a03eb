// MurmurHash2 and the engine's key hash.
#include "gfx/core/gf_hash.h"

#include <cstring>

// Turns bytes into 32-bit keys: whole 4-byte blocks are mixed first, then the 1 to 3 bytes left
// over, then a final scramble. GfHashString runs this over a C string with the engine's seed.
uint32_t GfMurmurHash2(const void* data, int32_t length, uint32_t seed) {
    const uint32_t m = 0x5bd1e995u;
    const int r = 24;
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    if (bytes == nullptr || length < 0) {
        length = 0;
    }
    uint32_t h = seed ^ static_cast<uint32_t>(length);
    int32_t left = length;
    while (left >= 4) {
        // Byte assembly: independent of the host's byte order and of alignment.
        uint32_t k = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                     (static_cast<uint32_t>(bytes[2]) << 16) |
                     (static_cast<uint32_t>(bytes[3]) << 24);
        k *= m;
        k ^= k >> r;
        k *= m;
        h *= m;
        h ^= k;
        bytes += 4;
        left -= 4;
    }
    // The cases fall through so that a tail of 3 folds in bytes 2, 1 and 0 before the one
    // multiply; 7 bytes make one block and then case 3.
    switch (left) {
        case 3:
            h ^= static_cast<uint32_t>(bytes[2]) << 16;
            [[fallthrough]];
        case 2:
            h ^= static_cast<uint32_t>(bytes[1]) << 8;
            [[fallthrough]];
        case 1:
            h ^= static_cast<uint32_t>(bytes[0]);
            h *= m;
            break;
        default:
            break;
    }
    h ^= h >> 13;
    h *= m;
    h ^= h >> 15;
    return h;
}

uint32_t GfHashString(const char* text) {
    if (text == nullptr || text[0] == '\0') {
        return 0;
    }
    const size_t n = std::strlen(text);
    // Capped so that the cast cannot turn negative, which would be hashed as an empty input.
    return GfMurmurHash2(text, static_cast<int32_t>(n > 0x7fffffff ? 0x7fffffff : n), kGfHashSeed);
}
