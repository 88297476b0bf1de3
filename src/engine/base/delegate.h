#pragma once

#include <array>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/base/ref.h"

namespace engine {

/// A function together with the object it runs on; converts to any `Delegate` that it can serve.
template <class T, class F>
struct Binding {
    T* Target;
    F Function;
};

/// `Bind(this, &Door::OnOpened)`, or `Bind(this, [this, id] { ... })` for a lambda that captures `this`.
template <class T, class F>
Binding<T, F> Bind(T* target, F function) {
    return {target, std::move(function)};
}
template <class T, bool Owning, class F>
Binding<T, F> Bind(const Reference<T, Owning>& target, F function) {
    return {target.operator->(), std::move(function)};
}

/// What all delegates share, so that lists of them need no template.
class DelegateBase {
public:
    explicit operator bool() const { return m_Invoker != nullptr; }
    bool operator==(const DelegateBase& other) const;
    bool operator==(std::nullptr_t) const { return !m_Invoker; }

    const Ref<Object>& Target() const { return m_Target; }
    /// True once the target's destructor has run; calling the delegate then throws.
    bool IsExpired() const { return !m_Target.IsEmpty() && !m_Target.Get(); }

    /// Calls the function with no check at all. `R` and `Args` must be those of the delegate that this was made as,
    /// and the caller keeps this object unchanged during the call.
    template <class R, class... Args>
    R CallUnchecked(Args&... args) const {
        return reinterpret_cast<R (*)(const DelegateBase&, Args&...)>(m_Invoker)(*this, args...);
    }

protected:
    template <class F>
    void StoreFunction(F function) {
        static_assert(sizeof(F) <= sizeof(m_Function));
        std::memcpy(m_Function.data(), &function, sizeof(F));
    }
    template <class F>
    F LoadFunction() const {
        F function;
        std::memcpy(&function, m_Function.data(), sizeof(F));
        return function;
    }
    void RequireCallable() const;

    template <class>
    friend class Delegate;

    Ref<Object> m_Target;
    void* m_Context = nullptr;
    std::array<uintptr_t, 2> m_Function{};
    std::shared_ptr<void> m_Closure;
    void (*m_Invoker)() = nullptr;
};

template <class Signature>
class Delegate;

/// A target and a function. Two are equal when both match, so a freshly bound one removes its twin from a list;
/// one made from a capturing lambda equals only its own copies. Only capturing lambdas allocate.
template <class R, class... Args>
class Delegate<R(Args...)> : public DelegateBase {
public:
    constexpr Delegate() = default;
    constexpr Delegate(std::nullptr_t) {}

    /// From a plain function, or a lambda that captures only values and `Ref`s.
    template <class F, std::enable_if_t<!std::is_base_of_v<DelegateBase, F> && !std::is_member_pointer_v<F> &&
                                            std::is_invocable_r_v<R, F&, Args&...>,
                                        int> = 0>
    Delegate(F function) {
        SetFunction(std::move(function));
    }

    template <class T, class F,
              std::enable_if_t<std::is_member_function_pointer_v<F> ? std::is_invocable_r_v<R, F&, T*, Args&...>
                                                                    : std::is_invocable_r_v<R, F&, Args&...>,
                               int> = 0>
    Delegate(Binding<T, F> binding) {
        auto* target = const_cast<std::remove_const_t<T>*>(binding.Target);
        m_Target = target;
        if constexpr (std::is_member_function_pointer_v<F>) {
            SetMethod(target, binding.Function);
        } else {
            SetFunction(std::move(binding.Function));
        }
    }

    /// Throws when the delegate is empty. The function may reassign or destroy the delegate.
    R operator()(Args... args) const {
        RequireCallable();
        const DelegateBase self = *this;
        return self.CallUnchecked<R, Args...>(args...);
    }

private:
    using Invoker = R (*)(const DelegateBase&, Args&...);

    void SetInvoker(Invoker invoker) { m_Invoker = reinterpret_cast<void (*)()>(invoker); }

    template <class T, class M, class C>
    void SetMethod(T* target, M C::* method) {
        m_Context = static_cast<C*>(target);
        StoreFunction(method);
        SetInvoker(&CallMethod<M, C>);
    }

    template <class M, class C>
    static R CallMethod(const DelegateBase& self, Args&... args) {
        return static_cast<R>((static_cast<C*>(self.m_Context)->*self.LoadFunction<M C::*>())(args...));
    }

    template <class F>
    void SetFunction(F function) {
        if constexpr (std::is_pointer_v<F>) {
            if (!function) return;
            StoreFunction(function);
            SetInvoker([](const DelegateBase& self, Args&... args) {
                return static_cast<R>(self.LoadFunction<F>()(args...));
            });
        } else if constexpr (std::is_empty_v<F> && std::is_default_constructible_v<F>) {
            SetInvoker([](const DelegateBase&, Args&... args) { return static_cast<R>(F{}(args...)); });
        } else {
            void (*const destroy)(void*) = [](void* closure) { delete static_cast<F*>(closure); };
            m_Context = new F(std::move(function));
            m_Closure.reset(m_Context, destroy);
            SetInvoker([](const DelegateBase& self, Args&... args) {
                return static_cast<R>((*static_cast<F*>(self.m_Context))(args...));
            });
        }
    }
};

} // namespace engine

using engine::Bind;
using engine::Delegate;
