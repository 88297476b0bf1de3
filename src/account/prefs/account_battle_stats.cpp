/*
 * Keeps the current run's statistics in memory and marks them for storing only at certain moments.
 * Setters here do not make the substate dirty, so a room's changes gather until its Teardown.
 */
#include "account/prefs/account_battle_stats.h"

#include "account/prefs/account_prefs.h"
#include "engine/reflect/register.h"
#include "run/battle_context.h"

QUOR_REGISTER(AccountBattleStats) {}

AccountPropertyValues AccountBattleStats::GetCurrentsStats() {
    AccountPropertyValues stats;
    // A property that was never counted gives 0, so the list has an entry for every property.
    for (const auto& property : AccountPropertyDB::GetValues()) stats.emplace_back(property, GetFloat(property->ID()));
    return stats;
}

void AccountBattleStats::OnCreate() {
    AccountBasePrefs::OnCreate();
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::BattleStart,
                                       Bind(this, &AccountBattleStats::OnBattleStart));
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::RoomStateChanged,
                                       Bind(this, &AccountBattleStats::OnRoomStateChanged));
}

void AccountBattleStats::OnBattleStart(const BattleContext&) {
    ClearForNewRun();
}

void AccountBattleStats::ClearForNewRun() {
    // Relies on the flag being set before BattleStart arrives; otherwise a resumed run would lose
    // its statistics.
    if (AccountPrefs::Resumed()) return;
    // Unlike the setters, each clear marks the substate dirty, so the emptied maps are due for
    // storing at once.
    ClearStrings();
    ClearInts();
    ClearFloats();
    ClearBools();
}

void AccountBattleStats::OnRoomStateChanged(const BattleMessage::RoomStateChangedData& room) {
    if (room.State == RoomStates::Teardown) Dirty();
}
