// String hashing: MurmurHash2 and the engine's key hash GfHashString.
#pragma once

#include <cstdint>

// The seed every engine key is hashed with.
constexpr uint32_t kGfHashSeed = 0x21357394u;

// The published 32-bit MurmurHash2 over `length` bytes (blocks read little-endian).
uint32_t GfMurmurHash2(const void* data, int32_t length, uint32_t seed);

// Key of assets, animations, layers, texts and factories: 0 for null or "", else
// MurmurHash2 of the bytes before the terminator with kGfHashSeed.
uint32_t GfHashString(const char* text);
