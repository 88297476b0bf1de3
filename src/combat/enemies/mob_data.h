#pragma once

#include <string>
#include <vector>

#include "combat/stats/stat_data.h"
#include "combat/units/unit_data.h"

/// The row of a mob, a boss or a summoned unit.
class MobData : public UnitData {
    QUOR_TYPE(MobData);

public:
    /// The ultimate meter's points that a kill of this mob is worth.
    float UltimateValue() const { return m_UltimateValue; }
    /// What the mob costs against the budgets of encounters, waves and spawners.
    float EncounterCost() const { return m_EncounterCost; }

private:
    float m_UltimateValue = 0;
    float m_EncounterCost = 1;
};

class MobDB : public DataBaseBin<MobDB, MobData> {};

/// The stats of a mob: a unit's, with its rank and the weights of the health orbs it drops.
class MobStatData : public UnitStatData {
    QUOR_TYPE(MobStatData);

public:
    /// The mobs that `mobToCheck` spawns, as a chain through each row's `SpawnEnemy` while it names another mob row.
    static std::vector<std::string> GetDependencyMobIDs(const std::string& mobToCheck);

private:
    void ImportRank(const std::string& value) { ImportCoreStat(CoreUnitStat::MobRank, value); }
    void ImportHealthOrbWeightMin(const std::string& value) { ImportCoreStat(CoreUnitStat::HealthOrbWeightMin, value); }
    void ImportHealthOrbWeightMax(const std::string& value) { ImportCoreStat(CoreUnitStat::HealthOrbWeightMax, value); }
};

class MobStatDB : public DataBaseBin<MobStatDB, MobStatData> {};
