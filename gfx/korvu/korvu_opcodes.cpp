// The operand length of every opcode.
#include "gfx/korvu/korvu_opcodes.h"

const uint8_t kKorvuOperandLength[kKorvuOpCount] = {
    2, 0, 1, 0, 1, 1, 2, 2, 0, 0,  // CALL .. EQ
    0, 0, 0, 0, 0, 4, 4, 4, 2, 2,  // NE .. JUMP_REL_IF_FALSE
    2, 1, 0, 0, 0, 0, 0, 0, 0, 0,  // JUMP_REL .. TO_FLOAT
    0, 1, 4, 3, 2, 2, 0, 0, 0, 0,  // NOP .. OR
    0, 2, 2, 2, 2, 2, 0, 0, 4,     // NOT .. NOP4
};
