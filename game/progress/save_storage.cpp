// The platform's storage behind SaveStorage.
#include "game/progress/save_storage.h"

#include "gfx/runtime/platform/gfx_system.h"

namespace {

// Forwards each load and save to the platform object and reports its absence as a false result,
// holding no state of its own.
class PlatformSaveStorage : public SaveStorage {
public:
    bool Load(void* buffer, uint16_t size) override {
        GfxSystem* platform = GfxSystem::Instance();
        return platform != nullptr && platform->LoadStorage(buffer, size);
    }
    bool Save(const void* buffer, uint16_t size) override {
        GfxSystem* platform = GfxSystem::Instance();
        return platform != nullptr && platform->SaveStorage(buffer, size);
    }
};

}  // namespace

SaveStorage& SaveStorage::Platform() {
    // Built on the first call, so callers do not depend on static initialisation order.
    static PlatformSaveStorage storage;
    return storage;
}
