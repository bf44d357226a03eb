// Finds the sequences that run as superinstructions.
#include "gfx/korvu/korvu_fusion.h"

#include <cstddef>

namespace {

// A position past the end simply fails to match, so callers can look ahead without checking the
// length first.
bool Is(const std::vector<uint8_t>& code, size_t at, KorvuOp op) {
    return at < code.size() && code[at] == static_cast<uint8_t>(op);
}

bool IsCompare(uint8_t op) {
    return op >= static_cast<uint8_t>(KorvuOp::Eq) && op <= static_cast<uint8_t>(KorvuOp::Gt);
}

// The condition under which the compare opcode op followed by the jump at jump jumps; false
// when jump is no conditional jump. relative: the jump is a relative one.
bool JumpCondition(uint8_t op, uint8_t jump, KorvuJumpWhen* when, bool* relative) {
    // The opposite of each comparison, for the jumps taken on false.
    static constexpr KorvuJumpWhen kOpposite[kKorvuJumpConditions] = {
        KorvuJumpWhen::NotEqual, KorvuJumpWhen::Equal,          KorvuJumpWhen::Greater,
        KorvuJumpWhen::Less,     KorvuJumpWhen::GreaterOrEqual, KorvuJumpWhen::LessOrEqual};
    // An index from 0 to 5 that serves both KorvuJumpWhen and kOpposite, so all three must keep
    // the order of the comparison opcodes. LE gives 2: LessOrEqual for a jump on true, Greater for
    // a jump on false.
    const int32_t compare = op - static_cast<uint8_t>(KorvuOp::Eq);
    bool onTrue;
    switch (static_cast<KorvuOp>(jump)) {
        case KorvuOp::JumpIfTrue:
        case KorvuOp::JumpIfFalse:
            *relative = false;
            onTrue = static_cast<KorvuOp>(jump) == KorvuOp::JumpIfTrue;
            break;
        case KorvuOp::JumpRelIfTrue:
        case KorvuOp::JumpRelIfFalse:
            *relative = true;
            onTrue = static_cast<KorvuOp>(jump) == KorvuOp::JumpRelIfTrue;
            break;
        default:
            return false;
    }
    *when = onTrue ? static_cast<KorvuJumpWhen>(compare) : kOpposite[compare];
    return true;
}

uint8_t Code(KorvuFused fused) {
    return static_cast<uint8_t>(fused);
}

// The superinstruction starting at a PUSH_LOCAL, or 0.
uint8_t MatchPushLocal(const std::vector<uint8_t>& code, size_t at) {
    // PUSH_LOCAL takes two bytes, the opcode and the local's index.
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
        // kind is added to the base codes below, so 0, 1 and 2 must match the Local, Global,
        // Element order in KorvuFused.
        kind = element ? 2 : 0;
        // An element operand spans five bytes: two for PUSH_LOCAL i and three for GET_ELEMENT t.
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
        KorvuJumpWhen when;
        bool relative;
        // Comparisons have no element form, and one without a conditional jump right behind it is
        // left unfused.
        if (kind == 2 || third + 1 >= code.size() ||
            !JumpCondition(op, code[third + 1], &when, &relative)) {
            return 0;
        }
        return KorvuCompareJumpCode(false, kind == 1, relative, when);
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
        // The Set codes come in threes per operator. SUB with a global gives 3 * 1 + 1 = 4, which
        // is SetSubGlobal.
        return static_cast<uint8_t>(Code(KorvuFused::SetAddLocal) + 3 * arithmetic + kind);
    }
    // Without a POP_LOCAL the result stays on the stack, and that form exists for locals and
    // globals only. The Push codes therefore come in pairs: MUL with a global gives 2 * 2 + 1 = 5,
    // PushMulGlobal.
    if (kind == 2) {
        return 0;
    }
    return static_cast<uint8_t>(Code(KorvuFused::PushAddLocal) + 2 * arithmetic + kind);
}

}  // namespace

// Matching reads the untouched input while the marks go into the copy, so an earlier replacement
// cannot hide a later match. The walk goes instruction by instruction, even through a sequence
// just matched, so operand bytes are not taken for opcodes and a jump into a sequence can still
// find a shorter one starting there.
std::vector<uint8_t> KorvuFuse(const std::vector<uint8_t>& code) {
    std::vector<uint8_t> fused = code;
    for (size_t at = 0; at < code.size(); at += 1 + kKorvuOperandLength[code[at]]) {
        uint8_t super = 0;
        if (code[at] == static_cast<uint8_t>(KorvuOp::PushLocal)) {
            super = MatchPushLocal(code, at);
        } else if (code[at] == static_cast<uint8_t>(KorvuOp::IncLocal) &&
                   Is(code, at + 2, KorvuOp::PushLocal)) {
            const uint8_t next = MatchPushLocal(code, at + 2);
            // Only a compare-and-jump takes the step in front of it.
            if (next >= Code(KorvuFused::CompareJump)) {
                // Adds the distance to the increment forms, 4 * 6 = 24 codes, which keeps the
                // operand kind, jump form and condition already found in next.
                super = static_cast<uint8_t>(
                    next + KorvuCompareJumpCode(true, false, false, KorvuJumpWhen::Equal) -
                    Code(KorvuFused::CompareJump));
            }
        }
        if (super != 0) {
            fused[at] = super;
        }
    }
    return fused;
}
