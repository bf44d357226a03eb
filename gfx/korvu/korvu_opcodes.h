// The script machine's instruction set: opcodes, their operand lengths and operand decoding.
#pragma once

#include <cstdint>

// One opcode byte, then a fixed number of operand bytes; multi-byte operands are big-endian.
enum class KorvuOp : uint8_t {
    Call = 0,  // function (2)
    Ret = 1,
    PushLocal = 2,  // local (1)
    Pop = 3,
    IncLocal = 4,    // local (1)
    DecLocal = 5,    // local (1)
    CopyLocal = 6,   // dest (1), source (1)
    PushGlobal = 7,  // global (2)
    PushUndefined = 8,
    Eq = 9,
    Ne = 10,
    Le = 11,
    Ge = 12,
    Lt = 13,
    Gt = 14,
    JumpIfTrue = 15,      // absolute target (4)
    JumpIfFalse = 16,     // absolute target (4)
    Jump = 17,            // absolute target (4)
    JumpRelIfTrue = 18,   // relative offset (2)
    JumpRelIfFalse = 19,  // relative offset (2)
    JumpRel = 20,         // relative offset (2)
    PopLocal = 21,        // local (1)
    Add = 22,
    Sub = 23,
    Mul = 24,
    Div = 25,
    Mod = 26,
    ToString = 27,
    ToInt = 28,
    ToFloat = 29,
    Nop = 30,
    RefLocal = 31,            // local (1)
    RefElement = 32,          // local (2), index (2)
    SetGlobalFromLocal = 33,  // global (2), local (1)
    PopGlobal = 34,           // global (2)
    StartTask = 35,           // task offset (2)
    EndTask = 36,             // the byte '$'
    Wait = 37,                // the byte '%'
    And = 38,
    Or = 39,
    Not = 40,
    MakeArray = 41,   // element count (2)
    GetElement = 42,  // local (2)
    SetElement = 43,  // local (2)
    IncElement = 44,  // local (2)
    DecElement = 45,  // local (2)
    Sizeof = 46,
    Negate = 47,
    Nop4 = 48,  // 4 skipped bytes
};
constexpr int32_t kKorvuOpCount = 49;
// Placed after the code a context runs, never in the code itself: reaching it means the code
// ran off its end.
constexpr uint8_t kKorvuEndOfCode = kKorvuOpCount;

// Operand bytes that follow each opcode.
inline constexpr uint8_t kKorvuOperandLength[kKorvuOpCount] = {
    2, 0, 1, 0, 1, 1, 2, 2, 0, 0,  // CALL .. EQ
    0, 0, 0, 0, 0, 4, 4, 4, 2, 2,  // NE .. JUMP_REL_IF_FALSE
    2, 1, 0, 0, 0, 0, 0, 0, 0, 0,  // JUMP_REL .. TO_FLOAT
    0, 1, 4, 3, 2, 2, 0, 0, 0, 0,  // NOP .. OR
    0, 2, 2, 2, 2, 2, 0, 0, 4,     // NOT .. NOP4
};

inline uint32_t KorvuRead16(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 8 | p[1];
}
inline uint32_t KorvuRead32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}
// A relative jump's distance from the next instruction: sign and magnitude, the top bit set
// meaning backwards.
inline int32_t KorvuRelativeOffset(const uint8_t* p) {
    const uint32_t raw = KorvuRead16(p);
    const int32_t distance = static_cast<int32_t>(raw & 0x7fffu);
    return (raw & 0x8000u) != 0 ? -distance : distance;
}
