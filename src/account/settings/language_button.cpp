/*
 * Fills one entry of the language picker and carries out its choice. A press only opens a
 * confirmation; accepting it saves the language, switches the localizer, reports the change, runs
 * the callback and requests the login state, in that order. All of these steps rely on
 * `m_Language`, so `Init` has to run before a press or a call of `CheckState`.
 */
#include "account/settings/language_button.h"

#include "account/settings/account_settings_menu.h"
#include "app/login/super_login_state_transition.h"
#include "app/states/game_state_manager.h"
#include "core/localization/loc_util.h"
#include "core/player_prefs.h"
#include "engine/gfx/material.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/menu_manager.h"
#include "ui/popups/generic_confirm_menu.h"

QUOR_REGISTER(LanguageButton) {
    QUOR_FIELDS(m_Text, m_ButtonImage, m_ActiveMat, m_InActiveMat, m_Button, m_CheckMark);
}

void LanguageButton::Init(std::string language, Delegate<void()> callback) {
    m_Language = std::move(language);
    m_Action = std::move(callback);
    const auto onClick = Bind(this, &LanguageButton::OnClick);
    // Removing the handler first keeps a second `Init` from registering it twice, which would open
    // two confirmations for one press.
    m_Button->UnregisterOnActivePressed(onClick);
    m_Button->RegisterOnActivePressed(onClick);
    m_Text->SetText(LocUtil::Localize(Concat(LocUtil::LanguageKeyPrefix, m_Language)));
    CheckState();
    GetSceneObject()->SetActive(true);
}

void LanguageButton::CheckState() {
    const bool current = engine::Localizer::CurrentLanguage() == m_Language;
    m_CheckMark->SetActive(current);
    m_ButtonImage->SetMaterial(current ? m_ActiveMat : m_InActiveMat);
}

void LanguageButton::OnClick() {
    const auto data = New<ConfirmationData>();
    data->LocalizedTitle = LocUtil::Localize("TXT_Restart_Title");
    data->LocalizedMessage = LocUtil::Localize("TXT_Restart_Desc");
    data->LocalizedAcceptText = LocUtil::Localize("Menu_Okay");
    data->LocalizedRejectText = LocUtil::Localize("Common_Cancel");
    data->ShowAcceptButton = true;
    data->ShowRejectButton = true;
    data->AcceptIsDestructive = true;
    // Nothing changes before this runs. No handler is set for rejecting, so cancelling keeps the
    // current language.
    data->OnAcceptClicked = Bind(this, &LanguageButton::OnAccept);
    MenuManager::Instance()->OpenMenu<GenericConfirmMenu>(data);
}

void LanguageButton::OnAccept() {
    PlayerPrefs::SetString(LocUtil::SelectedLanguageKey, m_Language);
    engine::Localizer::SetCurrentLanguage(m_Language);
    // Only the report depends on finding the settings menu; the change itself goes on without it.
    if (Ref<AccountSettingsMenu> settings; MenuManager::Instance()->TryGetMenu(settings)) {
        settings->ReportSettingsChanged(AnalyticsSettings::SettingsType::Language, m_Language);
    }
    // The callback is optional. It runs when the new language is already current, so a
    // `CheckState` called from it marks the right entry.
    if (m_Action) m_Action();
    GameStateManager::RequestState(GameState::Login, New<SuperLoginStateTransition::Context>(false, LoginType::Local));
}
