#pragma once

#include <string>
#include <vector>

#include "engine/base/delegate.h"
#include "store/purchases/store_purchase.h"
#include "store/tables/store_item_data.h"

class IResourceAnalyticsContext;
class InventoryTransaction;
class ItemDispenserData;

/// What the items, rewards and consumables ask of the store: its items as the account sees them now, and their
/// purchase. The account's store sets itself as the one that serves; with none set nothing is sold, and that is said
/// once.
class StoreService : public virtual Object {
public:
    using PurchaseDone = Delegate<void(const Ref<StorePurchaseResult>&)>;

    /// None while the store is not there.
    static Ref<StoreService> Instance();
    static void SetInstance(Ref<StoreService> store);

    virtual bool TryGetStoreItem(std::string_view id, Ref<StoreItemData>& item) const = 0;
    /// Whether it can be bought now.
    virtual bool IsItemPurchasable(const StoreItemData& item) const = 0;
    virtual bool IsAd(const StoreItemData& item) const = 0;
    /// Its sale dispenser while it is on sale, else its own.
    virtual Ref<ItemDispenserData> GetDispenser(const StoreItemData& item) const = 0;
    virtual bool TryGetIAPID(const StoreItemData& item, std::string& id) const = 0;
    virtual bool IsPurchaseInProgress() const = 0;
    /// In the store's order.
    virtual std::vector<Ref<StoreItemData>> GetAllItemsInItemGroup(const StoreItemData& item) const = 0;
    /// The first store group, in store order, with a purchasable item that is sure to give `itemID`.
    virtual bool TryGetGroupForItem(std::string_view itemID, std::string& groupID) const = 0;

    /// Buys an item that can be bought and afforded, then shows what it gave. Short of hard currency, it opens the
    /// sub-store to sell it, which calls the context's sub-menu callback when it has.
    virtual void HandlePurchaseButtonClick(const Ref<StoreItemData>& item, const Ref<StorePurchaseContext>& context,
                                           const PurchaseDone& onSuccess, bool autoCloseSubMenu) = 0;
    /// Opens the sub-store that sells `amount` of the currency as a one-click exchange; `onPurchase` gets how its
    /// purchase went.
    virtual void OpenOneClickExchange(const std::string& currencyID, int32_t amount,
                                      const Ref<IResourceAnalyticsContext>& analyticsContext,
                                      const PurchaseDone& onPurchase) = 0;
    /// The sub-store is opening, open, closing or backgrounded.
    virtual bool IsSubMenuShown() const = 0;
    virtual void CloseSubMenu() = 0;
    /// Opens the store at a group, and scrolls to it.
    virtual void OpenStoreAt(const std::string& groupID) = 0;
    /// When the store menu is on top, opens it again with its present record, so that it shows what a purchase
    /// changed.
    virtual void RefreshStoreMenuIfOnTop() = 0;
};

/// `StoreService::Instance()`, and a log line the first time that there is none.
Ref<StoreService> StoreServiceOrAnnounce(std::string_view whatWaits);
