// Decoding verified code into the records the interpreter runs.
#include "gfx/korvu/korvu_program.h"

#include <cstddef>

#include "gfx/korvu/korvu_fusion.h"
#include "gfx/korvu/korvu_opcodes.h"
#include "gfx/korvu/korvu_var.h"

namespace {

constexpr int32_t kSlotBytes = static_cast<int32_t>(sizeof(KorvuVar));

// The operands of the instruction whose operand bytes start at p, in order.
void DecodeOperands(KorvuOp op, const uint8_t* p, int32_t* operand) {
    switch (op) {
        case KorvuOp::Call:
        case KorvuOp::PushGlobal:
        case KorvuOp::PopGlobal:
        case KorvuOp::MakeArray:
        case KorvuOp::GetElement:
        case KorvuOp::SetElement:
        case KorvuOp::IncElement:
        case KorvuOp::DecElement:
            operand[0] = static_cast<int32_t>(KorvuRead16(p));
            break;
        case KorvuOp::PushLocal:
        case KorvuOp::IncLocal:
        case KorvuOp::DecLocal:
        case KorvuOp::PopLocal:
        case KorvuOp::RefLocal:
            operand[0] = p[0];
            break;
        case KorvuOp::CopyLocal:
            operand[0] = p[0];
            operand[1] = p[1];
            break;
        case KorvuOp::SetGlobalFromLocal:
            operand[0] = static_cast<int32_t>(KorvuRead16(p));
            operand[1] = p[2];
            break;
        case KorvuOp::RefElement:
            operand[0] = static_cast<int32_t>(KorvuRead16(p));
            operand[1] = static_cast<int32_t>(KorvuRead16(p + 2));
            break;
        default:
            break;
    }
}

// Where the jump or START_TASK at offset at goes; -1 for every other opcode.
int64_t TargetOffset(const std::vector<uint8_t>& code, size_t at) {
    const KorvuOp op = static_cast<KorvuOp>(code[at]);
    const uint8_t* p = &code[at + 1];
    const int64_t next = static_cast<int64_t>(at) + 1 + kKorvuOperandLength[code[at]];
    switch (op) {
        case KorvuOp::JumpIfTrue:
        case KorvuOp::JumpIfFalse:
        case KorvuOp::Jump:
            return KorvuRead32(p);
        case KorvuOp::JumpRelIfTrue:
        case KorvuOp::JumpRelIfFalse:
        case KorvuOp::JumpRel:
            return next + KorvuRelativeOffset(p);
        case KorvuOp::StartTask:
            return next + KorvuRead16(p);
        default:
            return -1;
    }
}

// The superinstruction's slot k designates local (which the frame must then hold) or global.
void UseLocal(KorvuInstruction* r, int32_t k, int32_t local) {
    r->slot[k] = local * kSlotBytes;
    if (local + 1 > r->reach) {
        r->reach = local + 1;
    }
}
void UseGlobal(KorvuInstruction* r, int32_t k, int32_t global) {
    r->slot[k] = global * kSlotBytes;
}

// Fills the fields that superinstruction `kind` starting at r reads, from the records of the
// instructions it covers (r[0], r[1], ...).
void Fuse(KorvuInstruction* r, uint8_t kind) {
    const int32_t set = kind - static_cast<int32_t>(KorvuFused::SetAddLocal);
    const int32_t push = kind - static_cast<int32_t>(KorvuFused::PushAddLocal);
    const int32_t compare = kind - static_cast<int32_t>(KorvuFused::CompareJump);
    if (compare >= 0) {
        // [INC_LOCAL k;] PUSH_LOCAL a; PUSH_LOCAL b | PUSH_GLOBAL g; compare; jump
        const int32_t form = compare / kKorvuJumpConditions;
        const KorvuInstruction* push = r;
        if (form >= 4) {
            UseLocal(r, 2, r[0].operand[0]);
            push = r + 1;
        }
        UseLocal(r, 0, push[0].operand[0]);
        if ((form & 2) != 0) {
            UseGlobal(r, 1, push[1].operand[0]);
        } else {
            UseLocal(r, 1, push[1].operand[0]);
        }
        r->target = push[3].target;
    } else if (kind == static_cast<uint8_t>(KorvuFused::PushElement)) {
        // PUSH_LOCAL i; GET_ELEMENT t
        UseLocal(r, 0, r[0].operand[0]);
        UseLocal(r, 1, r[1].operand[0]);
    } else if (kind == static_cast<uint8_t>(KorvuFused::StoreElement)) {
        // PUSH_LOCAL v; PUSH_LOCAL i; SET_ELEMENT t
        UseLocal(r, 0, r[0].operand[0]);
        UseLocal(r, 1, r[1].operand[0]);
        UseLocal(r, 2, r[2].operand[0]);
    } else if (push >= 0) {
        // PUSH_LOCAL a; PUSH_LOCAL b | PUSH_GLOBAL g; op
        UseLocal(r, 0, r[0].operand[0]);
        if (push % 2 == 1) {
            UseGlobal(r, 1, r[1].operand[0]);
        } else {
            UseLocal(r, 1, r[1].operand[0]);
        }
    } else if (set >= 0) {
        // PUSH_LOCAL a; PUSH_LOCAL b | PUSH_GLOBAL g | PUSH_LOCAL i, GET_ELEMENT t; op;
        // POP_LOCAL c
        UseLocal(r, 0, r[0].operand[0]);
        switch (set % 3) {
            case 0:
                UseLocal(r, 1, r[1].operand[0]);
                UseLocal(r, 2, r[3].operand[0]);
                break;
            case 1:
                UseGlobal(r, 1, r[1].operand[0]);
                UseLocal(r, 2, r[3].operand[0]);
                break;
            default:
                UseLocal(r, 1, r[1].operand[0]);
                UseLocal(r, 3, r[2].operand[0]);
                UseLocal(r, 2, r[4].operand[0]);
                break;
        }
    }
}

}  // namespace

