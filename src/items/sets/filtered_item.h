#pragma once

#include "data/tables/data_table.h"
#include "items/item_ranges.h"

/// A row that picks its items from other data each time it is asked.
class FilteredItemData : public DataBin, public virtual IDataGeneric {
public:
    /// Clears the map first.
    void GetItems(ItemRanges& ids) const;

    const engine::Type* TypeNameToClassName(const std::string& type, const std::string& sheet) const override;

protected:
    virtual void GetItemsInternal(ItemRanges& ids) const;
};

/// One ability of an ability set, rolled by the run's ability manager with its list of abilities already handed out.
class FilteredItemDataAbilitySet : public FilteredItemData, public virtual IDataValidate {
    QUOR_TYPE(FilteredItemDataAbilitySet);

public:
    std::string OnDataValidate() override;

private:
    void GetItemsInternal(ItemRanges& ids) const override;

    void ImportVariable01(const std::string& setID) { m_AbilitySetID = setID; }

    std::string m_AbilitySetID;
};

enum class GearSlot;

/// Every gear row of a slot, a rarity and a filter, each of which may be left open.
class FilteredItemDataGear : public FilteredItemData, public virtual IDataReferences {
    QUOR_TYPE(FilteredItemDataGear);

public:
    /// Every gear that the filter passes.
    void AddReferencedIDs(std::vector<std::string>& ids) const override;

private:
    void GetItemsInternal(ItemRanges& ids) const override;

    void ImportVariable01(GearSlot slot) { m_Slot = slot; }
    void ImportVariable02(const std::string& rarity) { m_Rarity = rarity; }
    void ImportVariable03(const std::string& filterID) { m_FilterID = filterID; }

    /// `None` is any slot.
    GearSlot m_Slot{};
    /// A rarity row's ID; empty is any rarity.
    std::string m_Rarity;
    /// Empty is any gear.
    std::string m_FilterID;
};

/// Tops an item up, a few at a time, until the account holds a certain count.
class FilteredItemDataMaxLimit : public FilteredItemData, public virtual IDataValidate {
    QUOR_TYPE(FilteredItemDataMaxLimit);

public:
    std::string OnDataValidate() override;

private:
    void GetItemsInternal(ItemRanges& ids) const override;

    void ImportVariable01(const std::string& itemID) { m_ItemID = itemID; }
    void ImportVariable02(int maxIncrement) { m_MaxIncrement = maxIncrement; }
    void ImportVariable03(int maxAllowedQuantity) { m_MaxAllowedQuantity = maxAllowedQuantity; }

    static constexpr int DefaultMaxIncrement = 5;
    static constexpr int DefaultMaxAllowedQuantity = 20;

    std::string m_ItemID;
    int m_MaxIncrement = DefaultMaxIncrement;
    int m_MaxAllowedQuantity = DefaultMaxAllowedQuantity;
};

class FilteredItemDB : public DataBaseBin<FilteredItemDB, FilteredItemData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};
