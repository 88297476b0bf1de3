/*
 * Keeps the client's copy of the workshop state, counts down to the end of the cycle and sends the
 * claim and cheat requests. Each reply that carries a state ends in `TakeInfo`, which replaces the
 * copy, restarts the timer, tells listeners and refreshes the breadcrumb. `OnUpdate` drives the
 * timer and, while the menu is shown, starts the completion sequence once per ended cycle. If the
 * server still reports an ended cycle after that, or the request fails, the state is asked for
 * again at growing intervals.
 */
#include "meta/workshop/workshop_manager.h"

#include <algorithm>
#include <cmath>

#include "account/account_message.h"
#include "account/prefs/account_prefs.h"
#include "analytics/model/analytics_contexts.h"
#include "core/logging/debug_util.h"
#include "core/services/director_marks.h"
#include "core/time/chrono.h"
#include "engine/base/format.h"
#include "engine/base/guid.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_source_data.h"
#include "items/rewards/reward_sequence_menu_data.h"
#include "items/rewards/reward_sequence_util.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "liveops/breadcrumbs/breadcrumb_utility.h"
#include "liveops/features/feature_manager.h"
#include "meta/gear/gear_data.h"
#include "meta/workshop/workshop_commands.h"
#include "meta/workshop/workshop_data.h"
#include "meta/workshop/workshop_menu.h"
#include "meta/workshop/workshop_message.h"
#include "meta/workshop/workshop_widgets.h"
#include "network/internet_reachability_director.h"
#include "ui/menus/menu_manager.h"

QUOR_REGISTER(WorkshopManager) {
    type.Mark(GameStateDirectorCreate{GameState::MainMenu});
}

namespace {

using namespace QuorRPC::Command;

std::string Tagged(std::string_view text) {
    return Concat("[WorkshopManager] ", text);
}

// Returns true when the feature is locked, so that a caller leaves before it builds its request.
// All five requests of the manager pass through here.
bool WarnIfLocked(std::string_view warning) {
    if (WorkshopManager::IsFeatureUnlocked()) return false;
    engine::Log::Warning(warning);
    return true;
}

void LogError(std::string_view format, RPC::ErrorType error, int code) {
    engine::Log::Error(Format(format, error, code));
}

} // namespace

bool WorkshopManager::IsFeatureUnlocked() {
    return FeatureManager::Instance()->IsUnlocked(FeatureTokenData::Workshop());
}

// The menu may not exist yet; `m_WorkshopMenu` then stays empty and `Menu` looks it up on each
// call.
void WorkshopManager::OnCreate() {
    Chrono::Register(Ref<IUpdatable>(this));
    GetServerInfo();
    GetGearProbability();
    if (MenuManager::Exists()) MenuManager::Instance()->TryGetMenu(m_WorkshopMenu);
    FeatureMessage::RegisterAction(FeatureMessage::Type::ChangeFeatureStatus,
                                   Bind(this, &WorkshopManager::OnChangeFeatureStatus));
}

// Takes back both registrations of `OnCreate`, binding the same object and method so that the
// action can be matched.
void WorkshopManager::OnDestroy() {
    Chrono::Deregister(Ref<IUpdatable>(this));
    FeatureMessage::DeregisterAction(FeatureMessage::Type::ChangeFeatureStatus,
                                     Bind(this, &WorkshopManager::OnChangeFeatureStatus));
}

void WorkshopManager::GetServerInfo() {
    if (WarnIfLocked("[WorkshopManager] GetServerInfo: Feature is locked")) return;
    New<GetWorkshopInfoRequest>()->RequestResponse<WorkshopResponse>(
        Bind(this, &WorkshopManager::OnGetWorkshopInfoComplete), Bind(this, &WorkshopManager::OnGetWorkshopInfoError));
}

void WorkshopManager::GetGearProbability() {
    if (WarnIfLocked("[WorkshopManager] GetGearProbability: Feature is locked")) return;
    New<WorkshopProbabilityRequest>()->RequestResponse<WorkshopGearProbability>(
        Bind(this, &WorkshopManager::OnWorkshopProbabilityComplete),
        Bind(this, &WorkshopManager::OnWorkshopProbabilityError));
}

// Only a successful reply moves `m_LastProbabilityUpdateTime`, so after a failed request the next
// `TakeInfo` asks again.
void WorkshopManager::CheckForStaleProbabilityInfo() {
    if (Chrono::UtcNowTimestamp() - m_LastProbabilityUpdateTime >= m_SecondsBeforeProbabilityInfoIsStale) {
        GetGearProbability();
    }
}

void WorkshopManager::ClaimRewards() {
    if (WarnIfLocked("[WorkshopManager] ClaimRewards: Feature is locked. How did you get here?")) return;
    New<ClaimWorkshopRewardsRequest>()->RequestResponseWithOverlay<WorkshopClaimResponse>(
        Bind(this, &WorkshopManager::OnClaimWorkshopRewardsComplete),
        Bind(this, &WorkshopManager::OnClaimWorkshopRewardsError));
}

