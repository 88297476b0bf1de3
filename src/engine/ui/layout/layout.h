#pragma once

#include "engine/ui/ui_behaviour.h"

namespace engine {

/// The layout pass. Widths are settled first and heights after them, each by measuring from the leaves up and then
/// arranging from the top down. It runs after the late updates, for the rectangles that were marked.
class Layout {
public:
    /// What an object's enabled components ask for. No value is negative, and the preferred is at least the minimum.
    static LayoutSizes SizesOf(const RectTransform& rect, UiAxis axis);
    static float PreferredSize(const RectTransform& rect, UiAxis axis) { return SizesOf(rect, axis).Preferred; }
    /// True when layout groups pass the object over.
    static bool IsIgnored(const RectTransform& rect);

    /// Has the next pass lay out the groups and fitters that depend on this rectangle.
    static void MarkForRebuild(RectTransform& rect);
    /// Lays out this rectangle and everything below it now.
    static void RebuildNow(RectTransform& rect);
    /// Lays out all that is marked.
    static void Flush();
};

} // namespace engine
