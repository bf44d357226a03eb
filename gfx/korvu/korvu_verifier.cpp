// The bytecode verifier.
#include "gfx/korvu/korvu_verifier.h"

#include <cstdio>

#include "gfx/korvu/korvu_error.h"
#include "gfx/korvu/korvu_opcodes.h"

namespace {

// Decides whether bytecode may run by walking it twice. The first walk steps from opcode to
// opcode, checks that each is known and complete, and flags where instructions start. The second
// relies on the finished flags and the table sizes to check jump targets, task starts and indexes,
// and the entry offsets of script functions come last. The first fault goes through Refuse, whose
// false becomes the verifier's own result.
constexpr const char* kLabel = "KorvuContext::Load";

// Reports a fault at a code offset.
bool Refuse(const char* what, int64_t offset, int line) {
    char message[160];
    std::snprintf(message, sizeof message, "%s at offset %lld", what,
                  static_cast<long long>(offset));
    KorvuReportError(message, kLabel, __FILE__, line);
    return false;
}

// The offset stays in 64 bits until both bounds are checked, so a negative or huge target is never
// cut down into a valid index. An offset equal to the code size is no start.
bool IsStart(const std::vector<uint8_t>& starts, int64_t offset) {
    return offset >= 0 && offset < static_cast<int64_t>(starts.size()) &&
           starts[static_cast<size_t>(offset)] != 0;
}

}  // namespace

bool KorvuVerify(const uint8_t* code, int32_t codeSize, const KorvuFunctionEntry* functions,
                 int32_t functionCount, int32_t globalCount, std::vector<uint8_t>* starts) {
    starts->assign(static_cast<size_t>(codeSize), 0);
    for (int32_t at = 0; at < codeSize;) {
        const uint8_t op = code[at];
        // Must precede the length lookup, which uses op as its index.
        if (op >= kKorvuOpCount) {
            return Refuse("Invalid opcode", at, __LINE__);
        }
        // With 10 bytes of code, an opcode at 8 may have one operand byte (8 + 1 + 1 = 10) but not
        // two. The second walk reads operands without a bound because of this check.
        if (static_cast<int64_t>(at) + 1 + kKorvuOperandLength[op] > codeSize) {
            return Refuse("Instruction runs past the end of the code", at, __LINE__);
        }
        (*starts)[static_cast<size_t>(at)] = 1;
        at += 1 + kKorvuOperandLength[op];
    }
    // A separate walk, because the target of a forward jump is not flagged until the first walk
    // has passed it.
    for (int32_t at = 0; at < codeSize; at += 1 + kKorvuOperandLength[code[at]]) {
        const KorvuOp op = static_cast<KorvuOp>(code[at]);
        const uint8_t* operands = code + at + 1;
        const int64_t next = static_cast<int64_t>(at) + 1 + kKorvuOperandLength[code[at]];
        switch (op) {
            case KorvuOp::JumpIfTrue:
            case KorvuOp::JumpIfFalse:
            case KorvuOp::Jump:
                if (!IsStart(*starts, KorvuRead32(operands))) {
                    return Refuse("Jump target is not an instruction start", at, __LINE__);
                }
                break;
            case KorvuOp::JumpRelIfTrue:
            case KorvuOp::JumpRelIfFalse:
            case KorvuOp::JumpRel:
                // Relative targets count from the following instruction: at offset 10 with two
                // operand bytes next is 13, so an offset of -3 leads back to 10.
                if (!IsStart(*starts, next + KorvuRelativeOffset(operands))) {
                    return Refuse("Jump target is not an instruction start", at, __LINE__);
                }
                break;
            case KorvuOp::StartTask:
                if (!IsStart(*starts, next + KorvuRead16(operands))) {
                    return Refuse("Task start is not an instruction start", at, __LINE__);
                }
                break;
            case KorvuOp::Call:
                if (KorvuRead16(operands) >= static_cast<uint32_t>(functionCount)) {
                    return Refuse("Function index is out of range", at, __LINE__);
                }
                break;
            case KorvuOp::PushGlobal:
            case KorvuOp::SetGlobalFromLocal:
            case KorvuOp::PopGlobal:
                if (KorvuRead16(operands) >= static_cast<uint32_t>(globalCount)) {
                    return Refuse("Global index is out of range", at, __LINE__);
                }
                break;
            default:
                break;
        }
    }
    for (int32_t f = 0; f < functionCount; ++f) {
        if (functions[f].IsScript() && !IsStart(*starts, functions[f].codeOffset)) {
            return Refuse("Function code offset is not an instruction start",
                          functions[f].codeOffset, __LINE__);
        }
    }
    return true;
}
