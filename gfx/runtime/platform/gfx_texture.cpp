// Decoding images through SDL2_image into power-of-two surfaces, and texture uploads.
#include "gfx/runtime/platform/gfx_texture.h"

#include <GL/glew.h>
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

#include "gfx/core/gf_image_header.h"

namespace {

// SDL reads the asset manager's stream in place, without a copy of its own.
Sint64 StreamSize(SDL_RWops* rw) {
    return static_cast<GfFile_r*>(rw->hidden.unknown.data1)->GetSize();
}

Sint64 StreamSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    GfFile_r* stream = static_cast<GfFile_r*>(rw->hidden.unknown.data1);
    Sint64 base = 0;
    if (whence == RW_SEEK_CUR) {
        base = stream->Tell();
    } else if (whence == RW_SEEK_END) {
        base = stream->GetSize();
    }
    Sint64 target = base + offset;
    if (target < 0 || target > stream->GetSize() ||
        !stream->Seek(static_cast<int32_t>(target), false)) {
        return SDL_SetError("seek outside the image stream");
    }
    return target;
}

size_t StreamRead(SDL_RWops* rw, void* buffer, size_t size, size_t count) {
    if (size == 0 || count == 0) {
        return 0;
    }
    GfFile_r* stream = static_cast<GfFile_r*>(rw->hidden.unknown.data1);
    size_t wanted = size * count;
    if (wanted / size != count || wanted > static_cast<size_t>(INT32_MAX)) {
        return 0;
    }
    int32_t got = stream->Read(buffer, static_cast<int32_t>(wanted));
    return got > 0 ? static_cast<size_t>(got) / size : 0;
}

size_t StreamWrite(SDL_RWops*, const void*, size_t, size_t) {
    return 0;
}

int StreamClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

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

int32_t GfxPowerOfTwo(int32_t size, int32_t maxSize) {
    int32_t pot = 1;
    while (pot < size) {
        if (pot > maxSize / 2) {
            return 0;
        }
        pot *= 2;
    }
    return pot <= maxSize ? pot : 0;
}

bool GfxImageSizeFits(int64_t width, int64_t height, int32_t maxTextureSize) {
    if (width < 1 || height < 1 || width > maxTextureSize || height > maxTextureSize) {
        return false;
    }
    const int64_t potWidth = GfxPowerOfTwo(static_cast<int32_t>(width), maxTextureSize);
    const int64_t potHeight = GfxPowerOfTwo(static_cast<int32_t>(height), maxTextureSize);
    return potWidth > 0 && potHeight > 0 && potWidth * potHeight <= kGfxMaxImagePixels;
}

bool GfxDecodeImage(const GfRef<GfFile_r>& stream, const char* displayName, bool quiet,
                    int32_t maxTextureSize, GfxDecodedImage* out) {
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
            std::printf("Failed to create pow2 image\n");
            return false;
        } else {
            stream->Seek(0, false);
            SDL_RWops* rw = OpenStreamRw(stream.Get());
            if (rw != nullptr) {
                decoded = IMG_Load_RW(rw, 1);
            }
        }
    }
    if (decoded == nullptr) {
        if (!quiet) {
            std::printf("Failed to load image %s : %s\n", displayName, SDL_GetError());
        }
        return false;
    }
    int32_t potWidth = GfxPowerOfTwo(decoded->w, maxTextureSize);
    int32_t potHeight = GfxPowerOfTwo(decoded->h, maxTextureSize);
    SDL_Surface* pot = nullptr;
    // The decoder's own size, should it differ from the header's.
    if (GfxImageSizeFits(decoded->w, decoded->h, maxTextureSize)) {
        // Masks that put R, G, B, A in that order in memory on a little-endian machine.
        pot = SDL_CreateRGBSurface(0, potWidth, potHeight, 32, 0x000000FFu, 0x0000FF00u,
                                   0x00FF0000u, 0xFF000000u);
    }
    if (pot == nullptr) {
        std::printf("Failed to create pow2 image\n");
        SDL_FreeSurface(decoded);
        return false;
    }
    SDL_SetSurfaceBlendMode(decoded, SDL_BLENDMODE_NONE);
    SDL_SetSurfaceBlendMode(pot, SDL_BLENDMODE_NONE);
    SDL_FillRect(pot, nullptr, SDL_MapRGBA(pot->format, 0, 0, 0, 0));
    SDL_Rect destination = {0, 0, decoded->w, decoded->h};
    if (SDL_BlitSurface(decoded, nullptr, pot, &destination) != 0) {
        if (!quiet) {
            std::printf("Failed to load image %s : %s\n", displayName, SDL_GetError());
        }
        SDL_FreeSurface(pot);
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
        SDL_FreeSurface(surface);
    }
}

GfxTextureFilters GfxChooseFilters(bool smoothing, bool mipmapsMade) {
    GfxTextureFilters filters;
    if (!smoothing) {
        filters.minFilter = GL_NEAREST;
        filters.magFilter = GL_NEAREST;
    } else {
        filters.minFilter = mipmapsMade ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
        filters.magFilter = GL_LINEAR;
    }
    return filters;
}

int32_t GfxMaxTextureSize() {
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size > 0 ? size : 64;  // the least any driver must offer
}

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
    SDL_UnlockSurface(surface);
    bool mipmapsMade = false;
    if (mipmaps && glGenerateMipmap != nullptr) {
        glGenerateMipmap(GL_TEXTURE_2D);
        mipmapsMade = true;
    }
    GfxTextureFilters filters = GfxChooseFilters(smoothing, mipmapsMade);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filters.minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filters.magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

void GfxDeleteTexture(uint32_t name) {
    if (name != 0) {
        GLuint texture = name;
        glDeleteTextures(1, &texture);
    }
}

uint32_t GfxCreateSolidTexture(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const uint8_t pixels[4 * 4] = {r, g, b, a, r, g, b, a, r, g, b, a, r, g, b, a};
    GLuint name = 0;
    glGenTextures(1, &name);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}
