// The storage block "gfstorage.dat": raw bytes in the preference folder, written atomically.
#include "gfx/runtime/platform/gfx_system_storage.h"

#include <cstdio>

#include "gfx/core/gf_file.h"
#include "gfx/runtime/platform/gfx_settings.h"
#include "gfx/runtime/platform/gfx_system.h"
#include "gfx/runtime/platform/gfx_system_impl.h"

namespace {

// Builds the block's path from the preference folder on each call, then reads the block in one
// piece or replaces it atomically. Both storage methods of GfxSystem need impl_ to be set, as they
// take the folder from it.
constexpr const char* kStorageFileName = "gfstorage.dat";

}  // namespace

GfString_c GfxPrefFilePath(const GfString_c& prefPath, const char* fileName) {
    if (prefPath.IsEmpty()) {
        return GfString_c(fileName);
    }
    // Avoids a doubled separator: "a/" and "a" both lead to "a/gfstorage.dat".
    if (prefPath.c_str()[prefPath.CharCount() - 1] == '/') {
        return prefPath + fileName;
    }
    return prefPath + "/" + fileName;
}

bool GfxLoadStorageFile(const char* path, void* buffer, uint16_t size) {
    if (path == nullptr || buffer == nullptr || size == 0) {
        return false;
    }
    FILE* file = GfOpenFileUtf8(path, "rb");
    if (file == nullptr) {
        return false;
    }
    // Asks for one item of size bytes, so a shorter file counts as 0 items and gives false, though
    // the buffer may already be partly overwritten.
    bool ok = std::fread(buffer, size, 1, file) == 1;
    std::fclose(file);
    return ok;
}

bool GfxSaveStorageFile(const char* path, const void* buffer, uint16_t size) {
    if (path == nullptr || buffer == nullptr || size == 0) {
        return false;
    }
    return GfxWriteFileAtomically(path, buffer, size);
}

bool GfxSystem::LoadStorage(void* buffer, uint16_t size) {
    GfString_c path = GfxPrefFilePath(impl_->prefPath, kStorageFileName);
    return GfxLoadStorageFile(path.c_str(), buffer, size);
}

bool GfxSystem::SaveStorage(const void* buffer, uint16_t size) {
    GfString_c path = GfxPrefFilePath(impl_->prefPath, kStorageFileName);
    return GfxSaveStorageFile(path.c_str(), buffer, size);
}
