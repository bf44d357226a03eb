// Decoding images into power-of-two surfaces and uploading them as OpenGL textures.
#pragma once

#include <cstdint>

#include "gfx/core/gf_read_stream.h"
#include "gfx/core/gf_ref_counted.h"

struct SDL_Surface;

// Image files larger than this are refused before decoding.
constexpr int32_t kGfxMaxImageFileBytes = 64 * 1024 * 1024;
// An image whose power-of-two copy would hold more pixels (64 MiB of RGBA) is refused, by
// the size its header declares, before it is decoded.
constexpr int64_t kGfxMaxImagePixels = int64_t{4096} * 4096;

// What a decoded image became.
struct GfxDecodedImage {
    SDL_Surface* surface = nullptr;  // potWidth x potHeight, bytes R, G, B, A; owned by the caller
    int32_t width = 0;
    int32_t height = 0;
    int32_t potWidth = 0;
    int32_t potHeight = 0;
};

// The smallest power of two (from 1 up) not below size; 0 when there is none within
// maxSize (a size below 1 gives 1).
int32_t GfxPowerOfTwo(int32_t size, int32_t maxSize);

// Whether an image of this size fits a power-of-two texture: both sides within
// maxTextureSize and the copy within kGfxMaxImagePixels.
bool GfxImageSizeFits(int64_t width, int64_t height, int32_t maxTextureSize);

// Decodes the stream (named `displayName` in messages) and copies it into the top-left
// corner of a transparent power-of-two surface. The size is read from the file's header
// first (gf_image_header.h): a format whose size cannot be read so is not decoded, and a
// size that does not fit is refused with "Failed to create pow2 image\n" before anything is
// allocated for it. The common PNG forms decode straight into the surface (gfx_png.h), the
// rest through SDL2_image; `checked` says the stream's bytes were verified whole already (an
// archive member). False, with a message unless quiet, on any failure.
bool GfxDecodeImage(const GfRef<GfFile_r>& stream, const char* displayName, bool quiet,
                    int32_t maxTextureSize, GfxDecodedImage* out, bool checked = false);
// Frees a surface made by GfxDecodeImage, with its pixels.
void GfxFreeSurface(SDL_Surface* surface);

// The filters a texture gets: without smoothing both nearest; with it linear, and trilinear
// minification only when mipmaps were really made.
struct GfxTextureFilters {
    int32_t minFilter = 0;
    int32_t magFilter = 0;
};
GfxTextureFilters GfxChooseFilters(bool smoothing, bool mipmapsMade);

// One mipmap level from the one above: an RGBA image of width x height (rows packed) halved
// into out, each side to half (a side of 1 stays 1), every texel the rounded mean of the two or
// four it covers.
void GfxHalveRgba(const uint8_t* source, int32_t width, int32_t height, uint8_t* out);

// The driver's largest texture side (needs a context).
int32_t GfxMaxTextureSize();
// Uploads the surface; the texture name, 0 on failure. With mipmaps every level down to 1 x 1
// is made from the surface (GfxHalveRgba) and uploaded with it.
uint32_t GfxUploadTexture(SDL_Surface* surface, int32_t potWidth, int32_t potHeight, bool smoothing,
                          bool mipmaps);
void GfxDeleteTexture(uint32_t name);
// A small texture of one colour repeated (for the default texture units).
uint32_t GfxCreateSolidTexture(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
