// Decoding images into power-of-two surfaces, their mipmaps, and texture uploads.
#include "gfx/runtime/platform/gfx_texture.h"

#include <GL/glew.h>
#include <SDL.h>
#include <SDL_image.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "gfx/core/gf_image_header.h"
#include "gfx/runtime/platform/gfx_png.h"

namespace {

// SDL reads the asset manager's stream in place, without a copy of its own.
Sint64 StreamSize(SDL_RWops* rw) {
    // OpenStreamRw stored the stream in data1, and the other callbacks fetch it from there too.
    return static_cast<GfFile_r*>(rw->hidden.unknown.data1)->GetSize();
}

// Turns SDL's three origins into one absolute position: in a 100-byte stream, offset -4 from the
// end gives 96.
Sint64 StreamSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    GfFile_r* stream = static_cast<GfFile_r*>(rw->hidden.unknown.data1);
    Sint64 base = 0;
    if (whence == RW_SEEK_CUR) {
        base = stream->Tell();
    } else if (whence == RW_SEEK_END) {
        base = stream->GetSize();
    }
    Sint64 target = base + offset;
    // The position just past the last byte is allowed. SDL_SetError returns -1, which is also what
    // SDL expects from a failed seek.
    if (target < 0 || target > stream->GetSize() ||
        !stream->Seek(static_cast<int32_t>(target), false)) {
        return SDL_SetError("seek outside the image stream");
    }
    return target;
}

size_t StreamRead(SDL_RWops* rw, void* buffer, size_t size, size_t count) {
    // Keeps the divisions by size below away from zero.
    if (size == 0 || count == 0) {
        return 0;
    }
    GfFile_r* stream = static_cast<GfFile_r*>(rw->hidden.unknown.data1);
    size_t wanted = size * count;
    // Dividing back reveals a product that wrapped around, and the second test keeps the cast to
    // int32_t exact.
    if (wanted / size != count || wanted > static_cast<size_t>(INT32_MAX)) {
        return 0;
    }
    int32_t got = stream->Read(buffer, static_cast<int32_t>(wanted));
    // SDL counts whole items: 10 bytes read in items of 4 are reported as 2.
    return got > 0 ? static_cast<size_t>(got) / size : 0;
}

// The stream is read-only, so a write reports 0 items written.
size_t StreamWrite(SDL_RWops*, const void*, size_t, size_t) {
    return 0;
}

// Frees only SDL's record. The stream was lent and stays with its owner, the GfRef held by the
// caller of GfxDecodeImage.
int StreamClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

// The stream must outlive the returned record, which keeps a bare pointer to it.
SDL_RWops* OpenStreamRw(GfFile_r* stream) {
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) {
        return nullptr;
    }
    rw->size = StreamSize;
    rw->seek = StreamSeek;
    rw->read = StreamRead;
    rw->write = StreamWrite;
    rw->close = StreamClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = stream;
    return rw;
}

}  // namespace

// The smallest power of two not below size, or 0 when that exceeds maxSize. With a limit of 2048,
// 300 gives 512 and 3000 gives 0.
int32_t GfxPowerOfTwo(int32_t size, int32_t maxSize) {
    int32_t pot = 1;
    while (pot < size) {
        // Tested before doubling, so pot can neither pass the limit nor overflow.
        if (pot > maxSize / 2) {
            return 0;
        }
        pot *= 2;
    }
    return pot <= maxSize ? pot : 0;
}

bool GfxImageSizeFits(int64_t width, int64_t height, int32_t maxTextureSize) {
    // Must come before the casts below, which are exact only for sides within the int32_t limit.
    if (width < 1 || height < 1 || width > maxTextureSize || height > maxTextureSize) {
        return false;
    }
    // Kept in 64 bits so that the product cannot overflow. A side can pass the first test and
    // still give 0 here when the limit is no power of two: 600 under a limit of 1000 would need
    // 1024.
    const int64_t potWidth = GfxPowerOfTwo(static_cast<int32_t>(width), maxTextureSize);
    const int64_t potHeight = GfxPowerOfTwo(static_cast<int32_t>(height), maxTextureSize);
    return potWidth > 0 && potHeight > 0 && potWidth * potHeight <= kGfxMaxImagePixels;
}

