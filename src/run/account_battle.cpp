/*
 * Keeps the state of the run the account holds, from its start through each room to the finish,
 * and brings a stored run back after a relaunch. Battle, account and challenge messages update a
 * `BattleContext`, which says what is being played, and a `BattleResult`, which gathers what
 * happened; `Dirty` and `ForceDirty` hand the state over for storage. A room's counters are reset
 * when it sets up, and its loot, experience and health are banked at teardown. Finishing clears
 * the context but keeps the result, so both present means an unfinished run.
 */
#include "run/account_battle.h"

#include <algorithm>
#include <cmath>
#include "analytics/model/zone_wave_analytics.h"
#include "combat/enemies/promotion/unit_promotion_director.h"

#include "account/account_inventory.h"
#include "account/account_message.h"
#include "account/account_progress.h"
#include "account/prefs/account_battle_stats.h"
#include "account/prefs/account_prefs.h"
#include "account/quor_account.h"
#include "app/states/game_state_manager.h"
#include "app/states/main_menu_state_transition.h"
#include "combat/abilities/ability_data.h"
#include "combat/abilities/ability_manager.h"
#include "combat/abilities/player_ultimate_behaviour.h"
#include "combat/player/player_move_behaviour.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/hits/hit_instance.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "core/player_prefs.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "game/game_util.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/inventory_transaction.h"
#include "items/item_service.h"
#include "items/keys/currency_data.h"
#include "items/keys/item_source_data.h"
#include "items/keys/key_data.h"
#include "meta/level/account_level_data.h"
#include "meta/level/account_level_service.h"
#include "rooms/traps/trap.h"
#include "run/battle_context.h"
#include "run/battle_result.h"
#include "run/battle_timer.h"
#include "run/chapter_director.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/chapter_data.h"
#include "run/loot/loot_manager.h"
#include "run/npc/npc.h"
#include "run/ui/ability_selection_records.h"
#include "run/ui/battle_experience_manager.h"
#include "ui/menus/menu_manager.h"
#include "ui/popups/generic_confirm_menu.h"

QUOR_ENUM(AccountBattleState::CantResumeReason, None, Uninitialized, BattleType, BattleComplete);

QUOR_REGISTER(AccountBattleState) {
    QUOR_FIELDS(m_Context, m_Result, m_PickedRoomCount, m_PendingReviveCost, m_PendingReviveHeld);
}

QUOR_REGISTER(AccountBattle) {}

namespace {

/// Empty without a main player.
Ref<HealthBehaviour> MainPlayerHealth() {
    Ref<CombatUnit> player;
    return GameUtil::TryGetMainPlayer(player) ? player->GetHealth() : nullptr;
}

// Run-count tokens claimed at each finish: one for all runs and one per chapter, whose name is the
// prefix followed by the chapter ID.
constexpr std::string_view TotalRunsToken = "TK_TotalRuns";
constexpr std::string_view ChapterRunsTokenPrefix = "TK_Rn_";

// The static entry points reach the live instance through this and must handle an empty answer.
Ref<AccountBattle> Battle() {
    return Director::Get<AccountBattle>();
}

} // namespace

AccountBattleState::AccountBattleState(Ref<BattleContext> context, Ref<BattleResult> result, int32_t pickedRoomCount)
    : m_Context(std::move(context)), m_Result(std::move(result)), m_PickedRoomCount(pickedRoomCount) {}

// `reason` is written on every path, `None` included, so callers can branch on it after a false
// return.
bool AccountBattleState::CanResume(CantResumeReason& reason) const {
    if (!m_Context || !m_Result) {
        reason = CantResumeReason::Uninitialized;
    } else if (!m_Context->IsBattleTypeResumeable()) {
        reason = CantResumeReason::BattleType;
    } else {
        // A run that picked fewer rooms than its chapter has rows ends at its own last room.
        Ref<ChapterData> chapter;
        // An unknown chapter gives -1, which no room index from 0 up is below, so the run counts
        // as complete. With a last row index of 49 and 10 picked rooms the last room is 9: a
        // result at room 8 can resume, one at room 9 is complete. A negative picked count means
        // that none was set and leaves the chapter's own limit.
        int32_t lastRoom = ChapterDataDB::TryGet(m_Context->Chapter(), chapter) ? chapter->LastRoomIndex() : -1;
        if (m_PickedRoomCount >= 0) lastRoom = std::min(lastRoom, m_PickedRoomCount - 1);
        reason = m_Result->RoomIndex < lastRoom ? CantResumeReason::None : CantResumeReason::BattleComplete;
    }
    return reason == CantResumeReason::None;
}

void AccountBattleState::CreateNewResult(const BattleContext& context) {
    m_Result = New<BattleResult>(context.Chapter());
}

void AccountBattle::OnCreate() {
    QuorAccountSubstate::OnCreate();
    m_Timer = New<BattleTimer>();
    m_MovementTimer = New<BattleTimer>();
    using Self = AccountBattle;
    using Battle = BattleMessage::Type;
    m_Subscriptions.Add<GameStateMessage>(GameStateMessage::Type::OnAppPause, Bind(this, &Self::OnAppPause));
    m_Subscriptions.Add<GameStateMessage>(GameStateMessage::Type::OnStateChangeFinish,
                                          Bind(this, &Self::OnStateChangeFinish));
    m_Subscriptions.Add<BattleMessage>(Battle::RoomStateChanged, Bind(this, &Self::OnRoomStateChanged));
    m_Subscriptions.Add<BattleMessage>(Battle::InstantLootTransaction, Bind(this, &Self::OnInstantLoot));
    m_Subscriptions.Add<BattleMessage>(Battle::OnAbiltiesRolled, Bind(this, &Self::OnAbilitiesRolled));
    m_Subscriptions.Add<BattleMessage>(Battle::ReviveTriggered, Bind(this, &Self::OnReviveTriggered));
    m_Subscriptions.Add<BattleMessage>(Battle::Quit, Bind(this, &Self::OnQuit));
    m_Subscriptions.Add<BattleMessage>(Battle::UltimateUsed, Bind(this, &Self::OnUltimateUsed));
    m_Subscriptions.Add<BattleMessage>(Battle::RoomEvent, Bind(this, &Self::OnRoomEvent));
    m_Subscriptions.Add<BattleMessage>(Battle::AbilityAquired, Bind(this, &Self::OnAbilityAcquired));
    m_Subscriptions.Add<BattleMessage>(Battle::OnUnitKilled, Bind(this, &Self::OnUnitKilled));
    m_Subscriptions.Add<BattleMessage>(Battle::UnitHit, Bind(this, &Self::OnUnitHit));
    // This event is not held by `m_Subscriptions`, so `OnDestroy` has to remove it by hand.
    PlayerMoveBehaviour::OnPlayerMoved() += Bind(this, &Self::OnPlayerMoved);
    m_Subscriptions.Add<AnalyticsMessage>(AnalyticsMessage::Type::ZoneInitialize, Bind(this, &Self::OnZoneInitialize));
    m_Subscriptions.Add<AnalyticsMessage>(AnalyticsMessage::Type::ZoneExit, Bind(this, &Self::OnZoneExit));
    m_Subscriptions.Add<EventMessage>(EventMessage::Type::ChallengesComponentProgressChanged,
                                      Bind(this, &Self::OnEventChallengeProgress));
    m_Subscriptions.Add<TaskMessage>(TaskMessage::Type::ChallengesComponentProgressChanged,
                                     Bind(this, &Self::OnTaskChallengeProgress));
    m_Subscriptions.Add<AchievementMessage>(AchievementMessage::Type::ChallengeProgressChanged,
                                            Bind(this, &Self::OnAchievementChallengeProgress));
}

