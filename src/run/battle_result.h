#pragma once

#include <optional>
#include <string>
#include <vector>

#include "combat/enemies/promotion/promotion_pack_analytics.h"
#include "engine/base/containers.h"
#include "engine/reflect/marks.h"
#include "items/inventory.h"
#include "liveops/challenges/challenge_progress.h"

class AbilityStateBase;
class AnalyticsNpcInteraction;
class NpcReward;
class BattleContext;
class ResultAbilitySelectionDictionary;
class InventoryTransaction;
class RoomComplete;
class RoomInventoryTransaction;
class ZoneWaveAnalytics;

/// How a run sums its transactions. A bucket merges them by source with `AddToFlattenedTransactionList`.
namespace BattleResultUtility {
/// Adds every delta into the map; nothing is clamped or removed.
void AddToFlattenedTransaction(Inventory& map, const InventoryTransaction& transaction);
} // namespace BattleResultUtility

/// Where a heal came from.
enum class HealingSource { Leech = 0, Orb = 1, Heal = 2, Boost = 3 };

/// The record of one run: how far it got, what it gave and cost, and what the player did on the way. Stored with the
/// run, and sent to the server as "battle.complete" without its members that are the device's alone.
///
/// Everything a run gives or costs is kept twice: by room, in buckets of transactions, and summed into one map by item
/// ID, which the inventory applies and the server receives.
class BattleResult : public virtual Object, public engine::ISerializationCallbacks {
    QUOR_TYPE(BattleResult);

public:
    /// For reading one back.
    BattleResult();
    explicit BattleResult(std::string chapterID);

    // What a run gives and costs.
    void AddCosts(const BattleContext& context);
    void AddTransaction(const Ref<InventoryTransaction>& transaction);
    void CompleteTransaction(const std::vector<Ref<InventoryTransaction>>& transactions);
    /// Records every room up to this index as completed, and moves later loot into the next room's bucket.
    void CompleteRoom(int32_t roomIndex, const std::string& roomID, int32_t promotedRoomsCount);
    /// Leaves only the entry cost, for the server to charge.
    void DeclineResume();
    /// The summed deltas of every transaction whose source is none of the filters.
    void GetFilteredTransactionDeltas(Inventory& items, const std::vector<std::string>& contextFilters) const;
    /// The deltas of one item (or of all, for an empty ID) among the transactions of one source (or of all).
    std::vector<Inventory::Entry> GetTransactionDeltas(std::string_view filterByKeyID,
                                                       std::string_view filterByContext) const;
    int32_t GetItemDelta(std::string_view filterByKeyID, std::string_view filterBySourceID) const;
    struct RoomTransactions {
        int32_t Index = 0;
        Ref<RoomComplete> Room;
        const std::vector<Ref<InventoryTransaction>>* Transactions = nullptr;
    };
    /// The buckets that hold transactions, with the rooms that they belong to. Drops leading empty buckets first.
    std::vector<RoomTransactions> GetRoomTransactions();
    bool TryGetRoomTransaction(std::string_view roomID, Ref<RoomInventoryTransaction>& bucket) const;
    /// Lets listeners change the rewards in place before they are applied.
    void PostProcessRewards(const Ref<BattleContext>& context);
    /// The run's whole change, as the server receives it: one signed transaction from the source "Battle".
    std::vector<Ref<InventoryTransaction>> ServerTransactions() const;

    const Inventory& Transactions() const { return m_FlattenedServerTransactions; }
    const std::vector<Ref<RoomComplete>>& RoomsComplete() const { return m_RoomsComplete; }
    /// Whether the puzzle chest of the room at that index has paid; a resumed room's chest does not pay again.
    bool IsPuzzlePaid(int32_t roomIndex) const;
    void SetPuzzlePaid(int32_t roomIndex);
    /// Whether the free ability of the room at that index was taken; a resumed room does not offer it again.
    bool IsFreeAbilityTaken(int32_t roomIndex) const;
    void SetFreeAbilityTaken(int32_t roomIndex);
    Ref<RoomComplete> LastRoomComplete() const;
    const std::vector<Ref<RoomInventoryTransaction>>& RoomBuckets() const { return m_RoomInventoryTransactions; }
    const Ref<InventoryTransaction>& CostTransaction() const { return m_CostTransanction; }
    /// At least as many rooms complete as the chapter's last room index.
    bool ChapterCompletedSuccessfully() const;

    std::string GetAnalyticsStatusString() const;
    std::string GetEventAnalyticsStatusString() const;

