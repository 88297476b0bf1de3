/*
 * Counts account property updates toward an event's scheduled challenges, keeps the server
 * informed of the progress and claims finished challenges. A property update reaches its
 * challenges through an index, and a value that moves is written both to the challenge's info and
 * to a map of dirty values. That map is sent outside battle, by a tick about once a second or on
 * leaving a battle, and an entry stays until a reply confirms the same value. Server state and
 * progress kept by a run go through the same limited setter, so neither lowers what is already
 * shown. Schedules start at offsets from the event's start, and their row order matters to the
 * lookups.
 */
#include "liveops/events/components/event_component_challenges.h"

#include <algorithm>

#include "account/account_property_data.h"
#include "account/prefs/account_prefs.h"
#include "analytics/model/analytics_contexts.h"
#include "analytics/model/analytics_message.h"
#include "app/states/game_state_manager.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "core/time/chrono.h"
#include "engine/base/format.h"
#include "engine/base/guid.h"
#include "engine/reflect/register.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/inventory_transaction.h"
#include "items/rewards/reward_sequence_menu_data.h"
#include "items/rewards/reward_sequence_model_data.h"
#include "items/rewards/reward_sequence_util.h"
#include "liveops/breadcrumbs/account_breadcrumbs.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "liveops/breadcrumbs/breadcrumb_utility.h"
#include "liveops/challenges/challenge_check.h"
#include "liveops/challenges/challenge_condition_data.h"
#include "liveops/events/components/event_component_milestone.h"
#include "liveops/events/event_message.h"
#include "liveops/events/event_state.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_message.h"

QUOR_REGISTER(EventChallengesScheduleData) {
    QUOR_FIELDS(m_SetID, m_StartTime);
    QUOR_FIELD(m_LocalizedName).Mark(LocUtil::LocKeyAttribute{});
}
QUOR_REGISTER(EventChallengesScheduleDB) {
    // The server schedules every row of challenges.
    type.Mark(EveryRowReachedAttribute{});
}
QUOR_REGISTER(EventChallengeData) {
    QUOR_FIELDS(m_ScheduleID, m_PlayerProperty, m_OnPropertyProgress, m_TargetValue, m_InitialValue,
                m_RewardDispenserID);
    QUOR_FIELD(m_DescriptionLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_OriginLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_ToastLoc).Mark(LocUtil::LocKeyAttribute{});
}
QUOR_REGISTER(EventChallengeDB) {}
QUOR_REGISTER(EventComponentChallengesData) {
    QUOR_FIELDS(m_SetID, m_ShowUnlockedProgress, m_HideChallenges);
}
QUOR_REGISTER(EventComponentChallengesDB) {}
QUOR_REGISTER(EventComponentChallengesServerState) {
    QUOR_FIELDS(current_progress, current_claimed);
}

namespace {

// In seconds; the doubling wait between failed progress updates stops growing here.
constexpr double MaxRetryDelay = 60;

} // namespace

// Rows.

std::string EventChallengesScheduleData::LocalizedName() const {
    return LocUtil::Localize(m_LocalizedName);
}

// The schedule's own ID is the key of its challenge collection. A schedule without one gives an
// empty list, so callers can loop over the result without a check.
std::vector<Ref<EventChallengeData>> EventChallengesScheduleData::GetChallengesCollection() const {
    Ref<EventChallengeDB::Collection> set;
    if (!EventChallengeDB::TryGetCollection(m_ID, set)) return {};
    return {set->begin(), set->end()};
}

// Can come back empty when the ID matches no dispenser; GetComponentChallengeDispenserTuples tests
// for that case and reports it.
Ref<ItemDispenserData> EventChallengeData::Dispenser() const {
    return ItemDispenserDB::GetOrDefault(m_RewardDispenserID);
}

void EventChallengeDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<AccountPropertyDB>());
    dependencies.push_back(&TypeOf<ItemDispenserDB>());
    dependencies.push_back(&TypeOf<ChallengeConditionDB>());
}

// The rows keep the collection's order, and other methods rely on it: the first inactive schedule
// is the next to start, and the last active one the newest, only while rows are sorted by start
// time. IndexOf also reports positions in this order.
std::vector<Ref<EventChallengesScheduleData>> EventComponentChallengesData::GetChallengeSchedulesCollection() const {
    Ref<EventChallengesScheduleDB::Collection> set;
    if (!EventChallengesScheduleDB::TryGetCollection(m_SetID, set)) return {};
    return {set->begin(), set->end()};
}

// Null when the component's set has no schedules or does not exist.
Ref<EventChallengesScheduleData> EventComponentChallengesData::GetFirstChallengeScheduleData() const {
    const auto schedules = GetChallengeSchedulesCollection();
    return schedules.empty() ? nullptr : schedules.front();
}

