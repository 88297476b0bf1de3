#include "combat/enemies/mob_data.h"

#include <algorithm>

#include "engine/reflect/register.h"

QUOR_REGISTER(MobData) {
    QUOR_FIELDS(m_UltimateValue, m_EncounterCost);
}

QUOR_REGISTER(MobDB) {}

QUOR_REGISTER(MobStatData) {
    QUOR_METHOD(ImportRank);
    QUOR_METHOD(ImportHealthOrbWeightMin);
    QUOR_METHOD(ImportHealthOrbWeightMax);
}

QUOR_REGISTER(MobStatDB) {}

std::vector<std::string> MobStatData::GetDependencyMobIDs(const std::string& mobToCheck) {
    std::vector<std::string> ids;
    Ref<MobStatData> row;
    std::string current = mobToCheck;
    while (MobStatDB::TryGet(current, row)) {
        const std::string next = row->GetRawValue(CoreUnitStat::SpawnEnemy).StringValue();
        // A chain that comes back to a mob it has passed stops there.
        if (next.empty() || next == mobToCheck || std::ranges::find(ids, next) != ids.end()) break;
        if (!MobStatDB::TryGet(next, row)) break;
        ids.push_back(next);
        current = next;
    }
    return ids;
}
