// GfImageImpl: loading pixels and descriptions, texture upload, the image registry.
#include "gfx/runtime/gf_image.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_file.h"
#include "gfx/core/gf_zip.h"
#include "gfx/runtime/platform/gfx_renderer.h"
#include "gfx/runtime/platform/gfx_texture.h"

namespace {

// Descriptions are small: a larger file is not one.
constexpr int32_t kMaxDescriptionBytes = 64 * 1024;

// A function-local static is built on first use, so an image constructed during static
// initialisation finds it ready. The list does not own the images, and sub-images are in it too,
// since the constructor adds each one.
std::vector<GfImageImpl*>& Registry() {
    static std::vector<GfImageImpl*> images;
    return images;
}

// The folder of a path (without its last '/'), empty when it has none.
std::string FolderOf(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash == nullptr ? std::string() : std::string(path, static_cast<size_t>(slash - path));
}

// A name containing ':' is used as it stands. With folder "gui", "a.png" becomes "gui/a.png",
// while "skin:a.png" is unchanged.
std::string InFolder(const std::string& folder, const GfString_c& name) {
    if (std::strchr(name.c_str(), ':') != nullptr || folder.empty()) {
        return name.c_str();
    }
    return folder + "/" + name.c_str();
}

}  // namespace

GfImageImpl::GfImageImpl(bool isQuiet) : quiet(isQuiet) {
    Registry().push_back(this);
}

