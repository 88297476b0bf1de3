#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/services/director_marks.h"
#include "items/inventory.h"
#include "run/battle_message.h"

class CombatUnit;
class ILootController;
class IMobLootModifier;
class InventoryTransaction;
class ItemDispenserData;

/// Holds the loot that a run earns until the run's result takes it: mob drops, room rewards, the first clear of a
/// chapter, opened puzzle chests and what NPCs and abilities hand out. Pending runs bank a room's loot at its
/// teardown, so what is still held when the player dies or quits is lost; live-event runs bank each transaction at
/// once. Lives for one Battle or Sandbox state; main thread only.
class LootManager : public IDirector {
    QUOR_TYPE(LootManager);

public:
    using Transactions = std::vector<Ref<InventoryTransaction>>;

    /// Replaces every mob dispenser while "Force Gear Spawn" is on.
    static constexpr const char* CHEAT_MOB_DROPS = "CheatMobDrops";

    bool CanCollect() const;
    void GetAllPendingTransactions(Transactions& transactions) const;
    /// By the unit's ID.
    bool GetPendingTransactionsForUnit(int unitID, Transactions& transactions) const;
    void ClearPendingTransactions();
    /// Pre-rolls the run's puzzle loot first, if that has not happened.
    bool TryGetPreRolledLoot(const std::string& dispenserID, int roomIndex, Inventory& loot);

    const Ref<ILootController>& Controller() const { return m_LootController; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    void InitializePreRolledLoot();
    /// Inside the pre-roll's own random source.
    void PreRollLoot();
    void AddPreRolledLoot(const Ref<ItemDispenserData>& dispenser, int roomIndex);
    void OnUnitKilled(const Ref<CombatUnit>& unit);
    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data);
    void CheckForRoomCompleteExp();
    void CheckForChapterCompleteBonus(const BattleMessage::RoomStateChangedData& data);
    void OnGiveLootTransaction(const BattleMessage::LootTransactionData& data);
    void OnLootChestOpened(const BattleMessage::LootChestData& data);
    void OnNpcItemAcquired(const BattleMessage::NpcItemAquiredData& data);
    /// NPC rewards and costs, and the cheat menu's battle transactions: stored as they are, for no unit.
    void OnTransaction(const Ref<InventoryTransaction>& transaction);
    void StoreForMainPlayer(const Ref<InventoryTransaction>& transaction);

    Ref<ILootController> m_LootController;
    std::vector<Ref<IMobLootModifier>> m_MobLootModifier;
    /// By dispenser ID and room index; absent until the pre-roll has run.
    std::optional<std::map<std::pair<std::string, int>, Inventory>> m_PreRolledLoot;
};
