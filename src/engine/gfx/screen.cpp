/*
 * Derives the picture's size and safe area from one display description and two ratios, which all
 * callers share. The ratios are stored rather than the pixels asked for, so each call works the
 * size out again and it follows a new display.
 */
#include "engine/gfx/screen.h"

#include <algorithm>
#include <cmath>

#include "engine/base/exception.h"

namespace engine {
namespace {

constinit DisplayInfo s_Display;
double s_WidthRatio = 1.0;
double s_HeightRatio = 1.0;

int Scaled(int pixels, double ratio) {
    return std::max(1, static_cast<int>(std::lround(pixels * ratio)));
}

void RequireSize(int width, int height) {
    if (width < 1 || height < 1) throw ArgumentException(fmt::format("{} x {} is no screen size", width, height));
}

} // namespace

int Screen::Width() {
    return Scaled(s_Display.Width, s_WidthRatio);
}

int Screen::Height() {
    return Scaled(s_Display.Height, s_HeightRatio);
}

Vector2 Screen::Size() {
    return Vector2(Width(), Height());
}

// The insets are in display pixels, so they shrink with the picture: on a display 1920 high drawn
// at 960, a top inset of 100 becomes 50 and the area ends at 910.
Rect Screen::SafeArea() {
    const Vector2 scale = Size() / Vector2(s_Display.Width, s_Display.Height);
    const Vector2 low = Vector2(s_Display.InsetLeft, s_Display.InsetBottom) * scale;
    const Vector2 high = Size() - Vector2(s_Display.InsetRight, s_Display.InsetTop) * scale;
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

float Screen::Dpi() {
    return s_Display.Dpi;
}

int Screen::RefreshRate() {
    return s_Display.RefreshRate;
}

void Screen::SetResolution(int width, int height) {
    RequireSize(width, height);
    // On a display 1080 wide, 540 gives 0.5; should the display become 1440 wide, the picture is
    // 720.
    s_WidthRatio = static_cast<double>(width) / s_Display.Width;
    s_HeightRatio = static_cast<double>(height) / s_Display.Height;
}

const DisplayInfo& Screen::Display() {
    return s_Display;
}

void Screen::SetDisplay(const DisplayInfo& display) {
    // Keeps the divisors of `SafeArea` and `SetResolution` above zero; a throw leaves the old
    // display in place.
    RequireSize(display.Width, display.Height);
    s_Display = display;
}

void Screen::SetDisplaySize(int width, int height) {
    RequireSize(width, height);
    s_Display.Width = width;
    s_Display.Height = height;
}

void Screen::SetPhoneDisplaySize(int width, int height) {
    SetDisplaySize(width, height);
    const DisplayInfo phone;
    // A height of 2560 gives 420 * 2560 / 1920 = 560.
    s_Display.Dpi = s_Display.MeasuredDpi = phone.Dpi * static_cast<float>(height) / static_cast<float>(phone.Height);
}

} // namespace engine
