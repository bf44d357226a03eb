// PNG decoding with libpng: rows land in the power-of-two buffer, with no surface in between.
#include "gfx/runtime/platform/gfx_png.h"

#include <SDL.h>
#include <png.h>

#include <csetjmp>
#include <cstdlib>

namespace {

// The callback has no return value, so a short read is reported through png_error, which ends in
// OnError. The length is checked first because Read takes a 32-bit count.
void ReadFromStream(png_structp png, png_bytep data, size_t length) {
    GfFile_r* stream = static_cast<GfFile_r*>(png_get_io_ptr(png));
    if (length > static_cast<size_t>(INT32_MAX) ||
        stream->Read(data, static_cast<int32_t>(length)) != static_cast<int32_t>(length)) {
        png_error(png, "the file ends early");
    }
}

// libpng does not allow an error handler to return. The jump lands at the setjmp in Decode, after
// the message has been put into SDL's error text.
[[noreturn]] void OnError(png_structp png, png_const_charp message) {
    SDL_SetError("%s", message);
    png_longjmp(png, 1);
}

// Given to libpng so that its default handler does not print warnings; decoding goes on after one.
void OnWarning(png_structp, png_const_charp) {}

// Rewinds whatever the outcome, since both Decode and the general decoder expect the stream at its
// start.
bool IsPng(GfFile_r& stream) {
    png_byte signature[8] = {};
    const bool read = stream.Read(signature, 8) == 8;
    stream.Seek(0, false);
    return read && png_sig_cmp(signature, 0, 8) == 0;
}

// Everything libpng may jump out of lives here, with no object that needs destroying.
GfxPngResult Decode(png_structp png, png_infop info, GfFile_r& stream, bool checked,
                    const GfxPngPixels& want, uint8_t** pixels) {
    // The pointer itself is volatile because it changes after setjmp; an ordinary local would be
    // indeterminate after the jump. `*pixels` lives in the caller, which frees it on failure.
    png_bytep* volatile rows = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        std::free(rows);
        return GfxPngResult::kFailed;
    }
    png_set_read_fn(png, &stream, ReadFromStream);
    if (checked) {
        png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
        // Where libpng lacks this option, the zlib checksum is still verified.
        png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    }
    png_read_info(png, info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int colorType = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colorType, &interlace, nullptr, nullptr);
    // Refusing a form here, before the buffer is allocated, leaves the caller just a rewind to do.
    if (width != static_cast<png_uint_32>(want.width) ||
        height != static_cast<png_uint_32>(want.height) || depth != 8 ||
        interlace != PNG_INTERLACE_NONE || (colorType & PNG_COLOR_MASK_PALETTE) != 0 ||
        png_get_valid(png, info, PNG_INFO_tRNS) != 0) {
        return GfxPngResult::kNotHandled;
    }
    // The conversions must be set before png_read_update_info, which works out the new row size.
    // Grey goes from one channel to three, and the filler makes four.
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) {
        png_set_gray_to_rgb(png);
    }
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0) {
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_read_update_info(png, info);
    const size_t pitch = static_cast<size_t>(want.potWidth) * 4;
    // libpng writes this many bytes per row, so a larger value would run past the space meant for
    // it.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) {
        png_error(png, "unexpected row size");
    }
    // calloc: fresh pages come zeroed, so the padding costs nothing to clear.
    *pixels = static_cast<uint8_t*>(std::calloc(pitch, static_cast<size_t>(want.potHeight)));
    rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
    if (*pixels == nullptr || rows == nullptr) {
        png_error(png, "out of memory");
    }
    // Rows start a padded pitch apart: an image 100 wide in a buffer 128 wide fills 400 of each
    // 512 bytes, and the other 112 stay zero.
    for (png_uint_32 y = 0; y < height; ++y) {
        rows[y] = *pixels + pitch * y;
    }
    png_read_image(png, rows);
    // Reads to the end chunk, so a file cut off after its pixels still fails.
    png_read_end(png, nullptr);
    std::free(rows);
    return GfxPngResult::kDecoded;
}

}  // namespace

GfxPngResult GfxDecodePng(GfFile_r& stream, int32_t width, int32_t height, int32_t potWidth,
                          int32_t potHeight, bool checked, GfxPngPixels* out) {
    *out = GfxPngPixels();
    if (!IsPng(stream)) {
        return GfxPngResult::kNotHandled;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        // Also accepts a null `png`, so one branch serves both failed creations.
        png_destroy_read_struct(&png, nullptr, nullptr);
        SDL_SetError("out of memory");
        return GfxPngResult::kFailed;
    }
    GfxPngPixels want;
    want.width = width;
    want.height = height;
    want.potWidth = potWidth;
    want.potHeight = potHeight;
    uint8_t* pixels = nullptr;
    const GfxPngResult result = Decode(png, info, stream, checked, want, &pixels);
    png_destroy_read_struct(&png, &info, nullptr);
    // The buffer may exist already when decoding fails; if not, `pixels` is null and free does
    // nothing.
    if (result != GfxPngResult::kDecoded) {
        std::free(pixels);
        if (result == GfxPngResult::kNotHandled) {
            stream.Seek(0, false);
        }
        return result;
    }
    want.pixels = pixels;
    *out = want;
    return result;
}
