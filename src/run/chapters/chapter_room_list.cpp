/*
 * Resolves and checks what the room slots of a chapter refer to. A slot keeps plain IDs, and the
 * accessors look them up in the item, room, mob and loot tables at each call, so nothing is cached
 * here. RoomID is tried as a room set first and taken as a single room otherwise; GetAllRoomIDs
 * and PossibleRoomsCount make that choice, and GetAllRooms, GetAllMobData and the list check build
 * on it. Validation works on two levels: a row checks its own references, and the database checks
 * the rows of a list against each other.
 */
#include "run/chapters/chapter_room_list.h"

#include "core/logging/debug_util.h"
#include "data/authoring/validate_attributes.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "items/dispensers/item_dispenser_data.h"
#include "rooms/encounters/encounter_data.h"
#include "rooms/encounters/room_data.h"
#include "rooms/encounters/wave_ability_selection.h"
#include "rooms/exits/room_endcap.h"
#include "rooms/skins/room_item_skin.h"
#include "run/loot/chapter_room_loot_modifier.h"

Ref<ItemDispenserData> ChapterRoomListData::RoomCompleteDispenser() const {
    return ItemDispenserDB::GetOrDefault(m_RoomCompleteDispenser);
}

Ref<ItemDispenserData> ChapterRoomListData::MobDispenser() const {
    return ItemDispenserDB::GetOrDefault(m_MobDispenser);
}

Ref<ItemDispenserData> ChapterRoomListData::MiniBossDispenser() const {
    return ItemDispenserDB::GetOrDefault(m_MiniBossDispenser);
}

Ref<ItemDispenserData> ChapterRoomListData::FinalBossDispenser() const {
    return ItemDispenserDB::GetOrDefault(m_FinalBossDispenser);
}

Ref<ItemDispenserData> ChapterRoomListData::PuzzleDispenser() const {
    return ItemDispenserDB::GetOrDefault(m_PuzzleDispenser);
}

bool ChapterRoomListData::TryGetChapterRoomLootCollection(
    Ref<DataCollection<ChapterRoomLootModifierData>>& rows) const {
    return ChapterRoomLootModifierDB::TryGetCollection(m_ChapterRoomLootModGroupID, rows);
}

bool ChapterRoomListData::TryGetPuzzleDispenser(Ref<ItemDispenserData>& dispenser) const {
    return ItemDispenserDB::TryGet(m_PuzzleDispenser, dispenser);
}

// Mobs of other kinds get null, and so may the listed kinds when the slot names no dispenser, so
// callers must check the result.
Ref<ItemDispenserData> ChapterRoomListData::TryGetLootDispenserForMob(DispenserTypeEnum kind) const {
    switch (kind) {
        case DispenserTypeEnum::Mob: return MobDispenser();
        case DispenserTypeEnum::MiniBoss: return MiniBossDispenser();
        case DispenserTypeEnum::FinalBoss: return FinalBossDispenser();
        default: return nullptr;
    }
}

// The ID comes back unchecked when it names no set, so the result may hold an ID that no room has;
// GetAllRooms drops those.
std::vector<std::string> ChapterRoomListData::GetAllRoomIDs() const {
    Ref<RoomSetCollection> set;
    if (!RoomSetDataDB::TryGetCollection(m_RoomID, set)) return {m_RoomID};
    std::vector<std::string> ids;
    for (const Ref<RoomSetData>& row : *set) ids.push_back(row->RoomID());
    return ids;
}

// Zero doubles as the sign for "not a set", which GetAllRooms and the list check rely on.
int ChapterRoomListData::PossibleRoomsCount() const {
    Ref<RoomSetCollection> set;
    return RoomSetDataDB::TryGetCollection(m_RoomID, set) ? set->Count() : 0;
}

void ChapterRoomListData::GetAllRooms(std::vector<Ref<IRoomData>>& rooms, const OrderedSet<std::string>& used) const {
    rooms.clear();
    const bool isSet = PossibleRoomsCount() > 0;
    for (const std::string& id : GetAllRoomIDs()) {
        Ref<IRoomData> room;
        // The used IDs count for sets alone: with A, B and C in the set and B used, A and C
        // remain, while a slot that names B directly still gets B.
        if ((!isSet || !used.contains(id)) && RoomDB::TryGet(id, room)) rooms.push_back(room);
    }
}

// Gathers mobs from the encounters of the rooms and from the slot's mob set. Duplicates stay in
// the list, so a mob met in two encounters appears twice.
std::vector<Ref<MobData>> ChapterRoomListData::GetAllMobData() const {
    std::vector<Ref<MobData>> mobs;
    std::vector<Ref<IRoomData>> rooms;
    // Nothing is passed as used, because which rooms of the set earlier slots will take is not
    // known here.
    GetAllRooms(rooms, {});
    for (const Ref<IRoomData>& room : rooms) {
        const auto legacy = Cast<RoomLegacyData>(room);
        // Rooms of another type carry no encounter list to read, so they add nothing.
        if (!legacy) continue;
        for (const Ref<EncounterData>& encounter : legacy->GetEncounters()) {
            mobs.push_back(encounter->Enemy());
            // An enemy can bring further mobs with it, and these have no encounter row of their
            // own.
            for (const std::string& id : MobStatData::GetDependencyMobIDs(encounter->EnemyID()))
                mobs.push_back(MobDB::Get(id));
        }
    }
    Ref<MobSetCollection> set;
    if (TryGetMobSet(set)) {
        for (const Ref<MobData>& mob : set->GetMobs()) mobs.push_back(mob);
    }
    return mobs;
}

