// libFuzzer target for the PNG decoder: any bytes either decode into a buffer of the declared
// size with transparent padding, are left to the general decoder with the stream rewound, or
// fail; with and without the checksums.
//
// Input: a PNG file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "gfx/core/gf_image_header.h"
#include "gfx/runtime/platform/gfx_png.h"
#include "gfx/runtime/platform/gfx_texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr int32_t kMaxSide = 512;  // enough for every form; keeps each run small
    if (size == 0 || size > (1u << 20)) {
        return 0;
    }
    GfRef<GfFile_r> stream = CreateMemoryReadFile(data, static_cast<int32_t>(size), false);
    GfImageSize declared;
    if (!stream || GfReadImageSize(*stream, &declared) != GfImageHeader::kSize ||
        declared.width > kMaxSide || declared.height > kMaxSide) {
        return 0;
    }
    const int32_t width = static_cast<int32_t>(declared.width);
    const int32_t height = static_cast<int32_t>(declared.height);
    const int32_t potWidth = GfxPowerOfTwo(width, kMaxSide);
    const int32_t potHeight = GfxPowerOfTwo(height, kMaxSide);
    for (bool checked : {false, true}) {
        stream->Seek(0, false);
        GfxPngPixels out;
        const GfxPngResult result =
            GfxDecodePng(*stream, width, height, potWidth, potHeight, checked, &out);
        if (result == GfxPngResult::kDecoded) {
            if (out.pixels == nullptr || out.width != width || out.height != height ||
                out.potWidth != potWidth || out.potHeight != potHeight) {
                __builtin_trap();
            }
            // Everything right of and below the picture stays transparent black.
            for (int32_t y = 0; y < potHeight; ++y) {
                for (int32_t x = y < height ? width : 0; x < potWidth; ++x) {
                    const uint8_t* p = out.pixels + (static_cast<size_t>(y) * potWidth + x) * 4;
                    if ((p[0] | p[1] | p[2] | p[3]) != 0) {
                        __builtin_trap();
                    }
                }
            }
            std::free(out.pixels);
        } else if (out.pixels != nullptr ||
                   (result == GfxPngResult::kNotHandled && stream->Tell() != 0)) {
            __builtin_trap();
        }
    }
    return 0;
}
