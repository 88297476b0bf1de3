#pragma once

#include <gmock/gmock.h>

#include <string_view>

#include "engine/gfx/bitmap.h"

namespace test {

/// Draws the screen and saves it as NAME.png in the folder that QUOR_SCREENSHOTS names, if it is set.
void SaveScreenshot(std::string_view name);

/// `EXPECT_THAT(Graphics::Capture(), HasPixel(x, y, Color::Red))`. The place is a screen point, from the bottom-left
/// corner, and the match allows for differences between drivers.
MATCHER_P3(HasPixel, x, y, color, fmt::format("has #{} at ({}, {})", Color(color).ToHexRgba(), x, y)) {
    const Color found = arg.At(static_cast<int>(x), arg.Height() - 1 - static_cast<int>(y)).ToColor();
    *result_listener << "found #" << found.ToHexRgba();
    const Color error = found - color;
    return std::max({std::abs(error.r), std::abs(error.g), std::abs(error.b), std::abs(error.a)}) < 0.03f;
}

} // namespace test
