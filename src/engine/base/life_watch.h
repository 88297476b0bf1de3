#pragma once

#include <utility>

#include "engine/base/object.h"

namespace engine {

/// Whether an object is still there, and nothing else: a `Weak` reference without the way to its target, half the
/// size, for a record that is read by the thousand and only asks whether its object lives. It keeps the object's
/// lifetime as a `Weak` does, so it never dangles.
class LifeWatch {
public:
    constexpr LifeWatch() noexcept = default;
    explicit LifeWatch(const Object* object) noexcept : LifeWatch(object ? object->GetLifetime() : nullptr) {}
    LifeWatch(const LifeWatch& other) noexcept : LifeWatch(other.m_Lifetime) {}
    LifeWatch(LifeWatch&& other) noexcept : m_Lifetime(std::exchange(other.m_Lifetime, nullptr)) {}
    LifeWatch& operator=(LifeWatch other) noexcept {
        std::swap(m_Lifetime, other.m_Lifetime);
        return *this;
    }
    ~LifeWatch() {
        if (m_Lifetime && --m_Lifetime->Weak == 0) m_Lifetime->OnLastWeak();
    }

    /// True while the object is neither destroyed nor released; false when the watch is empty.
    explicit operator bool() const noexcept {
        return m_Lifetime && m_Lifetime->Current == detail::Lifetime::State::Alive;
    }

private:
    explicit LifeWatch(detail::Lifetime* lifetime) noexcept : m_Lifetime(lifetime) {
        if (m_Lifetime) ++m_Lifetime->Weak;
    }

    detail::Lifetime* m_Lifetime = nullptr;
};

} // namespace engine