void AccountBattle::OnDestroy() {
    m_Subscriptions.Clear();
    PlayerMoveBehaviour::OnPlayerMoved() -= Bind(this, &AccountBattle::OnPlayerMoved);
    m_Timer->Stop();
    m_MovementTimer->Stop();
}

// Runs before the state is written; the run about to be stored then speaks for the hero's health,
// so vitals saved earlier are dropped. Comparing with a default value first avoids a needless
// clear. `ForceDirtyKeepingVitals` puts them back where they still hold.
void AccountBattle::OnPreWriteToDisk() {
    const AccountPrefs::AntiExploitBattlePrefs saved = AccountPrefs::GetAntiExploitBattlePrefs();
    const AccountPrefs::AntiExploitBattlePrefs none;
    if (saved.HpPercent != none.HpPercent || saved.Armour != none.Armour || saved.ReviveCount != none.ReviveCount)
        AccountPrefs::ClearAntiExploitBattlePrefs();
}

// Starting.

void AccountBattle::StartNewBattle(const Ref<BattleContext>& context) {
    if (const auto battle = Battle()) battle->StartNewBattleInternal(context);
}

void AccountBattle::StartNewBattleInternal(const Ref<BattleContext>& context) {
    // The chapter is checked before the stored run is touched, so that a bad request leaves it as it was.
    Ref<ChapterData> chapter;
    if (!context || !ChapterDataDB::TryGet(context->Chapter(), chapter)) {
        engine::Log::Error(Concat("AccountBattle.StartNewBattle() Chapter ", context ? context->Chapter() : "null",
                                  " doesn't exist, the run is not started"));
        return;
    }
    const int32_t bestRoom = QuorAccount::Progress()->GetRoomIndex(context->Chapter());
    ReplaceRun(context, "BattleManager.StartBattle()");
    // The result is filled after `ReplaceRun`, which makes a new one. Level and experience are
    // snapshots of the start: `TryLevelUp` adds the run's gains to this experience and pays the
    // levels above this one.
    m_State->m_Result->SetPreviousBestRoomIndex(bestRoom);
    m_State->m_Result->PendingAccountLevel = AccountLevelService::GetCurrentLevelIndex();
    m_State->m_Result->InitialAccountXP = AccountLevelService::GetCurrentExperience();
    m_State->m_Result->AddCosts(*context);
    Dirty("StartNewBattle");
    AccountPrefs::SetResumed(false);
    AccountPrefs::SetAdWheelWatchedInRoom(false);
    GameStateManager::RequestState(GameState::Battle, context);
}

// Drops whatever run is held and starts an empty one for `context`, which must not be null.
// Marking the state for storage and changing the game state are left to the caller.
void AccountBattle::ReplaceRun(const Ref<BattleContext>& context, std::string_view caller) {
    if (m_State->m_Context) engine::Log::Warning(Concat(caller, " Has unfinished battle that will be forgotten"));
    m_State->m_Context = context;
    // -1 stands for no picked count, so `CanResume` goes by the chapter's last room until
    // `SetPickedRoomCount` is called.
    m_State->m_PickedRoomCount = -1;
    m_State->m_PendingReviveCost.clear();
    m_State->m_PendingReviveHeld.clear();
    m_State->CreateNewResult(*context);
    // Must follow `CreateNewResult`, as it clears the room counters of the result then held.
    ResetRoomResults();
    m_MovementTimer->Stop();
}

void AccountBattle::StartSandbox() {
    const auto battle = Battle();
    if (!battle) return;
    battle->ReplaceRun(BattleContext::CreateSandBox(Loadout::CreateForBattle(), BattleContext::DEV_CHAPTER_ID),
                       "BattleManager.StartSandbox()");
    battle->Dirty("StartSandbox");
    AccountPrefs::SetResumed(false);
    AccountPrefs::SetAdWheelWatchedInRoom(false);
    GameStateManager::RequestState(GameState::Sandbox, battle->Context());
}

void AccountBattle::StartDevBattle(const std::string& eventID) {
    const auto battle = Battle();
    if (!battle) return;
    const std::string chapter = DebugOption::GetArg(QuorDebugOptions::BattleTestChapter);
    int32_t index = -1;
    if (QuorDebugOptions::BattleTestRoomIndex.IsIntSet(index)) {
        // The option counts rooms from 1 and the context from 0, so 5 becomes 4.
        --index;
    } else {
        // Restores -1 in case the failed read wrote to `index`.
        index = -1;
    }
    const auto loadout = Loadout::CreateForBattle();
    battle->ReplaceRun(eventID.empty() ? BattleContext::CreateDevCampaign(loadout, chapter, index)
                                       : BattleContext::CreateDevEvent(loadout, chapter, "na", eventID, index),
                       "BattleManager.StartDevBattle()");
    battle->Dirty("StartDevBattle");
    AccountPrefs::SetResumed(false);
    AccountPrefs::SetAdWheelWatchedInRoom(false);
    GameStateManager::RequestState(GameState::Battle, battle->Context());
}

