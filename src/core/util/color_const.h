#pragma once

#include "engine/base/color.h"

/// Named colours beyond the engine's.
namespace ColorConst {

inline constexpr Color DarkGreen{0, 0.4f, 0};
inline constexpr Color Purple{0.4f, 0, 0.6f};
inline constexpr Color Orange = Color::FromBytes(0xFF, 0x78, 0x00);
inline constexpr Color Brown{0.5377358f, 0.191421f, 0};
inline constexpr Color Merlot = Color::FromBytes(127, 0, 44);
inline constexpr Color BlueGreen = Color::FromBytes(0, 80, 80);
inline constexpr Color SeaFoam = Color::FromBytes(120, 220, 160);

/// Reads "#RRGGBBAA"; white for a text that is no colour.
Color FromHex(std::string_view hex);

} // namespace ColorConst
