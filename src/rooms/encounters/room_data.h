#pragma once

#include <string>
#include <vector>

#include "data/tables/collection_table.h"
#include "data/tables/data_source.h"
#include "data/tables/data_table.h"
#include "rooms/encounters/room_properties.h"

class EncounterCollection;
class EncounterData;

/// A hand-made room: which layout it is built from, and its encounter from the legacy encounter tables.
class RoomLegacyData : public DataBin, public IRoomData, public virtual IDataValidate {
    QUOR_TYPE(RoomLegacyData);

public:
    std::string RoomLayoutID() const override { return m_RoomLayoutID; }
    /// A wave collection or an encounter collection; empty for a room without mobs.
    const std::string& EncounterID() const { return m_EncounterID; }
    /// Seconds a wave may run before the next may be released.
    int WaveTime() const { return m_WaveTime; }
    /// Whether the encounter names a wave collection.
    bool HasWaves() const;
    /// One encounter collection per wave: the collections of a wave collection in row order, the one encounter
    /// collection that the room names, or none.
    std::vector<Ref<EncounterCollection>> GetEncounterCollections() const;
    /// The rows of those collections, collection after collection.
    std::vector<Ref<EncounterData>> GetEncounters() const;

    /// A wave collection without waves, or encounters that cost more than the global limits allow.
    std::string OnDataValidate() override;

private:
    std::string m_RoomLayoutID;
    std::string m_EncounterID;
    int m_WaveTime = 0;
};

class RoomLegacyDB : public DataBaseBin<RoomLegacyDB, RoomLegacyData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};

/// A room made from a layout by the authoring tool, known by the layout's name.
class RoomGeneratedData : public DataBin, public IRoomData {
    QUOR_TYPE(RoomGeneratedData);

public:
    /// Its ID is the layout's name.
    std::string RoomLayoutID() const override { return ID(); }
};

/// The generated rooms. They exist only as the rows stored with the data: playing generates none.
class RoomGeneratedDB : public DataBaseBin<RoomGeneratedDB, RoomGeneratedData> {};

/// Feeds `RoomGeneratedDB`. Rooms are generated from layouts before the data is stored, so the step that runs with the
/// tables yields nothing.
class RoomGeneratedDataSource : public DataSource<RoomGeneratedDB> {
    QUOR_TYPE(RoomGeneratedDataSource);

public:
    void AddDependencies(TypeList& dependencies) override;

protected:
    DataStruct OnGenerateData(std::string& error) override;
};

/// One room that a room set may yield.
class RoomSetData : public DataBin, public virtual IDataCollectionItem {
    QUOR_TYPE(RoomSetData);

public:
    const std::string& CollectionID() const override { return m_RoomSetID; }
    const std::string& RoomSetId() const { return m_RoomSetID; }
    const std::string& RoomID() const { return m_RoomID; }
    int Weight() const { return m_Weight; }

private:
    std::string m_RoomSetID;
    std::string m_RoomID;
    int m_Weight = 0;
};

using RoomSetCollection = DataCollection<RoomSetData>;
using RoomSetCollections = DataCollections<RoomSetCollection>;

/// The sets that a chapter's room list draws from. No set names a room twice, and each has some weight.
class RoomSetDataDB : public DataBaseWithCollectionBin<RoomSetDataDB, RoomSetData>, public virtual IDataValidate {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
    std::string OnDataValidate() override;
};

/// Finds a room in either room table.
class RoomDB {
public:
    /// The legacy table first, then the generated one. An empty ID finds nothing.
    static bool TryGet(std::string_view id, Ref<IRoomData>& room);
    /// A miss is a developer error.
    static Ref<IRoomData> Get(std::string_view id);
    static bool Contains(std::string_view id);
    /// The ID of a room of either table.
    static std::string IDOf(const IRoomData& room);
    /// Every legacy room in table order, then every generated one.
    static std::vector<Ref<IRoomData>> GetAllRoomData();
};