void AccountBattle::StartFirstCampaign() {
    const Ref<CampaignData> campaign = CampaignDB::GetCount() > 0 ? CampaignDB::GetAtIndex(0) : nullptr;
    if (!campaign || !campaign->Chapter()) return engine::Log::Error("AccountBattle.StartFirstCampaign() No campaign");
    StartNewBattle(BattleContext::CreateCampaign(Loadout::CreateForBattle(), campaign->Chapter()->ID(),
                                                 campaign->NumberRaw(), {}));
}

bool AccountBattle::CanReplay() {
    const auto battle = Battle();
    return battle && battle->ContextIsValid();
}

void AccountBattle::Replay() {
    const auto battle = Battle();
    if (!battle || !battle->ContextIsValid()) {
        return Core::DebugUtil::DevException(
            "AccountBatleState.Reload() Null BattleContext, check CanReload() before calling");
    }
    const Ref<BattleContext> context = battle->Context();
    // The held context is used again with a loadout made now, so the replay does not fall back on
    // the one of the last start.
    context->_CheatLoadout(Loadout::CreateForBattle());
    // The sandbox chapter goes back through `StartSandbox`, since `StartNewBattle` requires a
    // chapter in the database and requests the normal battle state.
    if (context->Chapter() == BattleContext::DEV_CHAPTER_ID) return StartSandbox();
    StartNewBattle(context);
}

void AccountBattle::StartTimer() {
    if (const auto battle = Battle()) battle->m_Timer->Start();
}

int64_t AccountBattle::GetElapsedBattleMilliseconds() {
    const auto battle = Battle();
    return battle ? battle->m_Timer->ElapsedMilliseconds() : 0;
}

void AccountBattle::SetPickedRoomCount(int32_t count) {
    // The early return saves a write when the count is already stored.
    if (m_State->m_PickedRoomCount == count) return;
    m_State->m_PickedRoomCount = count;
    Dirty("SetPickedRoomCount");
}

// Rooms.

void AccountBattle::OnZoneInitialize(const AnalyticsMessage::ZoneBehvaviourAnalytics& zone) {
    if (m_State->m_Result) m_State->m_Result->ZonesWaveAnalyticsData()->AddZone(zone);
}

void AccountBattle::OnZoneExit(const AnalyticsMessage::ZoneBehvaviourAnalytics& zone) {
    if (m_State->m_Result) m_State->m_Result->ZonesWaveAnalyticsData()->ZoneExit(zone);
}

// Challenge progress kept with the run.

void AccountBattle::OnEventChallengeProgress(const EventMessage::EventValueChange& change) {
    // The latest context per event is kept: each change replaces the entry. A change without a
    // context carries nothing to store and is ignored.
    if (!m_State->m_Result || !change.Context) return;
    m_State->m_Result->EventChallengeComponentData[change.EventID] = *change.Context;
    Dirty("OnEventChallengeProgress");
}

void AccountBattle::OnTaskChallengeProgress(const TaskMessage::TaskValueChange& change) {
    if (!m_State->m_Result || !change.Context) return;
    m_State->m_Result->TaskChallengeComponentData[change.TaskID] = *change.Context;
    Dirty("OnTaskChallengeProgress");
}

void AccountBattle::OnAchievementChallengeProgress(const AchievementMessage::AchievementValueChange& change) {
    if (!m_State->m_Result || !change.Context) return;
    m_State->m_Result->AchievementChallengeData = *change.Context;
    Dirty("OnAchievementChallengeProgress");
}

bool AccountBattle::TryGetChallengeEventComponentData(const std::string& eventID, ChallengeDeltas& data,
                                                      bool banked) const {
    return m_State->m_Result && m_State->m_Result->TryGetChallengeEventComponentData(eventID, data, banked);
}

bool AccountBattle::TryGetChallengeTaskComponentData(const std::string& taskID, ChallengeDeltas& data,
                                                     bool banked) const {
    return m_State->m_Result && m_State->m_Result->TryGetChallengeTaskComponentData(taskID, data, banked);
}

bool AccountBattle::TryGetChallengeAchievementData(ChallengeDeltas& data, bool banked) const {
    return m_State->m_Result && m_State->m_Result->TryGetChallengeAchievementData(data, banked);
}

bool AccountBattle::HoldsUnfinishedRun() {
    const auto battle = Battle();
    // A finished run keeps its result but loses its context, so both are needed to call the run
    // unfinished.
    return battle && battle->m_State->m_Context && battle->m_State->m_Result;
}

void AccountBattle::AddPromotionPackAnalytics(const UnitPromotion::PromotionPackAnalytics& pack) {
    if (m_State->m_Result) m_State->m_Result->AddPromotionPackAnalytics(pack);
}

const std::vector<UnitPromotion::PromotionPackAnalytics>& AccountBattle::GetRoomPromotionPackAnalytics() const {
    // A static empty list, so the returned reference stays valid when there is no result.
    static const std::vector<UnitPromotion::PromotionPackAnalytics> none;
    return m_State->m_Result ? m_State->m_Result->RoomPromotionPacks() : none;
}

// Clears what is counted per room; loot, experience, level and health stay, as they belong to the
// run. It runs when a new run is made and when a room sets up, so the figures of a room can still
// be read after its teardown.
void AccountBattle::ResetRoomResults() {
    const Ref<BattleResult>& result = m_State->m_Result;
    if (result) {
        result->ResetRoomDeath();
        result->ResetRoomRevive();
        result->ResetUltimateUsedCount();
        result->ResetKillCount();
        result->ResetSecondsMoved();
        result->ResetTotalZoneTime();
        result->ResetRoomPromotionPacks();
        result->ResetNpcRoomResults();
        result->ResetEnemyHealthTotals();
        result->PlayerDamageBySource.clear();
        result->AbilitySelections->Reset();
        result->PlayerHitsTakenBySource.clear();
    }
    // A movement still running is cut off here, so its time is not carried into the next room.
    m_MovementTimer->Stop();
}

void AccountBattle::OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data) {
    if (!m_State->m_Context) {
        return engine::Log::Warning("BattleManager.OnRoomStateChanged() How did we get into battle with no context?");
    }
    if (data.State == RoomStates::SettingUp) {
        ResetRoomResults();
        m_State->m_Context->SetCurrentRoomIndex(data.Index);
        m_State->m_Context->SetCurrentRoomID(data.ID);
        m_State->m_Context->SetCurrentRoomStartTime(static_cast<float>(m_Timer->ElapsedSeconds));
    } else if (data.State == RoomStates::Teardown) {
        OnRoomTeardown(data);
    }
}

