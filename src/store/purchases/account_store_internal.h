#pragma once

#include <string>
#include <vector>

#include "engine/base/containers.h"
#include "engine/base/date_time.h"
#include "items/inventory.h"
#include "store/purchases/store_item_server.h"

class IStoreItemProvider;
class StoreAccountStateData;
class StoreGroupData;
class StoreItemData;

/// The store's rules over the server's records and the tables: whether an item can be bought, how often, when, and by
/// whom. It changes nothing; the account's store feeds it the records.
class AccountStoreInternal : public virtual Object {
public:
    AccountStoreInternal(Ref<StoreAccountStateData> data, Ref<IStoreItemProvider> storeItemProvider);

    /// The record is replaced whenever the account is loaded.
    void SetData(Ref<StoreAccountStateData> data);
    const IStoreItemProvider& Provider() const { return *m_StoreItemProvider; }

    void UpdateStore(const std::optional<StoreItemsServer>& items);
    /// Keeps the records of items that the tables know, in the server's order.
    void UpdateItems(const std::optional<StoreItemsServer>& items);
    /// The development bypass of the item, else the server's record.
    bool TryGetItem(const StoreItemData& item, StoreItemServer& record) const;
    /// The record itself, for the development bypass to change; null without one.
    StoreItemServer* FindServerRecord(const StoreItemData& item);
    void ClearItems() { m_Items.clear(); }
    void StorePurchaseHistories(const PurchaseStats& stats);
    std::vector<std::string> GetBypassedItems() const;
    bool HasItems() const { return !m_Items.empty(); }
    std::vector<Ref<StoreItemData>> GetAllItems() const;

    bool IsItemPurchasable(const StoreItemData& item) const;
    bool IsItemAvailable(const StoreItemData& item) const;
    bool AreRequirementsMet(const StoreItemData& item) const;
    /// Throws `StoreItemNotFoundException` for an item without a record, as do the four that follow.
    bool IsItemPurchaseLimited(const StoreItemData& item) const;
    bool IsPurchaseLimitReached(const StoreItemData& item) const;
    bool IsItemPurchaseLimitRefreshable(const StoreItemData& item) const;
    DateTime GetPurchaseLimitRefreshTime(const StoreItemData& item) const;
    TimeSpan GetRemainingPurchaseLimitRefreshTime(const StoreItemData& item) const;
    int32_t GetRemainingPurchases(const StoreItemData& item) const;
    int32_t GetPurchaseCount(const StoreItemData& item) const;
    bool IsItemInCooldown(const StoreItemData& item) const;
    TimeSpan GetItemRemainingCooldown(const StoreItemData& item) const;
    bool IsItemScheduled(const StoreItemData& item, bool onSale) const;
    /// By the device's clock, without the server's correction.
    bool IsItemInScheduledRange(const StoreItemData& item) const;
    bool TryGetScheduledStartTime(const StoreItemData& item, DateTime& time) const;
    bool TryGetScheduledEndTime(const StoreItemData& item, DateTime& time) const;
    bool TryGetRemainingScheduledTime(const StoreItemData& item, TimeSpan& span) const;
    bool IsPurchaseLimitedItemDisplayable(const Ref<StoreItemData>& item) const;

    std::vector<Ref<StoreItemData>> GetPurchaseableItems() const;
    std::vector<Ref<StoreItemData>> GetPurchasableItemsByGroup(const StoreGroupData& group) const;
    std::vector<Ref<StoreItemData>> GetAllItemsByStoreGroup(const StoreGroupData& group) const;
    std::vector<Ref<StoreItemData>> GetAllItemsInItemGroup(const StoreItemData& item) const;
    /// Highest priority first.
    void GetAllGroups(std::vector<Ref<StoreGroupData>>& groups) const;
    void GetGroup(std::string_view groupID, std::vector<Ref<StoreGroupData>>& groups) const;

private:
    struct Entry {
        Ref<StoreItemData> Item;
        StoreItemServer Record;
    };

    const StoreItemServer& RequireRecord(const StoreItemData& item, StoreItemServer& record) const;
    bool IsInPeriod(const StoreItemServer& record, int64_t now) const;

    Ref<StoreAccountStateData> m_Data;
    Ref<IStoreItemProvider> m_StoreItemProvider;
    /// By item ID, in the order of the server's map.
    OrderedMap<std::string, Entry> m_Items;
    OrderedMap<std::string, int64_t> m_PurchaseHistories;
};
