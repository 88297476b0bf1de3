#pragma once

#include "items/dispensers/item_dispenser_source.h"
#include "items/item_ranges.h"

class ItemDispenserData;
class ItemDispenserDataResultInstance;
class ItemDispenserDisplaySummary;
class ItemDispenserProbabilitySummary;

/// One source of a dispenser, and what it can give when it is picked.
class ItemDispenserSummaryEntry {
public:
    ItemDispenserSummaryEntry(Ref<IItemDispenserSource> source, ItemRanges items)
        : m_Source(std::move(source)), m_Items(std::move(items)) {}

    const Ref<IItemDispenserSource>& Source() const { return m_Source; }
    bool IsGuaranteed() const { return m_Source->IsGuaranteed(); }
    int Count() const { return CountOf(m_Items); }
    const ItemRanges& GetItems() const { return m_Items; }
    /// Throws when there are no items.
    const std::pair<std::string, MinMax>& GetFirst() const;
    bool TryGetQuantity(std::string_view itemID, MinMax& quantity) const;
    bool ContainsItem(std::string_view itemID) const { return m_Items.contains(itemID); }

private:
    Ref<IItemDispenserSource> m_Source;
    ItemRanges m_Items;
};

/// What a dispenser can give and what it costs, found without rolling it. `ItemDispenserData::GetSummary` makes the
/// kind that fits. Constructors throw when a row is missing or of another kind.
class ItemDispenserSummary : public virtual Object {
public:
    const Ref<ItemDispenserData>& Dispenser() const { return m_Dispenser; }
    const std::string& DispenserID() const;

    int Count() const { return CountOf(m_Entries); }
    const ItemDispenserSummaryEntry& GetEntry(int index) const { return At(m_Entries, index); }
    const std::vector<ItemDispenserSummaryEntry>& GetEntries() const { return m_Entries; }
    bool HasCost() const { return !m_Costs.empty(); }
    const Inventory& GetCosts() const { return m_Costs; }

    /// The first entry for a source stands.
    void AddSource(const Ref<IItemDispenserSource>& source, const ItemRanges& items);

    /// Both clear what they fill, and sum over all entries.
    void FlattenItems(ItemRanges& flattenedItems) const;
    void FlattenItemsToMinValue(Inventory& inventory) const;

    virtual Ref<ItemDispenserDisplaySummary> CreateDisplaySummary() const = 0;
    virtual Ref<ItemDispenserProbabilitySummary> CreateProbabilitySummary() const = 0;

protected:
    explicit ItemDispenserSummary(std::string_view dispenserID);

private:
    Ref<ItemDispenserData> m_Dispenser;
    std::vector<ItemDispenserSummaryEntry> m_Entries;
    OrderedSet<Ref<IItemDispenserSource>> m_Sources;
    Inventory m_Costs;
};

/// Has the item's definition as its one source.
class ItemDispenserItemSummary : public ItemDispenserSummary {
public:
    explicit ItemDispenserItemSummary(std::string_view dispenserID);

    Ref<ItemDispenserDisplaySummary> CreateDisplaySummary() const override;
    Ref<ItemDispenserProbabilitySummary> CreateProbabilitySummary() const override;
};

/// Has a source for each row of the set.
class ItemDispenserSetSummary : public ItemDispenserSummary {
public:
    explicit ItemDispenserSetSummary(std::string_view dispenserID);

    Ref<ItemDispenserDisplaySummary> CreateDisplaySummary() const override;
    Ref<ItemDispenserProbabilitySummary> CreateProbabilitySummary() const override;
};

/// Has a source for each enabled row of the loot table that can give something.
class ItemDispenserTableSummary : public ItemDispenserSummary {
public:
    ItemDispenserTableSummary(std::string_view dispenserID, bool enforceRequirements);

    Ref<ItemDispenserDisplaySummary> CreateDisplaySummary() const override;
    Ref<ItemDispenserProbabilitySummary> CreateProbabilitySummary() const override;
};

/// Shows loot that was rolled in advance. Its ranges are exact, and it has no probabilities.
class ItemDispenserDataResultInstanceSummary : public ItemDispenserSummary {
public:
    /// A source that has already paid out.
    class Source : public IItemDispenserSource {
    public:
        bool IsGuaranteed() const override { return true; }
    };

    explicit ItemDispenserDataResultInstanceSummary(const Ref<ItemDispenserDataResultInstance>& instance);

    const Ref<ItemDispenserDataResultInstance>& Instance() const { return m_Instance; }
    Ref<ItemDispenserDisplaySummary> CreateDisplaySummary() const override;
    Ref<ItemDispenserProbabilitySummary> CreateProbabilitySummary() const override;

private:
    Ref<ItemDispenserDataResultInstance> m_Instance;
};