// Expects a context, which `OnRoomStateChanged` has checked. Loot is banked before `TryLevelUp`
// because that reads the run's experience from the result, and the state is marked dirty last so
// that the stored run has the room's loot, challenge progress and level rewards together.
void AccountBattle::OnRoomTeardown(const BattleMessage::RoomStateChangedData& data) {
    m_State->m_Context->SetCompletedRoomIndex(data.Index);
    m_State->m_Context->SetCompletedRoomID(data.ID);
    if (const auto experience = Director::Get<BattleExperienceManager>()) {
        m_State->m_Result->BattleXP = experience->CurrentXP();
        m_State->m_Result->TotalXP = experience->TotalXP();
        m_State->m_Result->BattleLevel = experience->CurrentLevel();
    }
    if (const Ref<HealthBehaviour> health = MainPlayerHealth()) {
        m_State->m_Result->PlayerHpPercent = health->GetPercent();
        m_State->m_Result->PlayerArmour = health->GetArmour();
    }
    BankRoomLoot(data);
    m_State->m_Result->BankChallengeProgress();
    TryLevelUp();
    Dirty(Concat("OnRoomStateChanged ", engine::EnumName(data.State)));
}

void AccountBattle::BankRoomLoot(const BattleMessage::RoomStateChangedData& data) {
    ListPool<Ref<InventoryTransaction>>::Lease loot;
    if (const auto manager = Director::Get<LootManager>()) {
        manager->GetAllPendingTransactions(*loot);
        // Cleared as soon as they are copied out, so the next teardown cannot bank the same loot
        // twice.
        manager->ClearPendingTransactions();
    }
    const Ref<BattleResult>& result = m_State->m_Result;
    result->CompleteTransaction(*loot);
    const auto promotion = Director::Get<UnitPromotionDirector>();
    result->CompleteRoom(data.Index, data.ID, promotion ? promotion->PromotedRooms() : 0);
    // Listeners get a copy of the list, since the leased one goes back to the pool when the method
    // ends. The message is routed once the result holds the loot.
    BattleMessage::Route(BattleMessage::Type::LootUpdated,
                         New<BattleMessage::LootUpdatedData>(std::vector<Ref<InventoryTransaction>>(*loot)));
    AccountPrefs::SetAdWheelWatchedInRoom(false);
}

// Pays the account levels that the run's experience has reached so far. The total is worked out
// anew each time from the experience at the start plus all gains of the run, and
// `PendingAccountLevel` remembers what is already paid, so calling it again without new experience
// pays nothing.
bool AccountBattle::TryLevelUp() {
    const Ref<BattleResult>& result = m_State->m_Result;
    // Summed in 64 bits and saturated below, so large gains cannot overflow the int32 handed to
    // the level lookup.
    const int64_t gained = int64_t{GetRunAXP()} + GetRunBonusAXP();
    if (gained <= 0) return false;
    const int oldLevel = result->PendingAccountLevel;
    const int newLevel =
        AccountLevelService::GetLevelFromExperience(engine::Saturate<int32_t>(gained + result->InitialAccountXP));
    if (oldLevel >= newLevel) return false;
    // From level 4 to 6 this pays levels 5 and 6, each with its own transaction. A level without a
    // row or dispenser pays nothing, and the pending level still moves past it.
    for (int level = oldLevel + 1; level <= newLevel; ++level) {
        const Ref<AccountLevelData> row = AccountLevelDB::FindLevel(level);
        const Ref<ItemDispenserData> dispenser = row ? row->Dispenser() : nullptr;
        if (!dispenser) continue;
        Inventory rewards;
        Director::GetOrCreate<ItemService>()->UseDispenser(dispenser, rewards);
        rewards.Increase(KeyData::AccountLevelID, 1);
        result->AddTransaction(New<InventoryTransaction>(InventoryTransaction::DeltaType::Add, dispenser, rewards));
    }
    result->PendingAccountLevel = newLevel;
    result->AccountLevelDelta = newLevel - oldLevel;
    AccountMessage::Route(AccountMessage::Type::LevelUp, AccountMessage::LevelUp{{}, newLevel});
    return true;
}

// This loot skips the pending list of the `LootManager`, so it belongs to the result at once and
// does not wait for the teardown.
void AccountBattle::OnInstantLoot(const Ref<InventoryTransaction>& transaction) {
    if (!m_State->m_Result) return;
    m_State->m_Result->AddTransaction(transaction);
    BattleMessage::Route(BattleMessage::Type::LootUpdated,
                         New<BattleMessage::LootUpdatedData>(std::vector<Ref<InventoryTransaction>>{transaction}));
}

void AccountBattle::OnAbilitiesRolled(BattleMessage::AbiltiesRolledData& data) {
    if (!m_State->m_Result) return;
    // The offer is kept with the run until `OnAbilityAcquired` clears it.
    m_State->m_Result->SetLevelUpAbilityIDs(data.AbilityDataIDs);
    Dirty("OnLevelUpAbilitiesSelected");
}

void AccountBattle::OnAbilityAcquired(const Ref<AbilityData>& ability) {
    const Ref<BattleResult>& result = m_State->m_Result;
    if (!result) return;
    result->ClearLevelUpAbilityIDs();
    // Healing is tracked for special abilities alone; an ability of type `None` changes no healing
    // figure here.
    if (ability->SpecialType() != AbilityData::AbilitySpecialType::None) TrackAbilityHealing(*ability);
    if (const Ref<AbilityManager> manager = Director::Get<AbilityManager>()) {
        result->Abilities = manager->AbilityCounts();
        result->AbilityOrder = manager->AbilityOrder();
    }
    Dirty("OnAbilityAcquired");
}

