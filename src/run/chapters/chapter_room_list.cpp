#include "run/chapters/chapter_room_list.h"

#include "data/authoring/validate_attributes.h"
#include "engine/reflect/register.h"
#include "items/dispensers/item_dispenser_data.h"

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

bool ChapterRoomListData::TryGetPuzzleDispenser(Ref<ItemDispenserData>& dispenser) const {
    return ItemDispenserDB::TryGet(m_PuzzleDispenser, dispenser);
}

Ref<ItemDispenserData> ChapterRoomListData::TryGetLootDispenserForMob(DispenserTypeEnum kind) const {
    switch (kind) {
        case DispenserTypeEnum::Mob: return MobDispenser();
        case DispenserTypeEnum::MiniBoss: return MiniBossDispenser();
        case DispenserTypeEnum::FinalBoss: return FinalBossDispenser();
        default: return nullptr;
    }
}

std::string ChapterRoomListData::OnDataValidate() {
    if (m_MobBudgetPercent > 0 || m_MobBudgetPercent < -1) {
        return m_ID + " MobBudgetPercent should be in the range of 0 to -1";
    }
    return {};
}

void ChapterRoomListDataDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<ItemDispenserDB>());
}

QUOR_ENUM(DispenserTypeEnum, None, Mob, MiniBoss, FinalBoss);

QUOR_REGISTER(ChapterRoomListData) {
    const auto dispenser = Data::Validate::String::ForeignKey<ItemDispenserDB>(Data::Blanks::Allowed);
    QUOR_FIELDS(m_ChapterID, m_RoomID, m_RoomSkinID, m_ExitID, m_MobSetID, m_MobBudgetPercent, m_HPMod, m_DMGMod,
                m_ChapterRoomLootModGroupID, m_BattleXPMin, m_BattleXPMax);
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
