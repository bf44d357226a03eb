// GfWString, the engine's UTF-16 string, and the UTF-8 / UTF-16 conversions.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "gfx/core/gf_string.h"

// The UTF-16 twin of GfString_c: the same fields and rules, counted in char16_t units.
// Every displayed text is held in one. Built from narrow text it widens byte by byte
// (Latin-1); only the localised text table decodes UTF-8 (GfUtf8ToUtf16).
class GfWString {
public:
    using Unit = char16_t;
    static constexpr int32_t kGrowStep = 64;       // units of slack added on every growth
    static constexpr int32_t kFormatLimit = 1023;  // longest Format result, in units

    char16_t* buffer = nullptr;
    int32_t length = 0;  // units with the terminator
    int32_t capacity = 0;
    int32_t growStep = kGrowStep;
    uint32_t hash = 0;

    GfWString();
    GfWString(const char16_t* text);  // NOLINT: implicit, built from u"" literals
    explicit GfWString(const GfString_c& text);
    explicit GfWString(const char* text);
    GfWString(const GfWString& other);
    // The source is left released (length 0, c_str u""); it can be assigned or appended to.
    GfWString(GfWString&& other) noexcept;
    ~GfWString();

    GfWString& operator=(const GfWString& other);
    GfWString& operator=(GfWString&& other) noexcept;

    // As GfString_c::Reserve and Resize, in units.
    char16_t* Reserve(int32_t newCapacity, bool allowShrink, bool keep);
    char16_t* Resize(int32_t n);
    void Clear();
    // Appends count units; nothing for null text or count <= 0. Returns the buffer, or null
    // when nothing was appended or allocation failed.
    char16_t* Append(const char16_t* text, int32_t count);

    // printf-style over a UTF-16 format, cut to kFormatLimit units; a malformed format gives
    // the empty string. Conversions as in C; %s takes a narrow `const char*` (widened
    // byte by byte), %ls a `const char16_t*`, %c a narrow char, %lc a UTF-16 unit. %n is
    // not supported.
    void Format(const char16_t* format, ...);
    void FormatV(const char16_t* format, va_list args);

    // The text encoded as UTF-8 (surrogates one by one, three bytes each).
    GfString_c ToUtf8() const;

    const char16_t* c_str() const { return buffer != nullptr && length > 0 ? buffer : u""; }
    int32_t CharCount() const { return length > 1 ? length - 1 : 0; }
    bool IsEmpty() const { return length <= 1; }
};

// A copy of the left operand (its hash too), then the right one appended.
GfWString operator+(const GfWString& a, const GfWString& b);

// Each of the n bytes becomes one unit (Latin-1); false and nothing written when n < 1 or a
// pointer is null.
bool GfWidenAscii(const char* src, char16_t* dst, int32_t n);
// Units before the first 0; 0 for null.
int32_t GfWideLength(const char16_t* text);

// Decodes at most srcLength bytes (stopping at a 0 byte) of 1- to 3-byte UTF-8 into dst,
// which is zero-filled and receives at most dstCount - 1 units. A malformed sequence ends the
// text; other bytes of 0x80 and above become their own value. Returns the units written.
int32_t GfUtf8ToUtf16(const char* src, int32_t srcLength, char16_t* dst, int32_t dstCount);
// Encodes the units before src's terminator into dst, at most dstSize bytes (a unit whose
// bytes do not fit ends the text). Writes no terminator; returns the bytes written.
// 3 bytes per unit always suffice; the caller adds room for its own terminator.
int32_t GfUtf16ToUtf8(const char16_t* src, char* dst, int32_t dstSize);
