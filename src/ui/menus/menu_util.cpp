/*
 * Turns the screen's safe area into anchors for a menu's rect, and answers whether a menu shows a
 * given sub-menu. The two offsets are shared by all callers of ApplySafeArea, and setting one
 * moves nothing until that method runs again.
 */
#include "ui/menus/menu_util.h"

#include "engine/base/log.h"
#include "engine/gfx/screen.h"
#include "engine/reflect/register.h"
#include "engine/ui/rect_transform.h"
#include "ui/menus/menu_manager.h"

QUOR_ENUM(SubMenuType, None, BattleComplete, Revive);

namespace MenuScreenUtil {
namespace {

constinit Vector2 m_PrecentageBottomOffset{0, 0};
constinit Vector2 m_PercentageTopOffset{0, 0};

} // namespace

void SetTopOffset(Vector2 percentage) {
    m_PercentageTopOffset = percentage;
}

void SetBottomOffset(Vector2 percentage) {
    m_PrecentageBottomOffset = percentage;
}

Rect GetSafeArea() {
    return engine::Screen::SafeArea();
}

void ApplySafeArea(const Ref<engine::RectTransform>& safeAreaTransform) {
    if (!safeAreaTransform) {
        engine::Log::Warning("[MenuScreenUtil] No Safe Area detected on GameMenu!");
        return;
    }
    const Rect area = GetSafeArea();
    const Vector2 screen = engine::Screen::Size();
    // Dividing by the screen size turns pixels into fractions: on a 1000 by 2000 screen, an area
    // from (0, 100) to (1000, 1900) gives the anchors (0, 0.05) and (1, 0.95) before the offsets
    // are added.
    safeAreaTransform->SetAnchors(m_PrecentageBottomOffset + area.Min() / screen,
                                  m_PercentageTopOffset + area.Max() / screen);
}

void ForceUpdateSafeAreaToMenus(const std::vector<const engine::Type*>& menuTypes) {
    for (const engine::Type* type : menuTypes) {
        if (Ref<GameMenu> menu; MenuManager::Instance()->TryGetMenu(*type, menu)) menu->SetupSafeArea(true);
    }
}

} // namespace MenuScreenUtil

bool SubMenuUtility::IsSubMenuOpen(const engine::Type& menuType, SubMenuType subMenu) {
    Ref<GameMenu> menu;
    MenuManager::Instance()->TryGetOpenMenu(menuType, menu);
    // The result of the lookup needs no check: a null menu and a menu without sub-menus both end
    // up as null here, and give false.
    const auto withSubMenus = Cast<ISubMenu>(menu);
    return withSubMenus && withSubMenus->CurrentSubMenu() == subMenu;
}
