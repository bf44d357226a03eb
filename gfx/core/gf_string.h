// GfString_c, the engine's 8-bit string, and the free narrow-text helpers.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "gfx/core/gf_hash.h"

#if defined(__GNUC__) || defined(__clang__)
#define GF_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define GF_PRINTF_FORMAT(fmt, args)
#endif

// An owned, terminated byte string. `length` counts the terminator (the empty string has
// length 1; length 0 only after the buffer was released, whose c_str is still ""). `hash` is
// a cached GfHashString of the text that holders may store; 0 means none. It is copied with
// the text by copy construction and string assignment and cleared by every other change.
// Allocation failures are not reported: the string stays as it was.
class GfString_c {
public:
    using Unit = char;
    static constexpr int32_t kGrowStep = 64;       // bytes of slack added on every growth
    static constexpr int32_t kFormatLimit = 1023;  // longest Format result, in bytes

    char* buffer = nullptr;
    int32_t length = 0;
    int32_t capacity = 0;
    int32_t growStep = kGrowStep;
    uint32_t hash = 0;

    GfString_c();
    GfString_c(const char* text);  // NOLINT: implicit, strings are built from literals
    // Exactly `count` bytes (zeros inside too) and a terminator; empty for null or count < 1.
    GfString_c(const char* data, int32_t count);
    GfString_c(const GfString_c& other);
    // The source is left released (length 0, c_str ""); it can be assigned or appended to.
    GfString_c(GfString_c&& other) noexcept;
    ~GfString_c();

    GfString_c& operator=(const GfString_c& other);
    GfString_c& operator=(GfString_c&& other) noexcept;
    // Text inside this string's own buffer is allowed.
    GfString_c& operator=(const char* text);

    // Reallocates to exactly newCapacity bytes (0 with allowShrink releases the buffer). With
    // keep the text survives, cut to newCapacity - 1 characters; without it the text is
    // emptied. Returns the buffer, or null when released or allocation failed.
    char* Reserve(int32_t newCapacity, bool allowShrink, bool keep);
    // Sets the length to n (counting the terminator, at least 1); grows to exactly n bytes
    // without keeping the text, never shrinks. Writes the terminator at n - 1; the caller
    // writes the bytes before it. Returns the buffer, or null when allocation failed.
    char* Resize(int32_t n);
    void Clear();

    // Appending returns the buffer, or null when nothing was appended or allocation failed.
    // The source may point into this string's own text.
    char* AppendData(const char* data, int32_t count);
    char* Append(const char* text);
    char* AppendChar(char c);

    // Unequal when both hashes are set and differ; otherwise the bytes decide.
    bool operator==(const GfString_c& other) const;
    bool operator!=(const GfString_c& other) const { return !(*this == other); }
    bool EqualBytes(const GfString_c& other) const;
    // ASCII case-insensitive comparison with a C string (false for null).
    bool EqualsCString(const char* text) const;
    // strcmp order, up to the first zero byte.
    static bool Less(const GfString_c& a, const GfString_c& b);

    // Out-of-range arguments give the empty string (Left: leaves `out` untouched).
    GfString_c Substring(int32_t index, int32_t count) const;
    void Left(int32_t count, GfString_c& out) const;
    GfString_c Right(int32_t count) const;
    // Text before the last '\' (else before the last '/'); "./" with neither.
    GfString_c GetDirectory() const;
    // Text after the last '\' (else after the last '/'); a copy of the whole with neither.
    GfString_c GetFileName() const;
    // First position >= start where `count` bytes of pattern match, or -1.
    int32_t Find(const char* pattern, int32_t count, int32_t start) const;
    void ReplaceChar(char from, char to);
    // Decimal value as atoi reads it, clamped to the int32 range.
    int32_t ToInt() const;

    // printf-style; the result is cut to its first kFormatLimit bytes; a formatting error
    // gives the empty string.
    void Format(const char* format, ...) GF_PRINTF_FORMAT(2, 3);
    void FormatV(const char* format, va_list args);

    const char* c_str() const { return buffer != nullptr && length > 0 ? buffer : ""; }
    // Characters without the terminator.
    int32_t CharCount() const { return length > 1 ? length - 1 : 0; }
    bool IsEmpty() const { return length <= 1; }
};

// A copy of the left operand (its hash too), then the right one appended.
GfString_c operator+(const GfString_c& a, const GfString_c& b);
GfString_c operator+(const GfString_c& a, const char* b);
GfString_c operator+(const char* a, const GfString_c& b);

// False when either is null or the lengths differ; else ASCII case-insensitive equality.
bool GfEqualsNoCase(const char* a, const char* b);
// Compares exactly n bytes (zeros included) with 'A'..'Z' folded; false when either is null.
bool GfCompareNoCaseN(const char* a, const char* b, int32_t n);
// In place, ASCII letters only; null is ignored.
void GfToLowerAscii(char* text);
void GfToUpperAscii(char* text);

// Formats into buffer (size bytes with the terminator). The result is cut as Format cuts it;
// 0 and nothing written when it does not fit, the buffer is null or size <= 0, or the format
// fails. Otherwise returns the characters written.
int32_t GfFormatToBuffer(char* buffer, int32_t size, const char* format, ...)
    GF_PRINTF_FORMAT(3, 4);
int32_t GfFormatToBufferV(char* buffer, int32_t size, const char* format, va_list args);
