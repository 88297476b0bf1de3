#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// A 128-bit identifier; all zero at first.
struct Guid {
    std::array<uint8_t, 16> Bytes{};

    /// A version 4 identifier from the system's entropy. It leaves the game's generator alone.
    static Guid NewGuid();
    /// Reads 32 hexadecimal digits, with or without the four hyphens. Failure gives the empty identifier.
    static bool TryParse(std::string_view text, Guid& guid);

    bool IsEmpty() const { return *this == Guid(); }
    /// Lower case, in groups of 8-4-4-4-12; the form "N" leaves the hyphens out.
    std::string ToString(std::string_view form = {}) const;
    auto operator<=>(const Guid&) const = default;
};

} // namespace engine

template <>
struct std::hash<engine::Guid> {
    size_t operator()(const engine::Guid& guid) const noexcept;
};
