/*
 * Shows one of two buttons for an ad request: the ad button where ads are enabled, otherwise a
 * cost button that answers the request without a video. Initialization picks the button and
 * remembers it with the request, and the later show and activate calls act on that choice. The ad
 * button handles its own presses, while presses of the free button come back here and are answered
 * on the stored request.
 */
#include "store/ads/ad_button_toggle_widget.h"

#include "engine/base/exception.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/exchange/cost_button.h"
#include "items/sets/item_set.h"
#include "store/ads/ad_button.h"
#include "store/ads/ad_manager.h"
#include "store/ads/ad_transaction_request.h"

QUOR_REGISTER(AdButtonToggleWidget) {
    QUOR_FIELDS(m_AdButton, m_AdFreeButton);
}

void AdButtonToggleWidget::Initialize(const Ref<QuorAdRequest>& request) {
    InternalInitialize(request, nullptr);
}

void AdButtonToggleWidget::Initialize(const Ref<QuorAdRequest>& request, const AvailabilityTest& isAvailable) {
    InternalInitialize(request, isAvailable);
}

void AdButtonToggleWidget::ShowButtons(bool ad, bool free) {
    if (m_AdButton) m_AdButton->GetSceneObject()->SetActive(ad);
    if (m_AdFreeButton) m_AdFreeButton->GetSceneObject()->SetActive(free);
}

void AdButtonToggleWidget::InternalInitialize(const Ref<QuorAdRequest>& request, const AvailabilityTest& isAvailable) {
    if (!request) throw engine::ArgumentNullException("adRequest");
    GetSceneObject()->SetActive(true);
    // Returning here leaves the request, current button and handlers of an earlier call as they
    // were.
    if (isAvailable && !isAvailable()) return ShowButtons(false, false);
    // A held request means that an earlier call may have registered these handlers; if they
    // stayed, a second Initialize could make one press run OnFreePressed twice.
    if (m_AdFreeButton && m_Request) {
        m_AdFreeButton->UnregisterOnActivePressed(Bind(this, &AdButtonToggleWidget::OnFreePressed));
        m_AdFreeButton->UnregisterOnInactivePressed(Bind(this, &AdButtonToggleWidget::OnFreeInactivePressed));
    }
    m_Request = request;
    if (QuorAdDirector::IsAdsEnabled()) {
        ShowButtons(true, false);
        m_CurrentButton = m_AdButton;
        if (m_AdButton) m_AdButton->Initialize(request);
        return;
    }
    ShowButtons(false, true);
    m_CurrentButton = m_AdFreeButton;
    if (!m_AdFreeButton) return;
    // Without a dispenser the cost stays null, and the button is initialized with that.
    Ref<IItemSet> cost;
    if (request->ItemDispenser()) request->ItemDispenser()->TryGetCostItemSet(cost);
    m_AdFreeButton->Initialize(cost, nullptr);
    m_AdFreeButton->RegisterOnActivePressed(Bind(this, &AdButtonToggleWidget::OnFreePressed));
    m_AdFreeButton->RegisterOnInactivePressed(Bind(this, &AdButtonToggleWidget::OnFreeInactivePressed));
}

void AdButtonToggleWidget::OnFreePressed() {
    // As a watched ad's click does, the press tells the feature first, which marks its offer as being paid.
    if (!m_Request) return;
    // A press while the transaction is in use is dropped before either callback runs.
    if (const auto transaction = Cast<AdTransactionRequest>(m_Request); transaction && transaction->IsUsing()) return;
    if (m_Request->OnClick()) m_Request->OnClick()();
    m_Request->OnSuccess();
}

void AdButtonToggleWidget::OnFreeInactivePressed() {
    if (m_Request) m_Request->OnFailure();
}

void AdButtonToggleWidget::SetActive(bool active) {
    if (m_CurrentButton) m_CurrentButton->SetActive(active);
}

void AdButtonToggleWidget::SetActiveGOCurrent(bool shown) {
    if (m_CurrentButton) m_CurrentButton->GetSceneObject()->SetActive(shown);
}
