#pragma once

#include <string>
#include <vector>

#include "combat/stats/applied_stat_mod.h"
#include "combat/stats/core_unit_stat.h"
#include "data/tables/data_catalog.h"
#include "data/values/tunable_value.h"

class AppliedStats;
class SOStat;

/// A row of base stats: up to twenty (stat asset, value) pairs, which keep their column numbers. A gap is an empty
/// pair, which every reader skips.
class StatData : public DataBin {
    QUOR_TYPE(StatData);

public:
    struct StatPair {
        Ref<SOStat> StatType;
        TunableValue StatValue;
    };
    struct CoreStatPair {
        CoreUnitStat StatType{};
        TunableValue StatValue;
    };

    static constexpr int STAT_COUNT_ARB = 30;
    static constexpr int STAT_COLUMN_COUNT = 20;

    StatData();

    const std::vector<StatPair>& Stats() const { return m_Stats; }

    /// A new container of the row's stats; the caller disposes it.
    virtual Ref<AppliedStats> Apply() const;
    /// Lays the row's numbers on top as `Add` modifiers, and its texts where the stat is missing.
    void ApplyTo(AppliedStats& stats, AppliedStatMod::ModSource source) const;

    /// The row's value, the global value, or else the asset's own default.
    TunableValue GetRawValue(const SOStat& stat) const;
    /// By the core stat's key text; zero when nothing has it.
    virtual TunableValue GetRawValue(CoreUnitStat stat) const;
    bool TryGetRawValueInternal(std::string_view name, TunableValue& value) const;

    /// The import of column `StatTypeN` and `StatValueN`, with index N - 1.
    void ImportStatType(const Ref<SOStat>& statType, int index);
    void ImportStatValue(const std::string& statValue, int index);

private:
    void ImportStatType1(const Ref<SOStat>& s) { ImportStatType(s, 0); }
    void ImportStatType2(const Ref<SOStat>& s) { ImportStatType(s, 1); }
    void ImportStatType3(const Ref<SOStat>& s) { ImportStatType(s, 2); }
    void ImportStatType4(const Ref<SOStat>& s) { ImportStatType(s, 3); }
    void ImportStatType5(const Ref<SOStat>& s) { ImportStatType(s, 4); }
    void ImportStatType6(const Ref<SOStat>& s) { ImportStatType(s, 5); }
    void ImportStatType7(const Ref<SOStat>& s) { ImportStatType(s, 6); }
    void ImportStatType8(const Ref<SOStat>& s) { ImportStatType(s, 7); }
    void ImportStatType9(const Ref<SOStat>& s) { ImportStatType(s, 8); }
    void ImportStatType10(const Ref<SOStat>& s) { ImportStatType(s, 9); }
    void ImportStatType11(const Ref<SOStat>& s) { ImportStatType(s, 10); }
    void ImportStatType12(const Ref<SOStat>& s) { ImportStatType(s, 11); }
    void ImportStatType13(const Ref<SOStat>& s) { ImportStatType(s, 12); }
    void ImportStatType14(const Ref<SOStat>& s) { ImportStatType(s, 13); }
    void ImportStatType15(const Ref<SOStat>& s) { ImportStatType(s, 14); }
    void ImportStatType16(const Ref<SOStat>& s) { ImportStatType(s, 15); }
    void ImportStatType17(const Ref<SOStat>& s) { ImportStatType(s, 16); }
    void ImportStatType18(const Ref<SOStat>& s) { ImportStatType(s, 17); }
    void ImportStatType19(const Ref<SOStat>& s) { ImportStatType(s, 18); }
    void ImportStatType20(const Ref<SOStat>& s) { ImportStatType(s, 19); }
    void ImportStatValue1(const std::string& v) { ImportStatValue(v, 0); }
    void ImportStatValue2(const std::string& v) { ImportStatValue(v, 1); }
    void ImportStatValue3(const std::string& v) { ImportStatValue(v, 2); }
    void ImportStatValue4(const std::string& v) { ImportStatValue(v, 3); }
    void ImportStatValue5(const std::string& v) { ImportStatValue(v, 4); }
    void ImportStatValue6(const std::string& v) { ImportStatValue(v, 5); }
    void ImportStatValue7(const std::string& v) { ImportStatValue(v, 6); }
    void ImportStatValue8(const std::string& v) { ImportStatValue(v, 7); }
    void ImportStatValue9(const std::string& v) { ImportStatValue(v, 8); }
    void ImportStatValue10(const std::string& v) { ImportStatValue(v, 9); }
    void ImportStatValue11(const std::string& v) { ImportStatValue(v, 10); }
    void ImportStatValue12(const std::string& v) { ImportStatValue(v, 11); }
    void ImportStatValue13(const std::string& v) { ImportStatValue(v, 12); }
    void ImportStatValue14(const std::string& v) { ImportStatValue(v, 13); }
    void ImportStatValue15(const std::string& v) { ImportStatValue(v, 14); }
    void ImportStatValue16(const std::string& v) { ImportStatValue(v, 15); }
    void ImportStatValue17(const std::string& v) { ImportStatValue(v, 16); }
    void ImportStatValue18(const std::string& v) { ImportStatValue(v, 17); }
    void ImportStatValue19(const std::string& v) { ImportStatValue(v, 18); }
    void ImportStatValue20(const std::string& v) { ImportStatValue(v, 19); }

