/*
 * Runs the action in its data as soon as the popup opens, then closes the popup again if the data
 * asks for it.
 */
#include "ui/popups/queue_callback_popup.h"

#include "core/logging/debug_util.h"
#include "engine/reflect/register.h"
#include "ui/menus/menu_manager.h"

QUOR_REGISTER(QueueCallbackPopup) {}

bool QueueCallbackPopup::CloseOnBackgroundClicked() const {
    Core::DebugUtil::DevException("User is not supposed to click on the background of this Empty Menu");
    return true;
}

void QueueCallbackPopup::OnOpen(const Ref<QueueCallbackPopupData>& menuData) {
    if (menuData->PopupAction) {
        menuData->PopupAction();
    } else {
        Core::DebugUtil::DevException("Empty Menu has no Menu Action");
    }
    // Asked for after the action has returned, so the popup is still open while the action runs.
    if (menuData->AutoClose) MenuManager::Instance()->CloseMenu<QueueCallbackPopup>();
}