void WorkshopManager::SetCycleCheat(int cycle) {
    if (WarnIfLocked("[WorkshopManager] SetCycleCheat: Feature is locked")) return;
    New<SetWorkshopCycleRequest>(cycle)->RequestResponse<WorkshopResponse>(
        Bind(this, &WorkshopManager::OnSetCycleCheatComplete), Bind(this, &WorkshopManager::OnSetCycleCheatError));
}

void WorkshopManager::SetRewardIDCheat(const std::string& rewardID, int rewardAmount) {
    if (WarnIfLocked("[WorkshopManager] SetRewardIDCheat: Feature is locked")) return;
    New<SetWorkshopRewardRequest>(rewardID, rewardAmount)
        ->RequestResponse<WorkshopResponse>(Bind(this, &WorkshopManager::OnSetRewardIDCheatComplete),
                                            Bind(this, &WorkshopManager::OnSetRewardIDCheatError));
}

// Created on first use and stored in the account's prefs, so the same ID comes back, even in a
// later session, until `RenewUUID` replaces it.
std::string WorkshopManager::GetUUID() {
    std::string uuid = AccountPrefs::GetString(WORKSHOP_UUID);
    if (!uuid.empty()) return uuid;
    uuid = engine::Guid::NewGuid().ToString();
    AccountPrefs::SetString(WORKSHOP_UUID, uuid);
    return uuid;
}

void WorkshopManager::RenewUUID() {
    AccountPrefs::SetString(WORKSHOP_UUID, engine::Guid::NewGuid().ToString());
}

// Goes negative once the end has passed; callers must allow for that. Without info it is 0.
int64_t WorkshopManager::GetSecondsUntilCycleEnd() const {
    return m_WorkshopInfo ? m_WorkshopInfo->next_item_ts - Chrono::UtcNowTimestamp() : 0;
}

// Speeds add up within a group, online or other, and the two sums multiply the base time; a sum of
// 0 counts as 1. With a base of 100 seconds, an online speed of 0.5 and others of 0.5 and 0.25,
// the cycle takes 0.75 * (0.5 * 100) = 37.5 seconds. A larger speed therefore means a longer
// cycle. The result 0 stands for an unknown time.
float WorkshopManager::GetCycleTime() const {
    if (!m_WorkshopInfo) return 0;
    Ref<WorkshopLevelData> level;
    if (!WorkshopLevelDB::TryGet(std::to_string(m_WorkshopInfo->level), level)) {
        // Once for each level, as the countdown asks every second.
        if (std::exchange(m_ReportedMissingLevel, m_WorkshopInfo->level) != m_WorkshopInfo->level) {
            engine::Log::Error(Concat("[WorkshopManager] WorkshopLevelData has no row '", m_WorkshopInfo->level,
                                      "' (column ID) for the workshop's level, so its cycle time is unknown"));
        }
        return 0;
    }
    float online = 0;
    float other = 0;
    for (const auto& [key, statusID] : m_WorkshopInfo->status_list) {
        Ref<WorkshopStatusData> status;
        // A status that the client's table lacks adds nothing; the rest still count.
        if (!WorkshopStatusDB::TryGet(statusID, status)) continue;
        (status->IsOnline() ? online : other) += status->Speed();
    }
    return (other == 0 ? 1.0f : other) * ((online == 0 ? 1.0f : online) * level->BaseCycleTime());
}

// A fraction, not a number out of 100: 25 seconds left of 100 give 0.75. It is not clamped, so 10
// seconds past the end give 1.1, and more time left than the computed cycle gives a value below 0.
float WorkshopManager::GetCurrentCycleProgressPercent() const {
    const float cycle = GetCycleTime();
    // Catches the 0 of an unknown cycle time before it becomes a divisor.
    if (!(cycle > 0)) return 0;
    const float progress = 1 - static_cast<float>(GetSecondsUntilCycleEnd()) / cycle;
    return std::isfinite(progress) ? progress : 0;
}

// Empty without info or when the reward's "_C" row is not in the gear table; otherwise the name of
// that row's slot.
std::optional<std::string> WorkshopManager::GetRewardType() const {
    Ref<GearData> gear;
    if (!m_WorkshopInfo || !GearDB::TryGet(m_WorkshopInfo->reward_id + "_C", gear)) return std::nullopt;
    return std::string(EnumName(gear->Slot()));
}

Ref<Breadcrumb> WorkshopManager::GetBreadcrumb() {
    return Breadcrumb::GetOrCreate(WorkshopMenuBreadcrumbID, false, false, {BreadcrumbUtility::MainMenuWorkshopTag});
}

