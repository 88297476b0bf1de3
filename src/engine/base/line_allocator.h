#pragma once

#include <cstddef>
#include <new>

namespace engine {

/// The size of a cache line on the devices the game runs on.
constexpr size_t CacheLineSize = 64;

/// An allocator whose blocks start on a cache line, for a small array that a frame reads whole: it then spans as few
/// lines as its size allows.
template <class T>
struct LineAllocator {
    using value_type = T;

    LineAllocator() = default;
    template <class U>
    LineAllocator(const LineAllocator<U>&) noexcept {}

    T* allocate(size_t count) {
        return static_cast<T*>(::operator new(count * sizeof(T), std::align_val_t{CacheLineSize}));
    }
    void deallocate(T* block, size_t count) noexcept {
        ::operator delete(block, count * sizeof(T), std::align_val_t{CacheLineSize});
    }

    template <class U>
    bool operator==(const LineAllocator<U>&) const noexcept {
        return true;
    }
};

} // namespace engine
