#pragma once

#include <string>
#include <vector>

#include "combat/enemies/movement_state_behaviour.h"
#include "combat/stats/stat_data.h"
#include "combat/units/unit_data.h"
#include "data/tables/collection_table.h"

/// How big a unit is, for requirements.
enum class UnitSize { Small, Medium, Large, Morvek };

class MobStatData;

/// The row of a mob, a boss or a summoned unit.
class MobData : public UnitData, public virtual IDataValidate {
    QUOR_TYPE(MobData);

public:
    /// Which of the room's dispensers a kill of this mob rolls.
    enum class DispenserTypeEnum { None, Mob, MiniBoss, FinalBoss };

    /// The ultimate meter's points that a kill of this mob is worth.
    float UltimateValue() const { return m_UltimateValue; }
    MovementStateBehaviour::MovementStates StartingMovementState() const { return m_StartingMovementState; }
    DispenserTypeEnum DispenserType() const { return m_DispenserType; }
    /// What the mob costs against encounter, wave and spawner budgets.
    float EncounterCost() const { return m_EncounterCost; }
    UnitSize Size() const { return m_Size; }
    /// The ID of its `MobTypeData` row.
    const std::string& MobType() const { return m_MobType; }
    /// The stat row of the same ID; a missing one is an error.
    Ref<MobStatData> Stats() const;

    /// "No stat data", or the first property group that the row names none of.
    std::string OnDataValidate() override;

private:
    float m_UltimateValue = 0;
    MovementStateBehaviour::MovementStates m_StartingMovementState = MovementStateBehaviour::MovementStates::None;
    DispenserTypeEnum m_DispenserType = DispenserTypeEnum::None;
    float m_EncounterCost = 1;
    UnitSize m_Size = UnitSize::Small;
    std::string m_MobType;
};

class MobDB : public DataBaseBin<MobDB, MobData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};

/// The stats of a mob: a unit's, with its rank and the weights of the health orbs it drops.
class MobStatData : public UnitStatData {
    QUOR_TYPE(MobStatData);

public:
    /// The mobs that `mobToCheck` spawns, as a chain through each row's `SpawnEnemy` while it names another mob row.
    /// A chain that comes back to a mob it has passed is an error of the data, and stops there.
    static std::vector<std::string> GetDependencyMobIDs(const std::string& mobToCheck);

private:
    void ImportRank(const std::string& value) { ImportCoreStat(CoreUnitStat::MobRank, value); }
    void ImportHealthOrbWeightMin(const std::string& value) { ImportCoreStat(CoreUnitStat::HealthOrbWeightMin, value); }
    void ImportHealthOrbWeightMax(const std::string& value) { ImportCoreStat(CoreUnitStat::HealthOrbWeightMax, value); }
};

class MobStatDB : public DataBaseBin<MobStatDB, MobStatData> {};

/// A family of mobs, by which packs are grouped and requirements test.
class MobTypeData : public DataBin {
    QUOR_TYPE(MobTypeData);

public:
    /// The type's display name, localised.
    std::string TypeNameLoc() const;

private:
    std::string m_TypeNameLoc;
};

class MobTypeDB : public DataBaseBin<MobTypeDB, MobTypeData> {};

class MobSetCollection;

/// One mob of a named set that encounters draw from.
class MobSetData : public DataBin, public virtual IDataCollectionItem {
    QUOR_TYPE(MobSetData);

public:
    const std::string& CollectionID() const override { return m_SetID; }
    const std::string& MobID() const { return m_MobID; }
    /// The mob row; a missing one is an error.
    Ref<::MobData> MobData() const;

    using Collection = MobSetCollection;

private:
    std::string m_MobID;
    std::string m_SetID;
};

/// The mobs of a set, in row order.
class MobSetCollection : public DataCollection<MobSetData> {
    QUOR_TYPE(MobSetCollection);

public:
    std::vector<Ref<MobData>> GetMobs() const;
};

class MobSetDB : public DataBaseWithCollectionAndDictionaryBin<MobSetDB, MobSetData, MobSetCollection> {
public:
    /// The mobs of that set, or every mob of the mob table when there is no such set.
    static std::vector<Ref<MobData>> GetMobSetOrDefaultList(std::string_view mobSetID);
    void AddValidationDependencies(TypeList& dependencies) override;
};
