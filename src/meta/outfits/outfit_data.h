#pragma once

#include <string>
#include <utility>
#include <vector>

#include "data/tables/key_table.h"
#include "items/keys/key_data.h"
#include "meta/progression/progression_stat_data.h"

class AbilityData;
class ExchangeItemData;
class IItemSet;
class ItemSetCollection;
class ItemSetData;
class OutfitPerkSetData;
class OutfitRankSetData;
class OutfitRankStatData;
class OutfitUpgradeCostSetData;
class OutfitUpgradeData;
class OutfitVisData;
class ToonData;

namespace engine {
class Sprite;
}

/// The stats of one outfit: base values, and a formula of the level for each.
class OutfitStatData : public ProgressionStatData {
    QUOR_TYPE(OutfitStatData);
};

class OutfitStatDB : public BaseStatDB<OutfitStatDB, OutfitStatData> {};

/// How an outfit looks in the menus.
class OutfitVisData : public DataBin {
    QUOR_TYPE(OutfitVisData);

public:
    std::string LocalizedDescription() const;
    std::string LocalizedWhereToFind() const;
    /// None for an empty name.
    Ref<engine::Sprite> PrimaryImage() const;
    Ref<engine::Sprite> PreviewImage() const;
    const std::string& PrimaryImageRaw() const { return m_PrimaryImage; }
    const std::string& PreviewImageRaw() const { return m_PreviewImage; }
    const std::string& SecondaryImage() const { return m_SecondaryImage; }
    const std::string& PrimaryGraphicFilter() const { return m_PrimaryGraphicFilter; }
    const std::string& SecondaryGraphicFilter() const { return m_SecondaryGraphicFilter; }
    const std::string& DescriptionLoc() const { return m_DescriptionLoc; }
    const std::string& WhereToFindLoc() const { return m_WhereToFindLoc; }

private:
    std::string m_DescriptionLoc;
    std::string m_PreviewImage;
    std::string m_PrimaryImage;
    std::string m_SecondaryImage;
    std::string m_PrimaryGraphicFilter;
    std::string m_SecondaryGraphicFilter;
    std::string m_WhereToFindLoc;
};

class OutfitVisDB : public DataBaseBin<OutfitVisDB, OutfitVisData> {};

/// The value slots that one rank lays over its outfit's stats: slot i changes the i-th stat of the outfit's row.
class OutfitRankStatData : public DataBin, public virtual IDataPostImport {
    QUOR_TYPE(OutfitRankStatData);

public:
    static constexpr int MaxStatsCount = 10;
    using Value = std::pair<TunableValue, AppliedStatMod::ModType>;

    /// The first `m_StatsCount` slots, with their modifiers; an empty slot within them counts as 0.
    std::vector<Value> Values() const;
    int StatsCount() const { return m_StatsCount; }

    void OnDataPostImport() override;

private:
    void ImportStatValue(const std::string& text, int index);
    void ImportModifier(AppliedStatMod::ModType modifier, int index);
#define QUOR_RANK_STAT_SLOT(N)                                                         \
    void ImportStatValue##N(const std::string& text) { ImportStatValue(text, N - 1); } \
    void ImportModifier##N(AppliedStatMod::ModType modifier) { ImportModifier(modifier, N - 1); }
    QUOR_RANK_STAT_SLOT(1)
    QUOR_RANK_STAT_SLOT(2)
    QUOR_RANK_STAT_SLOT(3)
    QUOR_RANK_STAT_SLOT(4)
    QUOR_RANK_STAT_SLOT(5)
    QUOR_RANK_STAT_SLOT(6)
    QUOR_RANK_STAT_SLOT(7)
    QUOR_RANK_STAT_SLOT(8)
    QUOR_RANK_STAT_SLOT(9)
    QUOR_RANK_STAT_SLOT(10)
#undef QUOR_RANK_STAT_SLOT

    std::vector<std::string> m_StatValues;
    std::vector<AppliedStatMod::ModType> m_Modifiers;
    int m_StatsCount = 0;
};

class OutfitRankStatDB : public DataBaseBin<OutfitRankStatDB, OutfitRankStatData> {};

/// One rank of an outfit as its readers see it.
class IOutfitRankSetData : public virtual Object {
public:
    virtual int RequiredOutfitLevel() const = 0;
    /// The rows of the rank's perk collection, in table order.
    virtual std::vector<Ref<OutfitPerkSetData>> Perks() const = 0;
    /// None without an override row.
    virtual Ref<OutfitRankStatData> StatDataOverride() const = 0;
    virtual int Level() const = 0;
    /// None without a cost.
    virtual Ref<ItemSetCollection> Cost() const = 0;
};

/// One rank of an outfit: the level it needs, its perks, what reaching it costs and its stat overrides.
class OutfitRankSetData : public DataBin, public virtual IDataCollectionItem, public IOutfitRankSetData {
    QUOR_TYPE(OutfitRankSetData);

public:
    const std::string& CollectionID() const override { return m_GroupID; }
    const std::string& CostItemSetGroupID() const { return m_CostItemSetGroupID; }
    const std::string& OutfitPerkSetGroupID() const { return m_OutfitPerkSetGroupID; }
    int RequiredOutfitLevel() const override { return m_RequiredOutfitLevel; }
    std::vector<Ref<OutfitPerkSetData>> Perks() const override;
    Ref<OutfitRankStatData> StatDataOverride() const override;
    int Level() const override { return m_Level; }
    Ref<ItemSetCollection> Cost() const override;

private:
    std::string m_GroupID;
    int m_Level = 1;
    int m_RequiredOutfitLevel = 1;
    std::string m_OutfitPerkSetGroupID;
    std::string m_CostItemSetGroupID;
    std::string m_OutfitRankStatDataID;
};

