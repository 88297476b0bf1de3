/*
 * Ties rooms to their layouts and encounters, and checks the tables that describe them. A legacy
 * room's encounter ID is resolved on demand, first as a wave collection and then as a single
 * encounter collection, and both the cost check and the row listing go through that one lookup.
 * Room sets name rooms by ID, and the `RoomDB` functions let callers look such an ID up without
 * knowing which of the two room tables holds it. The validators return an empty string when they
 * find nothing to report.
 */
#include "rooms/encounters/room_data.h"

#include "combat/enemies/mob_data.h"
#include "core/logging/debug_util.h"
#include "data/authoring/validate_attributes.h"
#include "data/values/global_tunables.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "rooms/encounters/encounter_data.h"
#include "rooms/encounters/room_layout_data.h"
#include "run/chapters/chapter_data.h"
#include "run/chapters/chapter_room_list.h"

QUOR_REGISTER(RoomLegacyData) {
    QUOR_FIELD(m_RoomLayoutID).Mark(Data::Validate::String::AssetExistsAttribute(TypeOf<RoomLayoutData>()));
    QUOR_FIELDS(m_EncounterID, m_WaveTime);
}

QUOR_REGISTER(RoomLegacyDB) {
    type.Mark(DatabaseSourceAttribute{"RoomData.xlsx"});
}

QUOR_REGISTER(RoomGeneratedData) {}

QUOR_REGISTER(RoomGeneratedDB) {
    type.Mark(DatabaseSourceAttribute{"RoomData.xlsx"});
}

QUOR_REGISTER(RoomGeneratedDataSource) {}

bool RoomLegacyData::HasWaves() const {
    return !m_EncounterID.empty() && WaveDataDB::ContainsCollection(m_EncounterID);
}

// The wave table is asked first, so an ID present in both tables counts as waves, in agreement
// with `HasWaves`.
std::vector<Ref<EncounterCollection>> RoomLegacyData::GetEncounterCollections() const {
    std::vector<Ref<EncounterCollection>> collections;
    if (m_EncounterID.empty()) return collections;
    Ref<WaveDataCollection> waves;
    Ref<EncounterCollection> single;
    if (WaveDataDB::TryGetCollection(m_EncounterID, waves)) {
        // Each wave adds one entry, so index 2 is the third wave's collection; the callers here
        // test an entry for null before using it.
        for (const Ref<WaveData>& wave : waves->List())
            collections.push_back(EncounterDataDB::GetCollection(wave->EncounterID()));
    } else if (EncounterDataDB::TryGetCollection(m_EncounterID, single)) {
        collections.push_back(single);
    }
    return collections;
}

std::vector<Ref<EncounterData>> RoomLegacyData::GetEncounters() const {
    std::vector<Ref<EncounterData>> rows;
    for (const Ref<EncounterCollection>& collection : GetEncounterCollections()) {
        if (collection) rows.insert(rows.end(), collection->List().begin(), collection->List().end());
    }
    return rows;
}

std::string RoomLegacyData::OnDataValidate() {
    Ref<WaveDataCollection> waves;
    // This check precedes the exemption below, so a grandfathered room still fails for an empty
    // wave collection.
    if (WaveDataDB::TryGetCollection(m_EncounterID, waves) && waves->Count() == 0)
        return Concat("Wave encounter ", m_EncounterID, " has zero waves");
    if (ChapterDataDB::EditorIsRoomGrandfathered(ID())) return {};
    const bool hasWaves = HasWaves();
    // The limit applies to each collection alone, not to their sum: with a wave limit of 50, waves
    // costing 40 and 50 pass, while one of 51 is reported.
    const float limit = static_cast<float>(hasWaves ? GlobalTunableDB::MaxSingleWaveEncounterCost()
                                                    : GlobalTunableDB::MaxEncounterCost());
    std::string lines;
    for (const Ref<EncounterCollection>& collection : GetEncounterCollections()) {
        if (!collection) continue;
        const float cost = collection->CalculateCost();
        if (cost <= limit) continue;
        if (!lines.empty()) lines += "\n";
        lines += Concat(
            "Room '", ID(), "' has ", hasWaves ? "wave" : "encounter", " '", collection->CollectionID(), "' with ",
            Format("Total Cost ({0}) exceeds Max {1} Encounter Cost ({2})", cost, hasWaves ? "Wave" : "", limit));
    }
    return lines;
}

