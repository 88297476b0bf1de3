#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "account/account_substate.h"
#include "analytics/model/analytics_message.h"
#include "core/messaging/message_subscriptions.h"
#include "core/states/game_state_message.h"
#include "items/inventory.h"
#include "liveops/challenges/achievement_challenge_controller.h"
#include "liveops/events/event_message.h"
#include "liveops/tasks/task_message.h"
#include "run/battle_message.h"
#include "run/ui/ability_selection_records.h"

class AbilityData;
namespace UnitPromotion {
struct PromotionPackAnalytics;
}
class AnalyticsNpcInteraction;
class NpcReward;
class PlayerUltimateBehaviour;
class AbilityStateBase;
class BattleContext;
class CombatUnit;
class HitInstance;
class BattleResult;
class InventoryTransaction;
class BattleTimer;
class ZoneWaveAnalytics;
enum class HealingSource;

/// The run in progress, as it is stored: its context and its result. The result stays after the run is finished,
/// until the next run replaces it.
class AccountBattleState : public DiskDirectorData, public IMessageData {
    QUOR_TYPE(AccountBattleState);

public:
    enum class CantResumeReason { None = 0, Uninitialized = 1, BattleType = 2, BattleComplete = 3 };

    AccountBattleState() = default;
    AccountBattleState(Ref<BattleContext> context, Ref<BattleResult> result, int32_t pickedRoomCount);

    /// Whether the stored run can go on, and if not, why.
    bool CanResume(CantResumeReason& reason) const;
    void CreateNewResult(const BattleContext& context);

    Ref<BattleContext> m_Context;
    Ref<BattleResult> m_Result;
    /// How many rooms the run picked, or -1 before its rooms are picked. A run whose chapter offers fewer distinct
    /// rooms than it has rows is complete before the chapter's last room index.
    int32_t m_PickedRoomCount = -1;
    /// A revive whose spend was sent and not yet answered: its cost, and what the account held of each cost item
    /// before. Both empty when none is pending.
    Inventory m_PendingReviveCost;
    Inventory m_PendingReviveHeld;
};

/// Owns the run in progress: starts it, resumes or settles a run left over from an earlier launch, banks each room's
/// loot and progress at its teardown, and finishes it by announcing `BattleComplete`. Main thread only.
class AccountBattle : public QuorAccountSubstate<AccountBattleState> {
    QUOR_TYPE(AccountBattle);

public:
    // Run control. The statics do nothing without the substate.
    static void StartNewBattle(const Ref<BattleContext>& context);
    static void StartSandbox();
    static void StartDevBattle(const std::string& eventID = {});
    static void StartFirstCampaign();
    static bool CanReplay();
    static void Replay();
    static bool TryResumeBattle();
    static void FinishBattle();
    static void StartTimer();
    /// 0 without the substate.
    static int64_t GetElapsedBattleMilliseconds();

    void ResumeBattle();
    void DeclineResumeBattle();
    /// Banks a puzzle chest's pay-out (when given) into the stored run at once and marks the room's puzzle as paid, so
    /// that a run killed before the room's end keeps the reward once and its chest does not pay again when resumed.
    void RecordPuzzleLoot(int32_t roomIndex, const Ref<InventoryTransaction>& transaction);
    bool IsPuzzlePaid(int32_t roomIndex) const;
    /// Marks the room's free ability as taken in the stored run at once, with the ability, so that a run killed
    /// before the room's end neither loses the pick nor offers a second one when the room is played again.
    void RecordFreeAbility(int32_t roomIndex);
    bool IsFreeAbilityTaken(int32_t roomIndex) const;
    /// Told by the chapter director once it has picked the run's rooms.
    void SetPickedRoomCount(int32_t count);

    // The stored state.
    const Ref<BattleContext>& Context() const { return m_State->m_Context; }
    bool ContextIsValid() const { return static_cast<bool>(m_State->m_Context); }
    /// "Sandbox" without a run.
    std::string Chapter() const;
    const Ref<BattleResult>& Result() const { return m_State->m_Result; }
    double GetElapsedBattleTime() const;
    double GetSecondsMoved() const;
    float GetCurrentRoomStartTime() const;

    // Derived from the result.
    int32_t GetRunAXP() const;
    int32_t GetRunBonusAXP() const;
    int GetNPCCount(std::string_view npcID) const;
    /// The room's count, which this resets.
    int GetUltimateUsedCount();
    float GetAvgHitsPerMob() const;
    float GetRoomAccuracy() const;
    int GetMaxZoneTime() const;
    void OnPlayerDamaged(const std::string& source, float damage);

