#pragma once

#include "core/util/assets/serialized_type.h"
#include "core/util/min_max.h"
#include "data/tables/collection_table.h"
#include "items/display/store_fx_provider.h"

class IItemDispenserSource;
class IItemVisData;
class ItemData;
class ItemDispenserDisplayEntryWidget;
class ItemDispenserDisplaySummaryEntry;
class ItemDispenserDisplayVisData;
class ItemDispenserSummaryEntry;

/// One row of a display group: which source of a table dispenser gets a tile, and how that tile is dressed. Its "Type"
/// column says how it chooses.
class ItemDispenserDisplayData : public DataBin,
                                 public virtual IDataCollectionItem,
                                 public virtual IDataGeneric,
                                 public virtual IStoreFXProvider {
    QUOR_TYPE(ItemDispenserDisplayData);

public:
    using DisplayEntry = ItemDispenserDisplaySummaryEntry;

    const std::string& CollectionID() const override { return m_GroupID; }
    const engine::Type* TypeNameToClassName(const std::string& type, const std::string& sheet) const override;
    const std::string& AdditionalFXPrefabName() const override { return m_AdditionalFXPrefab; }
    /// Whether it is an error that the row finds no source.
    bool RequiresUI() const { return m_RequiresUI; }

    /// The tile for that source; empty when this row does not accept it.
    virtual Ref<DisplayEntry> TryGetDisplayEntry(const ItemDispenserSummaryEntry& entry) const;

protected:
    /// A tile with this row's overrides and this row's widget.
    Ref<DisplayEntry> CreateEntry(const Ref<IItemDispenserSource>& source, const IItemVisData& visData, MinMax quantity,
                                  const Ref<Object>& extraData) const;

private:
    Ref<ItemDispenserDisplayVisData> CreateDefaultDisplayFromVis(const IItemVisData& visData, MinMax quantity) const;
    Ref<ItemDispenserDisplayEntryWidget> LoadOverrideWidget() const;

    std::string m_GroupID;
    bool m_RequiresUI = false;
    std::string m_OverrideDisplayWidget;
    std::string m_OverrideNameLoc;
    std::string m_OverrideDescriptionLoc;
    std::string m_OverridePrimaryImage;
    std::string m_OverrideSecondaryImage;
    std::string m_OverridePrimaryGraphicFilter;
    std::string m_OverrideSecondaryGraphicFilter;
    int32_t m_OverrideQuantityMin = -1;
    int32_t m_OverrideQuantityMax = -1;
    std::string m_AdditionalFXPrefab;
};

/// Shows a source's first item of one ID, or of exactly one class, or with neither just its first item. The tile's
/// extra data is that item's definition.
class ItemDispenserDisplayDataItem : public ItemDispenserDisplayData,
                                     public virtual IDataPostImport,
                                     public virtual IDataValidate {
    QUOR_TYPE(ItemDispenserDisplayDataItem);

public:
    Ref<DisplayEntry> TryGetDisplayEntry(const ItemDispenserSummaryEntry& entry) const override;
    void OnDataPostImport() override;
    std::string OnDataValidate() override;

private:
    void ImportVariable01(const std::string& itemID) { m_ItemID = itemID; }
    void ImportVariable02(const std::string& itemType) { m_ItemType = itemType; }
    bool Matches(const ItemData& item) const;

    std::string m_ItemID;
    std::string m_ItemType;
    SerializedType m_SerializedType;
};

enum class GearSlot;
class GearRarityData;

/// What a gear tile shows: the slot and rarity of the row that chose it.
class GearDisplayExtraData : public virtual Object {
    QUOR_TYPE(GearDisplayExtraData);

public:
    GearDisplayExtraData() = default;
    GearDisplayExtraData(GearSlot slot, Ref<GearRarityData> rarity);

    GearSlot Slot{};
    /// None for any rarity.
    Ref<GearRarityData> Rarity;
};

/// Shows a source's first gear of a slot and a rarity; slot `None` is any slot, and no rarity any rarity. The tile's
/// extra data is the row's slot and rarity.
class ItemDispenserDisplayDataGear : public ItemDispenserDisplayData {
    QUOR_TYPE(ItemDispenserDisplayDataGear);

public:
    Ref<DisplayEntry> TryGetDisplayEntry(const ItemDispenserSummaryEntry& entry) const override;

private:
    void ImportVariable01(const std::string& rarity) { m_Rarity = rarity; }
    void ImportVariable02(GearSlot slot) { m_Slot = slot; }

    std::string m_Rarity;
    GearSlot m_Slot{};
};

/// Shows a source's first gear kit, of the row's rarity when it names one. The tile's extra data is that rarity.
class ItemDispenserDisplayDataGearKit : public ItemDispenserDisplayData, public virtual IDataValidate {
    QUOR_TYPE(ItemDispenserDisplayDataGearKit);

public:
    Ref<DisplayEntry> TryGetDisplayEntry(const ItemDispenserSummaryEntry& entry) const override;
    std::string OnDataValidate() override;

private:
    void ImportVariable01(const std::string& rarity) { m_Rarity = rarity; }
    /// Looked up on use, as the rarities may load after this table; none for no rarity.
    Ref<GearRarityData> RarityData() const;

    std::string m_Rarity;
};

/// Shows a source's first item that is an ability row, with the ability's name, icon and description.
class ItemDispenserDisplayDataAbility : public ItemDispenserDisplayData {
    QUOR_TYPE(ItemDispenserDisplayDataAbility);

public:
    Ref<DisplayEntry> TryGetDisplayEntry(const ItemDispenserSummaryEntry& entry) const override;
};

/// Dresses anew the tile of the first row of another group that accepts the source. The tile's extra data is that row.
class ItemDispenserDisplayDataGroup : public ItemDispenserDisplayData, public virtual IDataValidate {
    QUOR_TYPE(ItemDispenserDisplayDataGroup);

public:
    const std::string& GroupReferenceID() const { return m_GroupReferenceID; }

    Ref<DisplayEntry> TryGetDisplayEntry(const ItemDispenserSummaryEntry& entry) const override;
    std::string OnDataValidate() override;

private:
    void ImportVariable01(const std::string& groupID) { m_GroupReferenceID = groupID; }
    void ImportVariable02(bool reverseSearch) { m_ReverseSearch = reverseSearch; }

    std::string m_GroupReferenceID;
    bool m_ReverseSearch = false;
};

/// Dresses anew the tile of one other row, and keeps its extra data.
class ItemDispenserDisplayDataRow : public ItemDispenserDisplayData, public virtual IDataValidate {
    QUOR_TYPE(ItemDispenserDisplayDataRow);

public:
    const std::string& RowReferenceID() const { return m_RowReferenceID; }

    Ref<DisplayEntry> TryGetDisplayEntry(const ItemDispenserSummaryEntry& entry) const override;
    std::string OnDataValidate() override;

private:
    void ImportVariable01(const std::string& rowID) { m_RowReferenceID = rowID; }

    std::string m_RowReferenceID;
};

/// The display groups, each a collection of rows.
class ItemDispenserDisplayDB
    : public DataBaseWithCollectionAndDictionaryBin<ItemDispenserDisplayDB, ItemDispenserDisplayData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};
