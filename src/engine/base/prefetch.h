#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

/// Asks for the memory at an object to be brought into the cache ahead of its use, as a walk over many objects that
/// lie apart does a few steps before it reaches each. It changes nothing but timing; null is fine.
inline void Prefetch(const void* object) {
#if defined(__GNUC__) || defined(__clang__)
    if (object) __builtin_prefetch(object);
#endif
}

/// The lines of `[first, last]` from the start of `first`'s line on, each asked for once.
inline void PrefetchSpan(const void* first, const void* last) {
    const auto end = reinterpret_cast<uintptr_t>(last);
    for (uintptr_t line = reinterpret_cast<uintptr_t>(first) & ~uintptr_t{63}; line <= end; line += 64)
        Prefetch(reinterpret_cast<const void*>(line));
}

/// A few addresses that an object's next step will read through others, noted while they are at hand (as the step
/// before ends) and all asked for as the next begins: where one object leads to the next, each wait would otherwise
/// follow the one before it. Only addresses are kept, never read through, so one that has gone stale costs a fetch
/// for nothing and no more. Past its room a note is dropped. Three cache lines, the count first.
class FetchAhead {
public:
    static constexpr size_t ROOM = 23;

    void Clear() { m_Count = 0; }
    void Note(const void* address) {
        if (address && m_Count < ROOM) m_Lines[m_Count++] = address;
    }
    void Fetch() const {
        for (uint32_t i = 0; i < m_Count; ++i) Prefetch(m_Lines[i]);
    }
    size_t Count() const { return m_Count; }

private:
    uint32_t m_Count = 0;
    std::array<const void*, ROOM> m_Lines{};
};

} // namespace engine
