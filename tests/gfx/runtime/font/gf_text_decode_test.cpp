// Tests of the one-character decoders: valid and invalid forms, and the byte bound.
#include "gfx/runtime/font/gf_text_decode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs tables of byte strings through the UTF-8 and UTF-16 decoders and compares the returned code
// and the length each reports. A rejected form gives code -1, but its length stays above zero, so
// a caller looping over text still moves forward. The UTF-16 table holds little-endian units; the
// last test covers big-endian ones.
struct Case {
    const char* name;
    std::string bytes;
    int32_t available;  // -1: all of bytes
    int32_t code;
    int32_t length;
};

TEST(GfDecodeUtf8, DecodesAndRejectsByTheLeadAndContinuationBytes) {
    // A valid form combines the payload bits of its bytes: E4 B8 AD gives 4, 38 and 2D (hex), so
    // 0x4000 + 0xE00 + 0x2D = 0x4E2D. A rejected form has length 1 whatever its lead byte
    // promised.
    const Case cases[] = {
        {"ascii", "A", -1, 0x41, 1},
        {"two bytes", "\xc3\xa9", -1, 0xE9, 2},
        {"three bytes", "\xe4\xb8\xad", -1, 0x4E2D, 3},
        {"four bytes", "\xf0\x9f\x98\x80", -1, 0x1F600, 4},
        {"lead C0 is invalid", "\xc0\x80", -1, -1, 1},
        {"lead C1 is invalid", "\xc1\xbf", -1, -1, 1},
        {"lone continuation", "\x80", -1, -1, 1},
        {"lead F8 is invalid", "\xf8\x88\x80\x80\x80", -1, -1, 1},
        {"bad continuation", "\xe4\x41\xad", -1, -1, 1},
        {"overlong three-byte form is kept", "\xe0\x80\x80", -1, 0, 3},
        {"surrogate code is kept", "\xed\xa0\x80", -1, 0xD800, 3},
        {"lead F7 above U+10FFFF is kept", "\xf7\xbf\xbf\xbf", -1, 0x1FFFFF, 4},
        {"cut off by the bound", "\xe4\xb8\xad", 2, -1, 1},
        {"four-byte form cut to three", "\xf0\x9f\x98\x80", 3, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t length = 0;
        // An explicit bound may be smaller than the string, so the bytes past it exist but must
        // not be used.
        const int32_t available =
            c.available >= 0 ? c.available : static_cast<int32_t>(c.bytes.size());
        EXPECT_EQ(
            GfDecodeUtf8(reinterpret_cast<const uint8_t*>(c.bytes.data()), available, &length),
            c.code);
        EXPECT_EQ(length, c.length);
    }
}

TEST(GfDecodeUtf16, DecodesPairsAndRejectsLoneOrCutSurrogates) {
    // The explicit string lengths are needed because the literals contain zero bytes. The pair
    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    const Case cases[] = {
        {"one unit", std::string("\x41\x00", 2), -1, 0x41, 2},
        {"hangul", std::string("\x5c\xd5", 2), -1, 0xD55C, 2},
        {"pair", std::string("\x3d\xd8\x00\xde", 4), -1, 0x1F600, 4},
        {"lone low surrogate", std::string("\x00\xde\x41\x00", 4), -1, -1, 2},
        {"high surrogate before a plain unit", std::string("\x3d\xd8\x41\x00", 4), -1, -1, 2},
        {"pair cut by the bound", std::string("\x3d\xd8\x00\xde", 4), 2, -1, 2},
        {"pair cut inside its second unit", std::string("\x3d\xd8\x00\xde", 4), 3, -1, 2},
        {"a single byte left", std::string("\x41\x00", 2), 1, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t length = 0;
        const int32_t available =
            c.available >= 0 ? c.available : static_cast<int32_t>(c.bytes.size());
        EXPECT_EQ(GfDecodeUtf16(reinterpret_cast<const uint8_t*>(c.bytes.data()), available,
                                &length, false),
                  c.code);
        EXPECT_EQ(length, c.length);
    }
}

TEST(GfDecodeUtf16, ReadsBigEndianUnitsWhenAsked) {
    // The same pair as in the table, with the two bytes of each unit swapped; the high surrogate
    // still comes first.
    const uint8_t pair[] = {0xd8, 0x3d, 0xde, 0x00};
    int32_t length = 0;
    EXPECT_EQ(GfDecodeUtf16(pair, 4, &length, true), 0x1F600);
    EXPECT_EQ(length, 4);
}

}  // namespace