GfImageImpl::~GfImageImpl() {
    // Comes first, while the texture and the object the renderer is told about still exist.
    if (GfxRenderer* renderer = GfxRenderer::Current()) {
        renderer->ReleaseImage(this);
    }
    // Each sub-image's destructor erases its own registry entry and shifts those behind it, so
    // this image's position is searched for only afterwards.
    for (GfImageImpl*& sub : subImages) {
        delete sub;
        sub = nullptr;
    }
    std::vector<GfImageImpl*>& images = Registry();
    // After ReleaseRegistry the list may lack this image; the search then ends without erasing.
    for (size_t i = 0; i < images.size(); ++i) {
        if (images[i] == this) {
            images.erase(images.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    Unload();
}

void GfImageImpl::Unload() {
    // Without a renderer the context is gone, and the texture with it.
    GfxRenderer* renderer = GfxRenderer::Current();
    if (texture != 0 && renderer != nullptr && renderer->HasGl()) {
        GfxDeleteTexture(texture);
    }
    // Cleared even when nothing was deleted, so a texture name from a lost context is not passed
    // to a later one. Path, sizes and sub-images keep their values; loaded tells whether there are
    // pixels.
    texture = 0;
    GfxFreeSurface(surface);
    surface = nullptr;
    loaded = false;
}

// The caller owns the result. A failed load deletes the image, which also removes it from the
// registry.
GfImageImpl* GfImageImpl::Create(const char* path) {
    GfImageImpl* image = new (std::nothrow) GfImageImpl(false);
    if (image == nullptr) {
        return nullptr;
    }
    if (!image->Load(path, 0)) {
        delete image;
        return nullptr;
    }
    return image;
}

bool GfImageImpl::Load(const char* imagePath, int32_t depth) {
    if (loaded) {
        return true;
    }
    if (imagePath == nullptr) {
        return false;
    }
    // The description goes first because it may name a different picture. A description that lists
    // only sub-images returns true with loaded still false, so the image's own path is loaded
    // next.
    if (!LoadDescription(imagePath, depth) || !loaded) {
        LoadPixels(imagePath);
    }
    return loaded;
}

// The new pixels are decoded and uploaded before the old ones are dropped, so a failure leaves
// whatever the image already held.
bool GfImageImpl::LoadPixels(const char* imagePath) {
    // Images live on a renderer: without one (no window) nothing loads.
    GfxRenderer* renderer = GfxRenderer::Current();
    if (imagePath == nullptr || renderer == nullptr) {
        return false;
    }
    GfAssets* assets = GfAssets::Instance();
    GfString_c resolved =
        assets != nullptr ? assets->ResolvePath(imagePath) : GfString_c(imagePath);
    GfRef<GfFile_r> stream;
    GfString_c displayName;
    GfArchiveHit hit;
    if (assets != nullptr) {
        hit = assets->FindInArchives(resolved.c_str());
    }
    if (hit.archive != nullptr) {
        displayName = GfString_c("zip://") + resolved;
        // A compressed member is inflated into memory when opened: refuse it by its
        // declared size first.
        GfZipEntry entry;
        if (hit.archive->GetEntry(hit.index, &entry) &&
            entry.uncompressedSize > static_cast<uint32_t>(kGfxMaxImageFileBytes)) {
            if (!quiet) {
                std::printf("Failed to load image %s : larger than %d bytes\n", displayName.c_str(),
                            kGfxMaxImageFileBytes);
            }
            return false;
        }
    } else {
        displayName = GfString_c("data/") + resolved;
    }
    // A member that opens has matched its CRC-32: its bytes need no second check.
    bool checked = false;
    if (hit.archive != nullptr) {
        stream = hit.archive->OpenEntry(hit.index);
        checked = static_cast<bool>(stream);
    }
    // Also reached when the archive member was found but did not open; checked is then still
    // false, so the decoder is not told that the bytes were verified.
    if (!stream && assets != nullptr) {
        stream = GfAssets::OpenFile(resolved.c_str());
    } else if (!stream && !resolved.IsEmpty()) {
        stream = CreateReadFile(resolved.c_str());
    }

    bool withGl = renderer->HasGl();
    int32_t maxSize = withGl ? GfxMaxTextureSize() : 16384;
    GfxDecodedImage decoded;
    if (!GfxDecodeImage(stream, displayName.c_str(), quiet, maxSize, &decoded, checked)) {
        return false;
    }
    uint32_t name = 0;
    if (withGl) {
        name = GfxUploadTexture(decoded.surface, decoded.potWidth, decoded.potHeight,
                                renderer->GetSmoothing(), renderer->GetMipmaps());
        // The decoded surface is not yet the image's, so it has to be freed here. Without GL the
        // name stays 0 and this test is not reached.
        if (name == 0) {
            GfxFreeSurface(decoded.surface);
            return false;
        }
    }
    // A second "image" group would otherwise leak the first texture.
    Unload();
    path = resolved;
    texture = name;
    surface = decoded.surface;
    width = decoded.width;
    height = decoded.height;
    potWidth = decoded.potWidth;
    potHeight = decoded.potHeight;
    // The ratio of texture size to picture size: a picture 100 wide in a texture 128 wide gives
    // 1.28.
    scaleX = static_cast<float>(potWidth) / static_cast<float>(width);
    scaleY = static_cast<float>(potHeight) / static_cast<float>(height);
    loaded = true;
    return true;
}

// "gui/a.png" gives "gui/a.meta.txt", and "gui.v2/a" gives "gui.v2/a.meta.txt".
GfString_c GfImageImpl::DescriptionPath(const char* imagePath) {
    std::string text = imagePath != nullptr ? imagePath : "";
    size_t slash = text.rfind('/');
    size_t dot = text.rfind('.');
    // A '.' in a folder name is not an extension.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        text.resize(dot);
    }
    text += ".meta.txt";
    return GfString_c(text.c_str());
}

// True means that a description was read, not that pixels were loaded; Load checks loaded for
// that.
bool GfImageImpl::LoadDescription(const char* imagePath, int32_t depth) {
    GfAssets* assets = GfAssets::Instance();
    GfString_c resolved =
        assets != nullptr ? assets->ResolvePath(imagePath) : GfString_c(imagePath);
    GfString_c descriptionPath = DescriptionPath(resolved.c_str());
    GfFile* file = GfFileOpen(descriptionPath.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    int32_t size = file->GetSize();
    std::vector<char> text;
    bool read = size > 0 && size <= kMaxDescriptionBytes;
    if (read) {
        // The extra zero byte ends the text, since Read gets a pointer without a length.
        text.assign(static_cast<size_t>(size) + 1, '\0');
        read = GfFileRead(text.data(), size, 1, file) == 1;
    }
    GfFileClose(file);
    if (!read) {
        return false;
    }
    GfImageDescription description;
    if (!description.Read(text.data(), depth)) {
        return true;  // read but unusable: the image keeps its own pixels
    }
    // Taken from the resolved path, so names in the description are relative to where the picture
    // really lies, not to an alias.
    std::string folder = FolderOf(resolved.c_str());
    if (!description.image.IsEmpty()) {
        // The result is not needed here: if this fails, loaded stays false and Load falls back to
        // the image's own path.
        LoadPixels(InFolder(folder, description.image).c_str());
    }
    for (int32_t slot = 0; slot < kMaxSubImages; ++slot) {
        // A filled slot is kept, because Load can run again after its pixels failed and
        // overwriting the pointer would leak the sub-image.
        if (description.subImages[slot].IsEmpty() || subImages[slot] != nullptr) {
            continue;
        }
        GfImageImpl* sub = new (std::nothrow) GfImageImpl(true);
        if (sub == nullptr) {
            continue;
        }
        // A sub-image may have its own description and sub-images; depth counts the levels and is
        // passed to Read. A failed one leaves its slot null and the remaining slots are still
        // tried.
        if (sub->Load(InFolder(folder, description.subImages[slot]).c_str(), depth + 1)) {
            subImages[slot] = sub;
        } else {
            delete sub;
        }
    }
    return true;
}

GfImageImpl* GfImageImpl::GetSubImage(int32_t slot) const {
    return slot >= 0 && slot < kMaxSubImages ? subImages[slot] : nullptr;
}

int32_t GfImageImpl::GetRegistryCount() {
    return static_cast<int32_t>(Registry().size());
}

// Indices shift whenever an image is destroyed, so one is good only until then. Out of range gives
// null.
GfImageImpl* GfImageImpl::GetRegistered(int32_t index) {
    std::vector<GfImageImpl*>& images = Registry();
    return index >= 0 && static_cast<size_t>(index) < images.size()
               ? images[static_cast<size_t>(index)]
               : nullptr;
}

void GfImageImpl::ReleaseRegistry() {
    // Swapping with an empty temporary frees the vector's storage, which clear() need not do. The
    // images themselves are not deleted.
    std::vector<GfImageImpl*>().swap(Registry());
}
