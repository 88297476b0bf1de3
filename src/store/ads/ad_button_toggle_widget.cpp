#include "store/ads/ad_button_toggle_widget.h"

#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/item_service.h"
#include "items/sets/item_set.h"
#include "store/ads/ad_manager.h"
#include "ui/buttons/cost_button.h"

QUOR_REGISTER(AdButtonToggleWidget) {
    QUOR_FIELDS(m_AdButton, m_CostButton);
}

Ref<AdTransactionRequest> AdTransactionRequest::CreateAdTransactionRequest(
    const Ref<ItemDispenserData>& dispenser, const Ref<IResourceAnalyticsSpecialContext>& context,
    const SuccessDelegate& onSuccess, const Action& onFailure, const Action& onClick) {
    if (!onSuccess) {
        Core::DebugUtil::DevException("AdTransactionRequest needs a success callback");
        return nullptr;
    }
    const auto request = New<AdTransactionRequest>();
    request->Dispenser = dispenser;
    request->AnalyticsContext = context;
    request->OnSuccess = onSuccess;
    request->OnFailure = onFailure;
    request->OnClick = onClick;
    return request;
}

void AdButtonToggleWidget::Awake() {
    if (m_AdButton) m_AdButton->RegisterOnActivePressed(Bind(this, &AdButtonToggleWidget::OnPressed));
    if (m_CostButton) m_CostButton->RegisterOnActivePressed(Bind(this, &AdButtonToggleWidget::OnPressed));
}

Ref<UberButton> AdButtonToggleWidget::CurrentButton() const {
    if (QuorAdDirector::IsAdsEnabled()) return m_AdButton;
    return m_CostButton;
}

void AdButtonToggleWidget::Initialize(const Ref<AdTransactionRequest>& request) {
    m_Request = request;
    m_Pending = false;
    const bool ads = QuorAdDirector::IsAdsEnabled();
    if (m_AdButton) m_AdButton->GetSceneObject()->SetActive(ads);
    if (m_CostButton) {
        m_CostButton->GetSceneObject()->SetActive(!ads);
        Ref<IItemSet> cost;
        if (!ads && request && request->Dispenser && request->Dispenser->TryGetCostItemSet(cost))
            m_CostButton->Initialize(cost, nullptr);
    }
}

void AdButtonToggleWidget::SetActive(bool active) {
    if (const auto button = CurrentButton()) button->SetActive(active);
}

void AdButtonToggleWidget::SetActiveGOCurrent(bool shown) {
    if (const auto button = CurrentButton()) button->GetSceneObject()->SetActive(shown);
}

void AdButtonToggleWidget::OnPressed() {
    if (m_Pending || !m_Request || !m_Request->Dispenser) return;
    m_Pending = true;
    if (m_Request->OnClick) m_Request->OnClick();
    if (!QuorAdDirector::IsAdsEnabled()) return UseDispenser();
    const auto ads = QuorAdDirector::Instance();
    if (!ads->IsRewardedVideoAvailable()) {
        // TODO(platform): the ad network's controller; until the platform gives one, no ad can be watched.
        if (!ads->RewardedAdController())
            Core::DebugUtil::LogOnce("[AdButtonToggleWidget] There is no ad controller yet, so no ad can be watched");
        return OnFailed();
    }
    // The grant comes from the server, which spends the ad key that the watched video earned.
    ads->RewardedAdController()->ShowRewardedVideo(m_Request->Dispenser->ID(),
                                                   Bind(this, &AdButtonToggleWidget::UseDispenser),
                                                   Bind(this, &AdButtonToggleWidget::OnFailed));
}

void AdButtonToggleWidget::UseDispenser() {
    Director::GetOrCreate<ItemService>()->UseDispenserAsync(
        AsyncDispenserContext(m_Request->Dispenser->ID(), m_Request->AnalyticsContext),
        Bind(this, [this](const Ref<ItemDispenserResult>& result) { OnSpent(result->GetDeltas()); }),
        Bind(this, [this](RPC::ErrorType, int) { OnFailed(); }));
}

void AdButtonToggleWidget::OnSpent(const Inventory& deltas) {
    m_Pending = false;
    if (m_Request && m_Request->OnSuccess) m_Request->OnSuccess(deltas);
}

void AdButtonToggleWidget::OnFailed() {
    m_Pending = false;
    if (m_Request && m_Request->OnFailure) m_Request->OnFailure();
}
