// UTF-8 and UTF-16 decoding of one character, never reading past the bytes left in the text.
#pragma once

#include <cstdint>

// The code of the UTF-8 character at bytes, or -1 when it is invalid or cut off by
// `available`. *length is the bytes it takes (1 for an invalid one). Lead bytes 0xC0, 0xC1
// and 0xF8..0xFF and bad continuation bytes are invalid; overlong three- and four-byte forms,
// surrogate codes and codes above 0x10FFFF are not rejected.
int32_t GfDecodeUtf8(const uint8_t* bytes, int32_t available, int32_t* length);

// The code of the UTF-16 character at bytes, or -1 for a lone surrogate. *length is 2, or 4
// for a pair; a pair cut off by `available` is one invalid character of 2 bytes (a single
// byte left is an invalid character of 1).
int32_t GfDecodeUtf16(const uint8_t* bytes, int32_t available, int32_t* length, bool bigEndian);
