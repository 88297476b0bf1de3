#pragma once

#include <cstddef>

/// Counts this thread's heap allocations from its construction on.
class AllocationCounter {
public:
    /// `ShowFirst` also prints the stack of the first allocation to the error output, where a sanitizer owns the
    /// allocator, so that a check that finds one can say what made it.
    enum class Report { Count, ShowFirst };

    explicit AllocationCounter(Report report = Report::Count);
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    size_t Count() const;

private:
    size_t m_Start;
    bool m_ShowsFirst;
};
