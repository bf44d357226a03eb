// Superinstructions: sequences that a simple compiler emits all the time, run as one step.
//
// The interpreter runs a copy of the code in which the first byte of each such sequence is
// replaced by an internal opcode (kKorvuOpCount + 1 and up); every other byte stays, so a jump
// into the middle of a sequence, a single step, and any case the combined handler does not take
// (a type other than INT, a missing local, a full stack, too little budget) run the original
// instructions one by one, with the same effects and the same instruction count.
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
    // PUSH_LOCAL a; PUSH_LOCAL b | PUSH_GLOBAL g; EQ .. GT; then JUMP_IF_TRUE, JUMP_IF_FALSE,
    // JUMP_REL_IF_TRUE or JUMP_REL_IF_FALSE
    CompareJumpLocal,
    CompareJumpGlobal = CompareJumpLocal + 4,
    // INC_LOCAL i, then one of the eight above
    IncCompareJumpLocal = CompareJumpGlobal + 4,
    IncCompareJumpGlobal = IncCompareJumpLocal + 4,
    PushElement = IncCompareJumpGlobal + 4,
    // PUSH_LOCAL i; GET_ELEMENT t  (push t[i]): PushElement above
    // PUSH_LOCAL v; PUSH_LOCAL i; SET_ELEMENT t  (t[i] := v)
    StoreElement,
};
constexpr int32_t kKorvuFusedCount = 33;

// The code as the interpreter runs it: code with the first byte of each sequence replaced.
// The code must have passed the verifier.
std::vector<uint8_t> KorvuFuse(const std::vector<uint8_t>& code);
