/*
 * Turns imported table columns into stat rows and answers look-ups on them. The registered
 * `Import...` methods each take one column and fill the pair lists; `OnDataPostImport` then clears
 * the core pairs that no column filled. Afterwards `Apply` builds an `AppliedStats` container from
 * the lists, and `GetRawValue` searches them, with the global table behind the row's own pairs.
 * `UnitStatDB` finds a unit's row by ID among mobs and heroes.
 */
#include "combat/stats/stat_data.h"

#include "combat/enemies/mob_data.h"
#include "combat/stats/applied_stats.h"
#include "combat/stats/so_stat.h"
#include "combat/stats/toon_stat_data.h"
#include "core/logging/debug_util.h"
#include "data/authoring/import_attributes.h"
#include "engine/base/exception.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(StatData::StatPair) {
    QUOR_FIELDS(StatType, StatValue);
}

QUOR_REGISTER(StatData::CoreStatPair) {
    QUOR_FIELDS(StatType, StatValue);
}

QUOR_REGISTER(StatData) {
    QUOR_FIELDS(m_Stats);
    // Only the type columns carry this mark, since their methods take an asset reference; the
    // value columns take plain text, which `ImportStatValue` parses.
    const Data::Import::Reference::AssetAttribute byName;
    QUOR_METHOD(ImportStatType1).Mark(byName);
    QUOR_METHOD(ImportStatType2).Mark(byName);
    QUOR_METHOD(ImportStatType3).Mark(byName);
    QUOR_METHOD(ImportStatType4).Mark(byName);
    QUOR_METHOD(ImportStatType5).Mark(byName);
    QUOR_METHOD(ImportStatType6).Mark(byName);
    QUOR_METHOD(ImportStatType7).Mark(byName);
    QUOR_METHOD(ImportStatType8).Mark(byName);
    QUOR_METHOD(ImportStatType9).Mark(byName);
    QUOR_METHOD(ImportStatType10).Mark(byName);
    QUOR_METHOD(ImportStatType11).Mark(byName);
    QUOR_METHOD(ImportStatType12).Mark(byName);
    QUOR_METHOD(ImportStatType13).Mark(byName);
    QUOR_METHOD(ImportStatType14).Mark(byName);
    QUOR_METHOD(ImportStatType15).Mark(byName);
    QUOR_METHOD(ImportStatType16).Mark(byName);
    QUOR_METHOD(ImportStatType17).Mark(byName);
    QUOR_METHOD(ImportStatType18).Mark(byName);
    QUOR_METHOD(ImportStatType19).Mark(byName);
    QUOR_METHOD(ImportStatType20).Mark(byName);
    QUOR_METHOD(ImportStatValue1);
    QUOR_METHOD(ImportStatValue2);
    QUOR_METHOD(ImportStatValue3);
    QUOR_METHOD(ImportStatValue4);
    QUOR_METHOD(ImportStatValue5);
    QUOR_METHOD(ImportStatValue6);
    QUOR_METHOD(ImportStatValue7);
    QUOR_METHOD(ImportStatValue8);
    QUOR_METHOD(ImportStatValue9);
    QUOR_METHOD(ImportStatValue10);
    QUOR_METHOD(ImportStatValue11);
    QUOR_METHOD(ImportStatValue12);
    QUOR_METHOD(ImportStatValue13);
    QUOR_METHOD(ImportStatValue14);
    QUOR_METHOD(ImportStatValue15);
    QUOR_METHOD(ImportStatValue16);
    QUOR_METHOD(ImportStatValue17);
    QUOR_METHOD(ImportStatValue18);
    QUOR_METHOD(ImportStatValue19);
    QUOR_METHOD(ImportStatValue20);
}

QUOR_REGISTER(UnitStatData) {
    QUOR_FIELDS(m_CoreStats);
    QUOR_METHOD(ImportHP);
    QUOR_METHOD(ImportDamage);
    QUOR_METHOD(ImportSpeed);
}

QUOR_REGISTER(GlobalStatData) {
    QUOR_FIELDS(m_Value1);
    QUOR_METHOD(ImportValue);
}

QUOR_REGISTER(GlobalStatDB) {}
QUOR_REGISTER(StatCatalogData) {}
QUOR_REGISTER(StatCatalog) {}

StatData::StatData() {
    m_Stats.reserve(STAT_COUNT_ARB);
}

Ref<AppliedStats> StatData::Apply() const {
    return AppliedStats::Create(m_ID, m_Stats);
}

void StatData::ApplyTo(AppliedStats& stats, AppliedStatMod::ModSource source) const {
    stats.AddStats(m_Stats, source);
}

