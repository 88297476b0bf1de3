#pragma once

#include <type_traits>
#include <utility>

namespace engine {

/// Gives a variable another value until the end of the scope, however that scope is left.
template <class T>
class ScopedValue {
public:
    ScopedValue(T& variable, std::type_identity_t<T> value)
        : m_Variable(variable), m_Previous(std::exchange(variable, std::move(value))) {}
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;
    ~ScopedValue() { m_Variable = std::move(m_Previous); }

private:
    T& m_Variable;
    T m_Previous;
};

} // namespace engine
