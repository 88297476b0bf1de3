#pragma once

#include <string>
#include <vector>

#include "combat/abilities/affix_data.h"
#include "content/loaders/asset_loader.h"
#include "core/util/range.h"
#include "data/tables/collection_table.h"
#include "data/tables/data_table.h"

class PromotionConfigData;
class SOUnitPromotion;
class UnitPackSelectionData;

/// How a chapter's runs promote mobs: how many rooms and waves, how many packs per wave and how large, how many
/// affixes a pack gets from which weighted set, and which promotion configuration is applied.
class ChapterUnitPromotionData : public DataBin, public virtual IDataValidate {
    QUOR_TYPE(ChapterUnitPromotionData);

public:
    int MaxRooms() const { return m_MaxRooms; }
    int MaxWaves() const { return m_MaxWaves; }
    int MinRoomsBetweenPromotions() const { return m_MinRoomsBetweenPromotions; }
    // Each is made on every read, so a minimum above its maximum throws here.
    Range PacksPerWave() const { return {m_MinPackPerWave, m_MaxPackPerWave}; }
    Range AffixPerPack() const { return {m_MinAffixPerPack, m_MaxAffixPerPack}; }
    Range PackPopulation() const { return {m_MinPackPopulation, m_MaxPackPopulation}; }
    /// The weighted affixes; a missing set throws.
    Ref<AffixSetDataCollection> Affixes() const;
    /// The pack sizes by unit type, in the set's order.
    std::vector<Ref<UnitPackSelectionData>> UnitPacks() const;
    Ref<::PromotionConfigData> PromotionConfigData() const;
    const std::string& AffixSetID() const { return m_AffixSetID; }

    /// What would make a run that uses the row fail, naming the field; empty when it is sound.
    std::string OnDataValidate() override;

private:
    std::string m_AffixSetID;
    std::string m_PackSelectionSetID;
    std::string m_PromotionConfigDataID;
    int m_MaxAffixPerPack = 0;
    int m_MinAffixPerPack = 0;
    int m_MaxRooms = 0;
    int m_MaxWaves = 0;
    int m_MinRoomsBetweenPromotions = 1;
    int m_MinPackPerWave = 0;
    int m_MaxPackPerWave = 0;
    int m_MaxPackPopulation = 0;
    int m_MinPackPopulation = 0;
};

class ChapterUnitPromotionDataDB : public DataBaseBin<ChapterUnitPromotionDataDB, ChapterUnitPromotionData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};

/// The promotion asset and the stats that every promoted unit of a configuration gets, and the pack's names.
class PromotionConfigData : public DataBin, public virtual IDataValidate {
    QUOR_TYPE(PromotionConfigData);

public:
    const std::string& PromotionAssetName() const { return m_PromotionAssetName; }
    /// False when the stats ID names no affix stat row.
    bool TryGetStats(Ref<AffixStatData>& stats) const;
    std::string LocName() const;
    std::string LocPluralName() const;

    std::string OnDataValidate() override;

private:
    std::string m_PromotionAssetName;
    std::string m_StatsID;
    std::string m_LocName;
    std::string m_LocPluralName;
};

class PromotionConfigDB : public DataBaseBin<PromotionConfigDB, PromotionConfigData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};

/// How many units of one mob type make a pack.
class UnitPackSelectionData : public DataBin, public virtual IDataValidate {
    QUOR_TYPE(UnitPackSelectionData);

public:
    const std::string& UnitType() const { return m_UnitType; }
    Range Population() const { return {m_MinPopulation, m_MaxPopulation}; }

    std::string OnDataValidate() override;

private:
    int m_MinPopulation = 0;
    int m_MaxPopulation = 0;
    std::string m_UnitType;
};

class UnitPackSelectionDataDB : public DataBaseBin<UnitPackSelectionDataDB, UnitPackSelectionData> {};

/// One pack size of a set; a set gathers the pack sizes that one promotion uses.
class UnitPackSelectionSetData : public DataBin, public virtual IDataCollectionItem {
    QUOR_TYPE(UnitPackSelectionSetData);

public:
    const std::string& CollectionID() const override { return m_SetID; }
    Ref<UnitPackSelectionData> Data() const;
    const std::string& UnitTypeSelectionID() const { return m_UnitTypeSelectionID; }

private:
    std::string m_SetID;
    std::string m_UnitTypeSelectionID;
};

class UnitPackSelectionSetDataDB
    : public DataBaseWithCollectionBin<UnitPackSelectionSetDataDB, UnitPackSelectionSetData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};

namespace Services {

/// Holds every promotion asset that the configuration rows name while a battle lasts.
class PromotionConfigLoader : public AssetLoaderDirector<SOUnitPromotion> {
    QUOR_TYPE(PromotionConfigLoader);

public:
    /// The row's loaded asset, or none with a developer error.
    static Ref<SOUnitPromotion> LoadPromotionConfig(const PromotionConfigData& row);
    /// The loaded assets of the rows in order; a missing one is a developer error and skipped.
    static std::vector<Ref<SOUnitPromotion>> LoadPromotionConfigs(const std::vector<Ref<PromotionConfigData>>& rows);

protected:
    std::vector<std::string> GetAssetNames() override;
};

} // namespace Services
