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

// TODO(meta): FilteredItemDataGear.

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
