#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/base/object.h"

namespace engine {

namespace detail {
[[noreturn]] void ThrowUnusableReference(const Lifetime* lifetime);
}

/// A counted reference that never dangles; spelled `Ref<T>` or `Weak<T>`. It copies and destructs with `T` only
/// declared. It tests false, and equals `nullptr`, when it is empty or its target is destroyed; two references are
/// equal when they name the same object, destroyed or not.
template <class T, bool Owning>
class Reference {
public:
    using Target = T;

    constexpr Reference() noexcept = default;
    constexpr Reference(std::nullptr_t) noexcept {}

    template <class U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
    Reference(U* object) noexcept
        : Reference(object, object ? static_cast<const Object*>(object)->GetLifetime() : nullptr) {}

    template <class U, bool OtherOwning, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
    Reference(const Reference<U, OtherOwning>& other) noexcept : Reference(other.Get(), other.m_Lifetime) {}

    Reference(const Reference& other) noexcept : Reference(other.m_Pointer, other.m_Lifetime) {}
    Reference(Reference&& other) noexcept : m_Pointer(other.m_Pointer), m_Lifetime(other.m_Lifetime) {
        other.m_Pointer = nullptr;
        other.m_Lifetime = nullptr;
    }

    Reference& operator=(Reference other) noexcept {
        std::swap(m_Pointer, other.m_Pointer);
        std::swap(m_Lifetime, other.m_Lifetime);
        return *this;
    }

    constexpr ~Reference() {
        if (!m_Lifetime) return;
        if constexpr (Owning) {
            if (--m_Lifetime->Strong == 0) m_Lifetime->OnLastStrong();
        } else {
            if (--m_Lifetime->Weak == 0) m_Lifetime->OnLastWeak();
        }
    }

    /// The target, destroyed or not; null when the reference is empty or the target's destructor has run.
    T* Get() const noexcept { return m_Lifetime && m_Lifetime->Current != State::Released ? m_Pointer : nullptr; }

    T* operator->() const {
        if (!m_Lifetime || m_Lifetime->Current == State::Released) detail::ThrowUnusableReference(m_Lifetime);
        return m_Pointer;
    }
    T& operator*() const { return *operator->(); }

    explicit operator bool() const noexcept { return m_Lifetime && m_Lifetime->Current == State::Alive; }
    /// True when it names no object at all, not even a destroyed one.
    bool IsEmpty() const noexcept { return !m_Lifetime; }
    /// Still answers after the target is gone; 0 when empty.
    int32_t InstanceId() const noexcept { return m_Lifetime ? m_Lifetime->InstanceId : 0; }
    Reference<T, true> Lock() const noexcept { return Reference<T, true>(m_Pointer, m_Lifetime); }

    bool operator==(std::nullptr_t) const noexcept { return !*this; }
    template <class U, bool OtherOwning>
    bool operator==(const Reference<U, OtherOwning>& other) const noexcept {
        return m_Lifetime == other.m_Lifetime;
    }
    bool operator==(const Object* object) const noexcept {
        return m_Lifetime == (object ? object->GetLifetime() : nullptr);
    }

    /// Takes over the count that a new object starts with. For `New` and type factories only.
    static Reference Adopt(T* object) noexcept {
        Reference reference(object);
        --reference.m_Lifetime->Strong;
        return reference;
    }

private:
    template <class, bool>
    friend class Reference;
    using State = detail::Lifetime::State;

    Reference(T* pointer, detail::Lifetime* lifetime) noexcept : m_Pointer(pointer), m_Lifetime(lifetime) {
        if (!lifetime) return;
        if constexpr (Owning) {
            if (lifetime->Strong++ == 0) ++lifetime->Weak;
        } else {
            ++lifetime->Weak;
        }
    }

    T* m_Pointer = nullptr;
    detail::Lifetime* m_Lifetime = nullptr;
};

/// Keeps its target.
template <class T>
using Ref = Reference<T, true>;

/// Points back at an owner without keeping it.
template <class T>
using Weak = Reference<T, false>;

template <class T, class... Args>
Ref<T> New(Args&&... args) {
    if constexpr (detail::AllocatesItself<T>) {
        return Ref<T>::Adopt(new T(std::forward<Args>(args)...));
    } else {
        return Ref<T>::Adopt(
            detail::NewInline<T>([&](void* room) { return new (room) T(std::forward<Args>(args)...); }));
    }
}

/// The object as a `T`, or an empty reference when it is not one.
template <class T, class U>
Ref<T> Cast(U* object) {
    return dynamic_cast<T*>(object);
}
template <class T, class U, bool Owning>
Ref<T> Cast(const Reference<U, Owning>& reference) {
    return dynamic_cast<T*>(reference.Get());
}

template <class T, class U>
bool Is(const U* object) {
    return dynamic_cast<const T*>(object) != nullptr;
}
template <class T, class U, bool Owning>
bool Is(const Reference<U, Owning>& reference) {
    return Is<T>(reference.Get());
}

} // namespace engine

template <class T, bool Owning>
struct std::hash<engine::Reference<T, Owning>> {
    size_t operator()(const engine::Reference<T, Owning>& reference) const noexcept {
        return static_cast<size_t>(reference.InstanceId());
    }
};

using engine::Cast;
using engine::Is;
using engine::New;
using engine::Ref;
using engine::Weak;
