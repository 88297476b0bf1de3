/*
 * Gives enumerations bit operators, flag tests and conversion to and from text. The templates look
 * up the registered `Type` with `TypeOf<E>()` and pass the work, as an `int64_t`, to the two
 * functions that are not templates, so a caller needs no more than the enumeration itself. The
 * using declarations at the end make the helpers reachable without the namespace.
 */
#pragma once

#include "engine/reflect/type.h"

/// Gives an enumeration of flags its bit operators. It goes after the enumeration, at namespace scope.
#define QUOR_FLAG_OPERATORS(E)                                                \
    constexpr E operator|(E a, E b) {                                         \
        return static_cast<E>(::engine::ToNumber(a) | ::engine::ToNumber(b)); \
    }                                                                         \
    constexpr E operator&(E a, E b) {                                         \
        return static_cast<E>(::engine::ToNumber(a) & ::engine::ToNumber(b)); \
    }                                                                         \
    constexpr E operator^(E a, E b) {                                         \
        return static_cast<E>(::engine::ToNumber(a) ^ ::engine::ToNumber(b)); \
    }                                                                         \
    constexpr E operator~(E a) {                                              \
        return static_cast<E>(~::engine::ToNumber(a));                        \
    }                                                                         \
    constexpr E& operator|=(E& a, E b) {                                      \
        return a = a | b;                                                     \
    }                                                                         \
    constexpr E& operator&=(E& a, E b) {                                      \
        return a = a & b;                                                     \
    }                                                                         \
    static_assert(std::is_enum_v<E>)

namespace engine {

// Keeps the underlying type, so the operators above can work on a scoped enumeration, which has no
// bit operators of its own.
template <class E>
constexpr std::underlying_type_t<E> ToNumber(E value) {
    return static_cast<std::underlying_type_t<E>>(value);
}

/// True when every bit of `flags` is set.
template <class E>
constexpr bool HasFlag(E value, E flags) {
    // With A = 1 and B = 2, a value of 1 fails for `A | B`, as 1 & 3 is 1 and not 3. Empty `flags`
    // give true.
    return (ToNumber(value) & ToNumber(flags)) == ToNumber(flags);
}

template <class E>
constexpr bool HasAnyFlag(E value, E flags) {
    // One shared bit is enough: with A = 1 and B = 2, a value of 1 passes for `A | B`. Empty
    // `flags` give false, unlike in `HasFlag`.
    return (ToNumber(value) & ToNumber(flags)) != 0;
}

/// The enumerator's name, "A, B" for a mix of flags, or else the number.
std::string EnumName(const Type& type, int64_t number);

/// Reads what `EnumName` writes; flags may also be joined by '|'.
bool TryParseEnum(const Type& type, std::string_view text, bool ignoreCase, int64_t& number);

template <class E>
std::string EnumName(E value) {
    return EnumName(TypeOf<E>(), static_cast<int64_t>(value));
}

template <class E>
bool TryParseEnum(std::string_view text, bool ignoreCase, E& value) {
    int64_t number = 0;
    if (!TryParseEnum(TypeOf<E>(), text, ignoreCase, number)) return false;
    // Reached after a successful parse, so on failure `value` keeps what it held.
    value = static_cast<E>(number);
    return true;
}

template <class E>
bool TryParseEnum(std::string_view text, E& value) {
    // Names must match in case here; the longer overload lets the caller choose.
    return TryParseEnum(text, false, value);
}

/// In the order of registration.
template <class E>
std::vector<E> EnumValues() {
    std::vector<E> values;
    // Two names registered for the same number make that value appear twice.
    for (const Enumerator& enumerator : TypeOf<E>().Enumerators()) values.push_back(static_cast<E>(enumerator.Number));
    return values;
}

} // namespace engine

using engine::EnumName;
using engine::EnumValues;
using engine::HasAnyFlag;
using engine::HasFlag;
using engine::ToNumber;
using engine::TryParseEnum;