/// The ranks, a collection per outfit.
class OutfitRankSetDB : public DataBaseWithCollectionAndDictionaryBin<OutfitRankSetDB, OutfitRankSetData>,
                        public virtual IDataValidate {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
    /// Each collection must hold each rank from 1 to its size once.
    std::string OnDataValidate() override;
};

/// What one level of an outfit costs; the k-th row of an outfit's collection prices level k + 1.
class OutfitUpgradeCostSetData : public DataBin, public virtual IDataCollectionItem {
    QUOR_TYPE(OutfitUpgradeCostSetData);

public:
    const std::string& CollectionID() const override { return m_GroupID; }
    const std::string& CostItemSetGroupID() const { return m_CostItemSetGroupID; }
    /// The item-set rows of the cost collection; none when it names none.
    std::vector<Ref<ItemSetData>> Costs() const;

private:
    std::string m_GroupID;
    std::string m_CostItemSetGroupID;
};

class OutfitUpgradeCostSetDB
    : public DataBaseWithCollectionAndDictionaryBin<OutfitUpgradeCostSetDB, OutfitUpgradeCostSetData>,
      public virtual IDataValidate {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
    std::string OnDataValidate() override;
};

/// What every outfit row answers. An outfit is an inventory item: a count of 1 is the outfit unlocked.
class BaseOutfitData : public KeyData {
    QUOR_TYPE(BaseOutfitData);

public:
    virtual Ref<OutfitStatData> ProgressionStatData() const = 0;
    const std::string& ID() const override { return m_ID; }
    virtual Ref<ToonData> Toon() const = 0;
    virtual const std::string& UnlockCostSetID() const = 0;
    /// None when the ID names no set.
    virtual Ref<IItemSet> UnlockCost() const = 0;
    /// The upgrade row of level 2; none for an outfit without upgrades.
    virtual Ref<OutfitUpgradeData> FirstUpgrade() const = 0;
    virtual std::vector<Ref<OutfitUpgradeCostSetData>> UpgradeCosts() const = 0;
    /// False, with no text, for an outfit without an ability.
    virtual bool TryGetLocalizedAbilityDescription(std::string& text) const = 0;
    virtual Ref<OutfitVisData> VisData() const = 0;
    /// None for a blank ID or one that names no ability.
    virtual Ref<::AbilityData> AbilityData() const = 0;
    /// `rank` runs from 1 to `MaxRank`; anything else is the caller's fault and throws.
    virtual Ref<OutfitRankSetData> GetRank(int rank) const = 0;
    virtual int MaxRank() const = 0;
    virtual Ref<::ExchangeItemData> ExchangeItemData() const = 0;
};

/// An outfit of the hero: its model, stats, ability, ranks, upgrade costs and look.
class OutfitData : public BaseOutfitData, public virtual IDataPostImport {
    QUOR_TYPE(OutfitData);

public:
    static constexpr const char* DefaultID = "Fit_Default";
    static Ref<OutfitData> Default();
    static constexpr std::array<std::string_view, 1> ValidateIDs{DefaultID};

    Ref<OutfitStatData> ProgressionStatData() const override;
    Ref<ToonData> Toon() const override;
    const std::string& UnlockCostSetID() const override { return m_UnlockCostSet; }
    Ref<IItemSet> UnlockCost() const override;
    Ref<OutfitUpgradeData> FirstUpgrade() const override;
    std::vector<Ref<OutfitUpgradeCostSetData>> UpgradeCosts() const override;
    bool TryGetLocalizedAbilityDescription(std::string& text) const override;
    Ref<OutfitVisData> VisData() const override;
    Ref<::AbilityData> AbilityData() const override;
    Ref<OutfitRankSetData> GetRank(int rank) const override;
    int MaxRank() const override { return static_cast<int>(Ranks().size()); }
    Ref<::ExchangeItemData> ExchangeItemData() const override;
    /// The rank rows by rank, sorted once.
    const std::vector<Ref<OutfitRankSetData>>& Ranks() const;

    const std::string& ToonID() const { return m_ToonID; }
    const std::string& RankGroupID() const { return m_OutfitRankDataGroupID; }
    const std::string& UpgradeCostGroupID() const { return m_UpgradeCostGroupID; }
    const std::string& FirstUpgradeID() const { return m_FirstUpgradeID; }
    const std::string& ExchangeItemID() const { return m_ExchangeItemId; }

    void OnDataPostImport() override;
    std::string OnDataValidate() override;

private:
    std::string m_ToonID;
    std::string m_OutfitStatDataID;
    std::string m_UnlockCostSet;
    std::string m_OutfitRankDataGroupID;
    std::string m_FirstUpgradeID;
    std::string m_UpgradeCostGroupID;
    std::string m_OutfitVisDataID;
    std::string m_AbilityDataID;
    std::string m_ExchangeItemId;
    mutable std::vector<Ref<OutfitRankSetData>> m_OrderedRanks;
    mutable bool m_RanksOrdered = false;
};

/// The outfits. It must hold the default outfit, and no outfit's rank may override more stats than its row has.
class OutfitDB : public KeyDBBase<OutfitDB, OutfitData>, public virtual IDataValidate {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
    std::string OnDataValidate() override;
};
