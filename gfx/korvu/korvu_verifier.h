// Checks a context's bytecode and tables before they may run.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/korvu/korvu_function.h"

// Every opcode known, every operand inside the code, every jump and task target on an
// instruction start, every function and global index inside its table, and every script
// function starting on an instruction. False, with the first fault reported, otherwise.
// starts receives one flag per code byte: set where an instruction starts.
bool KorvuVerify(const uint8_t* code, int32_t codeSize, const KorvuFunctionEntry* functions,
                 int32_t functionCount, int32_t globalCount, std::vector<uint8_t>* starts);
