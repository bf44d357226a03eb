// Finds the sequences that run as superinstructions.
#include "gfx/korvu/korvu_fusion.h"

#include <cstddef>

namespace {

bool Is(const std::vector<uint8_t>& code, size_t at, KorvuOp op) {
    return at < code.size() && code[at] == static_cast<uint8_t>(op);
}

bool IsCompare(uint8_t op) {
    return op >= static_cast<uint8_t>(KorvuOp::Eq) && op <= static_cast<uint8_t>(KorvuOp::Gt);
}

// 0 .. 3 for JUMP_IF_TRUE, JUMP_IF_FALSE, JUMP_REL_IF_TRUE, JUMP_REL_IF_FALSE; else -1.
int32_t ConditionalJump(uint8_t op) {
    switch (static_cast<KorvuOp>(op)) {
        case KorvuOp::JumpIfTrue:
            return 0;
        case KorvuOp::JumpIfFalse:
            return 1;
        case KorvuOp::JumpRelIfTrue:
            return 2;
        case KorvuOp::JumpRelIfFalse:
            return 3;
        default:
            return -1;
    }
}

uint8_t Code(KorvuFused fused) {
    return static_cast<uint8_t>(fused);
}

// The superinstruction starting at a PUSH_LOCAL, or 0.
uint8_t MatchPushLocal(const std::vector<uint8_t>& code, size_t at) {
    const size_t second = at + 2;
    if (Is(code, second, KorvuOp::GetElement)) {
        return Code(KorvuFused::PushElement);
    }
    // The second operand: a local, a global, or an element (PUSH_LOCAL i; GET_ELEMENT t).
    int32_t kind;
    size_t third;
    if (Is(code, second, KorvuOp::PushLocal)) {
        if (Is(code, second + 2, KorvuOp::SetElement)) {
            return Code(KorvuFused::StoreElement);
        }
        const bool element = Is(code, second + 2, KorvuOp::GetElement);
        kind = element ? 2 : 0;
        third = second + (element ? 5 : 2);
    } else if (Is(code, second, KorvuOp::PushGlobal)) {
        kind = 1;
        third = second + 3;
    } else {
        return 0;
    }
    if (third >= code.size()) {
        return 0;
    }
    const uint8_t op = code[third];
    if (IsCompare(op)) {
        const int32_t jump = third + 1 < code.size() ? ConditionalJump(code[third + 1]) : -1;
        if (kind == 2 || jump < 0) {
            return 0;
        }
        return static_cast<uint8_t>(
            Code(kind == 0 ? KorvuFused::CompareJumpLocal : KorvuFused::CompareJumpGlobal) + jump);
    }
    int32_t arithmetic;
    switch (static_cast<KorvuOp>(op)) {
        case KorvuOp::Add:
            arithmetic = 0;
            break;
        case KorvuOp::Sub:
            arithmetic = 1;
            break;
        case KorvuOp::Mul:
            arithmetic = 2;
            break;
        default:
            return 0;
    }
    if (Is(code, third + 1, KorvuOp::PopLocal)) {
        return static_cast<uint8_t>(Code(KorvuFused::SetAddLocal) + 3 * arithmetic + kind);
    }
    if (kind == 2) {
        return 0;
    }
    return static_cast<uint8_t>(Code(KorvuFused::PushAddLocal) + 2 * arithmetic + kind);
}

}  // namespace

std::vector<uint8_t> KorvuFuse(const std::vector<uint8_t>& code) {
    std::vector<uint8_t> fused = code;
    for (size_t at = 0; at < code.size(); at += 1 + kKorvuOperandLength[code[at]]) {
        uint8_t super = 0;
        if (code[at] == static_cast<uint8_t>(KorvuOp::PushLocal)) {
            super = MatchPushLocal(code, at);
        } else if (code[at] == static_cast<uint8_t>(KorvuOp::IncLocal) &&
                   Is(code, at + 2, KorvuOp::PushLocal)) {
            const uint8_t next = MatchPushLocal(code, at + 2);
            if (next >= Code(KorvuFused::CompareJumpLocal) &&
                next < Code(KorvuFused::IncCompareJumpLocal)) {
                super = static_cast<uint8_t>(next - Code(KorvuFused::CompareJumpLocal) +
                                             Code(KorvuFused::IncCompareJumpLocal));
            }
        }
        if (super != 0) {
            fused[at] = super;
        }
    }
    return fused;
}
