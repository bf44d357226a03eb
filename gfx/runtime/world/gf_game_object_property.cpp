// The property list: owned records of a name and a value.
#include "gfx/runtime/world/gf_game_object_property.h"

#include <cstring>
#include <new>

// Stores copies of named values in heap records that the list owns and frees. Set and Get search
// linearly by exact name, and Set overwrites a match, so a name occurs at most once.
GfGameObjectPropertyList::~GfGameObjectPropertyList() {
    for (Record* record : records) {
        delete record->value;
        delete record;
    }
}

bool GfGameObjectPropertyList::Set(const char* name, const GfVar& value) {
    if (name == nullptr) {
        return false;
    }
    for (Record* record : records) {
        // The value object itself stays, so a pointer got earlier from Get sees the new value.
        if (std::strcmp(record->name.c_str(), name) == 0) {
            *record->value = value;
            return true;
        }
    }
    Record* record = new (std::nothrow) Record;
    GfVar* copy = new (std::nothrow) GfVar(value);
    // If either allocation or the push fails, both are freed; deleting null does nothing.
    if (record == nullptr || copy == nullptr || records.PushBack(record) < 0) {
        delete copy;
        delete record;
        return false;
    }
    record->name = name;
    record->value = copy;
    return true;
}

const GfVar* GfGameObjectPropertyList::Get(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    for (const Record* record : records) {
        if (std::strcmp(record->name.c_str(), name) == 0) {
            return record->value;
        }
    }
    return nullptr;
}
