/*
 * Parses colour texts; a missing '#' is logged but does not stop the parse.
 */
#include "core/util/color_const.h"

#include "engine/base/log.h"

Color ColorConst::FromHex(std::string_view hex) {
    if (!hex.starts_with('#')) engine::Log::Error("ColorConst.FromHex: Colour hex code doesnt start with a '#'.");
    Color color = Color::White;
    Color::TryParse(hex, color);
    return color;
}
