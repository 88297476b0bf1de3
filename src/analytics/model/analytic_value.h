#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>
#include <variant>

#include "engine/base/containers.h"
#include "engine/base/json.h"

/// The value of one attribute. It keeps the kind that it was given, whatever the prefix of its key suggests.
class AnalyticValue {
public:
    /// A member of an enumeration: its name in logs, its number in JSON.
    struct Enumerator {
        const std::type_info* Type;
        int64_t Number;

        bool operator==(const Enumerator&) const = default;
    };

    /// An absent value.
    AnalyticValue() = default;
    template <class T>
        requires std::is_arithmetic_v<T>
    AnalyticValue(T value) : m_Value(value) {}
    template <class E>
        requires std::is_enum_v<E>
    AnalyticValue(E value) : m_Value(Enumerator{&typeid(E), static_cast<int64_t>(value)}) {}
    AnalyticValue(std::string text) : m_Value(std::move(text)) {}
    AnalyticValue(std::string_view text) : m_Value(std::string(text)) {}
    AnalyticValue(const char* text) : m_Value(std::string(text)) {}

    /// Numbers come back as 64-bit integers or doubles, and a character as a text.
    static AnalyticValue FromJson(const engine::Json& json);

    /// Null for a value of another kind.
    template <class T>
    const T* As() const {
        return std::get_if<T>(&m_Value);
    }
    engine::Json ToJson() const;
    /// "null" for an absent value.
    std::string ToString() const;

    bool operator==(const AnalyticValue&) const = default;

private:
    std::variant<std::monostate, bool, char16_t, int32_t, int64_t, float, double, std::string, Enumerator> m_Value;
};

/// The attributes of an event by key, which is a type prefix such as "s__" and a name.
using AnalyticAttributes = OrderedMap<std::string, AnalyticValue>;

engine::Json AttributesToJson(const AnalyticAttributes& attributes);
