#pragma once

#include <string>
#include <vector>

#include "combat/abilities/ability_data.h"
#include "data/tables/data_source.h"
#include "data/tables/key_table.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/loot/item_table_data.h"
#include "items/sets/item_set.h"
#include "meta/progression/progression_stat_data.h"
#include "ui/menus/menu_data.h"
#include "ui/tooltips/tooltip_data.h"

class ChapterData;
class LocationData;
class TalentSetData;
class TalentStatData;

/// The stats of one relic piece or of one relic, under its ID; they grow with the piece's level.
class TalentStatData : public ProgressionStatData {
    QUOR_TYPE(TalentStatData);
};

class TalentStatDB : public BaseStatDB<TalentStatDB, TalentStatData> {};

/// The ability that a relic adds once its completion reward is claimed, with the picture and texts of that reward.
class TalentAbilityData : public BaseAbilityData {
    QUOR_TYPE(TalentAbilityData);

public:
    const std::string& CompletionRewardImage() const { return m_CompletionRewardImage; }
    const std::string& CompletionRewardNameLoc() const { return m_CompletionRewardNameLoc; }
    const std::string& CompletionRewardDescriptionLoc() const { return m_CompletionRewardDescriptionLoc; }
    /// The reward's description, with the ability's values of `stats` when they are given.
    std::string LocalizedCompletionRewardDescription(const Ref<StatData>& stats) const;

private:
    std::string m_CompletionRewardImage;
    std::string m_CompletionRewardNameLoc;
    std::string m_CompletionRewardDescriptionLoc;
};

class TalentAbilityDB : public AbilityDBBase<TalentAbilityDB, TalentAbilityData> {};

/// A relic piece. Its count in the inventory is its level: found at 1, raised one level per upgrade.
class TalentData : public AbilityItemData,
                   public IMenuData,
                   public virtual IDataCollectionItem,
                   public virtual IDataPostImport {
    QUOR_TYPE(TalentData);

public:
    /// Level 1 comes from finding the piece, so upgrades start at 2.
    static constexpr int UpgradeStartLevel = 2;
    static constexpr int MaxUpgradeLevel = 30;

    const std::string& CollectionID() const override { return m_TalentSetID; }
    const std::string& TalentSetID() const { return m_TalentSetID; }
    /// A missing relic is the table's developer error.
    Ref<TalentSetData> TalentSet() const;
    const std::string& EquationCostGroupID() const { return m_EquationCostGroupID; }
    int UpgradeLevelCount() const { return m_UpgradeLevels; }
    const std::string& PuzzleLoot3DPrefab() const { return m_PuzzleLoot3DPrefab; }
    const std::string& FoundInChapterID() const { return m_FoundInChapterID; }
    /// None when there is no upgrade to `level`, as for level 1.
    Ref<ItemDispenserData> GetUpgradeDispenser(int level) const;
    /// False when no chapter's puzzle rooms drop the piece.
    bool TryGetFoundInChapterData(Ref<ChapterData>& chapter) const;
    Ref<TalentStatData> Stats() const;

    std::string OnDataValidate() override;
    /// Finds the chapter whose puzzle rooms drop the piece: the first campaign in table order wins.
    void OnDataPostImport() override;

private:
    std::string m_TalentSetID;
    std::string m_EquationCostGroupID;
    int m_UpgradeLevels = 30;
    std::string m_PuzzleLoot3DPrefab;
    std::string m_FoundInChapterID;
};

/// The relic pieces, by ID and by relic.
class TalentDB : public KeyDBBaseWithCollectionAndDictionary<TalentDB, TalentData>, public virtual IDataValidate {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
    std::string OnDataValidate() override { return {}; }
};