namespace {

// A power-of-two surface over calloc'd pixels: fresh pages come zeroed, so the transparent
// padding needs no fill. GfxFreeSurface frees the pixels with the surface.
SDL_Surface* WrapPotPixels(uint8_t* pixels, int32_t potWidth, int32_t potHeight) {
    // Bytes R, G, B, A in memory on a little-endian machine.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels, potWidth, potHeight, 32, potWidth * 4, SDL_PIXELFORMAT_ABGR8888);
    // The pixels belong to this function from the call on, so callers do not free them when it
    // returns null.
    if (surface == nullptr) {
        std::free(pixels);
    }
    return surface;
}

SDL_Surface* CreatePotSurface(int32_t potWidth, int32_t potHeight) {
    uint8_t* pixels = static_cast<uint8_t*>(
        std::calloc(static_cast<size_t>(potWidth) * 4, static_cast<size_t>(potHeight)));
    return pixels != nullptr ? WrapPotPixels(pixels, potWidth, potHeight) : nullptr;
}

// Reads SDL's last error, so the reason must be set before the call. The quiet flag silences these
// messages only; the "pow2" ones are printed regardless.
void PrintLoadFailure(bool quiet, const char* displayName) {
    if (!quiet) {
        std::printf("Failed to load image %s : %s\n", displayName, SDL_GetError());
    }
}

}  // namespace

// Checks the size in the header, tries the PNG decoder, and leaves what that does not handle to
// SDL_image, whose result is copied into a power-of-two surface. On failure out stays in its reset
// state; on success the caller owns out->surface and frees it with GfxFreeSurface.
bool GfxDecodeImage(const GfRef<GfFile_r>& stream, const char* displayName, bool quiet,
                    int32_t maxTextureSize, GfxDecodedImage* out, bool checked) {
    *out = GfxDecodedImage();
    SDL_Surface* decoded = nullptr;
    if (!stream) {
        SDL_SetError("cannot open the file");
    } else if (stream->GetSize() > kGfxMaxImageFileBytes) {
        SDL_SetError("larger than %d bytes", kGfxMaxImageFileBytes);
    } else {
        GfImageSize declared;
        const GfImageHeader header = GfReadImageSize(*stream, &declared);
        if (header == GfImageHeader::kUnknownFormat) {
            SDL_SetError("not an image whose size can be read before decoding");
        } else if (header == GfImageHeader::kBroken) {
            SDL_SetError("no image size in its header");
        } else if (!GfxImageSizeFits(declared.width, declared.height, maxTextureSize)) {
            // Decided on the declared size, so an oversized image is turned away before any pixels
            // are decoded.
            std::printf("Failed to create pow2 image\n");
            return false;
        } else {
            // Reading the header may have moved the position, and the decoders start at the first
            // byte.
            stream->Seek(0, false);
            const int32_t width = static_cast<int32_t>(declared.width);
            const int32_t height = static_cast<int32_t>(declared.height);
            GfxPngPixels png;
            const GfxPngResult result =
                GfxDecodePng(*stream, width, height, GfxPowerOfTwo(width, maxTextureSize),
                             GfxPowerOfTwo(height, maxTextureSize), checked, &png);
            if (result == GfxPngResult::kDecoded) {
                // These pixels already have the padded power-of-two layout, so the copy further
                // down is not needed.
                out->surface = WrapPotPixels(png.pixels, png.potWidth, png.potHeight);
                if (out->surface == nullptr) {
                    std::printf("Failed to create pow2 image\n");
                    return false;
                }
                out->width = png.width;
                out->height = png.height;
                out->potWidth = png.potWidth;
                out->potHeight = png.potHeight;
                return true;
            }
            // Only kNotHandled goes on to SDL_image. Other failures leave decoded null and end in
            // the load failure message below.
            SDL_RWops* rw =
                result == GfxPngResult::kNotHandled ? OpenStreamRw(stream.Get()) : nullptr;
            if (rw != nullptr) {
                // The 1 makes SDL_image close the record, on failure as well, which runs
                // StreamClose.
                decoded = IMG_Load_RW(rw, 1);
            }
        }
    }
    if (decoded == nullptr) {
        PrintLoadFailure(quiet, displayName);
        return false;
    }
    // Either value may be 0 here; they are used only once GfxImageSizeFits has accepted the size.
    int32_t potWidth = GfxPowerOfTwo(decoded->w, maxTextureSize);
    int32_t potHeight = GfxPowerOfTwo(decoded->h, maxTextureSize);
    SDL_Surface* pot = nullptr;
    // The decoder's own size, should it differ from the header's.
    if (GfxImageSizeFits(decoded->w, decoded->h, maxTextureSize)) {
        pot = CreatePotSurface(potWidth, potHeight);
    }
    if (pot == nullptr) {
        std::printf("Failed to create pow2 image\n");
        SDL_FreeSurface(decoded);
        return false;
    }
    // With blending on, the blit would mix the colours with the transparent target; switched off,
    // it copies all four channels as they are.
    SDL_SetSurfaceBlendMode(decoded, SDL_BLENDMODE_NONE);
    SDL_SetSurfaceBlendMode(pot, SDL_BLENDMODE_NONE);
    // The image sits in the top left corner and the rest stays transparent: 300 x 200 lies in a
    // surface of 512 x 256.
    SDL_Rect destination = {0, 0, decoded->w, decoded->h};
    if (SDL_BlitSurface(decoded, nullptr, pot, &destination) != 0) {
        PrintLoadFailure(quiet, displayName);
        GfxFreeSurface(pot);
        SDL_FreeSurface(decoded);
        return false;
    }
    out->surface = pot;
    out->width = decoded->w;
    out->height = decoded->h;
    out->potWidth = potWidth;
    out->potHeight = potHeight;
    SDL_FreeSurface(decoded);
    return true;
}

