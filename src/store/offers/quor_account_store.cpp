#include "store/offers/quor_account_store.h"

#include "core/game_util.h"
#include "core/services/director.h"
#include "platform/purchases/iap_purchase_manager.h"
#include "store/purchases/account_store.h"

bool QuorAccountStore::IsItemPurchasable(const Ref<StoreItemData>& item) const {
    const Ref<AccountStore> store = Director::Get<AccountStore>();
    if (!item || !store || !store->IsAvailable()) return false;
    if (!store->IsItemPurchasable(*item) && !store->IsPurchaseLimitedItemDisplayable(item)) return false;
    std::string productID;
    if (!store->TryGetIAPID(*item, productID)) return true;
    if (GameUtil::IsTavorinBuild()) return false;
    return Director::GetOrCreate<Harnvik::IAPPurchaseManager>()->IsProductAvailable(productID);
}
