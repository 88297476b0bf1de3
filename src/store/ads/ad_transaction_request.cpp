/*
 * Turns a watched ad into dispenser rewards. OnSuccess starts the use, and the item service
 * answers through one of two callbacks: either the rewards go to m_OnSuccess, or a menu offers a
 * retry that enters UseDispenser again. m_IsUsing ties these together: it is set before the call
 * goes out and cleared first in either callback, so at most one use per request is under way.
 */
#include "store/ads/ad_transaction_request.h"

#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/base/guid.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/dispensers/item_dispenser_result.h"
#include "items/item_service.h"
#include "store/ads/ad_manager.h"
#include "ui/menus/menu_manager.h"
#include "ui/popups/generic_confirm_menu.h"

Ref<AdTransactionRequest> AdTransactionRequest::CreateAdTransactionRequest(
    const Ref<ItemDispenserData>& dispenser, const Ref<IResourceAnalyticsSpecialContext>& context,
    const SuccessDelegate& onSuccess, const Action& onFailure, const Action& onClick) {
    return New<AdTransactionRequest>(engine::Guid::NewGuid().ToString(), PlacementOf(dispenser.Get()), dispenser,
                                     context, onSuccess, onFailure, onClick);
}

AdTransactionRequest::AdTransactionRequest(std::string uuid, std::string placementID,
                                           const Ref<ItemDispenserData>& dispenser,
                                           const Ref<IResourceAnalyticsSpecialContext>& context,
                                           SuccessDelegate onSuccess, Action onFailure, Action onClick)
    : QuorAdRequest(std::move(uuid), std::move(placementID), nullptr, std::move(onFailure), dispenser, context,
                    std::move(onClick)),
      m_OnSuccess(std::move(onSuccess)) {
    // Tests the member, since the parameter has already been moved from. The message allows for a
    // null dispenser, so that building it does not fail in turn.
    if (!m_OnSuccess) {
        throw engine::NullReferenceException(Concat("Ad transaction request with DispenserID",
                                                    dispenser ? dispenser->ID() : std::string(),
                                                    " Action onSuccess cannot be null"));
    }
}

void AdTransactionRequest::OnSuccess() {
    Core::DebugUtil::Log("[AdTransactionRequest] OnSuccess " + ItemDispenser()->ID());
    UseDispenser();
}

void AdTransactionRequest::UseDispenser() {
    // A second tap while the first use is unanswered ends here; after an answer the flag is false
    // again and a new use may start.
    if (m_IsUsing) return;
    // Set before the call: if a callback ran at once, setting the flag afterwards would undo its
    // reset and block later uses.
    m_IsUsing = true;
    Director::GetOrCreate<ItemService>()->UseDispenserAsync(
        AsyncDispenserContext(ItemDispenser()->ID(), AdSpecialContext()),
        Bind(this,
             [this](const Ref<ItemDispenserResult>& result) {
                 // Cleared before the delegate runs, so code in m_OnSuccess that asks IsUsing sees
                 // a finished use.
                 m_IsUsing = false;
                 Core::DebugUtil::Log("[AdTransactionRequest] OnDispenserSuccess " + ItemDispenser()->ID());
                 m_OnSuccess(Inventory(result->GetRewards()));
             }),
        Bind(this, &AdTransactionRequest::OnDispenserError));
}

void AdTransactionRequest::OnDispenserError(RPC::ErrorType error, int code) {
    m_IsUsing = false;
    Core::DebugUtil::Warning(Format("Dispenser error: {0}: {1}", error, code));
    // The watched video earned the reward, and the server has not spent the key: the player may try again, after the
    // network's own error popup.
    if (!MenuManager::Exists()) return;
    const auto data = New<ConfirmationData>();
    data->LocalizedTitle = LocUtil::Localize(AdManager::AD_FAIL_TITLE_LOC);
    data->LocalizedMessage = LocUtil::Localize(RewardFailedLoc);
    data->LocalizedAcceptText = LocUtil::Localize(RetryLoc);
    data->LocalizedRejectText = LocUtil::Localize(LaterLoc);
    data->ShowAcceptButton = true;
    data->ShowRejectButton = true;
    // Retry goes straight to UseDispenser, so no second video is needed. m_IsUsing is already
    // false here, or the guard there would swallow the retry.
    data->OnAcceptClicked = Bind(this, &AdTransactionRequest::UseDispenser);
    MenuManager::Instance()->EnqueueMenu<GenericConfirmMenu>(MenuManager::QueuePriority::Highest, data);
}
