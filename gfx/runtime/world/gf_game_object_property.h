// GfGameObjectPropertyList: named values a game object carries for the code around it.
#pragma once

#include <cstdint>

#include "gfx/core/gf_array.h"
#include "gfx/core/gf_string.h"
#include "gfx/core/gf_var.h"

class GfGameObjectPropertyList {
public:
    GfGameObjectPropertyList() = default;
    ~GfGameObjectPropertyList();
    GfGameObjectPropertyList(const GfGameObjectPropertyList&) = delete;
    GfGameObjectPropertyList& operator=(const GfGameObjectPropertyList&) = delete;

    // Replaces the value of that name (exact, case-sensitive) or adds it; false when it could
    // not be stored.
    bool Set(const char* name, const GfVar& value);
    // Null when there is none.
    const GfVar* Get(const char* name) const;
    int32_t GetCount() const { return records.count; }

private:
    struct Record {
        GfString_c name;
        GfVar* value = nullptr;  // owned
    };
    GfArray<Record*> records;  // owned
};