Ref<EventControllerBase> EventComponentChallengesData::TryCreateEventController(
    const Ref<EventState>& eventState, const EventComponentStateServer& serverComponent) {
    return EventComponentChallengesController::TryCreate(this, eventState, serverComponent);
}

void EventComponentChallengesDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<EventChallengesScheduleDB>());
}

// One challenge.

EventChallengeInfo::EventChallengeInfo(const Ref<EventChallengeData>& row, std::string featureID,
                                       const Ref<EventComponentChallengesController>& owner)
    : m_Data(row),
      m_ID(row->ID()),
      m_DirtyKey(m_ID),
      m_Progress(row->InitialValue()),
      m_Target(row->TargetValue()),
      m_Owner(owner),
      m_FeatureId(std::move(featureID)) {
    // Breadcrumbs are optional here: without their director the challenge still counts and can be
    // claimed, and UpdateBreadcrumb makes the same test.
    if (!Director::Get<AccountBreadcrumbs>()) return;
    const Ref<Breadcrumb> breadcrumb =
        Breadcrumb::GetOrCreate(m_ID, false, false,
                                {BreadcrumbUtility::EventMenuTag, BreadcrumbUtility::GetEventTag(m_FeatureId),
                                 BreadcrumbUtility::GetEventChallengeTag(m_FeatureId, m_ID)});
    // Progress is still the row's initial value at this point; server state applied later corrects
    // the mark through SetProgress and SetClaimed.
    breadcrumb->SetIsAvailable(IsClaimable());
}

// All four conditions must hold: the controller still exists, the challenge's schedule has
// started, it is unclaimed, and progress has reached the target. The owner is locked on each call,
// so an info that outlives its controller simply stops being claimable.
bool EventChallengeInfo::IsClaimable() const {
    const Ref<EventComponentChallengesController> owner = m_Owner.Lock();
    return owner && owner->IsChallengeActive(*m_Data) && !m_Claimed && m_Progress >= m_Target;
}

// With limits on, progress can only rise, and only as far as the target. At 3 of 10, a value of 15
// becomes 10, while 2 is raised to 3 and returns false as no change. If progress already stands at
// 12 of 10, the upper bound becomes 12, which keeps the clamp's bounds in order and the value
// where it is. Only ignoreLimits can lower a value or pass the target.
bool EventChallengeInfo::SetProgress(int32_t value, bool ignoreLimits) {
    if (!ignoreLimits) value = std::clamp(value, m_Progress, std::max(m_Progress, m_Target));
    if (value == m_Progress) return false;
    // Below the target before and after, the challenge is not claimable and its breadcrumb says so already: a hit
    // that moves it looks up no breadcrumb.
    const bool wasBelow = m_Progress < m_Target;
    // The difference is signed: going from 3 to 10 adds 7, and lowering a value with ignoreLimits
    // takes away from the sum.
    m_DeltaSinceUpdate += value - m_Progress;
    m_Progress = value;
    if (!wasBelow || m_Progress >= m_Target) UpdateBreadcrumb();
    OnProgressChanged();
    return true;
}

// OnClaimed runs only on the change from unclaimed to claimed, and before the flag is set, so a
// repeated claim from the server does not raise it again. Passing false reopens the challenge
// without any notice beyond the breadcrumb.
void EventChallengeInfo::SetClaimed(bool value) {
    if (value && !m_Claimed) OnClaimed();
    m_Claimed = value;
    UpdateBreadcrumb();
}

// Only updates a breadcrumb that exists; the constructor is what creates it, under the challenge's
// ID.
void EventChallengeInfo::UpdateBreadcrumb() const {
    if (!Director::Get<AccountBreadcrumbs>()) return;
    if (Ref<Breadcrumb> breadcrumb; Breadcrumb::TryGet(m_ID, breadcrumb)) breadcrumb->SetIsAvailable(IsClaimable());
}

// Schedules.

float EventComponentChallengesController::ElapsedSinceStart() const {
    // Every schedule test in this class goes through this clock, so the cheat offset moves all
    // schedules together without touching the event's own timing.
    return Timing().TimeElapsedSinceActive() + static_cast<float>(m_CheatTimeSinceActiveOffset);
}

// StartTime is an offset from the moment the event became active, not a date, and the bound is
// inclusive: a start of 100 is active at exactly 100. There is no end test, so a started schedule
// stays active as the clock advances.
bool EventComponentChallengesController::IsScheduleActive(const EventChallengesScheduleData& schedule) const {
    return schedule.StartTime() <= ElapsedSinceStart();
}

