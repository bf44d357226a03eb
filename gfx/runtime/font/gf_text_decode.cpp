// UTF-8 and UTF-16 decoding of one character.
#include "gfx/runtime/font/gf_text_decode.h"

namespace {

// Turns the bytes at one text position into a character code and reports through length how far to
// move on. Both decoders compare available with the bytes they need before reading them. A failure
// returns -1 but still gives a length of at least 1 while bytes remain, so a loop that advances by
// length reaches the end.
uint32_t Unit16(const uint8_t* p, bool bigEndian) {
    return bigEndian ? (static_cast<uint32_t>(p[0]) << 8) | p[1]
                     : (static_cast<uint32_t>(p[1]) << 8) | p[0];
}

}  // namespace

int32_t GfDecodeUtf8(const uint8_t* bytes, int32_t available, int32_t* length) {
    *length = available > 0 ? 1 : 0;
    if (available <= 0) {
        return -1;
    }
    const uint32_t lead = bytes[0];
    if (lead < 0x80) {
        return static_cast<int32_t>(lead);
    }
    int32_t count = 0;
    uint32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        count = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF7) {
        count = 4;
        code = lead & 0x07;
    } else {
        return -1;
    }
    if (count > available) {
        return -1;
    }
    for (int32_t i = 1; i < count; ++i) {
        if ((bytes[i] & 0xC0) != 0x80) {
            return -1;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        code = (code << 6) | (bytes[i] & 0x3F);
    }
    *length = count;
    return static_cast<int32_t>(code);
}

int32_t GfDecodeUtf16(const uint8_t* bytes, int32_t available, int32_t* length, bool bigEndian) {
    if (available < 2) {
        *length = available > 0 ? available : 0;
        return -1;
    }
    *length = 2;
    const uint32_t first = Unit16(bytes, bigEndian);
    if (first < 0xD800 || first > 0xDFFF) {
        return static_cast<int32_t>(first);
    }
    if (first >= 0xDC00 || available < 4) {
        return -1;
    }
    const uint32_t second = Unit16(bytes + 2, bigEndian);
    // The length stays 2, so the next call decodes this second unit by itself.
    if (second < 0xDC00 || second > 0xDFFF) {
        return -1;
    }
    *length = 4;
    // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    return static_cast<int32_t>(0x10000 + ((first & 0x3FF) << 10) + (second & 0x3FF));
}
