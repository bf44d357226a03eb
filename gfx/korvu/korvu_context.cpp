// The registry of live script contexts and the per-step walk over it.
#include "gfx/korvu/korvu_context.h"

#include <cstddef>
#include <vector>

namespace {

struct Registry {
    std::vector<KorvuContext*> contexts;
    // Index of the context being advanced by KorvuUpdateAll.
    int32_t cursor = 0;
    bool walking = false;
};

// Constructed on first use, so contexts made by static objects find it.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

KorvuContext::KorvuContext() {
    TheRegistry().contexts.push_back(this);
}

KorvuContext::~KorvuContext() {
    Registry& registry = TheRegistry();
    for (size_t i = 0; i < registry.contexts.size(); ++i) {
        if (registry.contexts[i] == this) {
            registry.contexts.erase(registry.contexts.begin() + static_cast<std::ptrdiff_t>(i));
            // Keep the walk on the context that follows the current one.
            if (registry.walking && static_cast<int32_t>(i) <= registry.cursor) {
                --registry.cursor;
            }
            break;
        }
    }
}

void KorvuContext::Update(uint32_t /*elapsedMs*/) {}

int32_t KorvuContext::GetLiveCount() {
    return static_cast<int32_t>(TheRegistry().contexts.size());
}

KorvuContext* KorvuContext::GetLive(int32_t index) {
    Registry& registry = TheRegistry();
    if (index < 0 || index >= static_cast<int32_t>(registry.contexts.size())) {
        return nullptr;
    }
    return registry.contexts[static_cast<size_t>(index)];
}

void KorvuUpdateAll(uint32_t elapsedMs) {
    Registry& registry = TheRegistry();
    // A nested call (a context advancing the machine itself) would fight over the cursor.
    if (registry.walking) {
        return;
    }
    registry.walking = true;
    for (registry.cursor = 0; registry.cursor < static_cast<int32_t>(registry.contexts.size());
         ++registry.cursor) {
        registry.contexts[static_cast<size_t>(registry.cursor)]->Update(elapsedMs);
    }
    registry.walking = false;
}