void AccountBattle::TrackAbilityHealing(const AbilityData& ability) {
    Ref<CombatUnit> player;
    if (!GameUtil::TryGetMainPlayer(player)) throw engine::InvalidOperationException("No main player to heal");
    const Ref<AbilityStatData> stats = ability.Stats();
    // The loop ends at the first pair that has a stat type, so one stat per ability counts.
    for (const StatData::StatPair& pair : stats->Stats()) {
        if (!pair.StatType) continue;
        const HealthBehaviour& health = *player->GetHealth();
        const float max = health.GetMaxHealth();
        const float value = pair.StatValue.FloatValue();
        // A boost counts in full, while a heal counts no more than the health that was missing.
        // With a maximum of 1000, health at 850 and a value of 0.25, a boost adds 250 and a heal
        // adds 150.
        if (stats->ID() == "HPBoost") {
            m_State->m_Result->AddHealingBySource(HealingSource::Boost, max * value);
        } else {
            m_State->m_Result->AddHealingBySource(HealingSource::Heal,
                                                  std::min(max * value, max - health.GetCurrentHealth()));
        }
        return;
    }
}

bool AccountBattle::TryGetAbilityState(const std::string& key, Ref<AbilityStateBase>& state) const {
    // Emptied first, so that without a result the caller does not keep an old state.
    state = nullptr;
    return m_State->m_Result && m_State->m_Result->TryGetAbilityState(key, state);
}

void AccountBattle::SetAbilityState(const std::string& key, const Ref<AbilityStateBase>& state) {
    if (!m_State->m_Result) return;
    m_State->m_Result->SetAbilityState(key, state);
    Dirty("SetAbilityState");
}

void AccountBattle::OnReviveTriggered(const NullMessageData&) {
    if (!m_State->m_Result) return;
    // A paid revive has already been counted by `RecordPaidRevive`; taking the flag down here uses
    // up that one record, and the next trigger counts again.
    if (!std::exchange(m_ReviveRecorded, false)) m_State->m_Result->SetRevived();
    m_State->m_Result->PlayerHpPercent = 1;
    m_State->m_Result->PlayerArmour = 0;
}

void AccountBattle::AddResultAbilitySelectionChoices(ResultAbilitySelectionDictionary::RollType type,
                                                     const Ref<ResultAbilitySelectionChoice>& choice) {
    if (m_State->m_Result) m_State->m_Result->AbilitySelections->Add(type, choice);
}

Ref<ResultAbilitySelectionChoice> AccountBattle::GetAbilitySelectionChoicesByRoll(
    ResultAbilitySelectionDictionary::RollType type) const {
    if (!m_State->m_Result) return ResultAbilitySelectionChoice::CreateNotAvailable();
    return m_State->m_Result->AbilitySelections->GetByRollType(type);
}

// Stores a paid revive at once, ahead of the trigger message. The flag makes a second call do
// nothing until `OnReviveTriggered` has taken it down, so one payment counts one revive.
void AccountBattle::RecordPaidRevive() {
    if (!m_State->m_Result || m_ReviveRecorded) return;
    m_ReviveRecorded = true;
    // The hold covers both the run and the saved vitals, so a kill between the two writes cannot
    // leave them at odds.
    const PlayerPrefs::SaveHold hold;
    ApplyRevive();
    ForceDirty("RecordPaidRevive");
}

void AccountBattle::ApplyRevive() {
    m_State->m_PendingReviveCost.clear();
    m_State->m_PendingReviveHeld.clear();
    m_State->m_Result->SetRevived();
    m_State->m_Result->PlayerHpPercent = 1;
    m_State->m_Result->PlayerArmour = 0;
    // The saved vitals go back to their defaults, so those of the fallen hero do not outlast the
    // revive.
    const AccountPrefs::AntiExploitBattlePrefs none;
    AccountPrefs::ForceSetAntiExploitBattlePrefs(none.HpPercent, none.Armour, none.ReviveCount);
}

// Has to run before the spend is sent, because the held quantities are the baseline that
// `SettlePendingRevive` compares with. An empty cost is refused: with nothing to check, an all-of
// test would read it as paid.
void AccountBattle::RecordPendingRevive(const Inventory& cost) {
    if (!m_State->m_Result || cost.empty()) return;
    m_State->m_PendingReviveCost = cost;
    m_State->m_PendingReviveHeld.clear();
    for (const auto& [id, count] : cost)
        m_State->m_PendingReviveHeld.Increase(id, QuorAccount::Inventory()->GetKeyQuantity(id));
    ForceDirtyKeepingVitals("RecordPendingRevive");
}

void AccountBattle::ClearPendingRevive() {
    if (!HasPendingRevive()) return;
    m_State->m_PendingReviveCost.clear();
    m_State->m_PendingReviveHeld.clear();
    ForceDirtyKeepingVitals("ClearPendingRevive");
}

void AccountBattle::ForceDirtyKeepingVitals(std::string_view log) {
    // A write of the run resets the saved vitals, as the run's own health then stands for the hero. These writes
    // change only the pending revive, so the vitals of a hero who fell since still hold.
    const PlayerPrefs::SaveHold hold;
    // Copied before the write, whose `OnPreWriteToDisk` clears the stored ones.
    const AccountPrefs::AntiExploitBattlePrefs vitals = AccountPrefs::GetAntiExploitBattlePrefs();
    ForceDirty(log);
    AccountPrefs::ForceSetAntiExploitBattlePrefs(vitals.HpPercent, vitals.Armour, vitals.ReviveCount);
}

void AccountBattle::SettlePendingRevive() {
    if (!HasPendingRevive() || !m_State->m_Result) return;
    // Nothing else spends a revive's cost while the run lies stored, so the server took it exactly when every cost
    // item is down by at least its cost since the spend was sent.
    const bool spent = std::ranges::all_of(m_State->m_PendingReviveCost, [this](const Inventory::Entry& cost) {
        // With 100 held and a cost of 30, 70 or less now means paid and 71 means not. With several
        // items, one that has not dropped far enough makes the whole revive unpaid. The
        // subtraction is done in 64 bits, so it cannot overflow.
        return QuorAccount::Inventory()->GetKeyQuantity(cost.first) <=
               int64_t{m_State->m_PendingReviveHeld.Quantity(cost.first)} - cost.second;
    });
    engine::Log::Info(Concat("[AccountBattle] The revive pending at the kill was ", spent ? "" : "not ", "paid"));
    if (!spent) return ClearPendingRevive();
    const PlayerPrefs::SaveHold hold;
    ApplyRevive();
    ForceDirty("SettlePendingRevive");
}

