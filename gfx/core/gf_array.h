// GfArray: the engine's growable contiguous array (exact reallocation, growth step 64).
#pragma once

#include <new>
#include <utility>

#include "gfx/core/gf_assert.h"

// Owners read and write items[0..count) directly. The buffer holds `capacity` constructed
// elements; pointers stored as elements are never deleted by the array. A failed allocation
// leaves the array as it was (Reserve gives 0, PushBack -1).
template <typename T>
class GfArray {
public:
    static constexpr int kGrowStep = 64;  // elements added on top of what a growth needs

    T* items = nullptr;
    int count = 0;
    int capacity = 0;
    int growStep = kGrowStep;

    GfArray() = default;
    ~GfArray() { Free(); }

    // A copy holds its own buffer, sized as an assignment sizes it.
    GfArray(const GfArray& other) { *this = other; }
    GfArray(GfArray&& other) noexcept
        : items(other.items), count(other.count), capacity(other.capacity) {
        other.items = nullptr;
        other.count = 0;
        other.capacity = 0;
    }

    GfArray& operator=(GfArray&& other) noexcept {
        if (this != &other) {
            Free();
            items = other.items;
            count = other.count;
            capacity = other.capacity;
            other.items = nullptr;
            other.count = 0;
            other.capacity = 0;
        }
        return *this;
    }

    // Copies the source's elements; an empty source only sets count to 0 (the buffer stays).
    GfArray& operator=(const GfArray& other) {
        if (this == &other) {
            return *this;
        }
        const int n = other.count;
        if (n > 0) {
            if (capacity == 0) {
                if (Reserve(n + growStep, true, true) == 0) {
                    return *this;
                }
            } else if (capacity < n) {
                if (Reserve(n + growStep, false, false) == 0) {
                    return *this;
                }
            }
            for (int i = 0; i < n; ++i) {
                items[i] = other.items[i];
            }
        }
        count = n;
        return *this;
    }

    // Destroys the elements and gives the buffer back; the grow step stays.
    void Free() {
        if (capacity != 0) {
            delete[] items;
            items = nullptr;
            count = 0;
            capacity = 0;
        }
    }

    // Reallocates to exactly newCapacity elements. Gives the capacity afterwards, or 0 when
    // the storage was freed or no new buffer was obtained (then nothing changed).
    int Reserve(int newCapacity, bool allowShrink, bool keep) {
        if (newCapacity == capacity || (newCapacity < capacity && !allowShrink)) {
            return capacity;
        }
        if (newCapacity <= 0) {
            Free();
            return 0;
        }
        T* fresh = new (std::nothrow) T[newCapacity];
        if (fresh == nullptr) {
            return 0;
        }
        int kept = 0;
        if (keep && count > 0) {
            kept = count < newCapacity ? count : newCapacity;
            for (int i = 0; i < kept; ++i) {
                fresh[i] = items[i];  // class elements by assignment: strings keep their hash
            }
        }
        delete[] items;
        items = fresh;
        count = kept;
        capacity = newCapacity;
        return newCapacity;
    }

    // Appends a copy; gives the new count, or -1 when the array was full and could not grow.
    int PushBack(const T& item) {
        if (capacity < count + 1) {
            T copy(item);  // the item may live in the buffer about to be freed
            if (Reserve(growStep + count + 1, true, true) == 0) {
                return -1;
            }
            items[count] = std::move(copy);
        } else {
            items[count] = item;
        }
        return ++count;
    }

    // Appends copies of the other array's elements in order; appending itself doubles it.
    void Append(const GfArray& other) {
        const int n = other.count;
        if (n == 0) {
            return;
        }
        if (capacity == 0) {
            if (Reserve(n + growStep, true, true) == 0) {
                return;
            }
            count = 0;
        } else if (capacity < count + n) {
            if (Reserve(count + n + growStep, true, true) == 0) {
                return;
            }
        }
        // Read other.items only now: for a self-append it is the new buffer.
        const int base = count;
        for (int i = 0; i < n; ++i) {
            items[base + i] = other.items[i];
        }
        count = base + n;
    }

    T& operator[](int index) {
        GF_ASSERT(index >= 0 && index < count);
        return items[index];
    }
    const T& operator[](int index) const {
        GF_ASSERT(index >= 0 && index < count);
        return items[index];
    }

    T* begin() { return items; }
    T* end() { return items + count; }
    const T* begin() const { return items; }
    const T* end() const { return items + count; }
};
