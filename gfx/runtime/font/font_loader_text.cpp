// CFontLoaderTextFormat: the BMFont text form, line by line.
#include <cstring>
#include <string>
#include <vector>

#include "gfx/runtime/font/bitmap_font.h"
#include "gfx/runtime/font/font_loader.h"

namespace acGraphics {

namespace {

// A carriage return counts as white space, so CRLF files read as LF files.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

struct Span {
    const char* begin = nullptr;
    const char* end = nullptr;

    bool Is(const char* word) const {
        const size_t length = std::strlen(word);
        return static_cast<size_t>(end - begin) == length && std::memcmp(begin, word, length) == 0;
    }
};

const char* SkipBlanks(const char* p, const char* end) {
    while (p < end && IsBlank(*p)) {
        ++p;
    }
    return p;
}

// A quoted string with both quotes (or to the end of the line), else a run up to white space
// or '='.
Span TakeToken(const char* p, const char* end) {
    Span token{p, p};
    if (p < end && *p == '"') {
        const char* q = p + 1;
        while (q < end && *q != '"') {
            ++q;
        }
        token.end = q < end ? q + 1 : q;
        return token;
    }
    while (token.end < end && !IsBlank(*token.end) && *token.end != '=') {
        ++token.end;
    }
    return token;
}

// The token's leading decimal digits after an optional sign, held at the int32 bounds; no
// digits give 0.
int32_t ToNumber(const Span& token) {
    const char* p = token.begin;
    bool negative = false;
    if (p < token.end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    int64_t value = 0;
    while (p < token.end && *p >= '0' && *p <= '9') {
        value = value * 10 + (*p - '0');
        if (value > static_cast<int64_t>(INT32_MAX) + 1) {
            value = static_cast<int64_t>(INT32_MAX) + 1;
        }
        ++p;
    }
    if (negative) {
        value = -value;
    }
    return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}

// The pairs of one line after its keyword: key, '=' and value, up to the end of the line or
// the first pair without '='.
template <typename Apply>
void ReadPairs(const char* p, const char* end, Apply apply) {
    for (;;) {
        p = SkipBlanks(p, end);
        if (p >= end) {
            return;
        }
        const Span key = TakeToken(p, end);
        p = SkipBlanks(key.end, end);
        if (p >= end || *p != '=') {
            return;
        }
        p = SkipBlanks(p + 1, end);
        const Span value = TakeToken(p, end);
        p = value.end;
        apply(key, value);
    }
}

// The numbers of the named keys on one line (0 for a key the line lacks), in keys' order.
template <size_t N>
void ReadNumbers(const char* p, const char* end, const char* const (&keys)[N], int32_t* values) {
    for (size_t i = 0; i < N; ++i) {
        values[i] = 0;
    }
    ReadPairs(p, end, [&](const Span& key, const Span& value) {
        for (size_t i = 0; i < N; ++i) {
            if (key.Is(keys[i])) {
                values[i] = ToNumber(value);
                return;
            }
        }
    });
}

}  // namespace

int32_t CFontLoaderTextFormat::Load() {
    if (!stream_ || font_ == nullptr) {
        return 0;
    }
    std::vector<uint8_t> bytes;
    ReadRest(&bytes);
    const char* p = reinterpret_cast<const char*>(bytes.data());
    const char* const fileEnd = p + bytes.size();
    std::string fileName;
    while (p < fileEnd) {
        const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', fileEnd - p));
        if (lineEnd == nullptr) {
            lineEnd = fileEnd;
        }
        const char* at = SkipBlanks(p, lineEnd);
        const Span keyword = TakeToken(at, lineEnd);
        const char* rest = keyword.end;
        p = lineEnd < fileEnd ? lineEnd + 1 : fileEnd;

        if (keyword.Is("common")) {
            static const char* const kKeys[] = {"lineHeight", "scaleW", "scaleH", "pages"};
            int32_t v[4];
            ReadNumbers(rest, lineEnd, kKeys, v);
            SetMetrics(v[0], v[1], v[2], v[3]);
        } else if (keyword.Is("page")) {
            int32_t id = 0;
            Span file;
            ReadPairs(rest, lineEnd, [&](const Span& key, const Span& value) {
                if (key.Is("id")) {
                    id = ToNumber(value);
                } else if (key.Is("file")) {
                    file = value;
                }
            });
            // The quotes go only when they enclose the name.
            if (file.end - file.begin >= 2 && *file.begin == '"' && file.end[-1] == '"') {
                ++file.begin;
                --file.end;
            }
            fileName.assign(file.begin != nullptr ? file.begin : "",
                            static_cast<size_t>(file.end - file.begin));
            if (fileName.find('\0') == std::string::npos) {
                LoadPageImage(id, fileName.c_str());
            }
        } else if (keyword.Is("char")) {
            static const char* const kKeys[] = {"id",      "x",       "y",        "width", "height",
                                                "xoffset", "yoffset", "xadvance", "page",  "chnl"};
            int32_t v[10];
            ReadNumbers(rest, lineEnd, kKeys, v);
            DefineGlyph(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]);
        } else if (keyword.Is("kerning")) {
            static const char* const kKeys[] = {"first", "second", "amount"};
            int32_t v[3];
            ReadNumbers(rest, lineEnd, kKeys, v);
            DefineKerningPair(v[0], v[1], v[2]);
        }
    }
    return 0;
}

}  // namespace acGraphics
