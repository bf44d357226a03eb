// Collects the characters the fonts must hold from the built-in ranges and the JSON texts.
#include "tools/fontgen/charset.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace fontgen {
namespace {

// Gathers code points into a sorted map that remembers where each was first met. AddTextsFolder
// finds the files and hands each one's bytes to AddJsonStrings, which steps over comments and
// decodes the strings through DecodeUtf8 and DecodeEscape. Decoded characters and the built-in
// ranges both pass through Add, which drops control characters. A failure stops the scan with a
// message, and characters added before it stay in the map.
struct CodeRange {
    uint32_t first;
    uint32_t last;
};

// Both ends of a range belong to it. The gap from 0x7F to 0x9F holds the control characters that
// NeedsGlyph refuses anyway.
constexpr CodeRange kBuiltInRanges[] = {
    {0x0020, 0x007E},  // ASCII
    {0x00A0, 0x00FF},  // Latin-1: 8-bit text draws byte values as these code points
    {0x0100, 0x017F},  // Latin Extended-A: Czech, Polish, Lithuanian, Turkish, ...
    {0x0400, 0x04FF},  // Cyrillic
};

// Control characters (C0, DEL, C1) lay out text or are never drawn: no glyph needed.
bool NeedsGlyph(uint32_t code) {
    return code >= 0x20 && !(code >= 0x7F && code <= 0x9F);
}

// The source kept here is what the rasterizer names when no face has the character, so the
// built-in set, added first, keeps its label even if a text uses the same character.
void Add(CharSet& chars, uint32_t code, const std::string& source) {
    if (NeedsGlyph(code)) {
        chars.emplace(code, source);  // the first source stays
    }
}

std::string Where(const std::string& source, size_t offset) {
    return source + " (byte " + std::to_string(offset) + ")";
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool DecodeUtf8(const std::string& s, size_t* pos, uint32_t* code) {
    // Plain char may be signed. Without the cast a byte such as 0xC3 would be negative and pass
    // the ASCII test below.
    const auto at = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = at(*pos);
    int extra = 0;
    uint32_t value = 0;
    uint32_t minimum = 0;
    if (lead < 0x80) {
        *code = lead;
        *pos += 1;
        return true;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        // C0 and C1 are left out because they could only start overlong forms. Example: C3 A9
        // gives 3 from the lead, then (3 << 6) | 0x29 = 0xE9.
        extra = 1, value = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2, value = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3, value = lead & 0x07, minimum = 0x10000;
    } else {
        return false;
    }
    // *pos + extra is the index of the last byte of the sequence, which must exist before the loop
    // reads it.
    if (*pos + extra >= s.size()) {
        return false;
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char next = at(*pos + i);
        // A continuation byte has the form 10xxxxxx. A closing quote after a cut-off sequence
        // fails here and is not swallowed.
        if ((next & 0xC0) != 0x80) {
            return false;
        }
        value = (value << 6) | (next & 0x3F);
    }
    // The lead byte alone does not rule these out: E0 80 80 decodes to 0, below its minimum of
    // 0x800, ED A0 80 to the surrogate 0xD800, and F4 90 80 80 to 0x110000.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return false;
    }
    *code = value;
    *pos += 1 + extra;
    return true;
}

// Exactly four digits are needed, in either case. *value is written only on success.
bool ReadHex4(const std::string& s, size_t pos, uint32_t* value) {
    if (pos + 4 > s.size()) {
        return false;
    }
    uint32_t v = 0;
    for (size_t i = pos; i < pos + 4; ++i) {
        const char c = s[i];
        v <<= 4;
        if (c >= '0' && c <= '9') {
            v |= c - '0';
        } else if (c >= 'a' && c <= 'f') {
            v |= c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            v |= c - 'A' + 10;
        } else {
            return false;
        }
    }
    *value = v;
    return true;
}

// Reads the escape after a backslash at *pos; a \u high surrogate takes its low half.
bool DecodeEscape(const std::string& s, size_t* pos, uint32_t* code) {
    if (*pos >= s.size()) {
        return false;
    }
    const char c = s[*pos];
    // The two tables run in parallel: the place of the letter in the first picks the character in
    // the second.
    static const std::string kSimple = "\"\\/bfnrt";
    static const char kValues[] = {'"', '\\', '/', '\b', '\f', '\n', '\r', '\t'};
    const size_t simple = kSimple.find(c);
    if (simple != std::string::npos) {
        *code = static_cast<unsigned char>(kValues[simple]);
        *pos += 1;
        return true;
    }
    uint32_t unit = 0;
    // *pos stands on the 'u', so the digits start one further on.
    if (c != 'u' || !ReadHex4(s, *pos + 1, &unit)) {
        return false;
    }
    *pos += 5;
    // A low half is valid only after a high one, and the branch below consumes those pairs whole.
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
        return false;
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        uint32_t low = 0;
        if (*pos + 1 >= s.size() || s[*pos] != '\\' || s[*pos + 1] != 'u' ||
            !ReadHex4(s, *pos + 2, &low) || low < 0xDC00 || low > 0xDFFF) {
            return false;
        }
        *pos += 6;
        unit = 0x10000 + ((unit & 0x3FF) << 10) + (low & 0x3FF);
    }
    *code = unit;
    return true;
}

}  // namespace

