#pragma once

#include "engine/base/math.h"

namespace engine {

/// What the host knows of the surface that the game is shown on.
struct DisplayInfo {
    int Width = 1080;
    int Height = 1920;
    /// The density that the system reports, and the one that follows from the panel's size.
    float Dpi = 420.0f;
    float MeasuredDpi = 420.0f;
    int RefreshRate = 60;
    /// Pixels lost to cut-outs and system bars on each side.
    int InsetLeft = 0;
    int InsetBottom = 0;
    int InsetRight = 0;
    int InsetTop = 0;
};

/// The picture that the game draws. Screen points are in its pixels, from the bottom-left corner. It has the size of
/// the display until `SetResolution` lowers it.
class Screen {
public:
    static int Width();
    static int Height();
    static Vector2 Size();
    static Rect SafeArea();
    static float Dpi();
    static int RefreshRate();

    /// Draws at this size and stretches the picture over the display. The ratio is kept when the display changes.
    static void SetResolution(int width, int height);

    static const DisplayInfo& Display();
    /// For the host and for tests.
    static void SetDisplay(const DisplayInfo& display);
    static void SetDisplaySize(int width, int height);
    /// As a phone of that height reports it: the density of the reference phone scaled by the height, so that what is
    /// sized in millimetres keeps its share of the screen. The window and a scenario's screen size both use it.
    static void SetPhoneDisplaySize(int width, int height);
};

} // namespace engine
