#pragma once

#include "engine/ui/rect_transform.h"

namespace engine {

/// Room kept free inside the edges of a rectangle.
struct Padding {
    float Left = 0;
    float Bottom = 0;
    float Right = 0;
    float Top = 0;

    /// The side at which a layout begins: left or top.
    float Leading(UiAxis axis) const { return axis == UiAxis::Horizontal ? Left : Top; }
    float Total(UiAxis axis) const { return axis == UiAxis::Horizontal ? Left + Right : Top + Bottom; }
    bool operator==(const Padding&) const = default;
};

} // namespace engine
