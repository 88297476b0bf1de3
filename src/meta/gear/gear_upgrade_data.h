#pragma once

#include <map>
#include <optional>
#include <string>

#include "data/tables/data_source.h"
#include "data/tables/key_table.h"
#include "items/inventory.h"
#include "items/keys/key_data.h"
#include "meta/gear/gear_data.h"

class IItemSet;

/// The upgrade item that gives one gear row one level: "GrUp{gear}_{level:00}". A piece at level L of 2 or more is
/// one of its gear item and one of this.
class GearUpgradeData : public KeyData, public virtual IUpgradeItemData, public virtual IGearWithRarity {
    QUOR_TYPE(GearUpgradeData);

public:
    /// A row in no table.
    static Ref<GearUpgradeData> Create(std::string id, const GearData& gear, int level);

    /// The row of `m_GearID`; a missing row is the table's error.
    Ref<::GearData> GearData() const;
    const std::string& GearDataID() const { return m_GearID; }
    /// The row's ID, as the server's export names it.
    const std::string& JsonID() const { return ID(); }
    int Level() const override { return m_Level; }
    bool ReportAnalytics() const override { return true; }
    /// The gear row.
    Ref<KeyData> UpgradableItemData() const override;
    Ref<GearRarityData> Rarity() const override;

private:
    std::string m_GearID;
    int m_Level = 1;
};

/// Upgrade rows are made by `GearUpgradeDataSource`, never read from a sheet.
class GearUpgradeDB : public KeyDBBase<GearUpgradeDB, GearUpgradeData>,
                      public virtual IOverrideExcelToJsonSerialization {
public:
    static std::string GetUpgradeDataID(const GearData& gear, int level);
    static bool TryGetUpgradeData(const GearData& gear, int level, Ref<GearUpgradeData>& upgrade);

    bool ImportFromSheet() const override { return false; }
    /// Each row as its ID, gear and level.
    std::string OnSerializeServerJson() override;
};

/// A row for each level from 2 to the rarity's cap of every gear row.
class GearUpgradeDataSource : public DataSource<GearUpgradeDB> {
public:
    void AddDependencies(TypeList& dependencies) override;

private:
    DataStruct OnGenerateData(std::string& error) override;
};

class GearUpgradeSetData;

/// The five quantities of one level, for the five items of a set row. Shared by costs and dismantle rewards.
class GearLevelItemsData : public DataBin, public virtual IDataCollectionItem {
    QUOR_TYPE(GearLevelItemsData);

public:
    const std::string& CollectionID() const override { return m_GroupID; }
    int Level() const { return m_Level; }
    /// Adds item k of the set with quantity k, for k from 1 to 5, leaving out quantities of 0.
    void GetItems(Inventory& items, const GearUpgradeSetData& set) const;

protected:
    std::string m_GroupID;
    int m_Level = 1;
    int m_ItemQuantity01 = 1;
    int m_ItemQuantity02 = 0;
    int m_ItemQuantity03 = 0;
    int m_ItemQuantity04 = 0;
    int m_ItemQuantity05 = 0;
};

/// What reaching a level costs; a collection starts at level 2.
class GearUpgradeCostData : public GearLevelItemsData {
    QUOR_TYPE(GearUpgradeCostData);
};

/// What dismantling a piece of a level returns; a collection starts at level 1.
class GearDismantleData : public GearLevelItemsData {
    QUOR_TYPE(GearDismantleData);
};

class GearDismantleCollection : public DataCollection<GearDismantleData> {
    QUOR_TYPE(GearDismantleCollection);

public:
    /// The level-1 row; a collection without one is a developer error.
    Ref<GearDismantleData> GetBaseData() const;
};

/// The check shared by the two tables of levels: each collection counts up from `firstLevel`.
std::string ValidateLevelColumn(const CollectionDict& collections, int firstLevel);

class GearUpgradeCostDB : public DataBaseWithCollectionBin<GearUpgradeCostDB, GearUpgradeCostData>,
                          public virtual IDataValidate {
public:
    static bool TryGetForLevel(std::string_view collectionID, int level, Ref<GearUpgradeCostData>& row);
    static bool TryGetForLevel(const GearUpgradeSetData& set, int level, Ref<GearUpgradeCostData>& row);
    static bool TryGetForLevel(const GearData& gear, int level, Ref<GearUpgradeCostData>& row,
                               Ref<GearUpgradeSetData>& set);

    std::string OnDataValidate() override { return ValidateLevelColumn(m_Collections, 2); }
};

class GearDismantleDB : public DataBaseWithCollectionBin<GearDismantleDB, GearDismantleData, GearDismantleCollection>,
                        public virtual IDataValidate {
public:
    static bool TryGetForLevel(std::string_view collectionID, int level, Ref<GearDismantleData>& row);
    static bool TryGetForLevel(const GearUpgradeSetData& set, int level, Ref<GearDismantleData>& row);
    static bool TryGetForLevel(const GearData& gear, int level, Ref<GearDismantleData>& row,
                               Ref<GearUpgradeSetData>& set);

    std::string OnDataValidate() override { return ValidateLevelColumn(m_Collections, 1); }
};

/// Item bags by level, as the server is told them.
using GearLevelBags = std::map<int, Inventory>;

