#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "store/purchases/store_service.h"

namespace test {

/// A store of a few items that the test sets up, which records the purchases asked of it and makes none.
class TestStore : public StoreService {
public:
    struct Purchase {
        std::string ItemID;
        Ref<StorePurchaseContext> Context;
        /// The test completes the purchase by calling it.
        PurchaseDone OnSuccess;
    };

    /// Makes this the account's store.
    static Ref<TestStore> Install();

    /// A purchasable item, sold by that dispenser.
    Ref<StoreItemData> AddItem(const std::string& id, const std::string& dispenserID, bool purchasable = true);

    bool TryGetStoreItem(std::string_view id, Ref<StoreItemData>& item) const override;
    bool IsItemPurchasable(const StoreItemData& item) const override { return Purchasable.contains(item.ID()); }
    bool IsAd(const StoreItemData& item) const override { return Ads.contains(item.ID()); }
    Ref<ItemDispenserData> GetDispenser(const StoreItemData& item) const override;
    bool TryGetIAPID(const StoreItemData& item, std::string& id) const override;
    bool IsPurchaseInProgress() const override { return false; }
    std::vector<Ref<StoreItemData>> GetAllItemsInItemGroup(const StoreItemData& item) const override;
    bool TryGetGroupForItem(std::string_view itemID, std::string& groupID) const override;
    void HandlePurchaseButtonClick(const Ref<StoreItemData>& item, const Ref<StorePurchaseContext>& context,
                                   const PurchaseDone& onSuccess, bool autoCloseSubMenu) override;
    void OpenOneClickExchange(const std::string& currencyID, int32_t amount,
                              const Ref<IResourceAnalyticsContext>& analyticsContext,
                              const PurchaseDone& onPurchase) override;
    bool IsSubMenuShown() const override { return SubMenuShown; }
    void CloseSubMenu() override { SubMenuShown = false; }
    void OpenStoreAt(const std::string& groupID) override { OpenedGroups.push_back(groupID); }
    void RefreshStoreMenuIfOnTop() override { ++StoreMenuRefreshes; }

    std::set<std::string> Purchasable;
    std::set<std::string> Ads;
    /// Item ID to the platform product that sells it.
    std::map<std::string, std::string, std::less<>> IAPIDs;
    /// Item ID to the store group that is sure to give it.
    std::map<std::string, std::string, std::less<>> GroupsForItems;
    std::vector<Purchase> Purchases;
    std::vector<std::string> OpenedGroups;
    /// The one-click exchanges asked for, as "currency amount category".
    std::vector<std::string> OneClickExchanges;
    PurchaseDone OnOneClickPurchase;
    bool SubMenuShown = false;
    int StoreMenuRefreshes = 0;

private:
    std::vector<Ref<StoreItemData>> m_Items;
    std::map<std::string, std::string> m_Dispensers;
};

/// Makes this a build that sells products, through a platform store that has every product at $0.99 and takes no
/// payment.
void SellProducts();

} // namespace test
