#pragma once

#include "combat/enemies/mob_data.h"
#include "data/tables/collection_table.h"

class ChapterRoomLootModifierData;
class IRoomData;
class ItemDispenserData;

/// Which of a room's dispensers a mob drops from.
using DispenserTypeEnum = MobData::DispenserTypeEnum;

/// One room slot of a chapter: which room or set of rooms, how it looks, who is in it and what it pays.
class ChapterRoomListData : public DataBin, public virtual IDataCollectionItem, public virtual IDataValidate {
    QUOR_TYPE(ChapterRoomListData);

public:
    /// The ID of the room list.
    const std::string& ChapterID() const { return m_ChapterID; }
    const std::string& CollectionID() const override { return m_ChapterID; }
    /// A room, or a set of rooms to draw from.
    const std::string& RoomID() const { return m_RoomID; }
    const std::string& RoomSkinID() const { return m_RoomSkinID; }
    const std::string& ExitID() const { return m_ExitID; }
    const std::string& MobSetID() const { return m_MobSetID; }
    /// 0 to 1; the sheet holds the difference from 1.
    float MobBudgetPercent() const { return m_MobBudgetPercent + 1; }
    float HPMod() const { return m_HPMod; }
    float DMGMod() const { return m_DMGMod; }
    int BattleXPMin() const { return m_BattleXPMin; }
    int BattleXPMax() const { return m_BattleXPMax; }
    bool GiveFreeAbilityOnStart() const { return m_GiveFreeAbilityOnStart; }
    float StartEncounterRoomDelay() const { return m_StartEncounterRoomDelay; }
    const std::string& WaveAbilitySelectionGroupID() const { return m_WaveAbilitySelectionGroupID; }
    bool IsPromotable() const { return m_IsPromotable; }

    /// Each of these may be empty.
    Ref<ItemDispenserData> RoomCompleteDispenser() const;
    Ref<ItemDispenserData> MobDispenser() const;
    Ref<ItemDispenserData> MiniBossDispenser() const;
    Ref<ItemDispenserData> FinalBossDispenser() const;
    Ref<ItemDispenserData> PuzzleDispenser() const;
    Ref<ItemDispenserData> TryGetLootDispenserForMob(DispenserTypeEnum kind) const;
    bool TryGetPuzzleDispenser(Ref<ItemDispenserData>& dispenser) const;

    /// The rooms that the slot may become: those of its room set in set order, or the one room that it names.
    std::vector<std::string> GetAllRoomIDs() const;
    /// How many rooms of its set the slot uses up, so that later slots cannot draw them: 0 for a single room.
    int PossibleRoomsCount() const;
    /// Refills the list with the slot's rooms that are not among `used`. A single room is never used up.
    void GetAllRooms(std::vector<Ref<IRoomData>>& rooms, const OrderedSet<std::string>& used) const;
    /// The mob set that the slot names; false when it names none.
    bool TryGetMobSet(Ref<MobSetCollection>& mobSet) const { return MobSetDB::TryGetCollection(m_MobSetID, mobSet); }
    /// Every mob that the slot may bring into play, so that it can be loaded beforehand.
    std::vector<Ref<MobData>> GetAllMobData() const;
    /// The mobs' loot modifiers of this slot; false when it names none.
    bool TryGetChapterRoomLootCollection(Ref<DataCollection<ChapterRoomLootModifierData>>& rows) const;

    std::string OnDataValidate() override;

private:
    std::string m_ChapterID;
    std::string m_RoomID;
    std::string m_RoomSkinID;
    std::string m_ExitID;
    std::string m_MobSetID;
    float m_MobBudgetPercent = 0;
    float m_HPMod = 0;
    float m_DMGMod = 0;
    std::string m_ChapterRoomLootModGroupID;
    int m_BattleXPMin = 0;
    int m_BattleXPMax = 0;
    std::string m_RoomCompleteDispenser;
    std::string m_MobDispenser;
    std::string m_MiniBossDispenser;
    std::string m_FinalBossDispenser;
    std::string m_PuzzleDispenser;
    bool m_GiveFreeAbilityOnStart = false;
    float m_StartEncounterRoomDelay = 0;
    std::string m_WaveAbilitySelectionGroupID;
    bool m_IsPromotable = false;
};

/// The room lists, each in play order.
class ChapterRoomListDataDB : public DataBaseWithCollectionBin<ChapterRoomListDataDB, ChapterRoomListData>,
                              public virtual IDataValidate {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
    /// A room set must hold at least as many rooms as the slots of one list that draw from it.
    std::string OnDataValidate() override;
};

using ChapterRoomListCollection = DataCollection<ChapterRoomListData>;