// Positive before the start and zero or less from then on, which agrees with IsScheduleActive at
// the boundary.
float EventComponentChallengesController::TimeUntilScheduleTime(const EventChallengesScheduleData& schedule) const {
    return schedule.StartTime() - ElapsedSinceStart();
}

// The delta is subtracted to recover the earlier value: with progress 7 and a delta of 2, the
// toast is given 5 and 7.
EventChallengeToastData::EventChallengeToastData(const EventChallengeData& row, const EventChallengeInfo& info,
                                                 float priority)
    : ChallengeToastData(row.OriginLoc(), row.ToastLoc(), info.Progress() - info.Delta(), info.Progress(),
                         info.Target(), priority) {}

std::string EventChallengeToastData::LocalizedToast() const {
    return LocUtil::Localize(ToastLoc(), TargetValue());
}

// Looks only in this component's own set, and leaves the output null when it returns false. The
// loop does not stop at a match, so the last of several equal IDs would be the one returned.
bool EventComponentChallengesController::TryGetChallengeScheduleData(std::string_view scheduleID,
                                                                     Ref<EventChallengesScheduleData>& schedule) const {
    schedule = nullptr;
    if (const Ref<EventComponentChallengesData> row = Data()) {
        for (const Ref<EventChallengesScheduleData>& candidate : row->GetChallengeSchedulesCollection()) {
            if (candidate->ID() == scheduleID) schedule = candidate;
        }
    }
    return !schedule.IsEmpty();
}

// A challenge whose schedule is not in this component's set counts as inactive.
bool EventComponentChallengesController::IsChallengeActive(const EventChallengeData& challenge) const {
    Ref<EventChallengesScheduleData> schedule;
    return TryGetChallengeScheduleData(challenge.ScheduleID(), schedule) && IsScheduleActive(*schedule);
}

// Gives the first row in set order that has not started. Once all have started the output is null,
// which is how m_NextSchedule ends up empty and OnLateUpdate stops checking it.
bool EventComponentChallengesController::TryGetFirstInactiveSchedule(Ref<EventChallengesScheduleData>& schedule) const {
    schedule = nullptr;
    if (const Ref<EventComponentChallengesData> row = Data()) {
        for (const Ref<EventChallengesScheduleData>& candidate : row->GetChallengeSchedulesCollection()) {
            if (!IsScheduleActive(*candidate)) {
                schedule = candidate;
                return true;
            }
        }
    }
    return false;
}

// Searches from the back. With starts at 0, 100 and 200 and 150 elapsed, this gives the second
// schedule, while TryGetFirstInactiveSchedule gives the third.
bool EventComponentChallengesController::TryGetLastActiveSchedule(Ref<EventChallengesScheduleData>& schedule) const {
    schedule = nullptr;
    if (const Ref<EventComponentChallengesData> row = Data()) {
        const auto schedules = row->GetChallengeSchedulesCollection();
        for (auto candidate = schedules.rbegin(); candidate != schedules.rend(); ++candidate) {
            if (IsScheduleActive(**candidate)) {
                schedule = *candidate;
                return true;
            }
        }
    }
    return false;
}

// Zero-based position in the set, or -1 when the component row is gone or the ID is not in it. The
// claim analytics use it as the schedule's index.
int EventComponentChallengesController::IndexOf(std::string_view scheduleID) const {
    const Ref<EventComponentChallengesData> row = Data();
    if (!row) return -1;
    const auto schedules = row->GetChallengeSchedulesCollection();
    for (size_t index = 0; index < schedules.size(); ++index) {
        if (schedules[index]->ID() == scheduleID) return static_cast<int>(index);
    }
    return -1;
}

// Challenges.

std::vector<Ref<EventChallengeData>> EventComponentChallengesController::GetAllChallenges() const {
    // Builds a fresh list on each call, in schedule order and then challenge order, so it suits
    // setup and menus rather than the path that handles each property update.
    std::vector<Ref<EventChallengeData>> all;
    if (const Ref<EventComponentChallengesData> row = Data()) {
        for (const Ref<EventChallengesScheduleData>& schedule : row->GetChallengeSchedulesCollection()) {
            for (Ref<EventChallengeData>& challenge : schedule->GetChallengesCollection()) all.push_back(challenge);
        }
    }
    return all;
}

Ref<EventChallengeData> EventComponentChallengesController::GetChallenge(std::string_view challengeID) const {
    for (const Ref<EventChallengeData>& challenge : GetAllChallenges()) {
        if (challenge->ID() == challengeID) return challenge;
    }
    return nullptr;
}

bool EventComponentChallengesController::TryGetChallengeInfo(std::string_view challengeID,
                                                             Ref<EventChallengeInfo>& info) const {
    const Ref<EventChallengeInfo>* found = FindValue(m_ChallengeInfo, challengeID);
    info = found ? *found : nullptr;
    return !info.IsEmpty();
}

