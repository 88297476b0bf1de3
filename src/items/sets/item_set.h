#pragma once

#include "data/tables/collection_table.h"
#include "items/dispensers/item_dispenser_source.h"
#include "items/item_ranges.h"
#include "items/sets/item_set_ids.h"

class ItemSetData;

/// A bundle of items with counts: one row, or a group of rows. Listing a set that contains itself throws.
class IItemSet : public virtual Object {
public:
    using ItemsByRow = OrderedMap<Ref<ItemSetData>, ItemRanges>;

    /// Both clear what they fill.
    virtual void GetItems(Inventory& items) const = 0;
    virtual void GetItems(ItemsByRow& items) const = 0;
};

/// So many of an item, or so many times another set.
class ItemSetData : public DataBin,
                    public virtual IDataCollectionItem,
                    public virtual IDataValidate,
                    public virtual IItemSet,
                    public virtual IItemDispenserSource {
    QUOR_TYPE(ItemSetData);

public:
    /// Throws `ArgumentException` when one of the IDs is empty.
    static Ref<ItemSetData> Create(std::string dataID, std::string itemID, int32_t quantity, std::string groupID);

    const std::string& CollectionID() const override { return m_GroupID; }
    const std::string& GroupID() const { return m_GroupID; }
    const std::string& ItemID() const { return m_ItemID; }
    int32_t Quantity() const { return m_Quantity; }
    bool IsGuaranteed() const override { return true; }

    void GetItems(Inventory& inventory) const override;
    void GetItems(ItemsByRow& items) const override;

    std::string OnDataValidate() override;

private:
    std::string m_GroupID;
    std::string m_ItemID;
    int32_t m_Quantity = 0;
};

/// The rows of one group, as one set.
class ItemSetCollection : public DataCollection<ItemSetData>, public virtual IItemSet {
public:
    using DataCollection::DataCollection;

    void GetItems(Inventory& items) const override;
    void GetItems(ItemsByRow& items) const override;
};

/// The item sets. An ID that names both a group and a row means the group.
class ItemSetDB : public DataBaseWithCollectionAndDictionaryBin<ItemSetDB, ItemSetData, ItemSetCollection>,
                  public ItemSetIDs,
                  public virtual IOverrideExcelToJsonSerialization {
public:
    using ItemSetCollection = ::ItemSetCollection;
    using ItemSetCollections = Collections;

    static bool TryGetItemSet(std::string_view setID, Ref<IItemSet>& set);
    /// Throws `KeyNotFoundException`.
    static Ref<IItemSet> GetItemSet(std::string_view setID);
    static bool ContainsItemSet(std::string_view setID);
    /// Leaves `items` empty when there is no such set.
    static bool TryGetItems(std::string_view setID, Inventory& items);

    void AddValidationDependencies(TypeList& dependencies) override;
    std::string OnSerializeServerJson() override;
};
