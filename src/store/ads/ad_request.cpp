/*
 * Builds the ad request for a dispenser and tells whether its watch cost can be paid. The
 * dispenser supplies both the placement, through its ad key's row, and the cost set.
 */
#include "store/ads/ad_request.h"

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "engine/base/guid.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/sets/item_set.h"
#include "store/ads/ad_key_data.h"

std::string QuorAdRequest::PlacementOf(const ItemDispenserData* dispenser) {
    std::string key;
    // No dispenser, no ad key or no row for the key all give an empty placement.
    if (!dispenser || !dispenser->TryGetAdKey(key)) return {};
    const Ref<AdKeyData> row = AdKeyDB::GetOrDefault(key);
    return row ? row->Placement() : std::string();
}

Ref<QuorAdRequest> QuorAdRequest::CreateAdRequest(const Ref<ItemDispenserData>& dispenser,
                                                  const Ref<IResourceAnalyticsSpecialContext>& context,
                                                  const Action& onSuccess, const Action& onFailure,
                                                  const Action& onClick) {
    return New<QuorAdRequest>(engine::Guid::NewGuid().ToString(), PlacementOf(dispenser.Get()), onSuccess, onFailure,
                              dispenser, context, onClick);
}

bool QuorAdRequest::IsAdWatchAffordable() const {
    Ref<IItemSet> cost;
    // A request without a dispenser or a cost set counts as affordable, so the inventory is asked
    // only when there is something to pay.
    if (!m_itemDispenser || !m_itemDispenser->TryGetCostItemSet(cost)) return true;
    return QuorAccount::Inventory()->IsAffordable(*cost);
}
