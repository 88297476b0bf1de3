/*
 * Registers the mob tables' rows and answers questions that span several of them. A mob and its
 * stats are separate rows joined by the same ID, and sets refer to mobs by ID. Spawn chains are
 * followed through the stat rows by one helper, which serves both the validation of a mob and the
 * list of mobs it depends on.
 */
#include "combat/enemies/mob_data.h"

#include <algorithm>
#include <array>

#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "engine/base/format.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/register.h"

QUOR_ENUM(MobData::DispenserTypeEnum, None, Mob, MiniBoss, FinalBoss);
QUOR_ENUM(UnitSize, Small, Medium, Large, Morvek);

QUOR_REGISTER(MobData) {
    QUOR_FIELDS(m_UltimateValue, m_StartingMovementState, m_DispenserType, m_EncounterCost, m_Size, m_MobType);
}

QUOR_REGISTER(MobDB) {}

QUOR_REGISTER(MobStatData) {
    QUOR_METHOD(ImportRank);
    QUOR_METHOD(ImportHealthOrbWeightMin);
    QUOR_METHOD(ImportHealthOrbWeightMax);
}

QUOR_REGISTER(MobStatDB) {}

QUOR_REGISTER(MobTypeData) {
    QUOR_FIELD(m_TypeNameLoc).Mark(LocUtil::LocKeyAttribute{});
}

QUOR_REGISTER(MobTypeDB) {}

QUOR_REGISTER(MobSetData) {
    QUOR_FIELDS(m_MobID, m_SetID);
}

QUOR_REGISTER(MobSetCollection) {}
QUOR_REGISTER(MobSetDB) {}

namespace {
// Declared ahead because `OnDataValidate` uses it before its definition further down.
std::vector<std::string> SpawnChain(const std::string& mobToCheck, std::string& cycle);
}

Ref<MobStatData> MobData::Stats() const {
    return MobStatDB::Get(ID());
}

// Reports the first problem only; an empty string means that the row passed. The stat row is
// checked first because `SpawnChain` gives an empty chain and no cycle for a mob without one.
std::string MobData::OnDataValidate() {
    Ref<MobStatData> stats;
    if (!MobStatDB::TryGet(ID(), stats)) return "No stat data";
    std::string cycle;
    SpawnChain(ID(), cycle);
    if (!cycle.empty()) return Concat("SpawnEnemy comes back to ", cycle, ": the mob would never finish loading");
    static constexpr std::array<std::array<UnitProperty, 2>, 3> groups{{
        {UnitProperty::Melee, UnitProperty::Ranged},
        {UnitProperty::Boss, UnitProperty::Mob},
        {UnitProperty::Focuser, UnitProperty::Disruptor},
    }};
    for (const auto& group : groups) {
        if (HasProperties(group[0] | group[1])) continue;
        return Concat("Property columns must contain at least one of the following: ", engine::EnumName(group[0]), ", ",
                      engine::EnumName(group[1]));
    }
    return {};
}

void MobDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<MobTypeDB>());
    dependencies.push_back(&TypeOf<MobStatDB>());
}

namespace {

/// The spawn chain of a mob; `cycle` is the mob that it came back to, or empty.
std::vector<std::string> SpawnChain(const std::string& mobToCheck, std::string& cycle) {
    std::vector<std::string> ids;
    cycle.clear();
    Ref<MobStatData> row;
    if (!MobStatDB::TryGet(mobToCheck, row)) return ids;
    while (true) {
        const std::string next = row->GetRawValue(CoreUnitStat::SpawnEnemy).StringValue();
        // `TryGet` also moves `row` on to the next mob, which the following round reads. An ID
        // without a stat row ends the chain quietly and is left out.
        if (next.empty() || !MobStatDB::TryGet(next, row)) break;
        // The data has no cycles; one that slipped in would load for ever, so it ends at the mob it came back to.
        if (next == mobToCheck || std::ranges::find(ids, next) != ids.end()) {
            cycle = next;
            break;
        }
        ids.push_back(next);
    }
    return ids;
}

} // namespace

// A cycle is logged, but the mobs found before it are still returned.
std::vector<std::string> MobStatData::GetDependencyMobIDs(const std::string& mobToCheck) {
    std::string cycle;
    std::vector<std::string> ids = SpawnChain(mobToCheck, cycle);
    if (!cycle.empty())
        Core::DebugUtil::Error("MobStatData.GetDependencyMobIDs() ", mobToCheck, " spawns back to ", cycle);
    return ids;
}

std::string MobTypeData::TypeNameLoc() const {
    return LocUtil::Localize(m_TypeNameLoc);
}

Ref<MobData> MobSetData::MobData() const {
    return MobDB::Get(m_MobID);
}

// Gives one entry per row, so a mob listed twice in the set appears twice.
std::vector<Ref<MobData>> MobSetCollection::GetMobs() const {
    std::vector<Ref<MobData>> mobs;
    for (const Ref<MobSetData>& row : List()) mobs.push_back(row->MobData());
    return mobs;
}

std::vector<Ref<MobData>> MobSetDB::GetMobSetOrDefaultList(std::string_view mobSetID) {
    Ref<MobSetCollection> set;
    // A set that exists is used as it is, even when it has no rows; only an unknown ID gives the
    // whole table.
    if (TryGetCollection(mobSetID, set)) return set->GetMobs();
    return MobDB::GetValues();
}

void MobSetDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<MobDB>());
}