/// A relic: a set of pieces found in one location. Owning them all lets its completion reward be claimed once, and
/// from then on it adds its own stats and abilities to every run.
class TalentSetData : public AbilityItemData, public IMenuData, public virtual IDataCollectionItem {
    QUOR_TYPE(TalentSetData);

public:
    const std::string& CollectionID() const override { return m_Location; }
    const std::string& LocationID() const { return m_Location; }
    /// A missing location is the table's developer error.
    Ref<LocationData> Location() const;
    bool Locked() const { return m_Locked; }
    /// The dispenser whose rewards the completion reward copies; the relic menu shows it.
    const std::string& ReferenceCompleteDispenserID() const { return m_CompleteDispenserID; }
    /// The generated completion dispenser; a missing one is the table's developer error.
    Ref<ItemDispenserData> ActualCompleteDispenser() const;
    /// Empty when the relic has no model.
    const std::string& Relic3DModel() const { return m_Relic3DModel; }
    Ref<TalentStatData> Stats() const;

    /// The completion reward's ability: the first entry of the abilities, when it is a talent ability.
    bool TryGetTalentAbilityData(Ref<TalentAbilityData>& ability) const;
    /// A plain empty tooltip without a completion reward ability.
    Ref<ITooltipData> GetAbilityTooltip() const;
    bool TryGetLocalizedAbilityDescription(std::string& text) const;

private:
    std::string m_Location;
    bool m_Locked = false;
    std::string m_CompleteDispenserID;
    std::string m_Relic3DModel;
};

/// The relics, by ID and by location.
class TalentSetDB : public KeyDBBaseWithCollectionAndDictionary<TalentSetDB, TalentSetData>,
                    public virtual IDataValidate {
public:
    static std::string GetTalentSetCompleteDispenserID(std::string_view setID);
    static std::string GetTalentSetCompleteDispenserUsedID(std::string_view setID);

    void AddValidationDependencies(TypeList& dependencies) override;
    std::string OnDataValidate() override { return {}; }
};

/// Per piece and level from 2: the cost of the upgrade, from the piece's cost equations.
class TalentUpgradeCostDataSource : public DataSource<ItemSetDB> {
public:
    void AddDependencies(TypeList& dependencies) override;

private:
    DataStruct OnGenerateData(std::string& error) override;
};

/// Per piece and level from 2: the reward of the upgrade, one of the piece.
class TalentUpgradeRewardDataSource : public DataSource<ItemSetDB> {
public:
    void AddDependencies(TypeList& dependencies) override;

private:
    DataStruct OnGenerateData(std::string& error) override;
};

/// Per piece and level from 2: the upgrade dispenser, which takes the level's cost and gives its reward.
class TalentUpgradeDispenserDataSource : public DataSource<ItemDispenserDB> {
public:
    void AddDependencies(TypeList& dependencies) override;

private:
    DataStruct OnGenerateData(std::string& error) override;
};

/// Per relic: the completion dispenser, which gives the generated copy of the reference dispenser's rewards.
class TalentSetCompleteDispenserDataSource : public DataSource<ItemDispenserDB> {
public:
    void AddDependencies(TypeList& dependencies) override;

private:
    DataStruct OnGenerateData(std::string& error) override;
};

/// Per relic: the key that records the claim of its completion reward. The server adds it in the claim's own
/// transaction, so it is no reward row.
class TalentSetCompleteDispenserUsedKeyDataSource : public DataSource<KeyDB> {
public:
    void AddDependencies(TypeList& dependencies) override;

private:
    DataStruct OnGenerateData(std::string& error) override;
};

/// Per relic whose reference dispenser gives an item or a set: the completion reward as an item set.
class TalentSetCompleteRewardDataSourceItemAndSet : public DataSource<ItemSetDB> {
public:
    void AddDependencies(TypeList& dependencies) override;

private:
    DataStruct OnGenerateData(std::string& error) override;
};

/// Per relic whose reference dispenser pulls a loot table: the completion reward as a copy of that table.
class TalentSetCompleteRewardDataSourceTable : public DataSource<ItemTableDB> {
public:
    void AddDependencies(TypeList& dependencies) override;

private:
    DataStruct OnGenerateData(std::string& error) override;
};
