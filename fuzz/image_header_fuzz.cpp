// libFuzzer target for the image header reader: any bytes give a size of at least 1 x 1 or
// none, read within the input, and leave the stream where it was.
//
// Input: the first bytes of an image file.
#include "gfx/core/gf_image_header.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > (1u << 20)) {
        return 0;
    }
    GfRef<GfFile_r> stream = CreateMemoryReadFile(data, static_cast<int32_t>(size), false);
    if (!stream) {
        return 0;
    }
    const int32_t position = static_cast<int32_t>(size / 2);
    stream->Seek(position, false);
    GfImageSize read;
    const GfImageHeader header = GfReadImageSize(*stream, &read);
    if (stream->Tell() != position) {
        __builtin_trap();
    }
    const bool sized = header == GfImageHeader::kSize;
    if (sized != (read.width >= 1 && read.height >= 1) ||
        (!sized && (read.width != 0 || read.height != 0)) || read.width > (int64_t{1} << 32) ||
        read.height > (int64_t{1} << 32)) {
        __builtin_trap();
    }
    return 0;
}