// Loot and paid mark go into the same forced write, so a relaunch cannot find one without the
// other and a puzzle pays once per room. A call without a transaction still marks the room as
// paid.
void AccountBattle::RecordPuzzleLoot(int32_t roomIndex, const Ref<InventoryTransaction>& transaction) {
    if (!m_State->m_Result || m_State->m_Result->IsPuzzlePaid(roomIndex)) return;
    const PlayerPrefs::SaveHold hold;
    if (transaction) m_State->m_Result->AddTransaction(transaction);
    m_State->m_Result->SetPuzzlePaid(roomIndex);
    ForceDirty("RecordPuzzleLoot");
}

void AccountBattle::RecordFreeAbility(int32_t roomIndex) {
    if (!m_State->m_Result) return;
    m_State->m_Result->SetFreeAbilityTaken(roomIndex);
    // The vitals are kept because taking the ability says nothing about the hero's present health.
    ForceDirtyKeepingVitals("RecordFreeAbility");
}

bool AccountBattle::IsFreeAbilityTaken(int32_t roomIndex) const {
    return m_State->m_Result && m_State->m_Result->IsFreeAbilityTaken(roomIndex);
}

bool AccountBattle::IsPuzzlePaid(int32_t roomIndex) const {
    return m_State->m_Result && m_State->m_Result->IsPuzzlePaid(roomIndex);
}

void AccountBattle::OnQuit(const NullMessageData&) {
    if (m_State->m_Result) m_State->m_Result->SetQuit();
}

void AccountBattle::AddUltimatePoints(float points) {
    if (m_State->m_Result) m_State->m_Result->AddUltimatePoints(points);
}

void AccountBattle::OnUltimateUsed(const Ref<PlayerUltimateBehaviour>&) {
    if (m_State->m_Result) m_State->m_Result->AddUltimateUsedCount();
}

void AccountBattle::OnRoomEvent(const BattleMessage::RoomEventData& data) {
    if (data.Event == RoomEvent::PlayerDeath && m_State->m_Result) m_State->m_Result->AddDeath();
}

// Finishing.

void AccountBattle::FinishBattle() {
    const auto battle = Battle();
    if (!battle) return;
    const auto data = New<MainMenuFromBattleContext>();
    // Built before `FinishInternal`, which sets the context to null; the menu is handed both the
    // context and the result of the finished run.
    data->BattleState =
        New<AccountBattleState>(battle->Context(), battle->Result(), battle->m_State->m_PickedRoomCount);
    battle->FinishInternal("FinishBattle");
    GameStateManager::RequestState(GameState::MainMenu, data);
}

// The finish is one durable step: the listeners' changes and the cleared run reach the store in a single flush, so
// that a kill at any point leaves either the whole run to finish again or nothing at all.
void AccountBattle::FinishInternal(std::string_view reason) {
    if (m_CompletingBattle) {
        return engine::Log::Error("AccountBattle.FinishInternal() Multiple calls to FinishInternal");
    }
    if (!m_State->m_Result) {
        return engine::Log::Error(
            "AccountBattle.FinishInternal() Cannot complete a battle with no results, how is this possible?");
    }
    if (!m_State->m_Context) {
        return engine::Log::Error(
            "AccountBattle.FinishInternal() Looks like the last battle had already been "
            "completed, context is currently null");
    }
    // From here a finish requested by one of the listeners is refused by the first check, until
    // the flag is taken down.
    m_CompletingBattle = true;
    m_Timer->Stop();
    const PlayerPrefs::SaveHold hold;
    const Ref<BattleContext> context = m_State->m_Context;
    const Ref<BattleResult> result = m_State->m_Result;
    // A run whose resume was declined gets no reward post-processing, but is otherwise finished in
    // the same way.
    if (!result->DeclinedResume) result->PostProcessRewards(context);

    // `finished` gives listeners the whole run, while the live state already has no context.
    // `HoldsUnfinishedRun` therefore answers false during the messages, and the written state
    // cannot be resumed.
    const auto finished = New<AccountBattleState>(context, result, m_State->m_PickedRoomCount);
    m_State->m_Context = nullptr;
    Dirty(reason);
    try {
        BattleMessage::Route(BattleMessage::Type::BattleComplete, finished);
        AccountMessage::Route(AccountMessage::Type::AccountTokenClaimed,
                              AccountMessage::ClaimData(std::string(TotalRunsToken), 1));
        AccountMessage::Route(AccountMessage::Type::AccountTokenClaimed,
                              AccountMessage::ClaimData(Concat(ChapterRunsTokenPrefix, context->Chapter()), 1));
    } catch (...) {
        // Without this a throwing listener would leave the flag up and block every later finish.
        m_CompletingBattle = false;
        throw;
    }
    // What the listeners counted belongs to the finished run, which a relaunch after a lost update reads back.
    result->BankChallengeProgress();
    Dirty("BankChallengeProgress");
    // Writes the other changed parts of the account along with the run, so what the listeners
    // changed there is stored in the same step.
    if (const auto account = Director::Get<QuorAccount>()) account->WriteDirtySubstates();
    PlayerPrefs::Save();
    m_CompletingBattle = false;
}

// Resuming.

bool AccountBattle::TryResumeBattle() {
    const auto battle = Battle();
    AccountBattleState::CantResumeReason reason{};
    if (!battle || !battle->m_State->CanResume(reason)) return false;
    battle->ResumeBattle();
    return true;
}

void AccountBattle::ResumeBattle() {
    AccountPrefs::SetResumed(true);
    // The revive is settled before the vitals are read, because a paid one resets them and an
    // unpaid one keeps them. In the other order, a revived hero would get back the health saved at
    // the fall.
    SettlePendingRevive();
    const AccountPrefs::AntiExploitBattlePrefs saved = AccountPrefs::GetAntiExploitBattlePrefs();
    // Zero counts as saved, with a little room for rounding, while a clearly negative value leaves
    // the run's own figures in place. A hero saved at 0 comes back at 0, not at the health after
    // the last room.
    if (saved.HpPercent >= -0.00001f) {
        m_State->m_Result->PlayerHpPercent = saved.HpPercent;
        m_State->m_Result->PlayerArmour = saved.Armour;
        m_State->m_Result->ReviveCount = saved.ReviveCount;
    }
    GameStateManager::RequestState(GameState::Battle, m_State->m_Context);
}