/// Ties the gear of one slot kind and rarity to its cost and dismantle collections, and names the five items that
/// their quantity columns count. Its collection is the slot kind's name.
class GearUpgradeSetData : public DataBin, public virtual IDataCollectionItem, public virtual IDataValidate {
    QUOR_TYPE(GearUpgradeSetData);

public:
    const std::string& CollectionID() const override { return m_CollectionID; }
    GearSlot Slot() const { return m_GearSlot; }
    std::string GearSlotString() const;
    const std::string& GearRarityID() const { return m_GearRarity; }
    Ref<GearRarityData> GearRarity() const;
    const std::string& CostDataID() const { return m_GearUpgradeCostID; }
    const std::string& DismantleDataID() const { return m_GearDismantleID; }
    /// From 1 to 5.
    const std::string& ItemID(int number) const;
    const std::string& ItemID01() const { return m_ItemID01; }
    const std::string& ItemID02() const { return m_ItemID02; }
    const std::string& ItemID03() const { return m_ItemID03; }
    const std::string& ItemID04() const { return m_ItemID04; }
    const std::string& ItemID05() const { return m_ItemID05; }

    /// A missing level is a developer error, and adds nothing.
    void GetUpgradeCostItems(Inventory& items, int level) const;
    void GetDismantleItems(Inventory& items, int level) const;

    /// What the server applies; a missing collection is a developer error and gives no map.
    std::optional<GearLevelBags> ServerUpgradeCosts() const;
    std::optional<GearLevelBags> ServerDismantleRewards() const;
    /// What a piece consumed by a fusion gives back, by its level: what its levels above 1 added to its dismantle
    /// value, with the special rules of `GearExchangeData` rows.
    std::optional<GearLevelBags> ServerFusionDismantleRewards() const;

    std::string OnDataValidate() override;
    void ImportGearSlot(GearSlot slot);

private:
    /// Takes the level-1 value's share out of one level's refund; an item that falls below 1 is dropped.
    static void _FusionDismantleModifyReward(Inventory& refund, const Inventory& offset);

    std::string m_CollectionID;
    GearSlot m_GearSlot = GearSlot::None;
    std::string m_GearRarity;
    std::string m_GearUpgradeCostID;
    std::string m_GearDismantleID;
    std::string m_ItemID01;
    std::string m_ItemID02;
    std::string m_ItemID03;
    std::string m_ItemID04;
    std::string m_ItemID05;
};

class GearUpgradeSetDB : public DataBaseWithCollectionBin<GearUpgradeSetDB, GearUpgradeSetData>,
                         public virtual IOverrideExcelToJsonSerialization {
public:
    /// The row of the gear's rarity in the collection of its slot kind.
    static bool TryGetUpgradeData(const GearData& gear, Ref<GearUpgradeSetData>& set);
    static bool TryGetUpgradeCostData(const GearData& gear, int level, Ref<GearUpgradeCostData>& cost,
                                      Ref<GearUpgradeSetData>& set);
    static bool TryGetDismantleData(const GearData& gear, int level, Ref<GearDismantleData>& dismantle,
                                    Ref<GearUpgradeSetData>& set);

    void AddValidationDependencies(TypeList& dependencies) override;
    /// Each row as its slot kind, rarity and the three maps of levels.
    std::string OnSerializeServerJson() override;
};

/// How a fusion refunds one item (the row's ID): both are fractions, 1 being everything.
class GearExchangeData : public DataBin, public virtual IDataValidate {
    QUOR_TYPE(GearExchangeData);

public:
    float FusionBaseRefundPercent() const { return m_FusionBaseRefundPercent; }
    float FusionLevelUpgradeRefundPercent() const { return m_FusionUpgradeRefundPercent; }

    std::string OnDataValidate() override;

private:
    float m_FusionBaseRefundPercent = 1;
    float m_FusionUpgradeRefundPercent = 1;
};

class GearExchangeDB : public DataBaseBin<GearExchangeDB, GearExchangeData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};

/// The fusion rule of one slot kind and rarity: how many pieces it consumes, the base included, and how many of
/// them kits may replace.
class GearFusionData : public DataBin {
    QUOR_TYPE(GearFusionData);

public:
    GearSlot Slot() const { return m_GearSlot; }
    Ref<GearRarityData> GearRarity() const;
    int FusionCost() const { return m_FusionCost; }
    int MaxKitsAllowed() const { return m_MaxKitsAllowed; }

private:
    GearSlot m_GearSlot = GearSlot::None;
    std::string m_GearRarity;
    int m_FusionCost = 3;
    int m_MaxKitsAllowed = 0;
};

class GearFusionDB : public DataBaseBin<GearFusionDB, GearFusionData>,
                     public virtual IOverrideExcelToJsonSerialization {
public:
    static bool TryGetBySlotAndRarity(GearSlot slot, const GearRarityData& rarity, Ref<GearFusionData>& fusion);
    static bool TryGetForGearData(const GearData& gear, Ref<GearFusionData>& fusion);
    /// 0 and false without a row.
    static bool TryGetFusionCost(const GearData& gear, int& cost);
    static bool TryGetFusionCost(GearSlot slot, const GearRarityData& rarity, int& cost);

    /// "GrFs{gear}{pieces}{kits}": the item set of a fusion's cost, and its dispenser.
    static std::string GetCostDataGroupID(const GearData& gear, int gearCost, int kitCost);
    static std::string GetDispenserDataID(const GearData& gear, int gearCost, int kitCost);
    static std::string GetCostDataID(const GearData& gear, int gearCost, int kitCost, int index);
    static bool TryGetCostData(const GearData& gear, int gearCost, int kitCost, Ref<IItemSet>& cost);

    void AddValidationDependencies(TypeList& dependencies) override;
    std::string OnSerializeServerJson() override { return SerializeDefaultServerJson(); }
};
