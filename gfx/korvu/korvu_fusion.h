// Superinstructions: sequences that a simple compiler emits all the time, run as one step.
//
// Each is known by an internal opcode (kKorvuOpCount + 1 and up) that replaces the opcode of
// its first instruction in the program the interpreter runs (KorvuBuildProgram); the
// instructions it covers stay as they are, so a jump into the middle of a sequence, a single
// step, and any case the combined handler does not take (a type other than INT, a missing
// local, a full stack, too little budget) run the original instructions one by one, with the
// same effects and the same instruction count.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/korvu/korvu_opcodes.h"

enum class KorvuFused : uint8_t {
    // PUSH_LOCAL a; PUSH_LOCAL b | PUSH_GLOBAL g | PUSH_LOCAL i, GET_ELEMENT t; ADD | SUB | MUL;
    // POP_LOCAL c  (c := a op b)
    SetAddLocal = kKorvuEndOfCode + 1,
    SetAddGlobal,
    SetAddElement,
    SetSubLocal,
    SetSubGlobal,
    SetSubElement,
    SetMulLocal,
    SetMulGlobal,
    SetMulElement,
    // PUSH_LOCAL a; PUSH_LOCAL b | PUSH_GLOBAL g; ADD | SUB | MUL  (push a op b)
    PushAddLocal,
    PushAddGlobal,
    PushSubLocal,
    PushSubGlobal,
    PushMulLocal,
    PushMulGlobal,
    // PUSH_LOCAL i; GET_ELEMENT t  (push t[i])
    PushElement,
    // PUSH_LOCAL v; PUSH_LOCAL i; SET_ELEMENT t  (t[i] := v)
    StoreElement,
    // [INC_LOCAL k;] PUSH_LOCAL a; PUSH_LOCAL b | PUSH_GLOBAL g; EQ .. GT; JUMP_IF_TRUE,
    // JUMP_IF_FALSE, JUMP_REL_IF_TRUE or JUMP_REL_IF_FALSE: CompareJump + KorvuCompareJumpCode.
    CompareJump,
};

// The condition under which a fused comparison jumps: the comparison itself for a jump on
// true, its opposite for a jump on false. In the order of the comparison opcodes.
enum class KorvuJumpWhen : uint8_t { Equal, NotEqual, LessOrEqual, GreaterOrEqual, Less, Greater };
constexpr int32_t kKorvuJumpConditions = 6;

// The forms of a fused compare-and-jump: with the counted-loop step first or not, the second
// operand a local or a global, the jump absolute or relative.
constexpr int32_t kKorvuCompareJumpForms = 8;
constexpr uint8_t KorvuCompareJumpCode(bool increment, bool global, bool relative,
                                       KorvuJumpWhen when) {
    return static_cast<uint8_t>(static_cast<int32_t>(KorvuFused::CompareJump) +
                                ((increment ? 4 : 0) + (global ? 2 : 0) + (relative ? 1 : 0)) *
                                    kKorvuJumpConditions +
                                static_cast<int32_t>(when));
}

constexpr int32_t kKorvuFusedCount = static_cast<int32_t>(KorvuFused::CompareJump) -
                                     static_cast<int32_t>(KorvuFused::SetAddLocal) +
                                     kKorvuCompareJumpForms * kKorvuJumpConditions;
static_assert(kKorvuEndOfCode + 1 + kKorvuFusedCount <= 256, "internal opcodes fit in a byte");

// Per code byte, the opcode to run there: the internal opcode where a sequence starts, else
// the code's own byte. The code must have passed the verifier.
std::vector<uint8_t> KorvuFuse(const std::vector<uint8_t>& code);