void AddBuiltInSet(CharSet& chars) {
    for (const CodeRange& range : kBuiltInRanges) {
        for (uint32_t code = range.first; code <= range.last; ++code) {
            Add(chars, code, "built-in set");
        }
    }
}

bool AddJsonStrings(const std::string& json, const std::string& source, CharSet& chars,
                    std::string* error) {
    size_t pos = 0;
    const size_t size = json.size();
    // A scanner, not a parser: outside strings and comments it skips byte by byte and does not
    // check the structure. Comments are stepped over so that a quote inside one opens no string,
    // and strings are consumed whole so that "//" inside one starts no comment.
    while (pos < size) {
        const char c = json[pos];
        if (c == '/' && pos + 1 < size && json[pos + 1] == '/') {
            pos = json.find('\n', pos);
            pos = pos == std::string::npos ? size : pos + 1;
        } else if (c == '/' && pos + 1 < size && json[pos + 1] == '*') {
            pos = json.find("*/", pos + 2);
            if (pos == std::string::npos) {
                *error = Where(source, size) + ": unterminated comment";
                return false;
            }
            pos += 2;
        } else if (c == '"') {
            const size_t start = pos;
            ++pos;
            for (;;) {
                if (pos >= size) {
                    *error = Where(source, start) + ": unterminated string";
                    return false;
                }
                // An escaped quote never gets here, because DecodeEscape has already moved past
                // it.
                if (json[pos] == '"') {
                    ++pos;
                    break;
                }
                uint32_t code = 0;
                // Decoding can move pos before it fails, so the start is kept for the message.
                const size_t at = pos;
                if (json[pos] == '\\') {
                    ++pos;
                    if (!DecodeEscape(json, &pos, &code)) {
                        *error = Where(source, at) + ": bad escape";
                        return false;
                    }
                } else if (!DecodeUtf8(json, &pos, &code)) {
                    *error = Where(source, at) + ": bad UTF-8";
                    return false;
                }
                Add(chars, code, source);
            }
        } else {
            ++pos;
        }
    }
    return true;
}

bool AddTextsFolder(const std::string& folder, CharSet& chars, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        *error = folder + ": not a folder";
        return false;
    }
    std::vector<std::string> files;
    // With ec the iterator reports errors instead of throwing. An error ends the loop and is
    // handled after it.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json") {
            files.push_back(it->path().string());
        }
    }
    if (ec) {
        *error = folder + ": " + ec.message();
        return false;
    }
    // Directory order is unspecified. Sorting fixes which file counts as the first source and
    // which error comes first.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in.is_open()) {
            *error = file + ": cannot read";
            return false;
        }
        std::ostringstream text;
        // An empty file leaves the text empty and adds no characters.
        text << in.rdbuf();
        if (!AddJsonStrings(text.str(), file, chars, error)) {
            return false;
        }
    }
    return true;
}

}  // namespace fontgen
