/*
 * Converts colours between floats, bytes, hex text, names and HSV. A name is looked up as hex text
 * and then parsed like any other, and the hex output shares its rounding with `ToBytes`.
 */
#include "engine/base/color.h"

#include <charconv>

#include "engine/base/math.h"
#include "engine/base/strings.h"

namespace engine {
namespace {

constexpr std::pair<std::string_view, std::string_view> NamedColors[] = {
    {"white", "#fff"},    {"black", "#000"},   {"clear", "#0000"},    {"red", "#f00"},       {"green", "#008000"},
    {"lime", "#0f0"},     {"blue", "#00f"},    {"yellow", "#ff0"},    {"cyan", "#0ff"},      {"magenta", "#f0f"},
    {"grey", "#808080"},  {"gray", "#808080"}, {"silver", "#c0c0c0"}, {"orange", "#ffa500"}, {"purple", "#800080"},
    {"brown", "#a52a2a"}, {"teal", "#008080"}, {"navy", "#000080"},   {"olive", "#808000"},  {"maroon", "#800000"},
};

bool TryParseHex(std::string_view digits, Color& color) {
    const size_t size = digits.size();
    if (size != 3 && size != 4 && size != 6 && size != 8) return false;
    const size_t width = size > 4 ? 2 : 1;
    std::array<uint8_t, 4> bytes{0, 0, 0, 255};
    for (size_t channel = 0; channel < size / width; ++channel) {
        const char* first = digits.data() + channel * width;
        // Parsing must use up the whole channel, so "1g" fails instead of reading as 1.
        if (std::from_chars(first, first + width, bytes[channel], 16).ptr != first + width) return false;
        // Doubles the digit: "f" is 15 * 17 = 255, and "8" is 136, the same as "88".
        if (width == 1) bytes[channel] *= 17;
    }
    color = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

uint8_t ToByte(float channel) {
    // Adding a half rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128.
    return Saturate<uint8_t>(channel * 255 + 0.5f);
}

} // namespace

Color Color::FromHsv(float hue, float saturation, float value) {
    // The three channels share one curve, shifted around the six sectors of hue. At hue 0, red has
    // sector 5 and keeps `value`, while green at 3 and blue at 1 drop to `value * (1 -
    // saturation)`.
    const auto channel = [&](float phase) {
        const float sector = Repeat(phase + hue * 6, 6);
        return value * (1 - saturation * Clamp01(std::min(sector, 4 - sector)));
    };
    return {channel(5), channel(3), channel(1)};
}

bool Color::TryParse(std::string_view text, Color& color) {
    if (text.starts_with('#')) return TryParseHex(text.substr(1), color);
    for (const auto& [name, hex] : NamedColors) {
        if (EqualsIgnoreCase(name, text)) return TryParse(hex, color);
    }
    return false;
}

std::array<uint8_t, 4> Color::ToBytes() const {
    return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
}

void Color::ToHsv(float& hue, float& saturation, float& value) const {
    value = std::max({r, g, b});
    const float chroma = value - std::min({r, g, b});
    hue = 0;
    saturation = value > 0 ? chroma / value : 0;
    if (chroma == 0) return;
    // Negative when red leads and blue exceeds green: magenta gives -1, and `Repeat` below turns
    // -1/6 into 5/6.
    const float sector = value == r ? (g - b) / chroma : value == g ? 2 + (b - r) / chroma : 4 + (r - g) / chroma;
    hue = Repeat(sector / 6, 1);
}

std::string Color::ToHexRgb() const {
    return Format("{0:X2}{1:X2}{2:X2}", ToByte(r), ToByte(g), ToByte(b));
}

std::string Color::ToHexRgba() const {
    // Without `engine::`, the member `ToString` would hide the free function.
    return ToHexRgb() + engine::ToString(ToByte(a), "X2");
}

std::string Color::ToString() const {
    return Format("RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})", r, g, b, a);
}

Color Lerp(const Color& from, const Color& to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}

} // namespace engine
