/*
 * Registers the legacy encounter and wave tables with their source workbook and key checks, and
 * computes what an encounter can cost at most. Wave rows name encounters and encounter rows name
 * mobs.
 */
#include "rooms/encounters/encounter_data.h"

#include <algorithm>

#include "combat/enemies/mob_data.h"
#include "data/authoring/validate_attributes.h"
#include "engine/base/containers.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(EncounterData) {
    QUOR_FIELD(m_EncounterID);
    QUOR_FIELD(m_SpawnerID);
    QUOR_FIELD(m_EnemyID).Mark(Data::Validate::String::ForeignKey<MobDB>());
    QUOR_FIELDS(m_Weight, m_Max);
}

QUOR_REGISTER(EncounterCollection) {}

QUOR_REGISTER(EncounterDataDB) {
    type.Mark(DatabaseSourceAttribute{"RoomData.xlsx"});
}

QUOR_REGISTER(WaveData) {
    QUOR_FIELD(m_WaveID);
    QUOR_FIELD(m_EncounterID).Mark(Data::Validate::String::ForeignKey<EncounterDataDB>());
}

QUOR_REGISTER(WaveDataDB) {
    type.Mark(DatabaseSourceAttribute{"RoomData.xlsx"});
}

Ref<MobData> EncounterData::Enemy() const {
    return MobDB::Get(m_EnemyID);
}

// With rows of 2 x 3 and 4 x 1 for one spawner ID and 5 x 2 for another, the result is 6 + 10 =
// 16.
float EncounterCollection::CalculateCost() const {
    OrderedMap<std::string, float> largest;
    for (const Ref<EncounterData>& row : List()) {
        const float cost = row->Enemy()->EncounterCost() * static_cast<float>(row->Max());
        auto [entry, added] = largest.try_emplace(row->SpawnerID(), cost);
        if (!added) entry.value() = std::max(entry->second, cost);
    }
    float total = 0;
    for (const auto& [spawnerID, cost] : largest) total += cost;
    return total;
}

// The enemy IDs are foreign keys into MobDB, so their check depends on that table.
void EncounterDataDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<MobDB>());
}

// Likewise for the encounter IDs of the waves.
void WaveDataDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<EncounterDataDB>());
}
