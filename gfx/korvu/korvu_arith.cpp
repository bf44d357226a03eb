// Two-operand arithmetic of script values.
#include "gfx/korvu/korvu_arith.h"

#include <cstdlib>
#include <cstring>

#include "gfx/korvu/korvu_error.h"
#include "gfx/korvu/korvu_limits.h"

namespace {

// Computes one binary operation on script values. KorvuArithmetic follows both operands, chooses a
// kernel from the pair of tags and lets it write into a local result, which is moved to out at the
// end. A kernel or branch that writes nothing, such as an integer division by 0, leaves that
// result UNDEFINED. Because the operands are read before out is touched, out may be one of them.
void IntKernel(KorvuArithOp op, int32_t a, int32_t b, KorvuVar* out) {
    switch (op) {
        case KorvuArithOp::Add:
            out->SetInt(KorvuWrapAdd(a, b));
            break;
        case KorvuArithOp::Sub:
            out->SetInt(KorvuWrapSub(a, b));
            break;
        case KorvuArithOp::Mul:
            out->SetInt(KorvuWrapMul(a, b));
            break;
        case KorvuArithOp::Div:
            if (b != 0) {
                out->SetInt(KorvuWrapDiv(a, b));
            }
            break;
        case KorvuArithOp::Mod:
            if (b != 0) {
                out->SetInt(KorvuWrapMod(a, b));
            }
            break;
    }
}

void FloatKernel(KorvuArithOp op, float a, float b, KorvuVar* out) {
    switch (op) {
        case KorvuArithOp::Add:
            out->SetFloat(a + b);
            break;
        case KorvuArithOp::Sub:
            out->SetFloat(a - b);
            break;
        case KorvuArithOp::Mul:
            out->SetFloat(a * b);
            break;
        case KorvuArithOp::Div:
            // There is no zero test as in the integer kernel: 1.0 / 0.0 gives infinity and 0.0 /
            // 0.0 gives NaN.
            out->SetFloat(a / b);
            break;
        case KorvuArithOp::Mod:  // integers only
            break;
    }
}

void Join(const char* left, const char* right, KorvuVar* out) {
    const size_t a = std::strlen(left);
    const size_t b = std::strlen(right);
    // The limit counts characters without the terminator.
    if (a + b > static_cast<size_t>(KorvuGetLimits().maxTextLength)) {
        KORVU_ERROR("Text is too long", "KorvuArithmetic");
        return;
    }
    char* text = static_cast<char*>(std::malloc(a + b + 1));
    if (text == nullptr) {
        KORVU_ERROR("Out of memory", "KorvuArithmetic");
        return;
    }
    std::memcpy(text, left, a);
    // Copying b + 1 bytes brings the terminator along: "ab" and "cde" fill 6 bytes.
    std::memcpy(text + a, right, b + 1);
    KorvuVar joined;
    // Tag and payload are set by hand so that the value adopts the malloc'd block instead of
    // copying it.
    joined.tag = KorvuType::String;
    joined.payload.text = text;
    out->MoveFrom(joined);
}

// Meant for Int and Float only, as any other tag would read the wrong payload member. Large
// integers are rounded: 16777217 becomes 16777216.
float AsFloat(const KorvuVar& v) {
    return v.tag == KorvuType::Int ? static_cast<float>(v.payload.i) : v.payload.f;
}

}  // namespace

void KorvuArithmetic(KorvuArithOp op, const KorvuVar& left, const KorvuVar& right, KorvuVar* out) {
    const KorvuVar* a = left.Follow();
    const KorvuVar* b = right.Follow();
    KorvuVar result;
    if (a->tag == b->tag) {
        switch (a->tag) {
            case KorvuType::Int:
                IntKernel(op, a->payload.i, b->payload.i, &result);
                break;
            case KorvuType::Float:
                FloatKernel(op, a->payload.f, b->payload.f, &result);
                break;
            case KorvuType::String:
                if (op == KorvuArithOp::Add) {
                    Join(a->payload.text, b->payload.text, &result);
                }
                break;
            default:
                break;
        }
    } else if (op == KorvuArithOp::Add &&
               (a->tag == KorvuType::String || b->tag == KorvuType::String)) {
        KorvuVar leftText;
        KorvuVar rightText;
        // Converts into temporaries, leaving the operands unchanged. If either side does not come
        // back as String, nothing is joined.
        a->GetCopyOfType(KorvuType::String, &leftText);
        b->GetCopyOfType(KorvuType::String, &rightText);
        if (leftText.tag == KorvuType::String && rightText.tag == KorvuType::String) {
            Join(leftText.payload.text, rightText.payload.text, &result);
        }
    } else if (a->tag == KorvuType::Undefined || b->tag == KorvuType::Undefined) {
        // UNDEFINED
    } else if ((a->tag == KorvuType::Int && b->tag == KorvuType::Float) ||
               (a->tag == KorvuType::Float && b->tag == KorvuType::Int)) {
        FloatKernel(op, AsFloat(*a), AsFloat(*b), &result);
    }
    out->MoveFrom(result);
}