// Includes challenges that are finished but unclaimed, and those whose schedule has not started.
std::vector<Ref<EventChallengeData>> EventComponentChallengesController::GetNonClaimedChallenges() const {
    std::vector<Ref<EventChallengeData>> open;
    for (const Ref<EventChallengeData>& challenge : GetAllChallenges()) {
        Ref<EventChallengeInfo> info;
        if (TryGetChallengeInfo(challenge->ID(), info) && !info->Claimed()) open.push_back(challenge);
    }
    return open;
}

std::vector<Ref<EventChallengeData>> EventComponentChallengesController::GetInProgressChallenges() const {
    std::vector<Ref<EventChallengeData>> going;
    for (const Ref<EventChallengeData>& challenge : GetAllChallenges()) {
        Ref<EventChallengeInfo> info;
        if (!TryGetChallengeInfo(challenge->ID(), info) || !info->IsInProgress()) continue;
        // The schedule matters only when the component hides its challenges. Without that flag, a
        // challenge can be listed here before its schedule starts; OnPropertyUpdated applies the
        // same rule to counting.
        if (ShouldHideChallenges() && !IsChallengeActive(*challenge)) continue;
        going.push_back(challenge);
    }
    return going;
}

// Gates only the counting of property updates. Server state, merged run progress and the counting
// at start are applied without asking it.
bool EventComponentChallengesController::CanProgressChallenges() const {
    return EventPhaseExtensions::IsMainOrPost(Timing().CurrentPhase());
}

bool EventComponentChallengesController::ShouldShowProgression() const {
    const Ref<EventComponentChallengesData> row = Data();
    return row && row->ShowUnlockedProgress();
}

bool EventComponentChallengesController::ShouldHideChallenges() const {
    const Ref<EventComponentChallengesData> row = Data();
    return row && row->HideChallenges();
}

// Start and server state.

void EventComponentChallengesController::OnInitialize(const Ref<EventComponentChallengesServerState>& state) {
    // OnDestroy undoes each of these registrations, so one added here needs its counterpart there.
    AccountMessage::RegisterAction(AccountMessage::Type::PropertyUpdated,
                                   Bind(this, &EventComponentChallengesController::OnPropertyUpdated));
    GameStateMessage::RegisterAction(GameStateMessage::Type::OnStateChangeFinish,
                                     Bind(this, &EventComponentChallengesController::OnStateChangeFinish), 20);
    BattleMessage::RegisterAction(BattleMessage::Type::BattleStart,
                                  Bind(this, &EventComponentChallengesController::OnBattleStart),
                                  BattleMessage::CompletePriority::Events);
    Chrono::RegisterLate(this, 0);
    for (const Ref<EventChallengeData>& challenge : GetAllChallenges()) {
        // An info that exists already is kept with its progress, so initializing again does not
        // reset it, and a repeated ID gets a single info.
        if (m_ChallengeInfo.contains(challenge->ID())) continue;
        m_ChallengeInfo.emplace(challenge->ID(), New<EventChallengeInfo>(challenge, EventID(), this));
    }
    // Infos may have been added, so the slots laid out earlier can be out of date; the next
    // property update lays the index out again.
    m_Index.Clear();
    // Server state goes in before the run's progress, because the merge marks as dirty only what
    // is ahead of the info. In the other order, values the server already has would be queued for
    // sending.
    if (state) ApplyServerState(*state);
    // The last run keeps what it counted for the event until its next run: a kill after that run before the update's
    // reply would otherwise lose it. Values are absolute, so sending one the server has already is harmless.
    MergeRunProgress("OnInitialize()");
    TryGetFirstInactiveSchedule(m_NextSchedule);
    // These challenges are tried once now, with an empty property and context, instead of waiting
    // for a property update.
    for (const Ref<EventChallengeData>& challenge : GetInProgressChallenges()) {
        if (!challenge->CanProgressOnStart()) continue;
        if (Ref<EventChallengeInfo> info; TryGetChallengeInfo(challenge->ID(), info)) ProgressChallenge(info, {}, {});
    }
}

void EventComponentChallengesController::OnUpdateFromServer(const Ref<EventComponentChallengesServerState>& state) {
    if (state) ApplyServerState(*state);
}

// An ID that matches no challenge is logged and skipped, and the rest still apply. Claims are
// taken both ways, so a false from the server reopens a challenge, unlike progress, which never
// drops here. Every info is then told of the update, including those the state did not name.
void EventComponentChallengesController::ApplyServerState(const EventComponentChallengesServerState& state) {
    ApplyProgress(state.current_progress);
    for (const auto& [id, claimed] : state.current_claimed) {
        Ref<EventChallengeInfo> info;
        if (!TryGetChallengeInfo(id, info)) {
            LogError(Concat("Received ", id, " claimed but challenge does not exist."));
            continue;
        }
        info->SetClaimed(claimed);
    }
    for (const auto& [id, info] : m_ChallengeInfo) info->ServerWasUpdated();
}

