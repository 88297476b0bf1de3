#pragma once

#include "engine/base/delegate.h"
#include "items/item_ranges.h"
#include "items/loot/item_table_pull.h"

class ItemDispenserData;

using ProbabilityFilterDelegate = Delegate<bool(const std::string& itemID)>;

/// The chance of each item that a dispenser can give. Constructors throw when a row is missing or of another kind.
class ItemDispenserProbabilitySummary : public virtual Object {
public:
    const Ref<ItemDispenserData>& Dispenser() const { return m_Dispenser; }
    const std::string& DispenserID() const;

    int Count() const { return CountOf(m_Probabilities); }
    const ItemChances& GetProbabilities() const { return m_Probabilities; }
    ItemChances FilterProbabilities(const ProbabilityFilterDelegate& filter) const;
    /// 0 for an item that it cannot give.
    float GetProbability(std::string_view itemID) const;

    void AddEntry(const std::string& itemID, float probability) { m_Probabilities[itemID] = probability; }

protected:
    explicit ItemDispenserProbabilitySummary(std::string_view dispenserID);

private:
    Ref<ItemDispenserData> m_Dispenser;
    ItemChances m_Probabilities;
};

/// The one item is certain.
class ItemDispenserProbabilityItemSummary : public ItemDispenserProbabilitySummary {
public:
    explicit ItemDispenserProbabilityItemSummary(std::string_view dispenserID);
};

/// Every item of the set is certain.
class ItemDispenserProbabilitySetSummary : public ItemDispenserProbabilitySummary {
public:
    explicit ItemDispenserProbabilitySetSummary(std::string_view dispenserID);
};

/// The chances of a single draw from the loot table, whatever the dispenser's slots and rolls.
class ItemDispenserProbabilityTableSummary : public ItemDispenserProbabilitySummary {
public:
    ItemDispenserProbabilityTableSummary(std::string_view dispenserID, const ItemTablePullContext& context);
};
