#pragma once

#include <optional>
#include <string>
#include <vector>

#include "combat/stats/stat_data.h"
#include "core/messaging/messaging.h"
#include "data/tables/data_catalog.h"
#include "engine/reflect/enum.h"
#include "items/keys/item_ability.h"
#include "items/keys/item_data.h"

namespace engine {
class Sprite;
}

class AbilityStatData;
class ProgressionStatData;
class SOStat;

/// What sets one ability kind apart from another. Challenge conditions test these.
enum class AbilityProperty {
    None = 0,
    Fire = 2,
    Ice = 4,
    Lightning = 8,
    Buff = 16,
    Poison = 32,
    Minor = 64,
    Major = 128
};
QUOR_FLAG_OPERATORS(AbilityProperty);

/// What every ability row shares, whatever grants it: the upgrade assets that a unit copies when it gains the ability,
/// and a description whose numbers (up to five) come from a stat row.
class BaseAbilityData : public DataBin, public virtual IDataValidate {
    QUOR_TYPE(BaseAbilityData);

public:
    /// How one description value is written.
    enum class StatDisplayType {
        Integer = 0,
        Float = 1,
        /// × 100, then "%".
        Percentage = 2,
        /// (v + 1) × 100, then "%".
        NormalizedPercentage = 3,
        /// |v| × 100, then "%".
        AbsPercentage = 4,
        /// The integer as it is, then "%".
        PercentageInteger = 5,
    };

    const std::string& DescriptionLoc() const { return m_DescriptionLoc; }
    /// The names of the upgrade assets, in column order.
    const std::vector<std::string>& GetAbilities() const { return m_Abilities; }
    const std::vector<Ref<SOStat>>& DescStatKeys() const { return m_DescStatKeys; }

    /// Empty past either list, for a missing key or an unknown display type.
    std::string GetStringForStat(const Ref<StatData>& stats, int index) const;
    /// None without stats or description keys.
    std::optional<std::vector<std::string>> GetDescriptionArgs(const Ref<StatData>& stats) const;
    /// Without stats the description has no values.
    std::string LocalizedDescription(const Ref<StatData>& stats) const;
    /// Every value goes through `richTextFormat` (one placeholder); with `oldStats`, each value reads as the old text,
    /// the arrow, then the new one.
    std::string LocalizedColorDescription(const Ref<StatData>& stats, const std::vector<std::string>* oldStats,
                                          std::string_view richTextFormat) const;
    /// The key first, then at most five values; any other count gives the empty text.
    static std::string LocalizeDescriptionParameters(const std::vector<std::string>& parameters);

    /// -1 past either list.
    float GetRawValueForStat(const Ref<StatData>& stats, int index) const;
    std::optional<std::vector<float>> GetRawValueDescriptionArgs(const Ref<StatData>& stats) const;
    /// Whether `newAbility` with `newStats` shows the same numbers as this one with `stats`. Two abilities without
    /// values, or with a different number of them, are not equal.
    bool AreStatsEqual(const Ref<StatData>& stats, const BaseAbilityData& newAbility,
                       const Ref<StatData>& newStats) const;

    std::string OnDataValidate() override { return {}; }

protected:
    std::string m_DescriptionLoc;
    std::vector<std::string> m_Abilities;
    std::vector<Ref<SOStat>> m_DescStatKeys;
    std::vector<StatDisplayType> m_DescStatTypes;

private:
    void AppendAbility(const std::string& name) { m_Abilities.push_back(name); }
    void ImportAbility1(const std::string& name) { AppendAbility(name); }
    void ImportAbility2(const std::string& name) { AppendAbility(name); }
    void ImportAbility3(const std::string& name) { AppendAbility(name); }
    void ImportDescStat1(const Ref<SOStat>& stat) { m_DescStatKeys.push_back(stat); }
    void ImportDescStat2(const Ref<SOStat>& stat) { m_DescStatKeys.push_back(stat); }
    void ImportDescStat3(const Ref<SOStat>& stat) { m_DescStatKeys.push_back(stat); }
    void ImportDescStat4(const Ref<SOStat>& stat) { m_DescStatKeys.push_back(stat); }
    void ImportDescStat5(const Ref<SOStat>& stat) { m_DescStatKeys.push_back(stat); }
    void ImportDescType1(StatDisplayType type) { m_DescStatTypes.push_back(type); }
    void ImportDescType2(StatDisplayType type) { m_DescStatTypes.push_back(type); }
    void ImportDescType3(StatDisplayType type) { m_DescStatTypes.push_back(type); }
    void ImportDescType4(StatDisplayType type) { m_DescStatTypes.push_back(type); }
    void ImportDescType5(StatDisplayType type) { m_DescStatTypes.push_back(type); }
};

