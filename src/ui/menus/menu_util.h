#pragma once

#include "engine/base/math.h"
#include "engine/reflect/type.h"
#include "ui/menus/menu_interfaces.h"

namespace engine {
class RectTransform;
}

/// Fits menus into the screen's safe area.
namespace MenuScreenUtil {

/// Fractions of the screen that the next fits add to the upper and to the lower anchor.
void SetTopOffset(Vector2 percentage);
void SetBottomOffset(Vector2 percentage);

/// In pixels.
Rect GetSafeArea();
void ApplySafeArea(const Ref<engine::RectTransform>& safeAreaTransform);
void ForceUpdateSafeAreaToMenus(const std::vector<const engine::Type*>& menuTypes);

} // namespace MenuScreenUtil

namespace SubMenuUtility {

/// Whether that menu is open or opening, and shows that sub-menu.
bool IsSubMenuOpen(const engine::Type& menuType, SubMenuType subMenu);

template <class T>
bool IsSubMenuOpen(SubMenuType subMenu) {
    return IsSubMenuOpen(TypeOf<T>(), subMenu);
}

} // namespace SubMenuUtility
