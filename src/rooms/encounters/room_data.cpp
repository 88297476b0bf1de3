#include "rooms/encounters/room_data.h"

#include "core/logging/debug_util.h"
#include "data/authoring/validate_attributes.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(RoomLegacyData) {
    QUOR_FIELDS(m_RoomLayoutID, m_EncounterID, m_WaveTime);
}

QUOR_REGISTER(RoomLegacyDB) {
    type.Mark(DatabaseSourceAttribute{"RoomData.xlsx"});
}

QUOR_REGISTER(RoomSetData) {
    QUOR_FIELD(m_RoomSetID);
    QUOR_FIELD(m_RoomID).Mark(Data::Validate::String::ForeignKey<RoomLegacyDB>());
    QUOR_FIELD(m_Weight);
}

QUOR_REGISTER(RoomSetDataDB) {
    type.Mark(DatabaseSourceAttribute{"RoomData.xlsx"});
}

void RoomSetDataDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<RoomLegacyDB>());
}

std::string RoomSetDataDB::OnDataValidate() {
    for (const auto& set : GetCollections()) {
        OrderedSet<std::string> rooms;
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
    Ref<RoomLegacyData> legacy;
    room = RoomLegacyDB::TryGet(id, legacy) ? legacy : nullptr;
    return static_cast<bool>(room);
}

Ref<IRoomData> RoomDB::Get(std::string_view id) {
    Ref<IRoomData> room;
    if (!TryGet(id, room))
        Core::DebugUtil::DevException(Concat("RoomDB.Get() ", id, " doesn't exist in RoomLegacyDB or RoomGeneratedDB"));
    return room;
}

bool RoomDB::Contains(std::string_view id) {
    Ref<IRoomData> room;
    return TryGet(id, room);
}

std::string RoomDB::IDOf(const IRoomData& room) {
    const auto* row = dynamic_cast<const IDataDictItem*>(&room);
    return row ? row->ID() : std::string();
}