void GfxFreeSurface(SDL_Surface* surface) {
    if (surface != nullptr) {
        // Every surface made here owns its pixels, which SDL does not free.
        void* pixels = (surface->flags & SDL_PREALLOC) != 0 ? surface->pixels : nullptr;
        // The pixel pointer is fetched before this call because the surface record is gone after
        // it.
        SDL_FreeSurface(surface);
        std::free(pixels);
    }
}

GfxTextureFilters GfxChooseFilters(bool smoothing, bool mipmapsMade) {
    GfxTextureFilters filters;
    if (!smoothing) {
        filters.minFilter = GL_NEAREST;
        filters.magFilter = GL_NEAREST;
    } else {
        // A mipmap filter on a texture without its smaller levels makes it incomplete for GL, so
        // the filter depends on levels really made, not on those asked for.
        filters.minFilter = mipmapsMade ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
        filters.magFilter = GL_LINEAR;
    }
    return filters;
}

int32_t GfxMaxTextureSize() {
    GLint size = 0;
    // Needs a current context; if the query fails, size keeps its 0 and the fallback applies.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size > 0 ? size : 64;  // the least any driver must offer
}

namespace {

// Rounds down but never reaches 0: 5 gives 2, and 1 stays 1. Both sides of a mipmap chain
// therefore end at 1.
int32_t Half(int32_t side) {
    return side > 1 ? side / 2 : 1;
}

// Widened before multiplying, so the product is not formed in 32-bit int.
size_t RgbaBytes(int32_t width, int32_t height) {
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

// Every level below the first, each halved from the one above, down to 1 x 1. Made here
// rather than by glGenerateMipmap: a software driver builds a shader program for that on its
// first use, which costs more than the averaging itself. Odd levels go to one buffer and even
// ones to the other; each level is no larger than the one two above it. False, with no level
// made, when the buffers cannot be had.
bool UploadMipmaps(const uint8_t* level0, int32_t width, int32_t height) {
    // Left uninitialised: every byte is written before it is read.
    std::unique_ptr<uint8_t[]> levels[2] = {
        std::unique_ptr<uint8_t[]>(new (std::nothrow)
                                       uint8_t[RgbaBytes(Half(width), Half(height))]),
        std::unique_ptr<uint8_t[]>(new (std::nothrow)
                                       uint8_t[RgbaBytes(Half(Half(width)), Half(Half(height)))])};
    if (!levels[0] || !levels[1]) {
        // The caller then picks plain linear filtering and the texture works with its first level
        // alone.
        return false;
    }
    const uint8_t* source = level0;
    for (GLint level = 1; width > 1 || height > 1; ++level) {
        // Level 1 goes to buffer 0, level 2 to buffer 1, level 3 to buffer 0 again, so a level
        // never overwrites the one it is made from.
        uint8_t* out = levels[(level - 1) % 2].get();
        GfxHalveRgba(source, width, height, out);
        // The sides shrink independently: 8 x 2 is followed by 4 x 1, 2 x 1 and 1 x 1.
        width = Half(width);
        height = Half(height);
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     out);
        source = out;
    }
    return true;
}

#if defined(__SSE2__)
// Four texels of the halved row from eight of each of the two rows above, in 16-bit lanes:
// the same rounded means as the plain loop below.
void HalveFourTexels(const uint8_t* top, const uint8_t* bottom, uint8_t* out) {
    // Interleaving with zero widens each byte to 16 bits, leaving room for the sums.
    const __m128i zero = _mm_setzero_si128();
    const __m128i two = _mm_set1_epi16(2);
    __m128i halves[2];
    for (int i = 0; i < 2; ++i) {
        const __m128i upper = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + 16 * i));
        const __m128i lower = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + 16 * i));
        // Columns 0 and 1, then 2 and 3, summed over both rows.
        const __m128i left =
            _mm_add_epi16(_mm_unpacklo_epi8(upper, zero), _mm_unpacklo_epi8(lower, zero));
        const __m128i right =
            _mm_add_epi16(_mm_unpackhi_epi8(upper, zero), _mm_unpackhi_epi8(lower, zero));
        // Each pair of columns added: the low four lanes hold the sums.
        const __m128i first = _mm_add_epi16(left, _mm_srli_si128(left, 8));
        const __m128i second = _mm_add_epi16(right, _mm_srli_si128(right, 8));
        // Adding 2 before the shift rounds to nearest: 10, 11, 12 and 14 sum to 47, and 49 >> 2 is
        // 12. The largest value, 4 * 255 + 2 = 1022, fits a lane easily.
        halves[i] = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(first, second), two), 2);
    }
    // The means are at most 255, so the saturating pack changes none of them.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(halves[0], halves[1]));
}
#endif

}  // namespace