// Limits stay on, so an older value does nothing: with 8 shown, a received 5 leaves 8. Nothing is
// marked dirty here, so applying server state does not by itself cause a send.
void EventComponentChallengesController::ApplyProgress(const ProgressMap& progress) {
    for (const auto& [id, value] : progress) {
        Ref<EventChallengeInfo> info;
        if (!TryGetChallengeInfo(id, info)) {
            LogError(Concat("Received ", id, " progress but challenge does not exist."));
            continue;
        }
        info->SetProgress(value, false);
    }
}

void EventComponentChallengesController::OnDestroy() {
    AccountMessage::DeregisterAction(AccountMessage::Type::PropertyUpdated,
                                     Bind(this, &EventComponentChallengesController::OnPropertyUpdated));
    GameStateMessage::DeregisterAction(GameStateMessage::Type::OnStateChangeFinish,
                                       Bind(this, &EventComponentChallengesController::OnStateChangeFinish));
    BattleMessage::DeregisterAction(BattleMessage::Type::BattleStart,
                                    Bind(this, &EventComponentChallengesController::OnBattleStart));
    Chrono::DeregisterLate(this);
}

void EventComponentChallengesController::OnBattleStart(const Ref<BattleContext>&) {
    if (AccountPrefs::Resumed()) MergeRunProgress("OnBattleResume()");
}

// Takes over run progress that is ahead of the info and queues it for the server. With the info at
// 4, a dirty value of 6 and a kept value of 9, both end at 9 when the target allows it; a kept
// value of 3 is skipped. Without a battle director or kept data nothing happens.
void EventComponentChallengesController::MergeRunProgress(std::string_view context) {
    const auto battle = Director::Get<AccountBattle>();
    ProgressMap kept;
    if (!battle || !battle->TryGetChallengeEventComponentData(EventID(), kept, true)) return;
    bool changed = false;
    for (const auto& [id, value] : kept) {
        Ref<EventChallengeInfo> info;
        if (!TryGetChallengeInfo(id, info) || info->Progress() >= value) continue;
        const int32_t* dirty = FindValue(m_DirtyChallengeProgress, id);
        m_DirtyChallengeProgress[id] = dirty ? std::max(*dirty, value) : value;
        changed = true;
    }
    if (!changed) return;
    // Applies the whole dirty map, not just the merged entries; values already reached change
    // nothing. No progress message is routed for a merge, only the log is written.
    ApplyProgress(m_DirtyChallengeProgress);
    WriteProgressLog(context);
}

// Progress.

void EventComponentChallengesController::OnPropertyUpdated(const Ref<AccountMessage::PropertyUpdate>& update) {
    // An update without a property cannot be matched to a challenge, so it is dropped along with
    // those outside the counting phases.
    if (!IsValid() || !CanProgressChallenges() || !update->Property) return;
    // Every hit of a run comes here: only the challenges of the update's property are walked, from the index, and
    // offered what the update holds as found once, so that a hit builds no list and looks nothing up. What moved is
    // told once the walk is over.
    if (!m_Index.IsCurrent()) LayOutIndex();
    const bool onlyActive = ShouldHideChallenges();
    const ChallengeFacts facts(update->Property, update->Context);
    bool moved = false;
    // The lookup is by the property object itself, not its ID, which is why an object from outside
    // the table needs the slower branch below.
    const std::span<const ChallengeIndex::Entry> entries = m_Index.EntriesOf(update->Property.Get());
    if (!entries.empty()) {
        // The update's property is the row of the table that these challenges' rows found.
        const ChallengeIndex::Walk walk(m_Index, facts);
        for (const ChallengeIndex::Entry& entry : entries) {
            if (walk.IsKnownUnmet(entry)) continue;
            // Slot is the position that LayOutIndex gave the challenge in m_Slots.
            EventChallengeInfo& challenge = *m_Slots[entry.Slot];
            if (!challenge.IsInProgress()) continue;
            if (onlyActive && !IsChallengeActive(*challenge.Data())) continue;
            // A condition that leaves the amount alone counts as one.
            int32_t amount = 1;
            if (!walk.IsMet(entry, &challenge, amount)) continue;
            // CountMet must stay on the left of the or: with the operands swapped, the first
            // challenge that moved would stop all later ones from being counted.
            moved = CountMet(challenge, entry.Mode, amount) || moved;
        }
    } else if (const std::string& property = update->Property->ID();
               AccountPropertyDB::GetOrDefault(property) != update->Property) {
        // A property that is not the table's is matched by its ID.
        for (EventChallengeInfo* challenge : m_Slots) {
            if (!challenge->IsInProgress() || challenge->Data()->PlayerProperty() != property) continue;
            if (onlyActive && !IsChallengeActive(*challenge->Data())) continue;
            // As above, the call comes first so that it runs for each matching challenge, whatever
            // moved before it.
            moved = CountChallenge(*challenge, facts) || moved;
        }
    }
    if (moved) TellProgressChanged();
}

