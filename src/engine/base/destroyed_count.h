#pragma once

#include <cstdint>

#include "engine/base/ref.h"

namespace engine {

namespace detail {
/// Raised by `Object` as it marks one destroyed.
inline uint64_t s_DestroyedCount = 0;
} // namespace detail

/// How many objects have been destroyed so far in the process. While it stands, an object made by `New` that was
/// alive, and that a strong reference holds since, is alive: a walk over many weak references to such objects may take
/// that for an answer instead of reading each one's lifetime.
inline uint64_t DestroyedCount() {
    return detail::s_DestroyedCount;
}

/// The target of a strong reference that its owner holds, as last seen alive: read again from the reference only once
/// `DestroyedCount` has moved, so that a walk over many such targets reads none of their lifetimes meanwhile. Null
/// while the reference is empty or its target gone (a destroyed object never lives again). The owner calls `Forget`
/// whenever it points the reference elsewhere.
template <class T>
class SeenAlive {
public:
    T* Of(const Ref<T>& held) {
        const uint64_t destroyed = DestroyedCount();
        if (destroyed != m_SeenAt) {
            m_Target = held ? held.Get() : nullptr;
            m_SeenAt = destroyed;
        }
        return m_Target;
    }
    void Forget() { m_SeenAt = Never; }
    /// The target as last seen, while `DestroyedCount` has not moved since; else null. It reads no reference.
    T* Seen() const { return m_SeenAt == DestroyedCount() ? m_Target : nullptr; }

private:
    static constexpr uint64_t Never = ~uint64_t{0};

    T* m_Target = nullptr;
    uint64_t m_SeenAt = Never;
};

} // namespace engine