// Averages blocks of 2 x 2 texels; an odd last column or row is left out, so 5 x 4 gives 2 x 2. At
// least one side must be above 1, since two texels are read for every mean. The out buffer needs
// room for the halved size.
void GfxHalveRgba(const uint8_t* source, int32_t width, int32_t height, uint8_t* out) {
    const int32_t outWidth = Half(width);
    const int32_t outHeight = Half(height);
    const size_t pitch = RgbaBytes(width, 1);
    // A side of 1 stays 1: the image is then one packed run of texels, averaged in pairs.
    const bool square = width > 1 && height > 1;
    for (int32_t y = 0; y < outHeight; ++y) {
        // In an image one texel wide, each output row takes the next two texels, 8 bytes: row 3 of
        // a 1 x 8 source starts at byte 24 and averages texels 6 and 7.
        const uint8_t* top = source + static_cast<size_t>(y) * (square ? 2 * pitch : 8 * outWidth);
        uint8_t* target = out + RgbaBytes(outWidth, y);
        int32_t x = 0;
#if defined(__SSE2__)
        // Runs only while four whole output texels remain; the plain loop continues from the same
        // x.
        for (; square && x + 4 <= outWidth; x += 4) {
            HalveFourTexels(top + 8 * x, top + pitch + 8 * x, target + 4 * x);
        }
#endif
        for (; x < outWidth; ++x) {
            uint32_t texels[4];
            // Copying through memcpy avoids any demand on the alignment of the byte pointers.
            std::memcpy(&texels[0], top + 8 * x, 8);
            if (square) {
                std::memcpy(&texels[2], top + pitch + 8 * x, 8);
            }
            // Two channels at once in each half: bytes 0 and 2, then 1 and 3, with 16 bits
            // of room for each sum.
            uint32_t even = (texels[0] & 0x00FF00FFu) + (texels[1] & 0x00FF00FFu);
            uint32_t odd = ((texels[0] >> 8) & 0x00FF00FFu) + ((texels[1] >> 8) & 0x00FF00FFu);
            if (square) {
                // The constant adds 2 to both packed sums at once, giving the same rounding as the
                // SSE2 path.
                even += (texels[2] & 0x00FF00FFu) + (texels[3] & 0x00FF00FFu) + 0x00020002u;
                odd += ((texels[2] >> 8) & 0x00FF00FFu) + ((texels[3] >> 8) & 0x00FF00FFu) +
                       0x00020002u;
                // The mask removes the bits that the shift moved from the upper sum into the lower
                // half.
                even = (even >> 2) & 0x00FF00FFu;
                odd = (odd >> 2) & 0x00FF00FFu;
            } else {
                // Two texels need 1 for rounding: 10 and 11 give 22 >> 1 = 11.
                even = ((even + 0x00010001u) >> 1) & 0x00FF00FFu;
                odd = ((odd + 0x00010001u) >> 1) & 0x00FF00FFu;
            }
            // The odd channels return to bytes 1 and 3, between the even ones.
            const uint32_t mean = even | (odd << 8);
            std::memcpy(target + 4 * x, &mean, 4);
        }
    }
}