// Rebuilds index and slots together, since the entries hold positions in m_Slots. The slots are
// plain pointers into infos that m_ChallengeInfo owns, so they are valid only while that map keeps
// those infos.
void EventComponentChallengesController::LayOutIndex() {
    m_Index.Clear();
    m_Slots.clear();
    for (const auto& [id, info] : m_ChallengeInfo) {
        const EventChallengeData& row = *info->Data();
        // The slot number is read before the push, so it names the element added next: the third
        // challenge gets slot 2.
        m_Index.Add(row, row.Property().Get(), row.OnPropertyProgress(), static_cast<uint32_t>(m_Slots.size()));
        m_Slots.push_back(info.Get());
    }
    m_Index.Finish();
}

void EventComponentChallengesController::ProgressChallenge(const Ref<EventChallengeInfo>& info,
                                                           const Ref<AccountPropertyData>& property,
                                                           const Ref<IAccountPropertyContext>& context) {
    if (CountChallenge(*info, ChallengeFacts(property, context))) TellProgressChanged();
}

// The condition is tested first, and an unmet one leaves progress untouched. Returns whether the
// value moved; telling listeners is left to the caller.
bool EventComponentChallengesController::CountChallenge(EventChallengeInfo& info, const ChallengeFacts& facts) {
    const EventChallengeData& row = *info.Data();
    int32_t amount = 1;
    return row.IsConditionMet(facts, &info, amount) && CountMet(info, row.OnPropertyProgress(), amount);
}

// With progress 4 and an amount of 3, Add asks for 7, while Set asks for 3 and changes nothing,
// because limits are on and progress cannot fall. Any other mode counts nothing.
bool EventComponentChallengesController::CountMet(EventChallengeInfo& info, BaseChallengeData::PropertyProgress mode,
                                                  int32_t amount) {
    switch (mode) {
        case BaseChallengeData::PropertyProgress::Add:
            return SetCountedProgress(info, engine::WrapAdd(info.Progress(), amount), false);
        case BaseChallengeData::PropertyProgress::Set: return SetCountedProgress(info, amount, false);
    }
    return false;
}

// A negative delta takes effect only with ignoreLimits: at 5, a delta of -2 gives 3 with it, and
// stays 5 and returns false without it.
bool EventComponentChallengesController::TryModifyChallengeProgress(const Ref<EventChallengeInfo>& info, int32_t delta,
                                                                    bool ignoreLimits) {
    return InternalTrySetChallengeProgress(info, engine::WrapAdd(info->Progress(), delta), ignoreLimits);
}

bool EventComponentChallengesController::TrySetChallengeProgress(const Ref<EventChallengeInfo>& info, int32_t value,
                                                                 bool ignoreLimits) {
    return InternalTrySetChallengeProgress(info, value, ignoreLimits);
}

// Tells listeners after each single change, whereas OnPropertyUpdated gathers a whole walk into
// one notice.
bool EventComponentChallengesController::InternalTrySetChallengeProgress(const Ref<EventChallengeInfo>& info,
                                                                         int32_t value, bool ignoreLimits) {
    if (!SetCountedProgress(*info, value, ignoreLimits)) return false;
    TellProgressChanged();
    return true;
}

bool EventComponentChallengesController::SetCountedProgress(EventChallengeInfo& info, int32_t value,
                                                            bool ignoreLimits) {
    // A value that did not move leaves no dirty entry. When it does move, the two records can
    // differ: at 8 of 10, adding 5 shows 10 but queues 13.
    if (!info.SetProgress(value, ignoreLimits)) return false;
    // The value asked for goes to the server, which clamps it to the target itself.
    info.DirtyKey().EntryIn(m_DirtyChallengeProgress, m_DirtyLayout) = value;
    return true;
}

void EventComponentChallengesController::TellProgressChanged() {
    if (GameStateManager::IsGameState(GameState::Battle)) {
        // The message carries a pointer to the live map, whose entries change with later progress
        // and are erased after a reply, so a handler that needs the values afterwards must copy
        // them.
        EventMessage::Route(EventMessage::Type::ChallengesComponentProgressChanged,
                            EventMessage::EventValueChange{.EventID = EventID(), .Context = &m_DirtyChallengeProgress});
    }
    WriteProgressLog({});
}

