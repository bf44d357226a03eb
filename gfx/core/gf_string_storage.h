// Buffer rules shared by the narrow and the wide engine string (internal to gfx/core).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

namespace gf_string_storage {

// S has fields buffer (Unit*), length (units with the terminator), capacity, growStep, hash.
// A string with a buffer always holds a terminator at length - 1, so it is readable as a
// C string; length 0 means released (no text).

template <typename S>
int32_t UnitCount(const S& s) {
    return s.length > 1 ? s.length - 1 : 0;
}

// True when p points into the string's allocated buffer (compared as addresses, since p
// may belong to an unrelated object).
template <typename S, typename Unit>
bool Inside(const S& s, const Unit* p) {
    if (s.buffer == nullptr || p == nullptr) {
        return false;
    }
    const uintptr_t at = reinterpret_cast<uintptr_t>(p);
    const uintptr_t begin = reinterpret_cast<uintptr_t>(s.buffer);
    return at >= begin && at < begin + sizeof(Unit) * static_cast<size_t>(s.capacity);
}

// Reallocates to exactly newCapacity units. With keep the text survives, cut to
// newCapacity - 1 units so that it stays terminated. Null (and no change) when allocation
// fails; null also after a release (newCapacity 0).
template <typename S>
auto* Reserve(S& s, int32_t newCapacity, bool allowShrink, bool keep) {
    using Unit = typename S::Unit;
    if (newCapacity == s.capacity || (newCapacity < s.capacity && !allowShrink)) {
        return s.buffer;
    }
    if (newCapacity <= 0) {
        delete[] s.buffer;
        s.buffer = nullptr;
        s.length = 0;
        s.capacity = 0;
        s.hash = 0;
        return static_cast<Unit*>(nullptr);
    }
    Unit* fresh = new (std::nothrow) Unit[newCapacity];
    if (fresh == nullptr) {
        return static_cast<Unit*>(nullptr);
    }
    int32_t units = 0;
    if (keep) {
        units = UnitCount(s);
        if (units > newCapacity - 1) {
            units = newCapacity - 1;
            s.hash = 0;
        }
        if (units > 0) {
            std::memcpy(fresh, s.buffer, sizeof(Unit) * static_cast<size_t>(units));
        }
    } else {
        s.hash = 0;
    }
    fresh[units] = 0;
    delete[] s.buffer;
    s.buffer = fresh;
    s.length = units + 1;
    s.capacity = newCapacity;
    return fresh;
}

// Sets the length to n units (at least 1). A larger n than the capacity replaces the buffer
// by one of exactly n units without keeping the text. The terminator at n - 1 is written;
// the caller writes the units before it. Null (and no change) when allocation fails.
template <typename S>
auto* Resize(S& s, int32_t n) {
    using Unit = typename S::Unit;
    if (n < 1) {
        n = 1;
    }
    if (n > s.capacity) {
        Unit* fresh = new (std::nothrow) Unit[n];
        if (fresh == nullptr) {
            return static_cast<Unit*>(nullptr);
        }
        delete[] s.buffer;
        s.buffer = fresh;
        s.capacity = n;
    }
    s.length = n;
    s.buffer[n - 1] = 0;
    s.hash = 0;
    return s.buffer;
}

template <typename S>
void Clear(S& s) {
    using Unit = typename S::Unit;
    if (s.capacity == 0) {
        Unit* fresh = new (std::nothrow) Unit[1];
        if (fresh == nullptr) {
            return;
        }
        s.buffer = fresh;
        s.capacity = 1;
    }
    s.buffer[0] = 0;
    s.length = 1;
    s.hash = 0;
}

// Appends count units (zeros included) and the terminator. Growth: to units + 64 when the
// units do not fit, else to units + 1 + 64 when only the terminator does not. The source may
// lie inside the string's own buffer. Null when nothing was appended or allocation failed.
template <typename S, typename Unit>
Unit* AppendUnits(S& s, const Unit* data, int32_t count) {
    if (data == nullptr || count <= 0) {
        return nullptr;
    }
    const int32_t old = UnitCount(s);
    if (count > INT32_MAX - 1 - s.growStep - old) {
        return nullptr;
    }
    const int32_t units = old + count;
    int32_t needed = s.capacity;
    if (s.capacity < units) {
        needed = units + s.growStep;
    } else if (s.capacity < units + 1) {
        needed = units + 1 + s.growStep;
    }
    if (needed != s.capacity) {
        const bool inside = Inside(s, data);
        const ptrdiff_t offset = inside ? data - s.buffer : 0;
        if (Reserve(s, needed, true, true) == nullptr) {
            return nullptr;
        }
        if (inside) {
            data = s.buffer + offset;
        }
    }
    std::memmove(s.buffer + old, data, sizeof(Unit) * static_cast<size_t>(count));
    s.buffer[units] = 0;
    s.length = units + 1;
    s.hash = 0;
    return s.buffer;
}

// Copies another string's units and hash; a released source gives the empty text.
template <typename S>
void Assign(S& s, const S& other) {
    using Unit = typename S::Unit;
    if (&s == &other) {
        return;
    }
    if (other.length <= 0 || other.buffer == nullptr) {
        Clear(s);
        s.hash = other.hash;
        return;
    }
    if (s.capacity < other.length) {
        Unit* fresh = new (std::nothrow) Unit[other.length + s.growStep];
        if (fresh == nullptr) {
            return;
        }
        delete[] s.buffer;
        s.buffer = fresh;
        s.capacity = other.length + s.growStep;
    }
    std::memcpy(s.buffer, other.buffer, sizeof(Unit) * static_cast<size_t>(other.length));
    s.buffer[other.length - 1] = 0;
    s.length = other.length;
    s.hash = other.hash;
}

template <typename S>
void Release(S& s) {
    delete[] s.buffer;
    s.buffer = nullptr;
    s.length = 0;
    s.capacity = 0;
    s.hash = 0;
}

template <typename S>
void Steal(S& s, S& other) {
    s.buffer = other.buffer;
    s.length = other.length;
    s.capacity = other.capacity;
    s.hash = other.hash;
    other.buffer = nullptr;
    other.length = 0;
    other.capacity = 0;
    other.hash = 0;
}

}  // namespace gf_string_storage
