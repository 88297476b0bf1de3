/*
 * Fills the storage explanation with localized texts and, when its button is pressed, stores the
 * confirmation and closes. It does not ask the system for the permission itself.
 */
#include "platform/consent/permissions_menu.h"

#include "core/localization/loc_util.h"
#include "core/player_prefs.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/text.h"
#include "ui/buttons/uber_button.h"

QUOR_REGISTER(PermissionsMenu) {
    QUOR_FIELDS(m_Title, m_Description, m_ConfirmationButton);
}

std::string PermissionsMenu::Language() const {
    return LocUtil::CurrentLanguage();
}

void PermissionsMenu::Awake() {
    FullscreenMenuT::Awake();
    m_ConfirmationButton->RegisterOnActivePressed(Bind(this, &PermissionsMenu::AcceptClicked));
}

void PermissionsMenu::OnOpen(const Ref<PermissionsMenuData>& menuData) {
    LocUtil::LocalizeAndAssignText(m_Title, TextCase::Upper, "TXT_StoragePermission_Title");
    LocUtil::LocalizeAndAssignText(m_Description, "TXT_StoragePermission_Description");
    m_ID = AnalyticsID(menuData->PopupType);
    m_UUID = menuData->GUID;
}

void PermissionsMenu::AcceptClicked() {
    // This press is the only place here that writes the flag. It is stored before the menu closes,
    // so code that runs on closing already finds it.
    PlayerPrefs::SetInt(PERMISSION_KEY, 1);
    m_ActionDone = "accept";
    CloseMenu();
}
