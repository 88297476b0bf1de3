/*
 * Turns run events into inventory transactions and hands them to a loot controller, which decides
 * when they are banked. Creation picks the controller by battle type and subscribes to the battle
 * messages; destruction undoes both. Mob kills are rolled, passed through the modifiers and stored
 * under the mob's ID, room and chapter rewards go under the living main player's ID, and chest,
 * NPC and cheat loot goes under no unit. Puzzle loot is different: it is rolled once for the whole
 * run, on the first room state change or the first request, and looked up later by dispenser and
 * room.
 */
#include "run/loot/loot_manager.h"

#include "account/account_progress.h"
#include "account/quor_account.h"
#include "combat/enemies/mob_data.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "core/util/util.h"
#include "debug/commands/cheat_message.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "game/game_util.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/dispensers/item_dispenser_result.h"
#include "items/inventory_transaction.h"
#include "items/item_service.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/chapter_director.h"
#include "run/chapters/chapter_data.h"
#include "run/chapters/chapter_room_list.h"
#include "run/loot/chapter_room_loot_modifier.h"
#include "run/loot/loot_controller.h"
#include "run/loot/mob_loot_bonus_modifier.h"
#include "run/seed_director.h"

QUOR_REGISTER(LootManager) {
    type.Mark(GameStateDirectorCreate{GameState::BattleOrSandbox});
}

namespace {

/// Loot that belongs to no unit: opened chests, NPC rewards and costs, and the cheat menu's.
constexpr int NoUnit = Unit::INVALID_ID;

/// The main player's unit ID, while it lives.
bool TryGetLivingMainPlayer(int& unitID) {
    // A missing player, one without health and a dead one all count as not living, and `unitID` is
    // then left untouched.
    Ref<CombatUnit> player;
    if (!GameUtil::TryGetMainPlayer(player) || !player->GetHealth() || player->GetHealth()->IsDead()) return false;
    unitID = player->GetID();
    return true;
}

Inventory Roll(const Ref<ItemDispenserData>& dispenser) {
    Inventory loot;
    Director::GetOrCreate<ItemService>()->UseDispenser(dispenser, loot);
    return loot;
}

Ref<InventoryTransaction> AddTransaction(const Ref<ItemDispenserData>& dispenser, const Inventory& loot) {
    return New<InventoryTransaction>(InventoryTransaction::DeltaType::Add, dispenser, loot);
}

} // namespace

void LootManager::OnCreate() {
    const auto battle = Director::Get<AccountBattle>();
    // Without an AccountBattle or a context the run counts as no event, and its loot is held as
    // pending.
    const bool isEvent =
        battle && battle->Context() && battle->Context()->GetBattleType() == BattleContext::BattleType::Event;
    m_LootController = isEvent ? Ref<ILootController>(New<InstantLootController>())
                               : Ref<ILootController>(New<PendingLootController>());
    // The order matters: the room's rows change the mob's own roll first, and event bonuses are
    // added afterwards, so bonus items are not rescaled by the room.
    m_MobLootModifier = {New<ChapterRoomLootModifier>(), New<MobLootBonusModifier>()};

    BattleMessage::RegisterAction(BattleMessage::Type::OnUnitKilled, Bind(this, &LootManager::OnUnitKilled), -1);
    BattleMessage::RegisterAction(BattleMessage::Type::RoomStateChanged, Bind(this, &LootManager::OnRoomStateChanged),
                                  -1);
    BattleMessage::RegisterAction(BattleMessage::Type::LootTransaction,
                                  Bind(this, &LootManager::OnGiveLootTransaction));
    BattleMessage::RegisterAction(BattleMessage::Type::LootChestOpened, Bind(this, &LootManager::OnLootChestOpened));
    BattleMessage::RegisterAction(BattleMessage::Type::NpcItemAcquired, Bind(this, &LootManager::OnNpcItemAcquired));
    // The cheat menu's transactions reach the server with the run, so only development builds take them.
    if (!Core::Util::IsRelease())
        CheatMessage::RegisterAction(CheatMessage::Type::TransactionBattle, Bind(this, &LootManager::OnTransaction));
}

