// The arithmetic of script values: the machine's ADD, SUB, MUL, DIV and MOD across tags.
#pragma once

#include <cstdint>

#include "gfx/korvu/korvu_var.h"

enum class KorvuArithOp : uint8_t { Add, Sub, Mul, Div, Mod };

// out := left op right, a new value (out may be either operand). REFs are followed. Same tags
// use the kernel of the tag; an ADD with a STRING side joins the texts; an INT with a FLOAT
// computes in FLOAT; every other mix, an UNDEFINED side, an integer division by 0 and a tag the
// operation does not take give UNDEFINED. Integers wrap around in 32 bits.
void KorvuArithmetic(KorvuArithOp op, const KorvuVar& left, const KorvuVar& right, KorvuVar* out);

// The integer kernels, wrapping in 32 bits; the least integer divided by -1 is itself, its
// remainder 0. The caller handles a zero divisor.
inline int32_t KorvuWrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t KorvuWrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int32_t KorvuWrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
inline int32_t KorvuWrapDiv(int32_t a, int32_t b) {
    return b == -1 ? KorvuWrapSub(0, a) : a / b;
}
inline int32_t KorvuWrapMod(int32_t a, int32_t b) {
    return b == -1 ? 0 : a % b;
}

// Truncation toward zero; NaN gives 0 and values beyond the 32-bit range saturate.
inline int32_t KorvuFloatToInt(float value) {
    if (!(value == value)) {
        return 0;
    }
    if (value >= 2147483648.0f) {
        return INT32_MAX;
    }
    if (value <= -2147483648.0f) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}