// Returns the first problem found as text, or an empty string when the row passes.
std::string ChapterRoomListData::OnDataValidate() {
    // The stored value is the difference from 1, so -0.25 means 0.75 of the budget; above 0 or
    // below -1 the accessor would leave its range of 0 to 1.
    if (m_MobBudgetPercent > 0 || m_MobBudgetPercent < -1) {
        return m_ID + " MobBudgetPercent should be in the range of 0 to -1";
    }
    if (!RoomDB::Contains(m_RoomID) && !RoomSetDataDB::ContainsCollection(m_RoomID))
        return Concat(m_ID, " RoomID ", m_RoomID, " names no room and no room set");
    // Blank is allowed here and for the wave ability group; a filled-in ID must lead to at least
    // an existing collection.
    if (!m_ChapterRoomLootModGroupID.empty() &&
        !ChapterRoomLootModifierDB::ContainsCollection(m_ChapterRoomLootModGroupID))
        return Concat(m_ID, " ChapterRoomLootModGroupID ", m_ChapterRoomLootModGroupID, " names no loot modifiers");
    if (!m_WaveAbilitySelectionGroupID.empty() &&
        !WaveAbilitySelectionGroupDB::ContainsCollection(m_WaveAbilitySelectionGroupID))
        return Concat(m_ID, " WaveAbilitySelectionGroupID ", m_WaveAbilitySelectionGroupID,
                      " names no wave ability selection group");
    return {};
}

// The row and list checks look into these tables, so they have to be named as dependencies of this
// one.
void ChapterRoomListDataDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<ItemDispenserDB>());
    dependencies.push_back(&TypeOf<ChapterRoomLootModifierDB>());
    dependencies.push_back(&TypeOf<RoomLegacyDB>());
    dependencies.push_back(&TypeOf<RoomGeneratedDB>());
    dependencies.push_back(&TypeOf<RoomSetDataDB>());
    dependencies.push_back(&TypeOf<WaveAbilitySelectionGroupDB>());
}

// Counts per list how many rows draw from each set. Since a drawn room is not offered again, three
// rows on a set of two rooms would leave the third without one, and that list is reported.
std::string ChapterRoomListDataDB::OnDataValidate() {
    for (const auto& list : GetCollections()) {
        OrderedMap<std::string, int> draws;
        for (const Ref<ChapterRoomListData>& row : *list) {
            // Rows with a single room are left out, as they may repeat freely.
            if (row->PossibleRoomsCount() > 0) ++draws[row->RoomID()];
        }
        for (const auto& [set, count] : draws) {
            const int rooms = RoomSetDataDB::GetCollectionCount(set);
            if (rooms < count)
                return Format("{0} RoomID {1} has {2} distinct rooms, but {3} rows of the list draw from it",
                              list->CollectionID(), set, rooms, count);
        }
    }
    return {};
}

QUOR_REGISTER(ChapterRoomListData) {
    const auto dispenser = Data::Validate::String::ForeignKey<ItemDispenserDB>(Data::Blanks::Allowed);
    // RoomID gets no foreign key mark, because it may point into either of two tables;
    // OnDataValidate of the row tests both.
    QUOR_FIELDS(m_ChapterID, m_RoomID);
    QUOR_FIELD(m_RoomSkinID).Mark(Data::Validate::String::AssetExistsAttribute(TypeOf<SORoomItemSkin>()));
    QUOR_FIELD(m_ExitID).Mark(Data::Validate::String::AssetExistsAttribute(TypeOf<SORoomEndcap>()));
    QUOR_FIELDS(m_MobSetID, m_MobBudgetPercent, m_HPMod, m_DMGMod, m_ChapterRoomLootModGroupID, m_BattleXPMin,
                m_BattleXPMax);
    QUOR_FIELD(m_RoomCompleteDispenser).Mark(dispenser);
    QUOR_FIELD(m_MobDispenser).Mark(dispenser);
    QUOR_FIELD(m_MiniBossDispenser).Mark(dispenser);
    QUOR_FIELD(m_FinalBossDispenser).Mark(dispenser);
    QUOR_FIELD(m_PuzzleDispenser).Mark(dispenser);
    QUOR_FIELDS(m_GiveFreeAbilityOnStart, m_StartEncounterRoomDelay, m_WaveAbilitySelectionGroupID, m_IsPromotable);
}

QUOR_REGISTER(ChapterRoomListDataDB) {
    type.Mark(DatabaseSourceAttribute{"ChapterData.xlsx"});
}
