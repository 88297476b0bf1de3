#pragma once

#include "items/dispensers/item_dispenser_source.h"
#include "items/inventory.h"

class ExchangeItemData;
class InventoryTransaction;
class ItemDispenserData;
struct UseItemDispenserResponse;

/// One roll of a dispenser: its items, by the source that gave them. It can be kept, shown first and paid out later.
class ItemDispenserDataResultInstance : public virtual Object {
public:
    using Sources = std::vector<std::pair<Ref<IItemDispenserSource>, Inventory>>;

    explicit ItemDispenserDataResultInstance(Ref<ItemDispenserData> dispenser) : m_Dispenser(std::move(dispenser)) {}

    const std::string& DispenserID() const;
    int SourceCount() const { return CountOf(m_Sources); }
    const Sources& GetSources() const { return m_Sources; }
    /// Clears the inventory, and sums all sources into it.
    void GetItems(Inventory& inventory) const;

    void AddSource(const Ref<IItemDispenserSource>& source, std::string itemID, int32_t quantity);
    void AddSource(const Ref<IItemDispenserSource>& source, Inventory items);

private:
    Ref<ItemDispenserData> m_Dispenser;
    Sources m_Sources;
};

/// One use of a dispenser: how the account changes, what that cost, and the rewards to show.
class ItemDispenserResult : public virtual Object {
public:
    /// The server's deltas have the cost taken off; those of a local roll do not.
    enum class CostInDeltas { Yes, No };

    static Ref<ItemDispenserResult> FromServerResponse(const Ref<ItemDispenserData>& dispenser,
                                                       const UseItemDispenserResponse& response);

    /// Without a dispenser there are neither costs nor rewards.
    ItemDispenserResult(Ref<ItemDispenserData> dispenser, Inventory deltas,
                        CostInDeltas costInDeltas = CostInDeltas::Yes);

    const Ref<ItemDispenserData>& Dispenser() const { return m_Dispenser; }
    const Inventory& GetDeltas() const { return m_Deltas; }
    const Inventory& GetRewards() const { return m_Rewards; }
    const Inventory& GetCosts() const { return m_Costs; }
    const Inventory& Cost() const { return m_Costs; }
    int DeltaCount() const { return CountOf(m_Deltas); }
    int RewardCount() const { return CountOf(m_Rewards); }
    int CostCount() const { return CountOf(m_Costs); }

private:
    void DeriveRewards(const Inventory& paid);

    Ref<ItemDispenserData> m_Dispenser;
    Inventory m_Deltas;
    Inventory m_Rewards;
    Inventory m_Costs;
};

/// An exchange that the server made, and the transaction that was applied for it.
class ItemExchangeResult : public virtual Object {
public:
    ItemExchangeResult(Ref<ExchangeItemData> exchangeData, Ref<InventoryTransaction> transaction)
        : ExchangeData(std::move(exchangeData)), Transaction(std::move(transaction)) {}

    Ref<ExchangeItemData> ExchangeData;
    Ref<InventoryTransaction> Transaction;
};
