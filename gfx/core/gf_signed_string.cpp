// GfSignedString: owned narrow or wide copy of one localised text.
#include "gfx/core/gf_signed_string.h"

#include <cstring>
#include <new>

#include "gfx/core/gf_wstring.h"

// Null text takes n as 0, so one char is allocated for the terminator alone. If the nothrow
// allocation fails, both pointers keep their null defaults.
GfSignedString::GfSignedString(const char* text) {
    const size_t n = text != nullptr ? std::strlen(text) : 0;
    narrow = new (std::nothrow) char[n + 1];
    if (narrow != nullptr) {
        if (n > 0) {
            std::memcpy(narrow, text, n);
        }
        narrow[n] = '\0';
    }
}

GfSignedString::GfSignedString(const char16_t* text) {
    const size_t n = static_cast<size_t>(GfWideLength(text));
    // n counts 16-bit units, so the copy below scales it to bytes while the terminator is indexed
    // in units.
    wide = new (std::nothrow) char16_t[n + 1];
    if (wide != nullptr) {
        if (n > 0) {
            std::memcpy(wide, text, n * sizeof(char16_t));
        }
        wide[n] = 0;
    }
}

GfSignedString::GfSignedString(GfSignedString&& other) noexcept
    : narrow(other.narrow), wide(other.wide) {
    // Both destructors run delete[] on these pointers, so the source must let go or the text would
    // be freed twice.
    other.narrow = nullptr;
    other.wide = nullptr;
}

GfSignedString& GfSignedString::operator=(GfSignedString&& other) noexcept {
    // Without this test a self-move would free the text and then keep pointers to it.
    if (this != &other) {
        delete[] narrow;
        delete[] wide;
        narrow = other.narrow;
        wide = other.wide;
        other.narrow = nullptr;
        other.wide = nullptr;
    }
    return *this;
}

GfSignedString::~GfSignedString() {
    delete[] narrow;
    delete[] wide;
}
