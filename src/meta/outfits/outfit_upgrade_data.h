#pragma once

#include <string>

#include "data/tables/data_source.h"
#include "data/tables/key_table.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/keys/key_data.h"
#include "items/sets/item_set.h"

class BaseOutfitData;
class IItemSet;
class OutfitData;

/// One level of an outfit as its readers see it.
class IOutfitUpgradeData : public virtual Object {
public:
    /// A missing outfit row is the table's error.
    virtual Ref<::OutfitData> OutfitData() const = 0;
    /// None on the last level.
    virtual Ref<IOutfitUpgradeData> NextUpgrade() const = 0;
    virtual int Level() const = 0;
    virtual const std::string& ID() const = 0;
    virtual const std::string& OutfitID() const = 0;
    /// What reaching this level costs: the cost set of its dispenser.
    virtual Ref<IItemSet> GetNextUpgradeCost() const = 0;
};

/// The level item of an outfit, "{outfit}_Up{level:00}". At most one is held per outfit: each upgrade from level 3 on
/// takes back the one before.
class OutfitUpgradeData : public KeyData, public IOutfitUpgradeData, public IUpgradeItemData {
    QUOR_TYPE(OutfitUpgradeData);

public:
    /// A row in no table; an empty next row gives an empty next ID.
    static Ref<OutfitUpgradeData> Create(std::string id, const BaseOutfitData& outfit,
                                         const Ref<OutfitUpgradeData>& nextUpgrade, int level);

    Ref<::OutfitData> OutfitData() const override;
    Ref<IOutfitUpgradeData> NextUpgrade() const override;
    int Level() const override { return m_Level; }
    const std::string& ID() const override { return m_ID; }
    const std::string& OutfitID() const override { return m_OutfitID; }
    Ref<IItemSet> GetNextUpgradeCost() const override;
    const std::string& NextUpgradeID() const { return m_NextUpgradeID; }
    const std::string& UpgradeDispenserID() const { return m_UpgradeDispenserID; }
    /// A missing row is the table's error.
    Ref<ItemDispenserData> UpgradeDispenser() const;

    bool ReportAnalytics() const override { return true; }
    Ref<KeyData> UpgradableItemData() const override;

private:
    std::string m_OutfitID;
    int m_Level = 2;
    std::string m_NextUpgradeID;
    std::string m_UpgradeDispenserID;
};

/// The level items, made by `OutfitUpgradeDataSource`, never read from a sheet.
class OutfitUpgradeDB : public KeyDBBase<OutfitUpgradeDB, OutfitUpgradeData>,
                        public virtual IOverrideExcelToJsonSerialization {
public:
    static constexpr const char* KeyFormat = "{0}_Up{1:00}";

    static std::string GetUpgradeDataID(const IDataDictItem& outfit, int level);

    bool ImportFromSheet() const override { return false; }
    std::string OnSerializeServerJson() override { return SerializeDefaultServerJson(); }
};

/// The rank key of an outfit, "{outfit}_rankKey": its held count is the outfit's rank.
class OutfitRankKeyData : public KeyData {
    QUOR_TYPE(OutfitRankKeyData);

public:
    static constexpr const char* Suffix = "_rankKey";
    static std::string GenerateID(std::string_view outfitID);
    static Ref<OutfitRankKeyData> Create(std::string id, const BaseOutfitData& outfit);

    const std::string& OutfitID() const { return m_OutfitID; }
    /// A missing row is the table's error.
    Ref<::OutfitData> OutfitData() const;

private:
    std::string m_OutfitID;
};

class OutfitRankKeyDB : public KeyDBBase<OutfitRankKeyDB, OutfitRankKeyData>,
                        public virtual IOverrideExcelToJsonSerialization {
public:
    bool ImportFromSheet() const override { return false; }
    std::string OnSerializeServerJson() override { return SerializeDefaultServerJson(); }
};

/// The unlock reward of every outfit: the outfit, and its first rank key, so that the rank is always the key's count.
class OutfitUnlockRewardDataSource : public DataSource<ItemSetDB> {
public:
    void AddDependencies(TypeList& dependencies) override;

private:
    DataStruct OnGenerateData(std::string& error) override;
};

/// The unlock dispenser of every outfit: it takes the unlock cost and gives the unlock reward.
class OutfitUnlockDispenserDataSource : public DataSource<ItemDispenserDB> {
public:
    void AddDependencies(TypeList& dependencies) override;

private:
    DataStruct OnGenerateData(std::string& error) override;
};

/// The cost of each level of every outfit: the level item before it, from level 3 on, and the designer's items.
class OutfitUpgradeCostDataSource : public DataSource<ItemSetDB> {
public:
    static constexpr const char* GroupIDFormat = "{0}_Up{1:00}_Cost";
    static constexpr const char* IDFormat = "{0}_Up{1:00}_Cost{2:00}";
    static std::string GenerateGroupID(const IDataDictItem& outfit, int level);
    static std::string GenerateID(const IDataDictItem& outfit, int level, int index);

    void AddDependencies(TypeList& dependencies) override;

private:
    DataStruct OnGenerateData(std::string& error) override;
};

/// The upgrade dispenser of each level of every outfit: it takes the level's cost and gives the level item.
class OutfitUpgradeDispenserDataSource : public DataSource<ItemDispenserDB> {
public:
    static constexpr const char* IDFormat = "{0}_Up{1:00}_Dsp";
    static std::string GenerateID(const IDataDictItem& outfit, int level);

    void AddDependencies(TypeList& dependencies) override;

private:
    DataStruct OnGenerateData(std::string& error) override;
};

/// The level items of every outfit, each naming the next.
class OutfitUpgradeDataSource : public DataSource<OutfitUpgradeDB> {
public:
    void AddDependencies(TypeList& dependencies) override;

private:
    DataStruct OnGenerateData(std::string& error) override;
};

/// The rank key of every outfit.
class OutfitRankKeyDataSource : public DataSource<OutfitRankKeyDB> {
public:
    void AddDependencies(TypeList& dependencies) override;

private:
    DataStruct OnGenerateData(std::string& error) override;
};

/// The rank-up dispenser of each rank from 2 of every outfit: it takes the rank's cost and gives one rank key.
class OutfitRankUpDispenserDataSource : public DataSource<ItemDispenserDB> {
public:
    static constexpr const char* IDFormat = "{0}_RankUp{1:00}_Dsp";
    static std::string GenerateID(const IDataDictItem& outfit, int rank);

    void AddDependencies(TypeList& dependencies) override;

private:
    DataStruct OnGenerateData(std::string& error) override;
};
