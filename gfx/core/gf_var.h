// GfVar: the engine's tagged value, passed between scenes and to message boxes.
#pragma once

#include <cstdint>

#include "gfx/core/gf_string.h"
#include "gfx/core/gf_wstring.h"

// The tags in use; no other is produced.
enum class GfVarType : int32_t {
    kInt = 1,
    kPointer = 4,
    kBool = 5,
    kString = 6,
    kWString = 7,
    kNone = 12,
};

// A plain value, copied deeply. The typed getters give 0, null or an empty string when the
// tag does not match. A pointer payload is not owned: the holder keeps the pointee alive.
// There is no boolean getter: flags are written as true and read by presence.
class GfVar {
public:
    static constexpr int32_t kPayloadSize = 16;

    GfVarType type = GfVarType::kNone;
    GfString_c text;                                    // payload of kString, else empty
    GfWString wtext;                                    // payload of kWString, else empty
    alignas(8) unsigned char value[kPayloadSize] = {};  // int, pointer or bool byte; else 0

    GfVar();
    GfVar(int32_t v);  // NOLINT: implicit, parameters are written as plain values
    GfVar(void* pointer);
    GfVar(bool flag);
    GfVar(const GfString_c& s);
    GfVar(const GfWString& s);
    // Text literals become strings (tags 6 and 7), never booleans.
    GfVar(const char* s);
    GfVar(const char16_t* s);
    // A pointer to const would otherwise turn silently into a boolean.
    GfVar(const void* pointer) = delete;
    GfVar(const GfVar& other);
    GfVar& operator=(const GfVar& other);
    virtual ~GfVar();

    // Back to the default: tag none, payload zero, both strings empty (hash 0).
    void Reset();

    int32_t GetInt() const;
    void* GetPointer() const;
    // A copy of the text, cached hash included.
    GfString_c GetString() const;
    GfWString GetWString() const;
};
