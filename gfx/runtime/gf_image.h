// GfImage and GfImageImpl: an image as a power-of-two OpenGL texture, with its extra layers.
#pragma once

#include <cstdint>

#include "gfx/core/gf_image_desc.h"
#include "gfx/core/gf_string.h"

struct SDL_Surface;

// The engine's image interface: its real size in pixels.
class GfImage {
public:
    virtual ~GfImage() = default;
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    // The texture behind the image; null for an image without one (a test's stand-in).
    virtual class GfImageImpl* GetImpl() { return nullptr; }
};

// Pixels from a file (PNG or any format SDL2_image reads) copied into a transparent
// power-of-two texture; texture coordinates relative to the real size are divided by the
// scales. An image may be described by "<name>.meta.txt" beside it (a plain file under
// "data/", never an archive member): "{ image <file> }" takes the pixels from another file,
// "{ subimage <file> }" fills the next extra layer (slot 0 is the normal map on texture unit
// 1, slot 1 the reflection map on unit 2).
class GfImageImpl : public GfImage {
public:
    static constexpr int32_t kMaxSubImages = GfImageDescription::kMaxSubImages;

    // quiet: no failure messages (sub-images).
    explicit GfImageImpl(bool quiet);
    ~GfImageImpl() override;
    GfImageImpl(const GfImageImpl&) = delete;
    GfImageImpl& operator=(const GfImageImpl&) = delete;

    // A loaded image from a path resolved by GfAssets, or null (after a message).
    static GfImageImpl* Create(const char* path);

    // Nothing when already loaded. depth counts the descriptions that led here (0 for an
    // image asked for by name), which bounds descriptions that name each other.
    bool Load(const char* path, int32_t depth = 0);
    bool LoadPixels(const char* path);
    // True when a description was found and read (whether or not it replaced the pixels).
    bool LoadDescription(const char* path, int32_t depth);

    int32_t GetWidth() const override { return width; }
    int32_t GetHeight() const override { return height; }
    GfImageImpl* GetImpl() override { return this; }
    bool IsLoaded() const { return loaded; }
    uint32_t GetTexture() const { return texture; }
    int32_t GetPotWidth() const { return potWidth; }
    int32_t GetPotHeight() const { return potHeight; }
    float GetScaleX() const { return scaleX; }
    float GetScaleY() const { return scaleY; }
    const GfString_c& GetPath() const { return path; }
    // Null for an empty slot or an index outside 0..kMaxSubImages-1.
    GfImageImpl* GetSubImage(int32_t slot) const;
    SDL_Surface* GetSurface() const { return surface; }

    // The description file of an image path: the path without the extension of its last
    // component, then ".meta.txt".
    static GfString_c DescriptionPath(const char* path);
    // Live images, in order of construction.
    static int32_t GetRegistryCount();
    static GfImageImpl* GetRegistered(int32_t index);
    static void ReleaseRegistry();

private:
    void Unload();

    GfImageImpl* subImages[kMaxSubImages] = {};
    GfString_c path;
    uint32_t texture = 0;
    SDL_Surface* surface = nullptr;
    bool loaded = false;
    int32_t width = 0;
    int32_t height = 0;
    int32_t potWidth = 0;
    int32_t potHeight = 0;
    float scaleX = 1.0f;
    float scaleY = 1.0f;  // textures are always RGBA, unsigned bytes
    bool quiet = false;
};
