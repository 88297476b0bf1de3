/*
 * Defines the channel on which a run announces what happens in it. A sender routes a kind from
 * `Type` with a record derived from `IMessageData`, and `CompletePriority` ranks the handlers of
 * the start, completion and reward kinds. Records refer to units, transactions and zones through
 * `Ref`, so a handler works on the sender's object and not on a copy of it. Room states are single
 * bits, so several of them fit in one mask.
 */
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "core/messaging/messaging.h"
#include "items/inventory.h"

class BattleContext;
class CombatUnit;
class DialogueSequenceData;
class InventoryTransaction;
class ItemDispenserData;
class RoomProperties;
class ZoneSettings;
namespace Rooms {
class IZoneTimer;
}

/// The states that a room goes through, in order.
enum class RoomStates { Inactive = 1, SettingUp = 2, Pre = 4, Active = 8, Complete = 16, Post = 32, Teardown = 64 };

enum class RoomEvent { UnloadRoom, StartRoom, PlayerDeath };

/// What happens in a run. A kind that names no record here carries the object that it is about.
struct BattleMessage : Messaging<BattleMessage> {
    // The values are implicit, so a kind inserted in the middle shifts the number of each kind
    // after it.
    enum class Type {
        RoomStateChanged,
        BattleStart,
        BattleComplete,
        AbilityAquired,
        ExpChanged,
        LootChestOpened,
        Revived,
        NpcItemAcquired,
        OnAbiltiesRolled,
        UltimateUsed,
        UltimateIsFilled,
        LootUpdated,
        Quit,
        UnitHit,
        LevelUp,
        LootTransaction,
        InstantLootTransaction,
        WaveComplete,
        PostProccessBattleRewards,
        ZoneEnable,
        ZoneDisable,
        // Shares its name with the global enum but does not hide it, because `Type` is scoped.
        // `RoomEventData` carries the global one.
        RoomEvent,
        ReviveTriggered,
        OnUnitSpawned,
        OnUnitDespawned,
        OnUnitKilled,
        OnWaveZoneStart,
        OnNpcReached,
        OnUnitPromoted,
        WaveSpawnEnded,
        PromotionStarted,
    };

    /// The sort orders of `BattleStart`, `BattleComplete` and `PostProccessBattleRewards` handlers.
    struct CompletePriority {
        // The least value of the type, so no handler can sort ahead of it; `Last` is the same
        // limit at the other end.
        static constexpr int32_t First = std::numeric_limits<int32_t>::min();
        static constexpr int32_t MobReplacement = -15;
        static constexpr int32_t PreInventory = -10;
        static constexpr int32_t Inventory = -5;
        static constexpr int32_t Default = 0;
        static constexpr int32_t Properties = 10;
        static constexpr int32_t Dash = 15;
        static constexpr int32_t Events = 20;
        static constexpr int32_t Tasks = 25;
        static constexpr int32_t Achievements = 30;
        static constexpr int32_t Store = 40;
        static constexpr int32_t Last = std::numeric_limits<int32_t>::max();
        // Counted down from `Last`, since adding to it would overflow. This is 2147483637.
        static constexpr int32_t Analytics = Last - 10;
        // Ranks between `Store` and `Analytics` although it is declared last: 2147483627 is ten
        // below `Analytics`.
        static constexpr int32_t Perks = Last - 20;
    };

    /// Its `CheckCondition` is the battle dialogue's test of a sequence's wanted state (tutorial/battle/).
    struct RoomStateChangedData : IMessageData {
        bool CheckCondition(const DialogueSequenceData& sequence) const;

        // Starts at a named state because no state has the value 0.
        RoomStates State = RoomStates::Inactive;
        int32_t Index = 0;
        std::string ID;
        // The leading `::` is needed because the member has the same name as its class.
        Ref<::RoomProperties> RoomProperties;
    };

    struct ExpChangedData : IMessageData {
        int32_t Level = 0;
        int32_t CurrentXP = 0;
        float PercentToNextlevel = 0;
        int32_t DeltaXP = 0;
    };

    struct UnitSpawnedData : IMessageData {
        Ref<CombatUnit> Unit;
        /// May be empty.
        Ref<CombatUnit> SpawnedBy;
    };

    struct LootChestData : IMessageData {
        Ref<ItemDispenserData> Dispenser;
        ::Inventory Result;
    };

    struct LootTransactionData : IMessageData {
        Ref<InventoryTransaction> Transaction;
    };

    struct NpcItemAquiredData : IMessageData {
        Ref<InventoryTransaction> Transaction;
        std::string NpcID;
    };

    struct AbiltiesRolledData : IMessageData, virtual Object {
        std::vector<std::string> AbilityDataIDs;
    };

    struct LootUpdatedData : IMessageData, virtual Object {
        // Takes the list by value and moves it in, so a caller that hands over a temporary pays
        // for no copy. There is no default constructor: the record cannot be made without a list.
        explicit LootUpdatedData(std::vector<Ref<InventoryTransaction>> transactions)
            : Transactions(std::move(transactions)) {}

        std::vector<Ref<InventoryTransaction>> Transactions;
    };

    struct WaveCompleteData : IMessageData {
        int32_t WaveCount = 0;
        int32_t TotalWaves = 0;
    };

    struct WaveSpawnEndData : IMessageData {
        std::vector<Ref<CombatUnit>> SpawnedUnits;
        // Held by value, so the wave counts travel with the units in one message.
        WaveCompleteData CompleteData;
    };

    struct ZoneStatusData : IMessageData {
        Ref<Rooms::IZoneTimer> ZoneTimer;
    };

    /// Handlers change the rewards in place.
    struct PostProcessBattleRewardData : IMessageData, virtual Object {
        ::Inventory Rewards;
        // `BattleResult::PostProcessRewards` sets this and a copy of its summed rewards, routes
        // the record, then takes the rewards back from it.
        Ref<BattleContext> Context;
    };

    struct RoomEventData : IMessageData {
        ::RoomEvent Event = ::RoomEvent::UnloadRoom;
    };

    struct StartZoneData : IMessageData {
        std::vector<Ref<ZoneSettings>> ZoneSettingTypes;
    };

    /// Its `CheckCondition` is the battle dialogue's test of a sequence's wanted NPC (tutorial/battle/).
    struct NpcReachedData : IMessageData {
        bool CheckCondition(const DialogueSequenceData& sequence) const;

        /// The encounter group of the NPC that the player came near.
        std::string NpcReached;
    };

    // An empty record: the kind of the message says all there is to tell.
    struct UltimateFilledData : IMessageData {};

    /// `OnUnitPromoted` carries nothing more.
    struct UnitPromotedData : IMessageData {};
};
