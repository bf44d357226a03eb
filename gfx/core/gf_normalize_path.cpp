// GfNormalizePath: token-wise joining of a path to a base folder.
#include "gfx/core/gf_normalize_path.h"

#include <cstring>

namespace {

// The joined text and where each of its tokens starts.
struct Joined {
    char text[2 * (kGfMaxNormalizedPath + 1)];
    int32_t length = 0;
    int32_t starts[kGfMaxNormalizedPath + 1];
    int32_t tokens = 0;

    void Push(const char* token, int32_t n) {
        const int32_t start = length == 0 ? 0 : length + 1;
        if (length != 0) {
            text[length] = '/';
        }
        std::memcpy(text + start, token, static_cast<size_t>(n));
        length = start + n;
        starts[tokens++] = start;
    }
    void Pop() {
        if (tokens == 0) {
            return;
        }
        const int32_t start = starts[--tokens];
        length = start == 0 ? 0 : start - 1;
    }
};

// Calls take(token, length) for every non-empty token of text.
template <typename Take>
void Split(const char* text, int32_t n, Take take) {
    int32_t i = 0;
    while (i < n) {
        while (i < n && text[i] == '/') {
            ++i;
        }
        const int32_t start = i;
        while (i < n && text[i] != '/') {
            ++i;
        }
        if (i > start) {
            take(text + start, i - start);
        }
    }
}

}  // namespace

bool GfNormalizePath(const char* path, GfString_c& out, const char* base) {
    out.Clear();
    const size_t pathLength = path != nullptr ? std::strlen(path) : 0;
    const size_t baseLength = base != nullptr ? std::strlen(base) : 0;
    if (pathLength > static_cast<size_t>(kGfMaxNormalizedPath) ||
        baseLength > static_cast<size_t>(kGfMaxNormalizedPath)) {
        return false;
    }
    // Each input holds at most 250 tokens of at most 499 bytes in all: the buffers suffice.
    Joined joined;
    Split(base, static_cast<int32_t>(baseLength),
          [&](const char* token, int32_t n) { joined.Push(token, n); });
    Split(path, static_cast<int32_t>(pathLength), [&](const char* token, int32_t n) {
        if (n == 2 && token[0] == '.' && token[1] == '.') {
            joined.Pop();
        } else {
            joined.Push(token, n);
        }
    });
    if (joined.length > kGfMaxNormalizedPath) {
        return false;
    }
    out.AppendData(joined.text, joined.length);
    return true;
}
