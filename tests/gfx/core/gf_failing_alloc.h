// Test helper: makes the engine's non-throwing array allocations fail on demand.
// Include it in exactly one source file of a test program: it replaces operator new[].
#pragma once

#include <cstdlib>
#include <new>

namespace gf_test {

inline bool g_failNothrowArrays = false;

// While one exists, every new (std::nothrow) T[n] gives null.
class FailingAllocations {
public:
    FailingAllocations() { g_failNothrowArrays = true; }
    ~FailingAllocations() { g_failNothrowArrays = false; }
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
};

}  // namespace gf_test

void* operator new[](std::size_t size) {
    if (void* p = std::malloc(size != 0 ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (gf_test::g_failNothrowArrays) {
        return nullptr;
    }
    return std::malloc(size != 0 ? size : 1);
}

void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
