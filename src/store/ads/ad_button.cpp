/*
 * Keeps a rewarded ad button in step with its request, the inventory and the network, and passes a
 * press on to the ad director. Initialize stores the request and works out the active state, which
 * inventory updates refresh while the component is enabled. A press that the director accepts ends
 * in the request's own click callback.
 */
#include "store/ads/ad_button.h"

#include "account/account_message.h"
#include "core/logging/debug_util.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "items/inventory_transaction.h"
#include "store/ads/ad_button_toggle_widget.h"
#include "store/ads/ad_manager.h"

QUOR_REGISTER(AdButton) {}

void AdButton::Awake() {
    OnlineButton::Awake();
    ValidateButton();
    RegisterOnActivePressed(Bind(this, &AdButton::OnAdClicked));
}

void AdButton::Reset() {
    OnlineButton::Reset();
    ValidateButton();
}

void AdButton::OnEnable() {
    AccountMessage::RegisterAction(AccountMessage::Type::InventoryUpdated, Bind(this, &AdButton::OnInventoryUpdated));
    OnlineButton::OnEnable();
}

void AdButton::OnDisable() {
    AccountMessage::DeregisterAction(AccountMessage::Type::InventoryUpdated, Bind(this, &AdButton::OnInventoryUpdated));
    OnlineButton::OnDisable();
}

void AdButton::ValidateButton() const {
    if (GetComponentInParent<AdButtonToggleWidget>()) return;
    Core::DebugUtil::DevException("[AdButton] " + GetSceneObject()->Name() + " must contain an AdButtonWidget parent");
}

void AdButton::Initialize(const Ref<QuorAdRequest>& request) {
    InternalInitialize(request);
    OnlineButton::Initialize(true);
}

void AdButton::InternalInitialize(const Ref<QuorAdRequest>& request) {
    m_QuorAdRequest = request;
    // The state is refreshed after the request is stored, since ShouldBeActive reads it, and
    // before IsActive decides whether an offer is reported.
    UpdateIsActive();
    if (IsActive() && request) QuorAdDirector::Instance()->OnAdOffered(*request);
}

bool AdButton::ShouldBeActive() const {
    return m_QuorAdRequest && m_QuorAdRequest->IsAdWatchAffordable() && OnlineButton::ShouldBeActive();
}

void AdButton::OnAdClicked() {
    // A refused request, such as one made while another ad is being served, must not reach the
    // click callback.
    if (!QuorAdDirector::Instance()->TryRequestAd(m_QuorAdRequest)) return;
    if (m_QuorAdRequest->OnClick()) m_QuorAdRequest->OnClick()();
}
