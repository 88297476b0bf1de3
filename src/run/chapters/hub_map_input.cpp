/*
 * Turns pointer positions into movement along the ground's z axis, and tells the maps from the
 * state of the menu stack when to stand still.
 */
#include "run/chapters/hub_map_input.h"

#include "core/util/geometry/geometry_util.h"
#include "engine/input/input.h"
#include "meta/level/account_level_up_menu.h"
#include "run/chapters/chapter_info_popup.h"
#include "ui/menus/menu_interfaces.h"
#include "ui/menus/menu_kinds.h"
#include "ui/menus/menu_manager.h"
#include "ui/popups/generic_confirm_menu.h"

namespace HubMapInput {

float GroundZ(Vector2 screenPosition, const Ref<engine::Camera>& camera) {
    return Core::Util::ScreenToGround({screenPosition.x, screenPosition.y, 0}, camera).z;
}

float DragStep(Vector2& lastPosition, const Ref<engine::Camera>& camera) {
    const Vector2 position = engine::Input::PointerPosition();
    // Both points go through the camera as it is now, so scrolling since the last call doesn't
    // count as drag.
    const float step = GroundZ(position, camera) - GroundZ(lastPosition, camera);
    lastPosition = position;
    return step;
}

bool IsPaused(bool alsoQueuedMenus) {
    // Without a menu manager nothing can cover the map, so it isn't paused.
    if (!MenuManager::Exists()) return false;
    const Ref<MenuManager> menus = MenuManager::Instance();
    const Ref<GameMenu> top = menus->TopMenu();
    if (Cast<PopupMenu>(top) || menus->IsMenuOpen<ChapterInfoPopup>()) return true;
    if (!alsoQueuedMenus) return menus->IsMenuOpen<GenericConfirmMenu>();
    return Cast<IQueueableMenu>(top) || menus->IsMenuOpen<AccountLevelUpMenu>();
}

} // namespace HubMapInput
