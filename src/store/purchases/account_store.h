#pragma once

#include <string>
#include <vector>

#include "data/tables/data_row.h"
#include "engine/base/delegate.h"
#include "items/rewards/reward_sequence_menu_data.h"

class IResourceAnalyticsContext;
class InventoryTransaction;
class ItemDispenserData;

/// A store item, as far as the reveal of its purchase needs it: its place in its item group, and whether it may be
/// bought again from the reveal. Its buy-again item is the row that it names, or itself.
class StoreItemData : public DataBin, public IRewardSequenceContext {
    QUOR_TYPE(StoreItemData);

public:
    int32_t ItemGroupPriority() const { return m_ItemGroupPriority; }
    const std::string& ItemGroupID() const { return m_ItemGroupID; }
    const std::string& BuyAgainStoreItemID() const { return m_BuyAgainStoreItemID; }
    /// False unless the row enables its buy-again button; `item` is then the row named, or this one.
    bool ShowBuyAgainButton(Ref<StoreItemData>& item) const;

    void SetBuyAgain(bool shown, std::string storeItemID) {
        m_ShowBuyAgainButton = shown;
        m_BuyAgainStoreItemID = std::move(storeItemID);
    }
    void SetItemGroup(std::string groupID, int32_t priority) {
        m_ItemGroupID = std::move(groupID);
        m_ItemGroupPriority = priority;
    }

private:
    int32_t m_ItemGroupPriority = 0;
    std::string m_ItemGroupID;
    bool m_ShowBuyAgainButton = false;
    std::string m_BuyAgainStoreItemID;
};

/// Says how a store purchase went: the context it was made with and what it changed.
struct StorePurchaseResult : virtual Object {
    Ref<class StorePurchaseContext> Context;
    Ref<InventoryTransaction> Transaction;
};

/// How a purchase is reported, and what runs when the store's sub-menu has sold the hard currency it lacked.
class StorePurchaseContext : public virtual Object {
public:
    using SubMenuPurchase = Delegate<void(const Ref<StorePurchaseResult>&)>;

    StorePurchaseContext() = default;
    StorePurchaseContext(std::string overrideTransactionID, SubMenuPurchase onSubMenuPurchase)
        : OverrideTransactionID(std::move(overrideTransactionID)), OnSubMenuPurchase(std::move(onSubMenuPurchase)) {}

    std::string OverrideTransactionID;
    std::string ContextUUID;
    std::string SubContext = "na";
    SubMenuPurchase OnSubMenuPurchase;
};

/// What the items, rewards and consumables ask of the store: its items as the account sees them now, and their
/// purchase. The store sets the one that serves; with none set the store sells nothing, and says so once.
class AccountStore : public virtual Object {
public:
    using PurchaseDone = Delegate<void(const Ref<StorePurchaseResult>&)>;

    /// None while the store is not there.
    static Ref<AccountStore> Instance();
    static void SetInstance(Ref<AccountStore> store);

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
    /// store's sub-menu to sell it, which calls the context's sub-menu callback when it has.
    virtual void HandlePurchaseButtonClick(const Ref<StoreItemData>& item, const Ref<StorePurchaseContext>& context,
                                           const PurchaseDone& onSuccess, bool autoCloseSubMenu) = 0;
    /// Opens the sub-menu that sells `amount` of the currency as a one-click exchange; `onPurchase` gets what it sold.
    virtual void OpenOneClickExchange(const std::string& currencyID, int32_t amount,
                                      const Ref<IResourceAnalyticsContext>& analyticsContext,
                                      const Delegate<void(const Ref<InventoryTransaction>&)>& onPurchase) = 0;
    /// The sub-menu that sells hard currency is opening, open, closing or backgrounded.
    virtual bool IsSubMenuShown() const = 0;
    virtual void CloseSubMenu() = 0;
    /// Opens the store at a group, and scrolls to it.
    virtual void OpenStoreAt(const std::string& groupID) = 0;
    /// When the store menu is on top, opens it again with its present record, so that it shows what a purchase
    /// changed.
    virtual void RefreshStoreMenuIfOnTop() = 0;
};

/// `AccountStore::Instance()`, and a log line the first time that there is none.
Ref<AccountStore> AccountStoreOrAnnounce(std::string_view whatWaits);
