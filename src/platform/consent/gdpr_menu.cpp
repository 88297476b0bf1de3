/*
 * Runs the consent popup: the two links, the age input with its arrows, and the accept button that
 * answers through the callback in the menu data. Clicked and held arrows both end in ModifyAge.
 * The input's text is the only store of the age, so each use parses it anew. The menu gets updates
 * from its opening until it is closed or destroyed.
 */
#include "platform/consent/gdpr_menu.h"

#include "app/config/endpoint_manager.h"
#include "core/localization/loc_util.h"
#include "core/time/chrono.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/device/url_opener.h"
#include "engine/reflect/register.h"
#include "engine/text/localizer.h"
#include "engine/ui/controls/input_field.h"
#include "engine/ui/graphics/text.h"
#include "ui/buttons/uber_button.h"

QUOR_REGISTER(GDPRMenu) {
    QUOR_FIELDS(m_Header, m_TOUButton, m_PrivacyButton, m_ConfirmButton, m_LeftArrowButton, m_RightArrowButton,
                m_AgeInputField, m_AgeGateContainer, m_ArrowHoldDelay, m_TickRateTime);
}

std::string GDPRMenu::Language() const {
    return engine::Localizer::CurrentLanguageCode();
}

void GDPRMenu::Awake() {
    m_TOUButton->RegisterOnActivePressed(&TOUClicked);
    m_PrivacyButton->RegisterOnActivePressed(&PrivacyClicked);
    m_ConfirmButton->RegisterOnActivePressed(Bind(this, &GDPRMenu::AcceptClicked));
    m_LeftArrowButton->RegisterOnActivePressed(Bind(this, &GDPRMenu::LeftArrowClicked));
    m_RightArrowButton->RegisterOnActivePressed(Bind(this, &GDPRMenu::RightArrowClicked));
    m_AgeInputField->TextChanged += Bind(this, &GDPRMenu::OnInputFieldUpdated);
    OverlayMenuT::Awake();
}

void GDPRMenu::OnDestroy() {
    // The exchange clears the flag, so closing and then destroying deregisters only once, and a
    // menu that was never opened does not deregister at all.
    if (std::exchange(m_Registered, false)) Chrono::Deregister(this);
}

void GDPRMenu::OnOpen(const Ref<GDPRMenuData>& menuData) {
    m_Registered = true;
    Chrono::Register(this);
    LocUtil::LocalizeAndAssignText(m_Header, "TOUHeader");
    m_ID = AnalyticsID(menuData->PopupType);
    m_UUID = menuData->GUID;
    m_IsTavorin = true;
    m_AgeGateContainer->SetActive(false);
    ResetAge();
}

void GDPRMenu::OnClosed() {
    if (std::exchange(m_Registered, false)) Chrono::Deregister(this);
    OverlayMenuT::OnClosed();
}

void GDPRMenu::OnUpdate(double deltaTime) {
    // The left arrow wins when both are down. Releasing both restarts the delay for the next
    // press.
    if (m_LeftArrowButton->PointerDown()) {
        HoldArrow(-1, static_cast<float>(deltaTime));
    } else if (m_RightArrowButton->PointerDown()) {
        HoldArrow(1, static_cast<float>(deltaTime));
    } else {
        m_ArrowHeldTimer = 0;
    }
}

void GDPRMenu::TOUClicked() {
    engine::OpenUrl(EndpointManager::Instance()->CurrentEndpoint()->TOSURL);
}

void GDPRMenu::PrivacyClicked() {
    engine::OpenUrl(EndpointManager::Instance()->CurrentEndpoint()->PrivacyURL);
}

void GDPRMenu::AcceptClicked() {
    // With m_IsTavorin set by OnOpen the answer is true at any age; the age alone would give false
    // for 13 and true for 14. The callback runs before the menu starts to close.
    MenuData()->CompleteCallback(IsMinRequiredAge(Age()) || m_IsTavorin);
    m_ActionDone = "accept";
    CloseMenu();
}

void GDPRMenu::OnInputFieldUpdated(const std::string& text) {
    // Text that is no number counts as age 0, so "abc", "0" and an empty input all go back to 14.
    // Since 14 passes this test, a change event raised by the reset does not cause another one.
    if (text.empty() || Age() < AGE_GATE_MIN_AGE) ResetAge();
}

int GDPRMenu::Age() const {
    int32_t age = 0;
    return engine::TryParse(m_AgeInputField->GetText(), age) ? age : 0;
}

void GDPRMenu::ResetAge() {
    m_AgeInputField->SetText(Concat(MIN_REQUIRED_AGE_GATE_AGE));
}

void GDPRMenu::ModifyAge(int amount) {
    // The sum is made in 64 bits, so a huge typed number cannot overflow. The range then wraps: 99
    // + 1 gives 1, and 1 - 1 gives 99.
    int64_t age = int64_t{Age()} + amount;
    if (age > AGE_GATE_MAX_AGE) age = AGE_GATE_MIN_AGE;
    if (age < AGE_GATE_MIN_AGE) age = AGE_GATE_MAX_AGE;
    m_AgeInputField->SetText(Concat(age));
    engine::Log::Info(Format("Current User Age: {0}", age));
}

void GDPRMenu::HoldArrow(int amount, float deltaTime) {
    m_ArrowHeldTimer += deltaTime;
    // Until the delay has passed, the repeat time is held at 0, which also clears what an earlier
    // press left.
    m_HoldTime = m_ArrowHeldTimer > m_ArrowHoldDelay ? m_HoldTime + deltaTime : 0;
    // With a tick of 0.05 and frames of 0.02, the time grows to 0.02, 0.04 and 0.06, so every
    // third frame makes a step. A long frame still makes one step at most, as the surplus is
    // dropped.
    if (m_HoldTime <= m_TickRateTime) return;
    ModifyAge(amount);
    m_HoldTime = 0;
}