    // Counters.
    void SetPreviousBestRoomIndex(int32_t index) { PreviousBestRoomIndex = index; }
    void SetQuit() { Quit = true; }
    void AddHealing(float amount) { TotalHealed += amount; }
    void AddHealingBySource(HealingSource source, float amount) { HealingByType[source] += amount; }
    float GetHealingBySource(HealingSource source) const;
    void SetRevived();
    void AddHealingOrbCount() { ++HealingOrbCount; }
    void AddDeath();
    void AddUltimateUsedCount() { ++UltimateUsedCount; }
    void AddUltimatePoints(float points) { UltimatePointsAdded += points; }
    void AddEnemyHealth(float health) { TotalEnemyHealth += health; }
    /// The change is that of the enemy's health, negative for damage, so the totals grow.
    void AddEnemyDamageFromPlayer(float change) { TotalEnemyDamageFromPlayer -= change; }
    void AddEnemyDamageFromHazards(float change) { TotalEnemyDamageFromHazards -= change; }
    void AddKillCount(int32_t kills) { KillCount += kills; }
    void AddSecondsMoved(double seconds) { SecondsMoved += seconds; }
    void ResetRoomDeath() { RoomDeathCount = 0; }
    void ResetRoomRevive() { RoomReviveCount = 0; }
    void ResetUltimateUsedCount() { UltimateUsedCount = 0; }
    void ResetKillCount() { KillCount = 0; }
    void ResetSecondsMoved() { SecondsMoved = 0; }
    void ResetEnemyHealthTotals();
    void SetLevelUpAbilityIDs(const std::vector<std::string>& ids) { m_LevelUpAbilityIDs = ids; }
    void ClearLevelUpAbilityIDs() { m_LevelUpAbilityIDs.clear(); }
    const std::vector<std::string>& LevelUpAbilityIDs() const { return m_LevelUpAbilityIDs; }
    void AddAdReshuffleCount() { ++m_AdReshuffleCount; }
    int32_t AdReshuffleCount() const { return m_AdReshuffleCount; }
    const Ref<ZoneWaveAnalytics>& ZonesWaveAnalyticsData() const { return m_ZoneWaveAnalyticsData; }
    void ResetTotalZoneTime();
    float GetTotalZoneTime() const;
    float GetMaxZoneTime() const;
    void SetAdWheelAcceptance(std::string action) { AdWheelAction = std::move(action); }
    const std::vector<std::string>& NpcIDs() const { return m_NPCIDs; }
    void AddNpcID(std::string npcID) { m_NPCIDs.push_back(std::move(npcID)); }
    /// Marks the offer that the outcome took among the room's NPC choices; nothing for no outcome.
    void SetNpcOutcome(const Ref<NpcReward>& outcome, const std::string& npcID);
    /// No outcome clears it; a second one in a room is refused with a warning.
    void SetLuckyWheelOutcome(const Ref<NpcReward>& outcome, const std::string& npcID);
    /// No outcome clears it; a later one replaces it.
    void SetAdWheelOutcome(const Ref<NpcReward>& outcome, const std::string& npcID);
    /// The first list stored for an NPC in a room stands.
    void CacheNpcChoice(const std::string& npcID, const std::vector<Ref<AnalyticsNpcInteraction>>& choices);
    void ResetNpcRoomResults();
    /// None when nothing is stored under the key.
    bool TryGetAbilityState(const std::string& key, Ref<AbilityStateBase>& state) const;
    void SetAbilityState(const std::string& key, const Ref<AbilityStateBase>& state) { AbilityStates[key] = state; }
    /// Into the run's and the room's lists of promoted packs.
    void AddPromotionPackAnalytics(const UnitPromotion::PromotionPackAnalytics& pack);
    void ResetRoomPromotionPacks() { m_RoomPromotionAnalyticsData.clear(); }
    const std::vector<UnitPromotion::PromotionPackAnalytics>& ChapterPromotionPacks() const {
        return m_ChapterPromotionAnalyticsData;
    }
    const std::vector<UnitPromotion::PromotionPackAnalytics>& RoomPromotionPacks() const {
        return m_RoomPromotionAnalyticsData;
    }
    /// The challenge progress that the run kept for that event or task, or for the achievements, as routed last or,
    /// with `banked`, as it stood when the run last banked a room or finished; false when none.
    bool TryGetChallengeEventComponentData(const std::string& eventID, ChallengeDeltas& data,
                                           bool banked = false) const;
    bool TryGetChallengeTaskComponentData(const std::string& taskID, ChallengeDeltas& data, bool banked = false) const;
    bool TryGetChallengeAchievementData(ChallengeDeltas& data, bool banked = false) const;
    /// Takes the progress routed last as what a resumed run starts from: a room that is played again counts again.
    void BankChallengeProgress();

