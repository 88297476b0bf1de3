#pragma once

#include <cstddef>

/// Counts this thread's heap allocations from its construction on.
class AllocationCounter {
public:
    AllocationCounter();
    size_t Count() const;

private:
    size_t m_Start;
};
