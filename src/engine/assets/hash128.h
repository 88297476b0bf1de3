#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The version of a bundle. All zero means none.
struct Hash128 {
    std::array<uint8_t, 16> Bytes{};

    static Hash128 Compute(std::string_view data);
    /// Takes exactly what `ToString` gives.
    static std::optional<Hash128> Parse(std::string_view text);

    bool IsValid() const { return *this != Hash128{}; }
    /// 32 lower-case hexadecimal digits.
    std::string ToString() const;

    auto operator<=>(const Hash128&) const = default;
};

} // namespace engine
