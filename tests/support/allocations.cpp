/*
 * Tallies heap allocations per thread, through a sanitizer's hook or else by replacing the global
 * operator new. The tally only goes up, whatever is freed; a counter remembers its value at the
 * start and reports the difference, so counters can nest.
 */
#include "support/allocations.h"

#include <cstdlib>
#include <new>

namespace {
thread_local size_t s_Allocations = 0;
thread_local bool s_ShowNext = false;
} // namespace

#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)

#include <sanitizer/common_interface_defs.h>

// The sanitizers own the allocator, and call this hook from it.
extern "C" void __sanitizer_malloc_hook(const volatile void*, size_t) {
    ++s_Allocations;
    if (s_ShowNext) {
        // Cleared before printing, so that an allocation made by the printing cannot ask for
        // another trace.
        s_ShowNext = false;
        __sanitizer_print_stack_trace();
    }
}

#else

void* operator new(size_t size) {
    ++s_Allocations;
    // malloc(0) may return null, which would be taken here for a lack of memory.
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

AllocationCounter::AllocationCounter(Report report)
    : m_Start(s_Allocations), m_ShowsFirst(report == Report::ShowFirst) {
    if (m_ShowsFirst) s_ShowNext = true;
}

AllocationCounter::~AllocationCounter() {
    // If nothing was allocated, the request is still pending and would print a later, unrelated
    // allocation.
    if (m_ShowsFirst) s_ShowNext = false;
}

size_t AllocationCounter::Count() const {
    return s_Allocations - m_Start;
}
