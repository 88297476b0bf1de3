/*
 * Keeps the low byte of the current room's index as the custom state, set at creation and again at
 * each room state change.
 */
#include "run/seed_director.h"

#include "engine/reflect/register.h"
#include "run/chapter_director.h"

QUOR_REGISTER(SeedDirector) {}

void SeedDirector::OnCreate() {
    SeedDirectorBase::OnCreate();
    BattleMessage::RegisterAction(BattleMessage::Type::RoomStateChanged, Bind(this, &SeedDirector::OnRoomStateChanged));
    // The message tells only of later changes, so the current room is read here; index 257 gives
    // 1.
    if (const auto chapter = Director::Get<ChapterDirector>())
        m_CustomState = static_cast<uint8_t>(chapter->CurrentRoomIndex() & 0xFF);
}

void SeedDirector::OnDestroy() {
    SeedDirectorBase::OnDestroy();
    BattleMessage::DeregisterAction(BattleMessage::Type::RoomStateChanged,
                                    Bind(this, &SeedDirector::OnRoomStateChanged));
}

void SeedDirector::ClearCustom() {
    // The saved value is one deep: a second ClearCustom before RecoverCustom would save 0 and lose
    // the room's state.
    m_PrevCustomState = m_CustomState;
    m_CustomState = 0;
}

void SeedDirector::OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data) {
    m_CustomState = static_cast<uint8_t>(data.Index & 0xFF);
}