    std::vector<StatPair> m_Stats;
};

/// The stat row of a unit: the plain pairs, and first a short list of core stats from their own columns.
class UnitStatData : public StatData, public virtual IDataPostImport {
    QUOR_TYPE(UnitStatData);

public:
    static constexpr int CORE_STAT_COUNT = 10;

    UnitStatData();

    const std::vector<CoreStatPair>& CoreStats() const { return m_CoreStats; }

    /// Core pairs first.
    Ref<AppliedStats> Apply() const override;
    /// The first core pair of that stat, or else the plain look-up.
    TunableValue GetRawValue(CoreUnitStat stat) const override;
    using StatData::GetRawValue;

    /// Fills the next free core pair. A row with more than `CORE_STAT_COUNT` core columns is an import error, and the
    /// extra column is dropped.
    void ImportCoreStat(CoreUnitStat stat, const std::string& value);
    void OnDataPostImport() override;

private:
    void ImportHP(const std::string& value) { ImportCoreStat(CoreUnitStat::HP, value); }
    void ImportDamage(const std::string& value) { ImportCoreStat(CoreUnitStat::Damage, value); }
    void ImportSpeed(const std::string& value) { ImportCoreStat(CoreUnitStat::MoveSpeed, value); }

    /// Always `CORE_STAT_COUNT` long; the entries past the imported columns are (`None`, zero).
    std::vector<CoreStatPair> m_CoreStats;
    int m_ImportIndex = 0;
};

/// One value shared by everybody, under the name of its stat.
class GlobalStatData : public DataBin, public virtual IDataValidate {
    QUOR_TYPE(GlobalStatData);

public:
    const TunableValue& Value() const { return m_Value1; }
    void ImportValue(const std::string& value);
    std::string OnDataValidate() override { return {}; }

private:
    TunableValue m_Value1;
};

class GlobalStatDB : public DataBaseBin<GlobalStatDB, GlobalStatData> {};

/// The base of the stat tables that the stat catalog can hold.
template <class TSingleton, class TData>
using BaseStatDB = CatalogMember<DataBaseBin<TSingleton, TData>>;

/// A row of the stat catalog: it names one stat table.
class StatCatalogData : public DataCatalogData {
    QUOR_TYPE(StatCatalogData);
};

/// Finds a stat row by ID across the stat tables it names, in row order.
class StatCatalog : public DataCatalog<StatCatalog, StatCatalogData, StatData> {};

/// The stat row of a unit, mob or hero, by ID.
class UnitStatDB {
public:
    /// The mobs' table first, then the heroes'. None when neither has the ID.
    static Ref<StatData> Get(std::string_view id);
    static bool TryGet(std::string_view id, Ref<StatData>& data);
};