KorvuProgram KorvuBuildProgram(const std::vector<uint8_t>& code,
                               const KorvuFunctionEntry* functions,
                               const void* const* countedHandlers,
                               const void* const* freeHandlers) {
    const std::vector<uint8_t> run = KorvuFuse(code);
    KorvuProgram program;
    program.at.assign(code.size() + 1, -1);
    size_t count = 1;  // the end marker
    for (size_t at = 0; at < code.size(); at += 1 + kKorvuOperandLength[code[at]]) {
        ++count;
    }
    // Reserved once: the records point at each other.
    program.instructions.reserve(count);
    const auto add = [&program, countedHandlers, freeHandlers](size_t at, uint8_t runCode) {
        program.at[at] = static_cast<int32_t>(program.instructions.size());
        KorvuInstruction r{};
        r.handler[0] = countedHandlers[runCode];
        r.handler[1] = freeHandlers[runCode];
        r.offset = static_cast<uint32_t>(at);
        program.instructions.push_back(r);
        return &program.instructions.back();
    };
    for (size_t at = 0; at < code.size(); at += 1 + kKorvuOperandLength[code[at]]) {
        KorvuInstruction* r = add(at, run[at]);
        DecodeOperands(static_cast<KorvuOp>(code[at]), &code[at + 1], r->operand);
    }
    KorvuInstruction* const end = add(code.size(), kKorvuEndOfCode);

    // Targets, which the verifier has placed on instruction starts (a missing one would
    // land on the end marker, which reports and stops).
    const auto resolve = [&program, end](int64_t offset) {
        const KorvuInstruction* r =
            offset >= 0 ? program.At(static_cast<uint32_t>(offset)) : nullptr;
        return r != nullptr ? r : end;
    };
    for (KorvuInstruction& r : program.instructions) {
        if (r.offset >= code.size()) {
            continue;
        }
        if (static_cast<KorvuOp>(code[r.offset]) == KorvuOp::Call) {
            const KorvuFunctionEntry& entry = functions[r.operand[0]];
            r.target = entry.IsScript() ? resolve(entry.codeOffset) : nullptr;
            continue;
        }
        const int64_t target = TargetOffset(code, r.offset);
        if (target >= 0) {
            r.target = resolve(target);
        }
    }
    for (KorvuInstruction& r : program.instructions) {
        if (r.offset < code.size() && run[r.offset] > kKorvuEndOfCode) {
            Fuse(&r, run[r.offset]);
        }
    }
    return program;
}
