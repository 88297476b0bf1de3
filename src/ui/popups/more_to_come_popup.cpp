/*
 * Shows the notice, ties its continue button to the inherited close handler, and runs the callback
 * in its data once the popup has closed.
 */
#include "ui/popups/more_to_come_popup.h"

#include "core/debug/debug_method_attribute.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/menu_manager.h"

QUOR_REGISTER(MoreToComePopup) {
    QUOR_FIELDS(m_ContinueButton);
    QUOR_METHOD(OpenItSelf).Mark(DebugMethodAttribute("PopUps/MoreToComePopup", true));
}

void MoreToComePopup::OpenItSelf() {
    // The null callback is allowed: OnClosed tests it, so nothing follows the notice.
    MenuManager::Instance()->OpenMenu<MoreToComePopup>(New<MoreToComePopupData>(nullptr));
}

void MoreToComePopup::OnInitialize() {
    m_ContinueButton->RegisterOnActivePressed(Bind(this, &MoreToComePopup::OnCloseButtonPressed));
}

void MoreToComePopup::OnClosed() {
    engine::Log::Info("Closing TutorialEndPopup");
    if (m_Data && m_Data->OnClose) m_Data->OnClose();
}
