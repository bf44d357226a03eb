// The code as the interpreter runs it: one decoded record per instruction, with its handler,
// its operands and its jump target resolved when the code is loaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/korvu/korvu_function.h"

// One instruction. A superinstruction's record is that of its first instruction with the
// combined handler and the fields the combined handler reads; the records of the instructions
// it covers follow it unchanged, so a jump to one of them, and the first instruction run on
// its own, behave as the instructions do singly.
struct KorvuInstruction {
    // The handler in the loop that counts instructions against a budget ([0]) and in the one
    // that does not ([1]).
    const void* handler[2];
    // Jumps: the instruction jumped to. CALL of a script function: the function's first
    // instruction. START_TASK: the task's first. Superinstructions ending in a jump: its target.
    const KorvuInstruction* target;
    uint32_t offset;     // of the instruction in the code
    int32_t operand[2];  // the operands in order, decoded (locals, globals, function, count)
    // Superinstructions: one more than the highest local they use, which the frame must hold,
    // and their locals (and a global) as byte offsets from the frame (or from the globals).
    int32_t reach;
    int32_t slot[4];
};

// The code decoded, and where each instruction lies in it.
struct KorvuProgram {
    // One record per instruction in code order, then the end marker's (offset: the code size).
    std::vector<KorvuInstruction> instructions;
    // Per code offset, and the code size: the index of the record that starts there, or -1.
    std::vector<int32_t> at;

    KorvuProgram() = default;
    KorvuProgram(const KorvuProgram&) = delete;  // records point at each other
    KorvuProgram& operator=(const KorvuProgram&) = delete;
    KorvuProgram(KorvuProgram&&) = default;
    KorvuProgram& operator=(KorvuProgram&&) = default;

    // The record starting at offset, or null when no instruction (nor the end) starts there.
    const KorvuInstruction* At(uint32_t offset) const {
        return offset < at.size() && at[offset] >= 0
                   ? &instructions[static_cast<size_t>(at[offset])]
                   : nullptr;
    }
};

// Decodes verified code. The handler tables are indexed by the opcode byte, then the end
// marker, then the superinstructions (KorvuFused); functions are the context's table.
KorvuProgram KorvuBuildProgram(const std::vector<uint8_t>& code,
                               const KorvuFunctionEntry* functions,
                               const void* const* countedHandlers, const void* const* freeHandlers);
