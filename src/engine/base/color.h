/*
 * Holds a colour as four plain floats, with arithmetic, conversions, named constants and blending.
 * The arithmetic does not clamp: sums and products may leave 0 to 1, and stay so until `ToBytes`
 * or a hex form brings them into byte range.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// Red, green, blue and straight alpha, nominally 0 to 1. It starts as transparent black.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1) : r(r), g(g), b(b), a(a) {}
    static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    /// All three are 0 to 1.
    static Color FromHsv(float hue, float saturation, float value);
    /// Reads "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" or a common name such as "red". A failure leaves `color` alone.
    static bool TryParse(std::string_view text, Color& color);

    // Only declared here, because `Color` is incomplete inside its own body; the `constexpr`
    // definitions follow the struct.
    static const Color White, Black, Clear, Gray, Red, Green, Blue, Yellow, Cyan, Magenta;

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    std::array<uint8_t, 4> ToBytes() const;
    void ToHsv(float& hue, float& saturation, float& value) const;
    /// "RRGGBB", with no "#".
    std::string ToHexRgb() const;
    /// "RRGGBBAA", with no "#".
    std::string ToHexRgba() const;
    std::string ToString() const;

    // Alpha takes part in these operators like the other channels: `White * 0.5f` is half
    // transparent as well as grey.
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float f) const { return {r * f, g * f, b * f, a * f}; }
    constexpr Color& operator*=(const Color& o) { return *this = *this * o; }
    bool operator==(const Color&) const = default;
};

inline constexpr Color Color::White{1, 1, 1};
inline constexpr Color Color::Black{0, 0, 0};
inline constexpr Color Color::Clear{0, 0, 0, 0};
// Reading "gray" as text gives 128 / 255, about 0.502, so it does not equal this; likewise "green"
// is darker than `Green`.
inline constexpr Color Color::Gray{0.5f, 0.5f, 0.5f};
inline constexpr Color Color::Red{1, 0, 0};
inline constexpr Color Color::Green{0, 1, 0};
inline constexpr Color Color::Blue{0, 0, 1};
inline constexpr Color Color::Yellow{1, 1, 0};
inline constexpr Color Color::Cyan{0, 1, 1};
inline constexpr Color Color::Magenta{1, 0, 1};

Color Lerp(const Color& from, const Color& to, float t);
// A `t` outside 0 to 1 runs past the ends: from black to white, 1.5 gives red, green and blue of
// 1.5.
constexpr Color LerpUnclamped(const Color& from, const Color& to, float t) {
    return from + (to - from) * t;
}

} // namespace engine

using engine::Color;