// Type and value of one column arrive in separate calls, in either order, and meet at the same
// index. A first call with index 4 grows the list to 5 pairs and leaves 0 to 3 empty, so column
// numbers survive blank cells.
void StatData::ImportStatType(const Ref<SOStat>& statType, int index) {
    if (!statType) return;
    if (m_Stats.size() < static_cast<size_t>(index) + 1) m_Stats.resize(static_cast<size_t>(index) + 1);
    m_Stats[static_cast<size_t>(index)].StatType = statType;
}

void StatData::ImportStatValue(const std::string& statValue, int index) {
    // A blank cell neither grows the list nor overwrites the pair.
    if (statValue.empty()) return;
    if (m_Stats.size() < static_cast<size_t>(index) + 1) m_Stats.resize(static_cast<size_t>(index) + 1);
    m_Stats[static_cast<size_t>(index)].StatValue = TunableValue::CreateFromRawString(statValue);
}

// The first pair with the name wins, even if its value is zero, and hides the global row. Pairs
// with no stat asset are passed over. `value` is written on failure too, as zero.
bool StatData::TryGetRawValueInternal(std::string_view name, TunableValue& value) const {
    for (const StatPair& pair : m_Stats) {
        if (pair.StatType && pair.StatType->Name() == name) {
            value = pair.StatValue;
            return true;
        }
    }
    Ref<GlobalStatData> global;
    if (GlobalStatDB::Exists() && GlobalStatDB::TryGet(name, global)) {
        value = global->Value();
        return true;
    }
    value = TunableValue::ZERO;
    return false;
}

TunableValue StatData::GetRawValue(const SOStat& stat) const {
    TunableValue value;
    // The result matters here: a zero found in a row or the global table stands, and only a
    // missing name falls back to the asset's default.
    return TryGetRawValueInternal(stat.Name(), value) ? value : stat.GetDefaultValueRaw();
}

TunableValue StatData::GetRawValue(CoreUnitStat stat) const {
    TunableValue value;
    // The result can be ignored because a failed search has already set `value` to zero.
    TryGetRawValueInternal(CoreUnitStatExtentions::GetName(stat), value);
    return value;
}

UnitStatData::UnitStatData() : m_CoreStats(CORE_STAT_COUNT) {}

Ref<AppliedStats> UnitStatData::Apply() const {
    return AppliedStats::Create(m_ID, m_CoreStats, Stats());
}

TunableValue UnitStatData::GetRawValue(CoreUnitStat stat) const {
    for (const CoreStatPair& pair : m_CoreStats) {
        if (pair.StatType == stat) return pair.StatValue;
    }
    // The qualified call runs the base version; an unqualified one would call this override again
    // without end.
    return StatData::GetRawValue(stat);
}

void UnitStatData::ImportCoreStat(CoreUnitStat stat, const std::string& value) {
    // A row read back from a bundle keeps its length; only a fresh import counts its columns.
    if (m_ImportIndex >= CORE_STAT_COUNT) {
        throw engine::InvalidOperationException(Concat("UnitStatData holds at most ", CORE_STAT_COUNT,
                                                       " core stat columns; ", CoreUnitStatExtentions::GetName(stat),
                                                       " is dropped"));
    }
    // Pairs fill in call order, not by stat: HP and then MoveSpeed take 0 and 1. The same stat
    // twice takes two pairs, and `GetRawValue` reads the first.
    m_CoreStats[static_cast<size_t>(m_ImportIndex)] = {stat, TunableValue::CreateFromRawString(value)};
    ++m_ImportIndex;
}

void UnitStatData::OnDataPostImport() {
    // After three columns this resets pairs 3 to 9 and keeps the length, so no pair past the
    // import count holds an old value.
    for (size_t i = static_cast<size_t>(m_ImportIndex); i < m_CoreStats.size(); ++i) m_CoreStats[i] = {};
}

void GlobalStatData::ImportValue(const std::string& value) {
    m_Value1 = TunableValue::CreateFromRawString(value);
}

Ref<StatData> UnitStatDB::Get(std::string_view id) {
    Ref<StatData> data;
    TryGet(id, data);
    return data;
}

bool UnitStatDB::TryGet(std::string_view id, Ref<StatData>& data) {
    // Cleared first, so that a row the caller already held cannot pass for a find: the return
    // value tests this reference.
    data = nullptr;
    Ref<MobStatData> mob;
    Ref<ToonStatData> toon;
    if (MobStatDB::Exists() && MobStatDB::TryGet(id, mob)) {
        data = mob;
    } else if (ToonStatDB::Exists() && ToonStatDB::TryGet(id, toon)) {
        data = toon;
    }
    return !data.IsEmpty();
}