// The breadcrumb is available exactly while something waits to be collected. Without info it stays
// as it was.
void WorkshopManager::UpdateBreadcrumbs() {
    if (!m_WorkshopInfo) return;
    GetBreadcrumb()->SetIsAvailable(!m_WorkshopInfo->current_item_ids.empty());
}

void WorkshopManager::UpdateDidSeeWorkshopLogin(int oldCycle, int newCycle) {
    if (oldCycle != newCycle) AccountPrefs::SetDidSeeWorkshopLogin(false);
}

// Six cycles form a set, counted from 1: cycles 1 to 6 give 1, and cycle 7 gives ceil(1.17) = 2.
// The division must be in floats, as an integer one would drop the fraction before `ceil` sees it.
// Without info it is -1.
int WorkshopManager::SetOf(const ::WorkshopInfo* info) {
    if (!info) return -1;
    return static_cast<int>(std::ceil(static_cast<float>(info->current_cycle) / 6.0f));
}

// The place within the set, from 1 to 6: cycle 7 gives 7 - 12 + 6 = 1 and cycle 12 gives 12 - 12 +
// 6 = 6.
int WorkshopManager::CycleOf(const ::WorkshopInfo* info) {
    return info ? info->current_cycle - 6 * SetOf(info) + 6 : -1;
}

void WorkshopManager::OnUpdate(double) {
    if (!Core::InternetReachabilityDirector::IsReachable() || !m_WorkshopInfo || !m_Timer) return;
    // Updated before the menu is checked, so the timer also runs on while the menu is closed.
    m_Timer->Update();
    if (!IsMenuShown()) return;
    const Ref<WorkshopMenu> menu = Menu();
    menu->UpdateCycleProgressBarTimerText(static_cast<int>(std::max<int64_t>(m_Timer->GetRemainingTime(), 0)));
    if (!m_Timer->IsDone()) return;
    // The flag stays set until `TakeInfo` receives a cycle that is still running, so later frames
    // reach the retry branch instead of starting the sequence again.
    if (!m_CompletionStarted) {
        m_CompletionStarted = true;
        menu->StartCompleteSequence();
        AccountPrefs::SetDidSeeWorkshopLogin(false);
    } else if (m_RetryAt > 0 && Chrono::UtcNowTimestamp() >= m_RetryAt) {
        // Cleared before asking, or each following frame would send another request while this one
        // is under way.
        m_RetryAt = 0;
        GetServerInfo();
    }
}

// Uses the present delay and then doubles it up to `LastRetrySeconds`, so a first wait of d is
// followed by 2d and 4d until the limit.
void WorkshopManager::ScheduleRetry() {
    m_RetryAt = Chrono::UtcNowTimestamp() + m_RetryDelay;
    m_RetryDelay = std::min(m_RetryDelay * 2, LastRetrySeconds);
}

void WorkshopManager::TakeInfo(const Ref<::WorkshopInfo>& info) {
    m_WorkshopInfo = info;
    // Reads `m_WorkshopInfo`, so the new info has to be stored first.
    m_Timer.emplace(GetSecondsUntilCycleEnd());
    if (m_Timer->IsDone() && m_CompletionStarted) {
        // The server has not moved on yet: ask again later, and play the completion no second time.
        ScheduleRetry();
    } else {
        // Either the new cycle is running or its end has not been played yet. Both cases cancel a
        // waiting retry, reset the delay and leave the next completion free to start.
        m_CompletionStarted = false;
        m_RetryAt = 0;
        m_RetryDelay = FirstRetrySeconds;
    }
    // Sent after the timer and retry state are set, so a listener that asks the manager already
    // gets the new values.
    AccountMessage::Route(AccountMessage::Type::WorkshopInfoUpdated, info);
    UpdateBreadcrumbs();
    CheckForStaleProbabilityInfo();
}

bool WorkshopManager::OnGetWorkshopInfoComplete(const Ref<WorkshopResponse>& response) {
    const Ref<::WorkshopInfo>& info = response->workshop_info;
    if (!info) {
        engine::Log::Error(Tagged("The reply holds no workshop_info"));
        return false;
    }
    // The cycles must be compared before `TakeInfo` overwrites the old one. The first info has
    // nothing to compare with and clears the flag outright.
    if (m_WorkshopInfo) {
        UpdateDidSeeWorkshopLogin(m_WorkshopInfo->current_cycle, info->current_cycle);
    } else {
        AccountPrefs::SetDidSeeWorkshopLogin(false);
    }
    TakeInfo(info);
    return true;
}

