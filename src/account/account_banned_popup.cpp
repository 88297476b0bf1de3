/*
 * Keeps one popup alive across scenes and shows it to a banned player on request. OnAwake must run
 * first: it publishes the instance in s_Singleton, wires both buttons and hides the root. Open
 * then fills and shows that root, and OnClosed hides it again.
 */
#include "account/account_banned_popup.h"

#include "app/config/endpoint_manager.h"
#include "core/localization/loc_util.h"
#include "engine/base/guid.h"
#include "engine/device/url_opener.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/text.h"
#include "platform/device/customer_support.h"
#include "ui/buttons/uber_button.h"

QUOR_REGISTER(AccountBannedPopup) {
    QUOR_FIELDS(m_RootObject, m_TitleText, m_BodyText, m_TermsOfServiceButton, m_SupportButton, m_SupportButtonText);
}

void AccountBannedPopup::Open(std::string_view title, std::string_view body, std::string_view support, PopupMenuType) {
    const Ref<AccountBannedPopup> popup = s_Singleton;
    if (!popup || popup->m_RootObject->ActiveSelf()) return;

    popup->m_ID = "account_banned";
    popup->m_UUID = engine::Guid::NewGuid().ToString();
    popup->m_TitleText->SetText(std::string(title));
    popup->m_BodyText->SetText(std::string(body));
    popup->m_BodyText->GetSceneObject()->SetActive(true);
    // Qualified, because the static Open of this class hides the inherited one.
    popup->SystemMenuBase::Open();
    popup->m_SupportButtonText->SetText(support.empty() ? LocUtil::Localize("Menu_Okay") : std::string(support));
    popup->m_RootObject->SetActive(true);
}

// Takes its strings by value, as views could dangle while the coroutine is suspended. With no
// instance IsMenuOpen is false, so both waits pass at once and nothing is shown.
Routine AccountBannedPopup::OpenAsync(std::string title, std::string body, std::string support,
                                      PopupMenuType popupType) {
    co_await WaitWhile(&IsMenuOpen);
    Open(title, body, support, popupType);
    co_await WaitWhile(&IsMenuOpen);
}

std::string AccountBannedPopup::Language() const {
    return LocUtil::CurrentLanguage();
}

void AccountBannedPopup::OnAwake() {
    s_Singleton = this;
    engine::KeepAcrossScenes(GetSceneObject());
    m_TermsOfServiceButton->RegisterOnActivePressed(Bind(this, &AccountBannedPopup::OnTermsOfService));
    m_SupportButton->RegisterOnActivePressed(Bind(this, &AccountBannedPopup::OnSupport));
    m_RootObject->SetActive(false);
}

void AccountBannedPopup::OnDestroy() {
    // A newer instance may have taken over s_Singleton, and it must stay registered when this one
    // goes.
    if (s_Singleton == this) s_Singleton = nullptr;
}

void AccountBannedPopup::OnClosed() {
    m_RootObject->SetActive(false);
}

void AccountBannedPopup::OnTermsOfService() {
    engine::OpenUrl(EndpointManager::Instance()->CurrentEndpoint()->TOSURL);
}

void AccountBannedPopup::OnSupport() {
    CustomerSupportManager::Instance()->ShowConvo();
}
