/*
 * Compares interface elements by their world-space edges, reducing each to a rect first.
 */
#include "core/util/scene/rect_util.h"

#include "engine/ui/rect_transform.h"

namespace RectUtil {

UtilRect GetWorldRect(const Ref<engine::RectTransform>& element) {
    const auto [bottomLeft, topLeft, topRight, bottomRight] = element->WorldCorners();
    // Two opposite corners settle all four edges, which presumes an element that is not rotated.
    return {.yMin = bottomLeft.y, .yMax = topRight.y, .xMin = bottomLeft.x, .xMax = topRight.x};
}

bool RectContains(const UtilRect& worldRect, const Ref<engine::RectTransform>& another) {
    const UtilRect inner = GetWorldRect(another);
    // Shared edges count as inside, so an element contains itself.
    return worldRect.xMin <= inner.xMin && worldRect.yMin <= inner.yMin && worldRect.yMax >= inner.yMax &&
           worldRect.xMax >= inner.xMax;
}

bool RectContains(const Ref<engine::RectTransform>& rct, const Ref<engine::RectTransform>& another) {
    return RectContains(GetWorldRect(rct), another);
}

} // namespace RectUtil
