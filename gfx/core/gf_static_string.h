// GfStaticString_c: a string of at most N characters held inline in its owner.
#pragma once

#include <cstdint>
#include <cstring>

// Used for names kept inside records (track names, factory type names, cached asset names).
// `length` counts characters WITHOUT the terminator. `hash` is stored by holders, never
// computed here. A longer text than N characters is cut to its first N.
template <int N>
class GfStaticString_c {
    static_assert(N > 0, "a static string holds at least one character");

public:
    char text[N + 1];
    int32_t length = 0;
    uint32_t hash = 0;

    GfStaticString_c(const char* source = nullptr) {  // NOLINT: implicit, built from literals
        length = 0;
        if (source != nullptr) {
            while (length < N && source[length] != '\0') {
                text[length] = source[length];
                ++length;
            }
        }
        text[length] = '\0';
    }

    GfStaticString_c(const GfStaticString_c& other) { Assign(other); }

    GfStaticString_c& operator=(const GfStaticString_c& other) {
        Assign(other);
        return *this;
    }

    void Assign(const GfStaticString_c& other) {
        if (this == &other) {
            return;
        }
        std::memcpy(text, other.text, static_cast<size_t>(other.length) + 1);
        length = other.length;
        hash = other.hash;
    }

    bool operator==(const GfStaticString_c& other) const {
        if (length != other.length) {
            return false;
        }
        if (length == 0) {
            return true;
        }
        if (hash != 0 && other.hash != 0 && hash != other.hash) {
            return false;
        }
        return std::memcmp(text, other.text, static_cast<size_t>(length)) == 0;
    }
    bool operator!=(const GfStaticString_c& other) const { return !(*this == other); }

    const char* c_str() const { return text; }
};