// The manager keeps no copy of the percentages; they go straight to the menu's popup if there is
// one. Staleness is counted from the arrival of this reply.
bool WorkshopManager::OnWorkshopProbabilityComplete(const Ref<WorkshopGearProbability>& response) {
    if (const Ref<WorkshopMenu> menu = Menu()) {
        if (const auto widget = menu->GearSelectionInfoPopup()) {
            widget->CleanUp();
            widget->PopulateListItems(response->workshop_probability);
        }
    }
    m_LastProbabilityUpdateTime = Chrono::UtcNowTimestamp();
    return true;
}

bool WorkshopManager::OnClaimWorkshopRewardsComplete(const Ref<WorkshopClaimResponse>& response) {
    const Ref<::WorkshopInfo>& info = response->workshop_info;
    if (!info) {
        engine::Log::Error(Tagged("The claim's reply holds no workshop_info"));
        return false;
    }
    // Without earlier info, -1 stands for the old cycle, so a real cycle number counts as a
    // change.
    UpdateDidSeeWorkshopLogin(m_WorkshopInfo ? m_WorkshopInfo->current_cycle : -1, info->current_cycle);
    const Inventory& rewards = response->rewards.items;
    const auto transaction =
        New<InventoryTransaction>(InventoryTransaction::DeltaType::Add, ItemSourceData::WorkshopCollect(), rewards);
    // Set before the transaction is routed, so that its receivers find the context in place.
    transaction->ResourceAnalyticsContext = New<WorkshopContext>(GetUUID());
    AccountMessage::Route(AccountMessage::Type::ItemDispenserUsed, transaction);
    WorkshopMessage::Route(WorkshopMessage::Type::Collected, Menu());
    // The transaction and the collected message go out even for an empty claim; only the reward
    // menu needs something to show.
    if (!rewards.empty()) {
        const std::vector<Inventory::Entry> pairs(rewards.begin(), rewards.end());
        RewardSequenceUtil::SelectAndPlaySequenceMenu(
            RewardSequenceMenuData::CreateFullscreenGrid(pairs, nullptr, nullptr));
    }
    // Comes after the transaction has taken the old ID; renewing earlier would report this claim
    // under the next one's ID.
    RenewUUID();
    TakeInfo(info);
    return true;
}

bool WorkshopManager::OnSetCycleCheatComplete(const Ref<WorkshopResponse>& response) {
    if (!response->workshop_info) return false;
    TakeInfo(response->workshop_info);
    return true;
}

// A changed reward gets a new UUID, as after a claim, and the menu is closed once the new info is
// in.
bool WorkshopManager::OnSetRewardIDCheatComplete(const Ref<WorkshopResponse>& response) {
    if (!response->workshop_info) return false;
    RenewUUID();
    TakeInfo(response->workshop_info);
    if (const Ref<WorkshopMenu> menu = Menu()) menu->CloseMenu();
    return true;
}

void WorkshopManager::OnGetWorkshopInfoError(RPC::ErrorType error, int code) {
    LogError("[WorkshopManager] Error getting Workshop info: {0}, code {1}", error, code);
    // `OnUpdate` cleared `m_RetryAt` when it asked, so without a new time here one failure would
    // end the retries. Before a completion has started, a failed request is only logged.
    if (m_CompletionStarted) ScheduleRetry();
}

void WorkshopManager::OnWorkshopProbabilityError(RPC::ErrorType error, int code) {
    LogError("[WorkshopManager] Error getting Workshop probability: {0}, code {1}", error, code);
}

// Info and UUID stay as they were, so another attempt at the claim reports the same ID.
void WorkshopManager::OnClaimWorkshopRewardsError(RPC::ErrorType error, int code) {
    LogError("[WorkshopManager] Error claiming Workshop rewards: {0}, code {1}", error, code);
}

void WorkshopManager::OnSetCycleCheatError(RPC::ErrorType error, int code) {
    LogError("[WorkshopManager] Error setting Workshop cycle cheat: {0}, code {1}", error, code);
}

void WorkshopManager::OnSetRewardIDCheatError(RPC::ErrorType error, int code) {
    LogError("[WorkshopManager] Error setting reward ID cheat: {0}, code {1}", error, code);
}

void WorkshopManager::OnChangeFeatureStatus(const Ref<FeatureMessageData>& data) {
    // The action is registered for status changes of features in general, so those of others are
    // dropped here.
    if (data->FeatureKey != FeatureTokenData::WorkshopName) return;
    GetBreadcrumb()->SetIsNew(true);
}

// Prefers the menu found in `OnCreate`; a later find is returned but not stored, as the method is
// const. The result can be empty.
Ref<WorkshopMenu> WorkshopManager::Menu() const {
    if (m_WorkshopMenu) return m_WorkshopMenu;
    Ref<WorkshopMenu> menu;
    if (MenuManager::Exists()) MenuManager::Instance()->TryGetMenu(menu);
    return menu;
}

bool WorkshopManager::IsMenuShown() const {
    const Ref<WorkshopMenu> menu = Menu();
    return menu && menu->IsOpenOrBackgrounded();
}
