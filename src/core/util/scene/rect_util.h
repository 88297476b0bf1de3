#pragma once

#include "engine/base/ref.h"

namespace engine {
class RectTransform;
}

/// Compares the rectangles of UI elements in world space.
namespace RectUtil {

struct UtilRect {
    float yMin = 0;
    float yMax = 0;
    float xMin = 0;
    float xMax = 0;
};

/// From the element's bottom-left and top-right corners.
UtilRect GetWorldRect(const Ref<engine::RectTransform>& element);
/// Edges that coincide count as contained.
bool RectContains(const UtilRect& worldRect, const Ref<engine::RectTransform>& another);
bool RectContains(const Ref<engine::RectTransform>& rct, const Ref<engine::RectTransform>& another);

} // namespace RectUtil
