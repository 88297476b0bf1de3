#pragma once

#include <string>
#include <vector>

#include "data/tables/collection_table.h"
#include "data/tables/data_table.h"
#include "rooms/encounters/room_properties.h"

/// A room of the room table: which layout it is built from, and its encounter.
class RoomLegacyData : public DataBin, public IRoomData {
    QUOR_TYPE(RoomLegacyData);

public:
    std::string RoomLayoutID() const override { return m_RoomLayoutID; }
    /// A wave collection or an encounter collection; empty for a room without mobs.
    const std::string& EncounterID() const { return m_EncounterID; }
    int WaveTime() const { return m_WaveTime; }
    // TODO(rooms/encounters): HasWaves, GetEncounterCollections and GetEncounters, with the encounter and wave tables.

private:
    std::string m_RoomLayoutID;
    std::string m_EncounterID;
    int m_WaveTime = 0;
};

class RoomLegacyDB : public DataBaseBin<RoomLegacyDB, RoomLegacyData> {};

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

/// The sets that a chapter's room list draws from. No set names a room twice, and each has some weight.
class RoomSetDataDB : public DataBaseWithCollectionBin<RoomSetDataDB, RoomSetData>, public virtual IDataValidate {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
    std::string OnDataValidate() override;
};

/// Finds a room in either room table.
class RoomDB {
public:
    /// An empty ID finds nothing.
    static bool TryGet(std::string_view id, Ref<IRoomData>& room);
    /// A miss is a developer error.
    static Ref<IRoomData> Get(std::string_view id);
    static bool Contains(std::string_view id);
    /// The ID of a room of either table.
    static std::string IDOf(const IRoomData& room);
    // TODO(rooms/encounters): RoomGeneratedDB, the rooms made from layouts, which TryGet tries after the legacy ones.
};