    // Forwarded to the result: reads give 0, an empty map or none without one, and writes do nothing.
    int32_t PreviousPromotedRooms() const;
    /// The current room's damage and hits taken, by source.
    const OrderedMap<std::string, float>& PlayerDamageTaken() const;
    const OrderedMap<std::string, int32_t>& PlayerHitsTaken() const;
    Ref<ZoneWaveAnalytics> ZonesWavesAnalyticsInfo() const;
    int32_t GetHealingOrbCount() const;
    int32_t GetKillCount() const;
    void AddHealingOrbCount();
    /// Into the run's healing total.
    void OnHealed(float amount);
    void TrackHealingBySource(HealingSource source, float amount);
    float GetTotalHealedByType(HealingSource source) const;
    /// A mob's health at its spawn, into the enemy totals.
    void AddEnemyStartingHealth(float health);
    /// Into the run's statistics.
    void AddUltimatePoints(float points);
    /// Keeps a promoted pack for the run's analytics; nothing without a result.
    void AddPromotionPackAnalytics(const UnitPromotion::PromotionPackAnalytics& pack);
    /// The packs promoted in the current room.
    const std::vector<UnitPromotion::PromotionPackAnalytics>& GetRoomPromotionPackAnalytics() const;
    /// On the run's result; false without one.
    bool TryGetAbilityState(const std::string& key, Ref<AbilityStateBase>& state) const;
    /// The challenge progress kept with the current run for that event or task, or for the achievements; false
    /// without a run or when none was kept.
    bool TryGetChallengeEventComponentData(const std::string& eventID, ChallengeDeltas& data,
                                           bool banked = false) const;
    bool TryGetChallengeTaskComponentData(const std::string& taskID, ChallengeDeltas& data, bool banked = false) const;
    bool TryGetChallengeAchievementData(ChallengeDeltas& data, bool banked = false) const;
    /// A run is stored that has not been finished: its challenge progress stays with it until it is resumed or
    /// settled, as a resumed run plays its unbanked room again.
    static bool HoldsUnfinishedRun();
    void SetAbilityState(const std::string& key, const Ref<AbilityStateBase>& state);
    /// Into the records of the room's ability offers; nothing without a result.
    void AddResultAbilitySelectionChoices(ResultAbilitySelectionDictionary::RollType type,
                                          const Ref<ResultAbilitySelectionChoice>& choice);
    /// A `NotAvailable` record when none is stored, or without a result.
    Ref<ResultAbilitySelectionChoice> GetAbilitySelectionChoicesByRoll(
        ResultAbilitySelectionDictionary::RollType type) const;
    /// Records a revive that the server has been paid for, at once and durably: the count, full health, and no saved
    /// vitals, so that a run resumed before the hero is back starts alive and is not charged again. The revive that
    /// follows is then not counted twice.
    void RecordPaidRevive();
    /// Before a revive's spend is sent: keeps its cost with the stored run, durably. A run resumed after a kill that
    /// lost the reply then learns from the server's counts, which the login brought, whether the spend was made: if
    /// so the revive is honoured, and the hero is not charged again.
    void RecordPendingRevive(const Inventory& cost);
    /// The spend was refused, or never made: nothing was taken.
    void ClearPendingRevive();
    bool HasPendingRevive() const { return !m_State->m_PendingReviveCost.empty(); }
    /// Records a finished encounter under its group, and its outcome by the kind of NPC that gave it.
    void OnNpcOutcome(const Ref<NpcReward>& outcome, const std::string& npcID);
    /// The ad wheel's answer, "accept" or "reject".
    void OnNpcAction(const std::string& action);
    void CacheHealthBeforeNpcChoice(float health);
    void CacheHealthAfterNpcChoice(float health);
    float GetHealthBeforeNpcChoice() const;
    float GetHealthAfterNpcChoice() const;
    /// A later list for an NPC already recorded in the room is ignored.
    void CacheNpcChoice(const std::string& npcID, const std::vector<Ref<AnalyticsNpcInteraction>>& choices);

    DiskDirectorType Type() const override { return DiskDirectorType::ClientOnly; }
    engine::TypeTags JSONTypeNameHandling() const override { return engine::TypeTags::WhereNeeded; }
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnZoneInitialize(const AnalyticsMessage::ZoneBehvaviourAnalytics& zone);
    void OnZoneExit(const AnalyticsMessage::ZoneBehvaviourAnalytics& zone);
    void OnEventChallengeProgress(const EventMessage::EventValueChange& change);
    void OnTaskChallengeProgress(const TaskMessage::TaskValueChange& change);
    void OnAchievementChallengeProgress(const AchievementMessage::AchievementValueChange& change);
    void OnInitializeFromDisk(bool) override {}
    void OnInitializeFromServer(const LoginResponse&) override {}
    void OnPreWriteToDisk() override;

    void StartNewBattleInternal(const Ref<BattleContext>& context);
    void ReplaceRun(const Ref<BattleContext>& context, std::string_view caller);
    void ResetRoomResults();
    void FinishInternal(std::string_view reason);
    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data);
    void OnRoomTeardown(const BattleMessage::RoomStateChangedData& data);
    void BankRoomLoot(const BattleMessage::RoomStateChangedData& data);
    bool TryLevelUp();
    void OnInstantLoot(const Ref<InventoryTransaction>& transaction);
    void OnAbilitiesRolled(BattleMessage::AbiltiesRolledData& data);
    void OnAbilityAcquired(const Ref<AbilityData>& ability);
    void TrackAbilityHealing(const AbilityData& ability);
    void OnReviveTriggered(const NullMessageData&);
    void OnQuit(const NullMessageData&);
    void OnUltimateUsed(const Ref<PlayerUltimateBehaviour>& ultimate);
    void OnRoomEvent(const BattleMessage::RoomEventData& data);
    void OnUnitKilled(const Ref<CombatUnit>& unit);
    /// The enemy damage of the run, by whether a trap or the hero dealt it.
    void OnUnitHit(const Ref<HitInstance>& hit);
    /// Runs the movement timer while the hero moves, and banks each stretch in the result.
    void OnPlayerMoved(bool moving);
    void OnAppPause(const GameStateMessage::Pause& pause);
    void OnStateChangeFinish(const GameStateMessage::StateChange& change);
    void OfferResume();
    void ApplyRevive();
    void SettlePendingRevive();
    void ForceDirtyKeepingVitals(std::string_view log);

    Ref<BattleTimer> m_Timer;
    Ref<BattleTimer> m_MovementTimer;
    bool m_CompletingBattle = false;
    bool m_ReviveRecorded = false;
    MessageSubscriptions m_Subscriptions;
};
