#pragma once

#include <cstdint>

#include "engine/base/color.h"

namespace engine {

/// A colour in one byte a channel, as pixels and vertices hold it.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : r(r), g(g), b(b), a(a) {}
    Color32(const Color& color) {
        const auto bytes = color.ToBytes();
        *this = {bytes[0], bytes[1], bytes[2], bytes[3]};
    }

    constexpr Color ToColor() const { return Color::FromBytes(r, g, b, a); }
    bool operator==(const Color32&) const = default;
};

} // namespace engine