/// An ability that a run offers at level-ups, in wave choices and from NPCs, with a limit on how often one run takes
/// it. Its stat row has the same ID.
class AbilityData : public BaseAbilityData,
                    public virtual IItemVisData,
                    public virtual ITooltipData,
                    public IMessageData {
    QUOR_TYPE(AbilityData);

public:
    /// Marks the abilities that the demon and angel NPCs grant.
    enum class AbilitySpecialType { None = 0, NPCDemon = 1, NPCAngel = 2 };

    /// The ability that fills a roll that could not be completed.
    static constexpr std::string_view DefaultAbilityName = "DamageBoostMinor";
    static constexpr std::string_view VALIDATE_IDS_EXIST[] = {DefaultAbilityName};

    static Ref<AbilityData> DefaultAbility();

    AbilityProperty Properties() const { return m_Properties; }
    AbilitySpecialType SpecialType() const { return m_SpecialType; }
    /// 0: never offered by a roll; negative: no limit; positive: the most one run may take.
    int MaxUses() const { return m_MaxUses; }
    int SortPriority() const { return m_SortPriority; }
    const std::string& NameLoc() const { return m_NameLoc; }
    const std::string& SpriteName() const { return m_Sprite; }
    Ref<engine::Sprite> Sprite() const;
    /// Any bit of `mask`, so an empty mask is never met.
    bool HasProperties(AbilityProperty mask) const { return (m_Properties & mask) != AbilityProperty::None; }
    /// Every bit of `mask`, so an empty mask always is.
    bool HasAllProperties(AbilityProperty mask) const { return (m_Properties & mask) == mask; }

    /// The stat row of the same ID; a missing one is the table's error.
    Ref<AbilityStatData> Stats() const;
    using BaseAbilityData::LocalizedDescription;
    std::optional<std::vector<std::string>> GetDescriptionArgs() const;

    // As an item and as a tooltip.
    std::string LocalizedName() const override;
    std::string LocalizedDescription() const override;
    std::string PrimaryImageRaw() const override { return m_Sprite; }
    std::string SecondaryImage() const override { return {}; }
    Ref<SOGraphicFilter> GetPrimaryGraphicFilter() const override { return nullptr; }
    Ref<SOGraphicFilter> GetSecondaryGraphicFilter() const override { return nullptr; }
    std::string LocalizedTitle() const override { return LocalizedName(); }
    std::string LocalizedDescription(const TextArguments& arguments) const override;

    /// "Abilities must have Ability Stat Data with the same ID".
    std::string OnDataValidate() override;

private:
    void ImportProperty(AbilityProperty property) { m_Properties |= property; }
    void ImportProperty1(AbilityProperty p) { ImportProperty(p); }
    void ImportProperty2(AbilityProperty p) { ImportProperty(p); }
    void ImportProperty3(AbilityProperty p) { ImportProperty(p); }
    void ImportProperty4(AbilityProperty p) { ImportProperty(p); }
    void ImportProperty5(AbilityProperty p) { ImportProperty(p); }
    void ImportProperty6(AbilityProperty p) { ImportProperty(p); }
    void ImportProperty7(AbilityProperty p) { ImportProperty(p); }
    void ImportProperty8(AbilityProperty p) { ImportProperty(p); }

    AbilityProperty m_Properties = AbilityProperty::None;
    AbilitySpecialType m_SpecialType = AbilitySpecialType::None;
    std::string m_Sprite;
    int m_MaxUses = 0;
    int m_SortPriority = 0;
    std::string m_NameLoc;
};

/// The stat modifiers of one run ability, laid on a unit each time it gains the ability.
class AbilityStatData : public StatData {
    QUOR_TYPE(AbilityStatData);
};

class AbilityStatDB : public DataBaseBin<AbilityStatDB, AbilityStatData> {};

/// A table of ability rows that the ability catalog can hold.
template <class TSingleton, class TData>
class AbilityDBBase : public CatalogMember<DataBaseBin<TSingleton, TData>> {};

class AbilityDB : public AbilityDBBase<AbilityDB, AbilityData>, public virtual IDataValidate {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
    /// The first required ID that is missing.
    std::string OnDataValidate() override;
};

/// A row of the ability catalog: it names one ability table.
class AbilityCatalogData : public DataCatalogData {
    QUOR_TYPE(AbilityCatalogData);
};

/// Finds an ability row of any kind (run, gear, consumable, talent) by ID, across the tables it names, in row order.
class AbilityCatalog : public DataCatalog<AbilityCatalog, AbilityCatalogData, BaseAbilityData> {};

/// The base of the items that grant abilities from given item levels: gear, talents and talent sets.
class AbilityItemData : public ItemData {
    QUOR_TYPE(AbilityItemData);

public:
    /// The stat row of the item's ID in the stat catalog.
    Ref<ProgressionStatData> Stats() const;
    const std::vector<ItemAbility>& ItemAbilities() const { return m_Abilities; }
    /// The catalog row of each entry granted at `level` or below, in order; none for an ID the catalog lacks.
    std::vector<Ref<BaseAbilityData>> GetAbilities(int level) const;
    std::vector<ItemAbility> GetItemAbilities(int level) const;

    std::string OnDataValidate() override;

protected:
    void ImportAbilityID(const std::string& id);
    void ImportAbilityLevel(int number, int level);
    void ImportAbilityShow(int number, bool show);

private:
    void ImportAbilityID1(const std::string& id) { ImportAbilityID(id); }
    void ImportAbilityID2(const std::string& id) { ImportAbilityID(id); }
    void ImportAbilityID3(const std::string& id) { ImportAbilityID(id); }
    void ImportAbilityLevel1(int level) { ImportAbilityLevel(1, level); }
    void ImportAbilityLevel2(int level) { ImportAbilityLevel(2, level); }
    void ImportAbilityLevel3(int level) { ImportAbilityLevel(3, level); }
    void ImportAbilityShow1(bool show) { ImportAbilityShow(1, show); }
    void ImportAbilityShow2(bool show) { ImportAbilityShow(2, show); }
    void ImportAbilityShow3(bool show) { ImportAbilityShow(3, show); }

    std::vector<ItemAbility> m_Abilities;
};