// Each subscription made in OnCreate needs its counterpart here, as the callbacks are bound to
// this object and must not outlive it.
void LootManager::OnDestroy() {
    m_LootController->DestroyLoot();
    BattleMessage::DeregisterAction(BattleMessage::Type::OnUnitKilled, Bind(this, &LootManager::OnUnitKilled));
    BattleMessage::DeregisterAction(BattleMessage::Type::RoomStateChanged,
                                    Bind(this, &LootManager::OnRoomStateChanged));
    BattleMessage::DeregisterAction(BattleMessage::Type::LootTransaction,
                                    Bind(this, &LootManager::OnGiveLootTransaction));
    BattleMessage::DeregisterAction(BattleMessage::Type::LootChestOpened, Bind(this, &LootManager::OnLootChestOpened));
    BattleMessage::DeregisterAction(BattleMessage::Type::NpcItemAcquired, Bind(this, &LootManager::OnNpcItemAcquired));
    CheatMessage::DeregisterAction(CheatMessage::Type::TransactionBattle, Bind(this, &LootManager::OnTransaction));
}

bool LootManager::CanCollect() const {
    return m_LootController->CanCollectLoot();
}

void LootManager::GetAllPendingTransactions(Transactions& transactions) const {
    m_LootController->GetAllLoot(transactions);
}

bool LootManager::GetPendingTransactionsForUnit(int unitID, Transactions& transactions) const {
    return m_LootController->GetLootForUnit(unitID, transactions);
}

void LootManager::ClearPendingTransactions() {
    m_LootController->ClearLoot();
}

// Puzzle loot is rolled for every room at once, from its own stream, so that a run's seed always gives the same chests.

bool LootManager::TryGetPreRolledLoot(const std::string& dispenserID, int roomIndex, Inventory& loot) {
    // A chest may ask before any room state has changed, so the pre-roll is ensured here too.
    InitializePreRolledLoot();
    const Inventory* found = FindValue(*m_PreRolledLoot, std::pair(dispenserID, roomIndex));
    // On a miss the caller's inventory is emptied, not left as it was.
    loot = found ? *found : Inventory{};
    return found != nullptr;
}

void LootManager::InitializePreRolledLoot() {
    // The optional itself is the "done" mark, so even an empty map stops a second roll.
    if (m_PreRolledLoot) return;
    Director::GetOrCreate<SeedDirector>()->ExecuteWithSeed([this] { PreRollLoot(); },
                                                           SeedDirector::SeedSources::PreRolledLoot);
}

void LootManager::PreRollLoot() {
    // Must come before the loop, since AddPreRolledLoot writes into this map. It also marks the
    // pre-roll as done when there is no chapter director; lookups then find nothing.
    m_PreRolledLoot.emplace();
    const auto director = Director::Get<ChapterDirector>();
    if (!director) return;
    int roomIndex = 0;
    // All rooms draw from one random stream, so the order of this walk decides what each chest
    // holds.
    for (const ChapterDirector::PickedRoom& room : director->PickedRooms()) {
        Ref<ItemDispenserData> dispenser;
        if (room.m_RoomListData->TryGetPuzzleDispenser(dispenser)) AddPreRolledLoot(dispenser, roomIndex);
        // Counts rooms without a puzzle too, so that the key is the room's position in the run:
        // puzzles in the second and fourth rooms are stored under 1 and 3.
        ++roomIndex;
    }
}

void LootManager::AddPreRolledLoot(const Ref<ItemDispenserData>& dispenser, int roomIndex) {
    Inventory loot = Roll(dispenser);
    if (loot.empty()) {
        Core::DebugUtil::DevException(
            Format("LootManager.AddPreRolledLoot() Using dispenser: '{0}', in room index: {1} did not give any loot. ",
                   dispenser->ID(), roomIndex) +
            "This dispenser must be guarenteed to give items");
    }
    (*m_PreRolledLoot)[std::pair(dispenser->ID(), roomIndex)] = std::move(loot);
}

// Producers.

// A mob's drop is rolled as it dies and kept under its ID, so that its death can show it as coins and globes.
void LootManager::OnUnitKilled(const Ref<CombatUnit>& unit) {
    // Units whose data is not MobData end up null here and drop nothing.
    const Ref<MobData> mob = unit ? Cast<MobData>(unit->Data()) : nullptr;
    if (!mob || mob->DispenserType() == MobData::DispenserTypeEnum::None) return;
    const auto director = Director::Get<ChapterDirector>();
    Ref<ChapterRoomListData> row;
    if (!director || !director->TryGetChapterRoomListData(row)) return;
    Ref<ItemDispenserData> dispenser = row->TryGetLootDispenserForMob(mob->DispenserType());
    if (!dispenser) return;
    // The cheat's drops reach the server with the run, so only development builds take them.
    if (QuorDebugOptions::ForceGearSpawn.IsSet() && !Core::Util::IsRelease()) {
        // Replaces only a dispenser that was found, so a mob that the room gives no loot still
        // drops nothing under the cheat.
        dispenser = ItemDispenserDB::Get(CHEAT_MOB_DROPS);
    }
    Inventory loot = Roll(dispenser);
    // Each modifier edits the same inventory in place and sees what the ones before it did, so
    // this has to happen before the transaction is built.
    for (const Ref<IMobLootModifier>& modifier : m_MobLootModifier) modifier->OnUnitKilled(loot, *mob);
    m_LootController->AddLootForUnit(unit->GetID(), AddTransaction(dispenser, loot));
}