// Sending.

void EventComponentChallengesController::OnLateUpdate(double) {
    if (!IsValid()) return;
    if (Chrono::SecondsSinceStart() < m_NextUpdateTime) return;
    // Set before the checks below, so a tick that is turned away by a battle, a state change or a
    // pending request waits another second before it looks again.
    m_NextUpdateTime = Chrono::SecondsSinceStart() + 1.0;
    if (GameStateManager::IsGameState(GameState::Battle) || !GameStateManager::IsStateChangeComplete() ||
        m_IsWaitingForServer) {
        return;
    }
    // The next schedule is looked up before the message goes out, so the message names the one
    // still to come, or null after the last, not the one just reached. If two start within the
    // same tick, both are passed over and one message covers them.
    if (m_NextSchedule && TimeUntilScheduleTime(*m_NextSchedule) <= 0) {
        TryGetFirstInactiveSchedule(m_NextSchedule);
        EventMessage::Route(
            EventMessage::Type::ChallengeScheduleReached,
            EventMessage::EventScheduleChange{.EventID = EventID(), .NextTargetSchedule = m_NextSchedule});
    }
    SendProgress();
}

// Ticks send nothing during a battle, so what it gathered goes out as soon as the change of state
// finishes. This call does not consult m_NextUpdateTime, so a retry delay does not hold it back.
void EventComponentChallengesController::OnStateChangeFinish(const Ref<GameStateMessage::StateChange>& change) {
    if (IsValid() && change->PreviousState == GameState::Battle) SendProgress();
}

void EventComponentChallengesController::SendProgress() {
    const Ref<EventComponentData> row = ComponentData();
    if (m_DirtyChallengeProgress.empty() || !row) return;
    // A copy, because progress may go on changing the map while the request is under way; the
    // reply handler needs the values as they were sent.
    const ProgressMap sent = m_DirtyChallengeProgress;
    // Set only once a request is certain to go, and cleared by both the reply and the failure
    // handler. If either left it set, the tick would never send again.
    m_IsWaitingForServer = true;
    const auto request = New<QuorRPC::Command::EventChallengeUpdateRequest>(EventID(), row->ID(), sent);
    request->RequestResponse<EventComponentEmptyServerState>(
        Bind(this, [this, sent](const Ref<EventComponentEmptyServerState>&) { return OnUpdateReply(sent); }),
        Bind(this, [this](RPC::ErrorType, int) { OnUpdateFailed(); }));
}

bool EventComponentChallengesController::OnUpdateReply(const ProgressMap& sent) {
    m_IsWaitingForServer = false;
    // The next failure starts again from a one-second wait.
    m_RetryDelay = 0;
    // Only what the server was sent is confirmed: a value raised while the request was under way goes next time.
    for (const auto& [id, value] : sent) {
        if (Ref<EventChallengeInfo> info; TryGetChallengeInfo(id, info)) info->ServerConfirmed(value);
        const int32_t* current = FindValue(m_DirtyChallengeProgress, id);
        // If 5 was sent and the value is now 7, the entry stays and 7 goes with a later request;
        // if it is still 5, it is erased. The loop walks the sent copy, so erasing from the map
        // does not disturb it.
        if (!current || *current != value) continue;
        m_DirtyChallengeProgress.erase(id);
        // The layout is handed to EntryIn together with the map, so an erase has to be followed by
        // a new one before a key looks up its entry again.
        m_DirtyLayout = ChallengeKey::NewLayout();
    }
    return true;
}

void EventComponentChallengesController::OnUpdateFailed() {
    m_IsWaitingForServer = false;
    // Failures in a row wait 1, 2, 4, 8, 16 and 32 seconds, then 60 instead of 64. The dirty
    // entries are left alone, so the retry sends their latest values.
    m_RetryDelay = std::min(m_RetryDelay > 0 ? m_RetryDelay * 2 : 1.0, MaxRetryDelay);
    m_NextUpdateTime = Chrono::SecondsSinceStart() + m_RetryDelay;
    LogWarning(Format("The progress update failed; it goes again in {0} s", m_RetryDelay));
}

// Claims.

void EventComponentChallengesController::ChallengeClaimRequest(const Ref<EventChallengeData>& challenge) {
    const Ref<EventComponentData> row = ComponentData();
    // Without a challenge or a component row no request is sent, and the caller is not told.
    if (!challenge || !row) return;
    // The reply handler keeps only the ID and looks the info up again when the answer arrives. The
    // challenge is not marked claimed until then.
    const std::string challengeID = challenge->ID();
    New<QuorRPC::Command::EventChallengeClaimRequest>(EventID(), row->ID(), challenge)
        ->RequestResponseWithOverlay<EventComponentChallengeClaimResponse>(
            Bind(this, [this, challengeID](const Ref<EventComponentChallengeClaimResponse>& response) {
                return OnClaimReply(challengeID, response);
            }));
}

