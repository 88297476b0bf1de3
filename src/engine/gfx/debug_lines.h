#pragma once

#include <span>

#include "engine/base/color.h"
#include "engine/base/math.h"

namespace engine {

/// Depth-tested lines in the world, for developers. Players never see them: they show only once made visible.
class DebugLines {
public:
    struct Line {
        Vector3 From;
        Vector3 To;
        Color Tint;
        double Expiry;
    };

    /// The duration is in scaled seconds; with 0 the line lasts for this frame.
    static void Draw(Vector3 from, Vector3 to, Color color, float duration = 0.0f);
    static std::span<const Line> Current();

    static bool IsVisible();
    static void SetVisible(bool visible);
};

} // namespace engine
