// One entry of a script context's function table: a script function or a native one.
#pragma once

#include <cstdint>

#include "gfx/korvu/korvu_var.h"

// A native function: reads its arguments (the caller's last pushed value is the last element)
// and writes its result; userData is the entry's own.
using KorvuNativeFunction = void (*)(KorvuArray* arguments, KorvuVar* result, void* userData);

// A function is identified by its name and its parameter count together.
struct KorvuFunctionEntry {
    static constexpr int32_t kNameSize = 128;  // bytes with the terminator

    char name[kNameSize] = {};
    uint32_t nameHash = 0;    // GfHashString of name
    uint32_t codeOffset = 0;  // first instruction of a script function
    uint8_t parameterCount = 0;
    bool imported = false;  // provided natively
    KorvuNativeFunction callback = nullptr;
    void* userData = nullptr;

    // A script function at codeOffset. Names longer than 127 bytes are cut.
    static KorvuFunctionEntry Script(const char* name, uint8_t parameterCount, uint32_t codeOffset);
    // An imported function provided by callback (null: imported but missing).
    static KorvuFunctionEntry Native(const char* name, uint8_t parameterCount,
                                     KorvuNativeFunction callback, void* userData);

    // True for a function whose body is bytecode.
    bool IsScript() const { return callback == nullptr && !imported; }
};
