#pragma once

#include "core/messaging/messaging.h"
#include "items/inventory.h"
#include "items/resource_analytics_context.h"

/// A signed change of counts, and what caused it. Holdings change only by routing one; nobody alters it after that.
class InventoryTransaction : public virtual Object, public IMessageData {
    QUOR_TYPE(InventoryTransaction);

public:
    /// `Add` makes every count positive, and `Remove` negative.
    enum class DeltaType { Signed = 0, Add = 1, Remove = 2 };

    /// For reading one back.
    InventoryTransaction() = default;
    InventoryTransaction(DeltaType type, const Ref<IResourceAnalyticsContext>& source, std::string itemID,
                         int32_t quantity);
    InventoryTransaction(DeltaType type, const Ref<IResourceAnalyticsContext>& source, const Inventory& delta,
                         std::string iapTransactionID = {});
    /// Takes the other's deltas and analytics context, but is stamped anew and belongs to no purchase or activity.
    InventoryTransaction(const InventoryTransaction& other);

    /// The override, else the dispenser, else the item source. An unknown source is a developer error.
    Ref<IResourceAnalyticsContext> GetAnalyticsContext() const;
    void OverrideAnalyticsContext(const Ref<IResourceAnalyticsContext>& context);

    void Add(const Inventory& delta) { Delta.Combine(delta); }
    /// Clears the map first.
    void GetPositiveDeltas(Inventory::Map& deltas) const;
    /// Takes in the other's deltas if both belong to one item source. Two of its dispensers merge under its name.
    bool TryMergeFromSameSource(const InventoryTransaction& other);

    std::string ToString() const;

    Inventory Delta;
    std::string SourceOrDispenserID;
    /// Seconds of the corrected clock.
    int64_t TimeStamp = 0;
    /// Empty unless an in-app purchase caused the change.
    std::string IapTransactionID;
    Ref<IResourceAnalyticsSpecialContext> ResourceAnalyticsContext;

private:
    Ref<IResourceAnalyticsContext> m_AnalyticsContextOverride;
};

/// The transactions of one room of a run.
class RoomInventoryTransaction : public virtual Object {
    QUOR_TYPE(RoomInventoryTransaction);

public:
    using List = std::vector<Ref<InventoryTransaction>>;

    RoomInventoryTransaction() = default;
    RoomInventoryTransaction(std::string roomID, List transactions);

    const std::string& RoomID() const { return m_RoomID; }
    const List& Transactions() const { return m_Transactions; }
    int TransactionsCount() const { return CountOf(m_Transactions); }

    /// Only warns once the room has an ID.
    void SetRoomID(std::string roomID);
    void AddTransaction(const Ref<InventoryTransaction>& transaction) { m_Transactions.push_back(transaction); }
    /// Merges it into the first one from the same source, or else appends it.
    void AddToFlattenedTransactionList(const Ref<InventoryTransaction>& transaction);
    void ClearTransactions() { m_Transactions.clear(); }

private:
    std::string m_RoomID;
    List m_Transactions;
};