void RoomLegacyDB::AddValidationDependencies(TypeList& dependencies) {
    for (const engine::Type* table :
         {&TypeOf<ChapterDataDB>(), &TypeOf<ChapterRoomListDataDB>(), &TypeOf<RoomSetDataDB>(),
          &TypeOf<GlobalTunableDB>(), &TypeOf<EncounterDataDB>(), &TypeOf<WaveDataDB>(), &TypeOf<MobDB>()})
        dependencies.push_back(table);
}

void RoomGeneratedDataSource::AddDependencies(TypeList& dependencies) {
    for (const engine::Type* table :
         {&TypeOf<ChapterRoomListDataDB>(), &TypeOf<RoomSetDataDB>(), &TypeOf<RoomLegacyDB>(), &TypeOf<ChapterDataDB>(),
          &TypeOf<GlobalTunableDB>(), &TypeOf<MobSetDB>()})
        dependencies.push_back(table);
}

RoomGeneratedDataSource::DataStruct RoomGeneratedDataSource::OnGenerateData(std::string&) {
    // Rooms are generated from layouts by the layout tools, before the data is stored; nothing is made here.
    OrderedMap<std::string, Ref<RoomGeneratedData>> generated;
    DataStruct rows;
    for (const auto& [id, row] : generated) rows.push_back(row);
    return rows;
}

QUOR_REGISTER(RoomSetData) {
    QUOR_FIELD(m_RoomSetID);
    QUOR_FIELD(m_RoomID).Mark(Data::Validate::String::ForeignKey<RoomLegacyDB, RoomGeneratedDB>());
    QUOR_FIELD(m_Weight);
}

QUOR_REGISTER(RoomSetDataDB) {
    type.Mark(DatabaseSourceAttribute{"RoomData.xlsx"});
}

void RoomSetDataDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<RoomLegacyDB>());
    dependencies.push_back(&TypeOf<RoomGeneratedDB>());
}

// Stops at the first set that fails, so one run reports at most one problem.
std::string RoomSetDataDB::OnDataValidate() {
    for (const auto& set : GetCollections()) {
        // Made anew for each set: a room may appear in several sets, but only once in each.
        OrderedSet<std::string> rooms;
        // Summed in 64 bits so that large `int` weights do not overflow; weights 0 and 3 pass, 0
        // and 0 do not, and neither does a set without rows.
        int64_t weight = 0;
        for (const Ref<RoomSetData>& row : *set) {
            if (!rooms.insert(row->RoomID()).second)
                return Concat("Room Set ", set->CollectionID(), " contains duplicate Room ID ", row->RoomID());
            weight += row->Weight();
        }
        if (weight == 0)
            return Concat("Room Set ", set->CollectionID(), " must have at least one room with non zero weight");
    }
    return {};
}

bool RoomDB::TryGet(std::string_view id, Ref<IRoomData>& room) {
    // Cleared first, so a miss leaves null rather than the caller's earlier room, and the return
    // value can be read from it.
    room = nullptr;
    if (id.empty()) return false;
    Ref<RoomLegacyData> legacy;
    Ref<RoomGeneratedData> generated;
    if (RoomLegacyDB::TryGet(id, legacy)) {
        room = legacy;
    } else if (RoomGeneratedDB::TryGet(id, generated)) {
        room = generated;
    }
    return static_cast<bool>(room);
}

std::vector<Ref<IRoomData>> RoomDB::GetAllRoomData() {
    std::vector<Ref<IRoomData>> rooms;
    for (const Ref<RoomLegacyData>& row : RoomLegacyDB::GetValues()) rooms.push_back(row);
    for (const Ref<RoomGeneratedData>& row : RoomGeneratedDB::GetValues()) rooms.push_back(row);
    return rooms;
}

Ref<IRoomData> RoomDB::Get(std::string_view id) {
    Ref<IRoomData> room;
    // If `DevException` returns, the caller receives null.
    if (!TryGet(id, room))
        Core::DebugUtil::DevException(Concat("RoomDB.Get() ", id, " doesn't exist in RoomLegacyDB or RoomGeneratedDB"));
    return room;
}

bool RoomDB::Contains(std::string_view id) {
    Ref<IRoomData> room;
    return TryGet(id, room);
}

std::string RoomDB::IDOf(const IRoomData& room) {
    // `IRoomData` declares no ID, so the cast crosses to the table row side of the object; a room
    // that is not a table row yields an empty string.
    const auto* row = dynamic_cast<const IDataDictItem*>(&room);
    return row ? row->ID() : std::string();
}