// Needs a current GL context and a surface of exactly potWidth x potHeight RGBA texels without row
// padding. Returns 0 on failure; otherwise the texture is left bound on unit 0 and the caller
// releases it with GfxDeleteTexture.
uint32_t GfxUploadTexture(SDL_Surface* surface, int32_t potWidth, int32_t potHeight, bool smoothing,
                          bool mipmaps) {
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0) {
        return 0;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (SDL_LockSurface(surface) != 0) {
        glDeleteTextures(1, &name);
        return 0;
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, potWidth, potHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 surface->pixels);
    // Runs before the unlock because the first halving still reads the surface's pixels.
    const bool mipmapsMade =
        mipmaps && UploadMipmaps(static_cast<const uint8_t*>(surface->pixels), potWidth, potHeight);
    SDL_UnlockSurface(surface);
    GfxTextureFilters filters = GfxChooseFilters(smoothing, mipmapsMade);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filters.minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filters.magFilter);
    // Keeps linear filtering at a border from blending in texels of the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

void GfxDeleteTexture(uint32_t name) {
    // 0 is what GfxUploadTexture returns on failure, so its result can be passed here unchecked.
    if (name != 0) {
        GLuint texture = name;
        glDeleteTextures(1, &texture);
    }
}

uint32_t GfxCreateSolidTexture(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // Four equal texels, so the colour is the same wherever the texture is sampled.
    const uint8_t pixels[4 * 4] = {r, g, b, a, r, g, b, a, r, g, b, a, r, g, b, a};
    GLuint name = 0;
    glGenTextures(1, &name);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // GL's default minifying filter expects mipmaps, and only level 0 exists here.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}
