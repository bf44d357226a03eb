// The factory table: bounded, made on first use, walked in registration order.
#include "gfx/runtime/world/gf_game_object_factory.h"

#include <cstdio>

#include "gfx/core/gf_hash.h"

namespace {

// Keeps pointers to registered factories in one fixed array and makes objects through them by
// name. A constructor appends its factory and the destructor closes the gap, so the filled slots
// stay contiguous and in registration order. Lookup hands the request to the first factory that
// matches.
struct FactoryTable {
    GfGameObjectFactory* factories[GfGameObjectFactory::kMaxFactories] = {};
    int32_t count = 0;
};

FactoryTable& Factories() {
    static FactoryTable table;
    return table;
}

}  // namespace

GfGameObjectFactory::GfGameObjectFactory(const char* className) : name(className) {
    // Hashes the stored text, so a name that was cut is matched as cut.
    name.hash = GfHashString(name.c_str());
    FactoryTable& table = Factories();
    if (table.count >= kMaxFactories) {
        std::printf("OBJECT: the factory table is full (%d); \"%s\" was not registered\n",
                    static_cast<int>(kMaxFactories), name.c_str());
        return;
    }
    table.factories[table.count++] = this;
}

GfGameObjectFactory::~GfGameObjectFactory() {
    FactoryTable& table = Factories();
    int32_t kept = 0;
    // With A, B, C stored and B leaving, C moves to slot 1, slot 2 is nulled and count becomes 2.
    // A refused factory finds no slot of its own and changes nothing.
    for (int32_t i = 0; i < table.count; ++i) {
        if (table.factories[i] != this) {
            table.factories[kept++] = table.factories[i];
        }
    }
    for (int32_t i = kept; i < table.count; ++i) {
        table.factories[i] = nullptr;
    }
    table.count = kept;
}

bool GfGameObjectFactory::Matches(const GfString_c& wanted) const {
    // A zero hash counts as not cached. Unequal hashes do not reject; the text is still compared.
    if (wanted.hash != 0 && wanted.hash == name.hash) {
        return true;
    }
    return wanted.CharCount() == name.length &&
           GfCompareNoCaseN(wanted.c_str(), name.c_str(), name.length);
}

GfGameObject* GfGameObjectFactory::CreateByName(const GfString_c& wanted) {
    FactoryTable& table = Factories();
    for (int32_t i = 0; i < table.count; ++i) {
        if (table.factories[i]->Matches(wanted)) {
            // The first match decides: a null from its Create is returned without trying later
            // factories.
            return table.factories[i]->Create(wanted);
        }
    }
    return nullptr;
}

int32_t GfGameObjectFactory::GetCount() {
    return Factories().count;
}

bool GfGameObjectFactory::IsRegistered() const {
    const FactoryTable& table = Factories();
    for (int32_t i = 0; i < table.count; ++i) {
        if (table.factories[i] == this) {
            return true;
        }
    }
    return false;
}
