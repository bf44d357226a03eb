// SaveStorage: where the save record's block is read from and written to.
#pragma once

#include <cstdint>

// The game keeps the block in the platform's storage ("gfstorage.dat" in the preference
// folder, replaced atomically); tests and tools put it elsewhere.
class SaveStorage {
public:
    virtual ~SaveStorage() = default;

    // True exactly when size bytes were read from the start of the block (it may hold more);
    // after a false result the buffer may hold a partial read.
    virtual bool Load(void* buffer, uint16_t size) = 0;
    // True when the block was replaced whole; on false the old block is left as it was.
    virtual bool Save(const void* buffer, uint16_t size) = 0;

    // The platform's storage: GfxSystem::LoadStorage and SaveStorage, false while there is no
    // platform object.
    static SaveStorage& Platform();
};
