// Reads an archive the way the game does, header after header from the start, and also
// its central directory, so tests can check both halves agree.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ziptest {

// Parse turns an archive's bytes into a Layout: it starts at byte 0, steps over local headers by
// their stated lengths, carries on into the central directory, and sets ok only if the end record
// then closes the buffer exactly. Get16 and Get32 check no bounds, so Parse tests for room before
// reading each fixed-size header. Contents are unpacked for local members only; in central entries
// data stays empty and inflated stays false.
struct Member {
    uint16_t versionNeeded = 0, flags = 0, method = 0, time = 0, date = 0;
    uint32_t crc = 0, compressedSize = 0, size = 0;
    uint16_t extraLength = 0;
    std::string name;
    std::string data;  // uncompressed; empty when inflating failed
    bool inflated = false;
    uint32_t headerOffset = 0;
};

struct Layout {
    std::vector<Member> local;    // from the local headers
    std::vector<Member> central;  // from the central directory
    uint16_t eocdEntries = 0;
    // While this is false the lists may still hold the members read before parsing stopped.
    bool ok = false;
};

inline uint32_t Get16(const std::string& b, size_t at) {
    // The casts keep bytes from 0x80 up from being sign-extended where char is signed.
    return static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8);
}

inline uint32_t Get32(const std::string& b, size_t at) {
    return Get16(b, at) | (Get16(b, at + 2) << 16);
}

inline std::string Inflate(const std::string& packed, uint32_t size, bool& ok) {
    std::string out(size, '\0');
    z_stream s{};
    // Negative window bits mean raw deflate data, which is how zip members are stored, without
    // zlib's header and checksum.
    ok = inflateInit2(&s, -15) == Z_OK;
    if (!ok) {
        return std::string();
    }
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    s.avail_in = static_cast<uInt>(packed.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = size;
    // One call, as the game makes it: the whole member must come out at once.
    ok = inflate(&s, Z_FINISH) == Z_STREAM_END && s.total_out == size;
    inflateEnd(&s);
    return ok ? out : std::string();
}

inline Layout Parse(const std::string& b) {
    Layout layout;
    size_t pos = 0;
    while (pos + 30 <= b.size() && Get32(b, pos) == 0x04034b50) {
        Member m;
        m.headerOffset = static_cast<uint32_t>(pos);
        m.versionNeeded = Get16(b, pos + 4);
        m.flags = Get16(b, pos + 6);
        m.method = Get16(b, pos + 8);
        m.time = Get16(b, pos + 10);
        m.date = Get16(b, pos + 12);
        m.crc = Get32(b, pos + 14);
        m.compressedSize = Get32(b, pos + 18);
        m.size = Get32(b, pos + 22);
        uint32_t nameLength = Get16(b, pos + 26);
        m.extraLength = Get16(b, pos + 28);
        size_t dataAt = pos + 30 + nameLength + m.extraLength;
        // A body running past the end stops the parse with ok still false.
        if (dataAt + m.compressedSize > b.size()) {
            return layout;
        }
        m.name = b.substr(pos + 30, nameLength);
        std::string body = b.substr(dataAt, m.compressedSize);
        if (m.method == 0) {
            m.data = body;
            m.inflated = body.size() == m.size;
        } else if (m.method == 8) {
            // With any method but 0 and 8, data stays empty and inflated false.
            m.data = Inflate(body, m.size, m.inflated);
        }
        layout.local.push_back(m);
        pos = dataAt + m.compressedSize;
    }
    while (pos + 46 <= b.size() && Get32(b, pos) == 0x02014b50) {
        Member m;
        // From here to the extra length, each field lies two bytes later than in a local header,
        // because a central entry begins with an additional version field.
        m.versionNeeded = Get16(b, pos + 6);
        m.flags = Get16(b, pos + 8);
        m.method = Get16(b, pos + 10);
        m.time = Get16(b, pos + 12);
        m.date = Get16(b, pos + 14);
        m.crc = Get32(b, pos + 16);
        m.compressedSize = Get32(b, pos + 20);
        m.size = Get32(b, pos + 24);
        uint32_t nameLength = Get16(b, pos + 28);
        m.extraLength = Get16(b, pos + 30);
        uint32_t commentLength = Get16(b, pos + 32);
        m.headerOffset = Get32(b, pos + 42);
        m.name = b.substr(pos + 46, nameLength);
        layout.central.push_back(m);
        pos += 46 + nameLength + m.extraLength + commentLength;
    }
    // The end record must be the last 22 bytes, so an archive comment or trailing bytes leave ok
    // false.
    if (pos + 22 == b.size() && Get32(b, pos) == 0x06054b50) {
        layout.eocdEntries = static_cast<uint16_t>(Get16(b, pos + 10));
        layout.ok = true;
    }
    return layout;
}

inline uint32_t Crc(const std::string& data) {
    return static_cast<uint32_t>(crc32(crc32(0, nullptr, 0),
                                       reinterpret_cast<const Bytef*>(data.data()),
                                       static_cast<uInt>(data.size())));
}

}  // namespace ziptest