bool EventComponentChallengesController::OnClaimReply(const std::string& challengeID,
                                                      const Ref<EventComponentChallengeClaimResponse>& response) {
    Ref<EventChallengeInfo> info;
    // A reply that comes after the controller has become invalid, or for an unknown challenge, is
    // dropped whole: no analytics, claim mark or rewards follow from it here.
    if (!IsValid() || !TryGetChallengeInfo(challengeID, info)) return true;
    const Ref<EventChallengeData> challenge = info->Data();
    const Inventory& items = response->rewards.items;
    // The points that the claim gave the event's milestone, when it has one.
    int32_t points = 0;
    Ref<EventComponentMilestoneController> milestone;
    if (const Ref<EventState> event = Event(); event && event->TryGetController(milestone)) {
        // Stays 0 when the event has no milestone component; otherwise it is the amount of the
        // milestone's points item among the rewards.
        points = items.Quantity(milestone->PointsDataID());
    }
    // The same ID goes into the redeem message and the transaction's analytics context, so the
    // claim and the items it gave can be matched.
    const std::string uuid = engine::Guid::NewGuid().ToString();
    AnalyticsMessage::Route(
        AnalyticsMessage::Type::EventChallengeRedeemed,
        AnalyticsMessage::EventChallengeRedeemed{
            .ChallengeUUID = uuid, .Controller = this, .ChallengeData = challenge, .AwardedPoints = points});
    info->SetClaimed(true);

    const Ref<ItemDispenserData> dispenser = challenge->Dispenser();
    PlayRewardSequence(items, dispenser);
    int32_t scheduleIndex = IndexOf(challenge->ScheduleID());
    if (scheduleIndex < 0) Core::DebugUtil::DevException("How?");
    const auto transaction = New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed, dispenser, items);
    // The context has to be attached before the transaction is routed, as listeners receive it
    // with the message. This method changes no inventory itself; the message carries the rewards
    // to whoever handles them.
    transaction->ResourceAnalyticsContext =
        New<EventChallengeAnalyticsContext>(EventID(), scheduleIndex, challengeID, uuid);
    AccountMessage::Route(AccountMessage::Type::ItemDispenserUsed, transaction);
    return true;
}

void EventComponentChallengesController::WriteProgressLog(std::string_view context) const {
    // Returns before any text is built, which matters because this is called after each property
    // update that moves a challenge.
    if (!QuorDebugOptions::LogsChallengeEvents.IsSet()) return;
    std::string text = context.empty() ? "Current_Progress: " : Concat(" - ", context, "\nCurrent_Progress: ");
    for (const auto& [id, info] : m_ChallengeInfo) {
        // A line reads ID, property, progress over target and claimed flag, such as 4/10 and False
        // for an open challenge.
        text += Concat("\n", id, ": ", info->Data()->PlayerProperty(), " - ", info->Progress(), "/", info->Target(),
                       " - ", info->Claimed() ? "True" : "False");
    }
    text += "\n\nDirty_Progress: ";
    for (const auto& [id, value] : m_DirtyChallengeProgress) text += Concat("\n", id, ": ", value);
    text += "\n\nDelta_Progress: ";
    for (const auto& [id, info] : m_ChallengeInfo) {
        if (info->Delta() != 0) text += Concat("\n", id, ": ", info->Delta());
    }
    Log(text);
}

// Pairs each component's challenges with their reward dispensers, so a schedule set shared by two
// components appears once for each. A challenge without a dispenser gives an entry holding only an
// error text, and the walk goes on, so one bad row does not hide the others.
std::vector<ComponentChallengeDispenser> EventComponentChallengesDB::GetComponentChallengeDispenserTuples() {
    std::vector<ComponentChallengeDispenser> tuples;
    for (const Ref<EventComponentChallengesData>& component : GetValues()) {
        for (const Ref<EventChallengesScheduleData>& schedule : component->GetChallengeSchedulesCollection()) {
            for (const Ref<EventChallengeData>& challenge : schedule->GetChallengesCollection()) {
                const Ref<ItemDispenserData> dispenser = ItemDispenserDB::GetOrDefault(challenge->RewardDispenserID());
                if (!dispenser) {
                    tuples.push_back(
                        {.Error = "Couldn't retrieve dispenser from challenges set data: " + challenge->ID()});
                    continue;
                }
                tuples.push_back({component, challenge, dispenser, {}});
            }
        }
    }
    return tuples;
}
