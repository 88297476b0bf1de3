/*
 * Stores loot transactions in a map from unit ID to list; the instant variant shares that storage,
 * but announces each arrival and forgets a unit's list once it is read.
 */
#include "run/loot/loot_controller.h"

#include "items/inventory_transaction.h"
#include "run/battle_message.h"
#include "run/chapter_director.h"

bool PendingLootController::CanCollectLoot() const {
    const auto director = Director::Get<ChapterDirector>();
    return director && static_cast<int>(director->RoomState()) > 15;
}

void PendingLootController::GetAllLoot(Transactions& loot) {
    loot.clear();
    for (const auto& [unit, transactions] : m_PendingLoots)
        loot.insert(loot.end(), transactions.begin(), transactions.end());
}

bool PendingLootController::GetLootForUnit(int unitID, Transactions& loot) {
    // Cleared before the lookup, so a miss never leaves the caller's old entries behind.
    loot.clear();
    const Transactions* stored = FindValue(m_PendingLoots, unitID);
    if (!stored) return false;
    loot = *stored;
    return true;
}

void PendingLootController::AddLootForUnit(int unitID, const Ref<InventoryTransaction>& loot) {
    m_PendingLoots[unitID].push_back(loot);
}

bool InstantLootController::GetLootForUnit(int unitID, Transactions& loot) {
    if (!PendingLootController::GetLootForUnit(unitID, loot)) return false;
    // The list was copied out above, so a second call for the same unit returns false.
    m_PendingLoots.erase(unitID);
    return true;
}

void InstantLootController::AddLootForUnit(int unitID, const Ref<InventoryTransaction>& loot) {
    // Stored before the message goes out, so a handler that asks for this unit's loot finds it.
    PendingLootController::AddLootForUnit(unitID, loot);
    BattleMessage::Route(BattleMessage::Type::InstantLootTransaction, loot);
}