    std::string Chapter;
    int32_t RoomIndex = 0;
    int32_t PromotedRoomsCount = 0;
    int32_t BattleLevel = 1;
    int32_t AccountLevelDelta = 0;
    int32_t BattleXP = 0;
    int32_t TotalXP = 0;
    int32_t PendingAccountLevel = 0;
    int32_t InitialAccountXP = 0;
    float PlayerHpPercent = 1;
    float PlayerArmour = 0;
    OrderedMap<std::string, int32_t> Abilities;
    std::vector<std::string> AbilityOrder;
    /// What ability upgrades keep through a resumed run, by ability.
    OrderedMap<std::string, Ref<AbilityStateBase>> AbilityStates;
    /// The unsent challenge progress that the challenge owners routed during the run, by event and by task, and that
    /// of the achievements; a later routing replaces the earlier. A resumed run gives it back to them.
    OrderedMap<std::string, ChallengeDeltas> EventChallengeComponentData;
    OrderedMap<std::string, ChallengeDeltas> TaskChallengeComponentData;
    std::optional<ChallengeDeltas> AchievementChallengeData;
    /// The same, as of the last banked room or the finish.
    OrderedMap<std::string, ChallengeDeltas> BankedEventChallengeData;
    OrderedMap<std::string, ChallengeDeltas> BankedTaskChallengeData;
    std::optional<ChallengeDeltas> BankedAchievementChallengeData;
    float HealthBeforeNpcOffer = 0;
    float HealthAfterNpcOffer = 0;
    /// The offers that each NPC of the current room showed.
    OrderedMap<std::string, std::vector<Ref<AnalyticsNpcInteraction>>> NpcChoices;
    Ref<AnalyticsNpcInteraction> LuckyWheelOutcome;
    Ref<AnalyticsNpcInteraction> AdWheelOutcome;
    std::string AdWheelAction = "na";
    int32_t PreviousBestRoomIndex = -1;
    bool Quit = false;
    /// Not stored: a restart forgets it.
    bool DeclinedResume = false;
    float TotalHealed = 0;
    OrderedMap<HealingSource, float> HealingByType;
    int32_t ReviveCount = 0;
    int32_t HealingOrbCount = 0;
    int32_t DeathCount = 0;

    // The current room's; not stored.
    int32_t RoomReviveCount = 0;
    int32_t RoomDeathCount = 0;
    int32_t UltimateUsedCount = 0;
    float UltimatePointsAdded = 0;
    OrderedMap<std::string, float> PlayerDamageBySource;
    /// The ability offers of the current room.
    Ref<ResultAbilitySelectionDictionary> AbilitySelections = New<ResultAbilitySelectionDictionary>();
    OrderedMap<std::string, int32_t> PlayerHitsTakenBySource;
    float TotalEnemyHealth = 0;
    float TotalEnemyDamageFromPlayer = 0;
    float TotalEnemyDamageFromHazards = 0;
    int32_t KillCount = 0;
    double SecondsMoved = 0;

private:
    void RecordCost();
    void OnBeforeSerialize() override;
    void OnAfterDeserialize() override;

    std::vector<Ref<RoomComplete>> m_RoomsComplete;
    std::vector<int32_t> m_PaidPuzzleRooms;
    std::vector<int32_t> m_FreeAbilityRooms;
    Inventory m_FlattenedServerTransactions;
    std::vector<Ref<RoomInventoryTransaction>> m_RoomInventoryTransactions;
    Ref<InventoryTransaction> m_CostTransanction;
    std::vector<std::string> m_LevelUpAbilityIDs;
    int32_t m_AdReshuffleCount = 0;
    Ref<ZoneWaveAnalytics> m_ZoneWaveAnalyticsData;
    std::vector<UnitPromotion::PromotionPackAnalytics> m_ChapterPromotionAnalyticsData;
    std::vector<UnitPromotion::PromotionPackAnalytics> m_RoomPromotionAnalyticsData;
    std::vector<std::string> m_NPCIDs;

    // Written for the server, and ignored when read back.
    std::vector<Ref<InventoryTransaction>> m_ServerTransactionsOut;
    int32_t m_AdReshuffleCountOut = 0;
};
