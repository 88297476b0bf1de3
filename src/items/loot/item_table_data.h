#pragma once

#include "data/tables/collection_table.h"
#include "items/item_ranges.h"
#include "items/loot/item_table_ids.h"
#include "items/loot/item_table_pull.h"

class ItemTableRequirementData;

/// One row of a loot table. Its "Type" column says whether it names an item, a filter or another table.
class ItemTableData : public DataBin,
                      public virtual IDataCollectionItem,
                      public virtual IDataPostImport,
                      public virtual IDataValidate,
                      public virtual IDataGeneric,
                      public virtual IItemDispenserSource {
    QUOR_TYPE(ItemTableData);

public:
    /// A copy of a row for a generated table.
    static Ref<ItemTableData> DuplicateAndSetTableID(const Ref<ItemTableData>& row, std::string dataID,
                                                     std::string tableID, std::string requirementID);

    const std::string& CollectionID() const override { return m_TableID; }
    const std::string& TableID() const { return m_TableID; }
    const std::string& Type() const { return m_Type; }
    const std::string& ItemID() const { return m_ItemID; }
    const std::string& RequirementID() const { return m_RequirementID; }
    bool IsEnabled() const { return m_IsEnabled; }
    bool IsGuaranteed() const override { return m_Guaranteed; }
    bool IsRandom() const { return m_Random; }
    /// A unique row cannot pay out an item that the outermost pull has already won.
    bool IsUnique() const { return m_Unique; }
    int32_t QuantityMin() const { return m_QuantityMin; }
    int32_t QuantityMax() const { return m_QuantityMax; }
    float Weight() const { return m_Weight; }

    /// A fresh draw from the range; the minimum where that is not positive, or the maximum is not above it.
    int32_t GetQuantity() const;
    MinMax QuantityRange() const;

    bool HasRequirements() const { return !m_Requirements.empty(); }
    bool RequirementsMet(const ItemTablePullContext& context) const;
    /// The rows of the tables below this one, at any depth, once each.
    std::vector<Ref<ItemTableData>> GetNestedRows() const;

    /// One attempt to pay out, which may give nothing. `rolls` is set to what it costs.
    virtual Ref<ItemTablePull> PullItem(const ItemTablePullResult& topLevelResult, const ItemTablePullContext& context,
                                        int& rolls) const;
    /// The chance of each item, given that this row pays out.
    virtual void GetProbabilities(const ItemTablePullContext& context, ItemChances& probabilities) const;
    void GetAllPossibleItems(const ItemTablePullContext& context, ItemRanges& items, bool enforceRequirements) const;

    void OnDataPostImport() override;
    std::string OnDataValidate() final;
    const engine::Type* TypeNameToClassName(const std::string& type, const std::string& sheet) const override;

protected:
    virtual void GetAllPossibleItemsInternal(const ItemTablePullContext& context, ItemRanges& items) const;
    /// Whether the item ID names what this kind of row needs.
    virtual std::string ValidateItemID() const;

    std::string m_TableID;
    bool m_IsEnabled = false;
    std::string m_Type;
    std::string m_ItemID;
    std::string m_RequirementID;
    bool m_Guaranteed = false;
    bool m_Random = false;
    bool m_Unique = false;
    int32_t m_QuantityMin = 0;
    int32_t m_QuantityMax = 0;
    float m_Weight = 0;

private:
    void ImportEnabled(bool enabled) { m_IsEnabled = enabled; }

    std::vector<Ref<ItemTableRequirementData>> m_Requirements;
};

/// Pays out one item.
class ItemTableDataItem : public ItemTableData {
public:
    static Ref<ItemTableDataItem> CreateGuaranteedItem(std::string dataID, std::string tableID, std::string itemID,
                                                       int32_t quantity, std::string requirementID);

    Ref<ItemTablePull> PullItem(const ItemTablePullResult& topLevelResult, const ItemTablePullContext& context,
                                int& rolls) const override;
    void GetProbabilities(const ItemTablePullContext& context, ItemChances& probabilities) const override;

private:
    void GetAllPossibleItemsInternal(const ItemTablePullContext& context, ItemRanges& items) const override;
    std::string ValidateItemID() const override;
};

/// Pays out one of the items that a filter gives, or nothing when it gives none.
class ItemTableDataFilteredItem : public ItemTableData {
public:
    Ref<ItemTablePull> PullItem(const ItemTablePullResult& topLevelResult, const ItemTablePullContext& context,
                                int& rolls) const override;
    void GetProbabilities(const ItemTablePullContext& context, ItemChances& probabilities) const override;

private:
    void GetAllPossibleItemsInternal(const ItemTablePullContext& context, ItemRanges& items) const override;
    std::string ValidateItemID() const override;
    void GetFilteredItems(ItemRanges& items) const;
};

/// Pays out the first item that another table gives for one slot, with this row's quantity as its rolls.
class ItemTableDataTable : public ItemTableData {
public:
    Ref<ItemTablePull> PullItem(const ItemTablePullResult& topLevelResult, const ItemTablePullContext& context,
                                int& rolls) const override;
    void GetProbabilities(const ItemTablePullContext& context, ItemChances& probabilities) const override;

private:
    void GetAllPossibleItemsInternal(const ItemTablePullContext& context, ItemRanges& items) const override;
    std::string ValidateItemID() const override;
    void RequireTable() const;
};

/// The loot tables, each a collection of rows.
class ItemTableDB : public DataBaseWithCollectionAndDictionaryBin<ItemTableDB, ItemTableData>,
                    public ItemTableIDs,
                    public virtual IOverrideExcelToJsonSerialization {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
    std::string OnSerializeServerJson() override;
};