void LootManager::OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data) {
    InitializePreRolledLoot();
    // Comes before the player check, so that the modifiers follow the room's state even when the
    // main player is dead.
    for (const Ref<IMobLootModifier>& modifier : m_MobLootModifier) modifier->OnRoomStateChanged(data);
    int player = 0;
    // A dead main player earns neither the chapter bonus nor the room's reward.
    if (!TryGetLivingMainPlayer(player)) return;
    if (data.State == RoomStates::Post) CheckForChapterCompleteBonus(data);
    if (data.State == RoomStates::Complete) CheckForRoomCompleteExp();
}

void LootManager::CheckForRoomCompleteExp() {
    const auto director = Director::Get<ChapterDirector>();
    Ref<ChapterRoomListData> row;
    if (!director || !director->TryGetChapterRoomListData(row)) return;
    const Ref<ItemDispenserData> dispenser = row->RoomCompleteDispenser();
    if (!dispenser) return;
    StoreForMainPlayer(AddTransaction(dispenser, Roll(dispenser)));
}

// Pays when the last room reaches `Post` and the account's progress is not yet at that room. With
// a last index of 9, progress 6 and room 9 pay; progress 9 does not, and neither does room 4. It
// relies on the progress being read before this clear is recorded; were it advanced earlier, the
// bonus would never be paid.
void LootManager::CheckForChapterCompleteBonus(const BattleMessage::RoomStateChangedData& data) {
    const auto director = Director::Get<ChapterDirector>();
    if (!director || !director->GetChapterData()) return;
    const ChapterData& chapter = *director->GetChapterData();
    const int progress = QuorAccount::Progress()->GetRoomIndex(chapter.ID());
    const int last = chapter.LastRoomIndex();
    if (progress == last || data.Index != last) return;
    const Ref<ItemDispenserData> dispenser = chapter.FirstCompleteBonusDispenser();
    if (!dispenser) return;
    StoreForMainPlayer(AddTransaction(dispenser, Roll(dispenser)));
}

// Checks the player again, because LootTransaction messages arrive here without a check of their
// own. With no living main player the transaction is dropped.
void LootManager::StoreForMainPlayer(const Ref<InventoryTransaction>& transaction) {
    int player = 0;
    if (TryGetLivingMainPlayer(player)) m_LootController->AddLootForUnit(player, transaction);
}

void LootManager::OnGiveLootTransaction(const BattleMessage::LootTransactionData& data) {
    StoreForMainPlayer(data.Transaction);
}

void LootManager::OnLootChestOpened(const BattleMessage::LootChestData& data) {
    if (!data.Dispenser || data.Result.empty()) return;
    const Ref<InventoryTransaction> transaction = AddTransaction(data.Dispenser, data.Result);
    const auto battle = Director::Get<AccountBattle>();
    // Stays -1 unless the condition below gets as far as looking up the room, which needs a battle
    // with a result.
    int room = -1;
    // A chest pays once a run: its loot is stored with the run at once, not when the room ends.
    if (battle && battle->Result() && GameUtil::TryGetCurrentRoomIndex(room) &&
        !Cast<InstantLootController>(m_LootController))
        return battle->RecordPuzzleLoot(room, transaction);
    // Reached by live-event runs, which bank the loot through the controller, and by runs that
    // have no battle result or no current room.
    m_LootController->AddLootForUnit(NoUnit, transaction);
    // The room lookup stands before the controller test in the condition above, so a live-event
    // run has its room index here. The loot itself has already gone to the controller, so the room
    // is recorded with null in place of a transaction.
    if (battle && room >= 0) battle->RecordPuzzleLoot(room, nullptr);
}

void LootManager::OnNpcItemAcquired(const BattleMessage::NpcItemAquiredData& data) {
    OnTransaction(data.Transaction);
}

void LootManager::OnTransaction(const Ref<InventoryTransaction>& transaction) {
    if (transaction) m_LootController->AddLootForUnit(NoUnit, transaction);
}
