#include "store/offers/quor_account_store.h"

#include "core/game_util.h"
#include "core/services/director.h"
#include "platform/purchases/iap_purchase_manager.h"
#include "store/purchases/account_store.h"

namespace {

/// An offer whose store item the server sent no record of, as an older server may, is not on offer: the store's
/// question would raise for it, and the walk of the carousel's offers would end there.
bool IsDisplayable(const AccountStore& store, const Ref<StoreItemData>& item) {
    try {
        return store.IsPurchaseLimitedItemDisplayable(item);
    } catch (const StoreItemNotFoundException&) {
        return false;
    }
}

} // namespace

bool QuorAccountStore::IsItemPurchasable(const Ref<StoreItemData>& item) const {
    const Ref<AccountStore> store = Director::Get<AccountStore>();
    if (!item || !store || !store->IsAvailable()) return false;
    if (!store->IsItemPurchasable(*item) && !IsDisplayable(*store, item)) return false;
    std::string productID;
    if (!store->TryGetIAPID(*item, productID)) return true;
    if (GameUtil::IsTavorinBuild()) return false;
    return Director::GetOrCreate<Harnvik::IAPPurchaseManager>()->IsProductAvailable(productID);
}