void AccountBattle::DeclineResumeBattle() {
    if (!m_State->m_Result) return;
    // The result is marked before `FinishInternal`, which looks at `DeclinedResume` to decide
    // about the rewards.
    m_State->m_Result->DeclineResume();
    FinishInternal("DeclineResume");
}

// Reaching the main menu is where a leftover run is dealt with: it is offered if it can go on and
// finished if it cannot. After a normal finish the context is gone, so the reason is
// `Uninitialized` and nothing happens.
void AccountBattle::OnStateChangeFinish(const GameStateMessage::StateChange& change) {
    if (change.State != GameState::MainMenu) return;
    AccountBattleState::CantResumeReason reason{};
    if (m_State->CanResume(reason)) return OfferResume();
    // A run that cannot go on is settled as it stands, so that its banked loot and its cost reach the server.
    if (reason == AccountBattleState::CantResumeReason::BattleComplete) {
        FinishInternal("ResolvedPreviouslyCompletedBattle");
    } else if (reason == AccountBattleState::CantResumeReason::BattleType) {
        FinishInternal("ResolvedUnresumableBattle");
    }
}

void AccountBattle::OfferResume() {
    const auto manager = MenuManager::Instance();
    Ref<GenericConfirmMenu> menu;
    // Without the menu the run stays stored as it was, neither resumed nor declined.
    if (!manager || !manager->TryGetMenu(menu)) {
        return Core::DebugUtil::DevException("Could not find GenericConfirmMenu");
    }
    const auto popup = New<ConfirmationData>();
    popup->LocalizedTitle = LocUtil::Localize("Battle_Resume_Title");
    popup->LocalizedMessage = LocUtil::Localize("Battle_Resume_Desc");
    popup->LocalizedAcceptText = LocUtil::Localize("Common_BTN_Yes");
    popup->LocalizedRejectText = LocUtil::Localize("Common_BTN_No");
    popup->ShowAcceptButton = true;
    popup->ShowRejectButton = true;
    popup->OnAcceptClicked = Bind(this, &AccountBattle::ResumeBattle);
    popup->OnRejectClicked = Bind(this, &AccountBattle::DeclineResumeBattle);
    popup->PopupType = PopupMenuType::Resume_Run;
    manager->EnqueueMenu<GenericConfirmMenu>(MenuManager::QueuePriority::Highest, popup);
}

void AccountBattle::OnAppPause(const GameStateMessage::Pause& pause) {
    // Closing the app in a room must not bring the player back with more health than the last finished room left.
    const Ref<HealthBehaviour> health = MainPlayerHealth();
    // Saved just when the health is no higher than the last banked value. After a room that ended
    // at 0.8, 0.5 is saved, while 0.9 is not, as healing inside an unfinished room is not kept.
    if (pause.Paused && health && m_State->m_Result && health->GetPercent() <= m_State->m_Result->PlayerHpPercent) {
        AccountPrefs::ForceSetAntiExploitBattlePrefs(health->GetPercent(), health->GetArmour(),
                                                     m_State->m_Result->ReviveCount);
    }
    if (GameStateManager::IsGameState(GameState::Battle | GameState::Sandbox) && m_State->m_Context)
        AccountPrefs::SetResumed(true);
}

void AccountBattle::OnUnitKilled(const Ref<CombatUnit>& unit) {
    // Kills count for `TeamB` alone, by the unit's present team, and the main player is left out
    // even if on that team.
    if (unit && m_State->m_Result && unit->GetTeam() == Team::TeamB && !GameUtil::IsMainPlayer(*unit))
        m_State->m_Result->AddKillCount(1);
}

void AccountBattle::OnUnitHit(const Ref<HitInstance>& hit) {
    const Ref<BattleResult>& result = m_State->m_Result;
    // Goes by the team the unit began with, where `OnUnitKilled` asks for the present one, so
    // damage to a unit that changed sides still counts here.
    if (!result || !hit->Taker() || hit->Taker()->GetInitialTeam() != Team::TeamB) return;
    const Ref<AppliedStats> giver = hit->GiverStats();
    // A hit is a hazard's when the giver's stats ID is in the trap table; a hit without giver
    // stats counts as the player's.
    if (giver && TrapStatDB::Contains(giver->ID())) {
        result->AddEnemyDamageFromHazards(hit->ResultDeltaHealth());
    } else {
        result->AddEnemyDamageFromPlayer(hit->ResultDeltaHealth());
    }
}

// Adds up movement in stretches. A repeated start is ignored, so it cannot restart a running
// stretch, and the elapsed time is read before the timer stops.
void AccountBattle::OnPlayerMoved(bool moving) {
    if (moving) {
        if (!m_MovementTimer->IsStarted()) m_MovementTimer->Start();
        return;
    }
    if (!m_MovementTimer->IsStarted()) return;
    if (m_State->m_Result) m_State->m_Result->AddSecondsMoved(m_MovementTimer->ElapsedSeconds);
    m_MovementTimer->Stop();
}

// Queries.

std::string AccountBattle::Chapter() const {
    return m_State->m_Context ? m_State->m_Context->Chapter() : BattleContext::DEV_CHAPTER_ID;
}

double AccountBattle::GetElapsedBattleTime() const {
    return m_Timer->ElapsedSeconds;
}

double AccountBattle::GetSecondsMoved() const {
    const double stored = m_State->m_Result ? m_State->m_Result->SecondsMoved : 0;
    // Includes the stretch still under way: 12 stored seconds plus 3 running ones give 15.
    return stored + (m_MovementTimer->IsStarted() ? m_MovementTimer->ElapsedSeconds : 0);
}

float AccountBattle::GetCurrentRoomStartTime() const {
    return m_State->m_Context ? m_State->m_Context->CurrentRoomStartTime() : 0;
}

// Account experience from finished rooms; the chapter's completion is a source of its own, read by
// `GetRunBonusAXP`, and `TryLevelUp` adds the two.
int32_t AccountBattle::GetRunAXP() const {
    const auto& result = m_State->m_Result;
    return result ? result->GetItemDelta(CurrencyData::XPID, ItemSourceData::RoomEndXPName) : 0;
}

int32_t AccountBattle::GetRunBonusAXP() const {
    const auto& result = m_State->m_Result;
    return result ? result->GetItemDelta(CurrencyData::XPID, ItemSourceData::ChapterCompleteName) : 0;
}

