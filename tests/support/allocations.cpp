#include "support/allocations.h"

#include <cstdlib>
#include <new>

namespace {
thread_local size_t s_Allocations = 0;
}

#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)

// The sanitizers own the allocator, and call this hook from it.
extern "C" void __sanitizer_malloc_hook(const volatile void*, size_t) {
    ++s_Allocations;
}

#else

void* operator new(size_t size) {
    ++s_Allocations;
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}

#endif

AllocationCounter::AllocationCounter() : m_Start(s_Allocations) {}

size_t AllocationCounter::Count() const {
    return s_Allocations - m_Start;
}
