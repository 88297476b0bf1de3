/*
 * Runs the in-game rating popup and reports its outcome to RateAppManager. Opening counts as a
 * showing, the accept button asks for the store prompt, and closing without accepting counts as a
 * rejection. m_ActionDone carries the outcome from the button to OnClosed.
 */
#include "platform/review/rate_my_app_popup.h"

#include "core/localization/loc_util.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/text.h"
#include "platform/notifications/deep_link_target.h"
#include "platform/review/rate_app_manager.h"
#include "ui/buttons/uber_button.h"

QUOR_REGISTER(RateMyAppData) {
    QUOR_FIELDS(PopupType);
}

QUOR_REGISTER(RateMyAppPopup) {
    type.Mark(DeepLinkTarget::With<RateMyAppData>());
    QUOR_FIELDS(m_TitleText, m_MessageText, m_AcceptButton);
}

std::string RateMyAppPopup::Language() const {
    return LocUtil::CurrentLanguage();
}

void RateMyAppPopup::Awake() {
    PopupMenuT::Awake();
    // The button is used unchecked, so the field must be filled before Awake runs.
    m_AcceptButton->RegisterOnActivePressed(Bind(this, &RateMyAppPopup::OnAcceptPressed));
}

void RateMyAppPopup::OnOpen(const Ref<RateMyAppData>&) {
    // Starts as a cancel, so any way of closing other than the button counts as one.
    m_ActionDone = "cancel";
    if (!Director::TryGet(m_RateAppManager)) {
        engine::Log::Info("RateAppManager not found, closing RateMyApp popup");
        CloseMenu();
        return;
    }
    m_RateAppManager->OpenRatingPopup();
    LocUtil::LocalizeAndAssignText(m_TitleText, "Menu_Confirm_RateAppTitle");
    LocUtil::LocalizeAndAssignText(m_MessageText, "Menu_Confirm_RateAppBody");
}

void RateMyAppPopup::OnClosed() {
    // The manager is null when OnOpen did not find it; such a popup was never counted as shown,
    // and no rejection is counted either.
    if (m_ActionDone != "accept" && m_RateAppManager) m_RateAppManager->OnCancelClicked();
}

void RateMyAppPopup::OnRefocused() {
    engine::Log::Info("[RateMyApp] OnRefocused");
    CloseMenu();
}

void RateMyAppPopup::GiveWay(std::string_view cause) {
    engine::Log::Info(Concat("[RateMyApp] ", cause));
    // At once, while it is still on top: a covered menu cannot close.
    ChangeToClosed(false);
}

void RateMyAppPopup::OnAcceptPressed() {
    if (!IsOpen()) return;
    // Set before CloseMenu, because OnClosed reads it and would otherwise count a rejection.
    m_ActionDone = "accept";
    CloseMenu();
    m_RateAppManager->OnAcceptClicked();
}
