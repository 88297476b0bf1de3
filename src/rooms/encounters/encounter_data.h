#pragma once

#include <string>

#include "data/tables/collection_table.h"

class MobData;

/// One candidate mob for the legacy spawners of one spawner ID, in one encounter.
class EncounterData : public DataBin, public virtual IDataCollectionItem {
    QUOR_TYPE(EncounterData);

public:
    const std::string& CollectionID() const override { return m_EncounterID; }
    const std::string& EncounterID() const { return m_EncounterID; }
    /// The name of the spawner-ID asset whose spawners this row fills.
    const std::string& SpawnerID() const { return m_SpawnerID; }
    const std::string& EnemyID() const { return m_EnemyID; }
    /// The mob row; a missing one is an error.
    Ref<MobData> Enemy() const;
    /// Among the rows of the same spawner ID.
    float Weight() const { return m_Weight; }
    /// How many spawners of that ID receive the mob in one wave.
    int Max() const { return m_Max; }

private:
    std::string m_EncounterID;
    std::string m_SpawnerID;
    std::string m_EnemyID;
    float m_Weight = 0;
    int m_Max = 0;
};

/// The rows of one legacy encounter, in row order.
class EncounterCollection : public DataCollection<EncounterData> {
    QUOR_TYPE(EncounterCollection);

public:
    /// The sum, over the spawner IDs, of the largest enemy cost times maximum among that ID's rows: a wave chooses one
    /// row per spawner ID.
    float CalculateCost() const;
};

class EncounterDataDB : public DataBaseWithCollectionBin<EncounterDataDB, EncounterData, EncounterCollection> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};

/// One wave of a legacy wave room: the encounter that the wave releases.
class WaveData : public DataBin, public virtual IDataCollectionItem {
    QUOR_TYPE(WaveData);

public:
    const std::string& CollectionID() const override { return m_WaveID; }
    const std::string& WaveID() const { return m_WaveID; }
    const std::string& EncounterID() const { return m_EncounterID; }

private:
    std::string m_WaveID;
    std::string m_EncounterID;
};

using WaveDataCollection = DataCollection<WaveData>;
using WaveDataCollections = DataCollections<WaveDataCollection>;

/// The waves of each legacy wave room, in row order.
class WaveDataDB : public DataBaseWithCollectionBin<WaveDataDB, WaveData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};