int AccountBattle::GetNPCCount(std::string_view npcID) const {
    // Counts repeats: an NPC met twice gives 2, as `OnNpcOutcome` adds its ID each time.
    return m_State->m_Result ? static_cast<int>(std::ranges::count(m_State->m_Result->NpcIDs(), npcID)) : 0;
}

void AccountBattle::OnNpcOutcome(const Ref<NpcReward>& outcome, const std::string& npcID) {
    const Ref<BattleResult>& result = m_State->m_Result;
    if (!result) return;
    result->AddNpcID(npcID);
    using Source = NpcReward::AnalyticsSourceNpc;
    const Source source = outcome ? outcome->AnalyticsSource : Source::Undefined;
    // The source picks the slot for the outcome. No outcome at all goes to the general slot as
    // empty, while one with an `Undefined` source is stored in none and leaves just the NPC's ID.
    if (outcome && source == Source::LuckyWheel) {
        result->SetLuckyWheelOutcome(outcome, npcID);
    } else if (outcome && source == Source::AdWheel) {
        result->SetAdWheelOutcome(outcome, npcID);
    } else if (!outcome || source != Source::Undefined) {
        result->SetNpcOutcome(outcome, npcID);
    }
    // The seen count of an encounter group is read by later requests, a resumed run's too.
    Dirty("OnNpcOutcome");
}

void AccountBattle::OnNpcAction(const std::string& action) {
    if (m_State->m_Result) m_State->m_Result->SetAdWheelAcceptance(action);
}

void AccountBattle::CacheHealthBeforeNpcChoice(float health) {
    if (m_State->m_Result) m_State->m_Result->HealthBeforeNpcOffer = health;
}

void AccountBattle::CacheHealthAfterNpcChoice(float health) {
    if (m_State->m_Result) m_State->m_Result->HealthAfterNpcOffer = health;
}

float AccountBattle::GetHealthBeforeNpcChoice() const {
    return m_State->m_Result ? m_State->m_Result->HealthBeforeNpcOffer : 0;
}

float AccountBattle::GetHealthAfterNpcChoice() const {
    return m_State->m_Result ? m_State->m_Result->HealthAfterNpcOffer : 0;
}

void AccountBattle::CacheNpcChoice(const std::string& npcID, const std::vector<Ref<AnalyticsNpcInteraction>>& choices) {
    if (m_State->m_Result) m_State->m_Result->CacheNpcChoice(npcID, choices);
}

// Reading empties the counter, so after 3 uses the first call returns 3 and the next returns 0.
// Ask once and keep the answer.
int AccountBattle::GetUltimateUsedCount() {
    if (!m_State->m_Result) return 0;
    return std::exchange(m_State->m_Result->UltimateUsedCount, 0);
}

// 30 hits over 12 kills give 2.5. The early return also keeps the division from a zero.
float AccountBattle::GetAvgHitsPerMob() const {
    const int kills = GetKillCount();
    if (kills < 1) return 0;
    return static_cast<float>(AccountBattleStats::GetInt(AccountBattleStats::ACCURACY_HIT_COUNT)) /
           static_cast<float>(kills);
}

// Shares the hit count with `GetAvgHitsPerMob` but divides by projectiles fired: 30 hits from 40
// give 0.75, and no shots give 0.
float AccountBattle::GetRoomAccuracy() const {
    const int fired = AccountBattleStats::GetInt(AccountBattleStats::ACCURACY_PROJECTILE_COUNT);
    if (fired < 1) return 0;
    return static_cast<float>(AccountBattleStats::GetInt(AccountBattleStats::ACCURACY_HIT_COUNT)) /
           static_cast<float>(fired);
}

int AccountBattle::GetMaxZoneTime() const {
    return m_State->m_Result ? static_cast<int>(m_State->m_Result->GetMaxZoneTime()) : 0;
}

void AccountBattle::OnPlayerDamaged(const std::string& source, float damage) {
    if (!m_State->m_Result) return;
    // A source seen for the first time starts at zero in both maps, which therefore have the same
    // keys.
    m_State->m_Result->PlayerDamageBySource[source] += damage;
    m_State->m_Result->PlayerHitsTakenBySource[source] += 1;
}

int32_t AccountBattle::PreviousPromotedRooms() const {
    return m_State->m_Result ? m_State->m_Result->PromotedRoomsCount : 0;
}

// The reference points into the present result, so it should be read at once: `ResetRoomResults`
// empties the map and a new run replaces the result. Without a result it points to a shared empty
// map.
const OrderedMap<std::string, float>& AccountBattle::PlayerDamageTaken() const {
    static const OrderedMap<std::string, float> none;
    return m_State->m_Result ? m_State->m_Result->PlayerDamageBySource : none;
}

const OrderedMap<std::string, int32_t>& AccountBattle::PlayerHitsTaken() const {
    static const OrderedMap<std::string, int32_t> none;
    return m_State->m_Result ? m_State->m_Result->PlayerHitsTakenBySource : none;
}

Ref<ZoneWaveAnalytics> AccountBattle::ZonesWavesAnalyticsInfo() const {
    return m_State->m_Result ? m_State->m_Result->ZonesWaveAnalyticsData() : nullptr;
}

int32_t AccountBattle::GetHealingOrbCount() const {
    return m_State->m_Result ? m_State->m_Result->HealingOrbCount : 0;
}

int32_t AccountBattle::GetKillCount() const {
    return m_State->m_Result ? m_State->m_Result->KillCount : 0;
}

void AccountBattle::AddHealingOrbCount() {
    if (m_State->m_Result) m_State->m_Result->AddHealingOrbCount();
}

void AccountBattle::OnHealed(float amount) {
    if (m_State->m_Result) m_State->m_Result->AddHealing(amount);
}

// Adds to the same per-source totals as `TrackAbilityHealing`, so a heal reported through both
// would count twice.
void AccountBattle::TrackHealingBySource(HealingSource source, float amount) {
    if (m_State->m_Result) m_State->m_Result->AddHealingBySource(source, amount);
}

float AccountBattle::GetTotalHealedByType(HealingSource source) const {
    return m_State->m_Result ? m_State->m_Result->GetHealingBySource(source) : 0;
}

// Joins the enemy health totals that `ResetRoomResults` clears for each room.
void AccountBattle::AddEnemyStartingHealth(float health) {
    if (m_State->m_Result) m_State->m_Result->AddEnemyHealth(health);
}
