/*
 * Runs the client's side of the daily and weekly dash: fetches its info, counts property updates
 * toward today's challenges and claims the rewards. A fetch drops `m_Info` until its reply, which
 * goes through `HandleNewInfo`, where the day and week are compared with those stored in
 * `m_State`, messages routed and breadcrumbs refreshed. Counts go from `OnPropertyUpdated` into
 * `m_Progress`, which sends them in batches through `SendChallengeUpdate`, and `m_State` holds a
 * copy for the disk. Each kind of claim keeps its callback and a busy mark from request to reply,
 * so that one of a kind runs at a time.
 */
#include "liveops/dash/account_dash.h"

#include <algorithm>
#include <limits>

#include "account/account_inventory.h"
#include "account/account_property_data.h"
#include "account/prefs/account_prefs.h"
#include "account/quor_account.h"
#include "app/states/game_state_manager.h"
#include "core/logging/debug_util.h"
#include "core/time/chrono.h"
#include "data/values/global_tunables.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/dispensers/item_dispenser_result.h"
#include "items/exchange/exchange_item_data.h"
#include "items/inventory_transaction.h"
#include "items/keys/currency_data.h"
#include "items/keys/item_source_data.h"
#include "liveops/breadcrumbs/account_breadcrumbs.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "liveops/breadcrumbs/breadcrumb_utility.h"
#include "liveops/challenges/challenge_check.h"
#include "liveops/dash/daily_commands.h"
#include "liveops/dash/dash_challenge_data.h"
#include "liveops/dash/dash_message.h"
#include "liveops/dash/dash_rewards.h"
#include "liveops/features/feature_manager.h"
#include "liveops/login/daily_reward_result.h"
#include "network/rpc/service.h"
#include "run/account_battle.h"

// `m_Deltas` and `m_Unconfirmed` are the two halves of a `ChallengeProgressRecord`. The live
// counts are in `m_Progress`; these are copies, brought up to date by `OnProgressRecordChanged`
// and `OnPreWriteToDisk` and read back by `RestoreProgress`.
QUOR_REGISTER(AccountDashDirectorData) {
    QUOR_FIELD(m_Deltas).Key("deltas").Mark(JsonClientOnly{});
    QUOR_FIELD(m_Unconfirmed).Key("unconfirmed").Mark(JsonClientOnly{});
    QUOR_FIELD(CurrentDay).Key("current_day").Mark(JsonClientOnly{});
    QUOR_FIELD(CurrentWeek).Key("current_week").Mark(JsonClientOnly{});
    QUOR_FIELD(NewDashPoints).Key("new_dash_points").Mark(JsonClientOnly{});
}
QUOR_REGISTER(AccountDash) {}
QUOR_ENUM(WeeklyDashState, PreviousAvailable, CurrentInProgress, CurrentReadyToClaim, CurrentClaimed);

namespace {

using namespace QuorRPC::Command;
using ProgressInfo = DashInfo::DailyInfo::ProgressInfo;
using WeeklyInfo = DashInfo::WeeklyInfo;

// Seconds between two refreshes that a passed end time asks for. Without it, an info whose end
// already lies in the past would be fetched again as soon as it arrived.
constexpr int64_t FetchSpacing = 60;

std::string Tagged(std::string_view text) {
    return Concat("[AccountDash] ", text);
}

void Inform(std::string_view text) {
    engine::Log::Info(Tagged(text));
}

void Warn(std::string_view text) {
    engine::Log::Warning(Tagged(text));
}

int32_t KeyCount(std::string_view id) {
    return QuorAccount::Inventory()->GetKeyQuantity(id);
}

// An end already passed gives 0, not a negative time. The subtraction is done in 64-bit integers
// and only the difference becomes a float: near 1.7 billion, a float moves in steps of 128, so
// converting the timestamps first would lose whole minutes.
float SecondsUntil(int64_t end) {
    return static_cast<float>(std::max<int64_t>(0, end - Chrono::UtcNowTimestamp()));
}

// Makes the exception without throwing it, so that a refused or failed claim reaches its caller
// inside the result object given to the callback.
std::exception_ptr Failure(const std::string& text) {
    return std::make_exception_ptr(engine::InvalidOperationException(text));
}

} // namespace

void AccountDashDirectorData::IncrementDelta(const std::string& key, int32_t addDelta) {
    // `[]` adds an entry of 0 for a new key. The sum is made in 64 bits and then limited:
    // 2147483000 plus 1000 is kept as 2147483647 rather than wrapping to a negative count.
    int32_t& entry = m_Deltas[key];
    entry = engine::Saturate<int32_t>(int64_t{entry} + addDelta);
}

// Sets `delta` to 0 when the key has no entry, so the return value is what tells a missing entry
// from one that holds 0.
bool AccountDashDirectorData::TryGetDelta(std::string_view key, int32_t& delta) const {
    const int32_t* found = FindValue(m_Deltas, key);
    delta = found ? *found : 0;
    return found != nullptr;
}

DashAnalyticsContext::DashAnalyticsContext(const WeeklyInfo& weekly, const ItemSourceData& source,
                                           Ref<IResourceAnalyticsSpecialContext> inner)
    : m_UUID(weekly.UUID), m_SubContext(source.Context()), m_Inner(std::move(inner)) {}

// Passes on the transaction ID of the wrapped context, so that wrapping a purchase's context, as
// `OnPurchase` does, does not hide the ID it came with.
std::string DashAnalyticsContext::OverrideTransactionID() const {
    return m_Inner ? m_Inner->OverrideTransactionID() : std::string();
}

PurchasePreviousWeeklyDashRewardContext::PurchasePreviousWeeklyDashRewardContext(
    const Ref<InventoryTransaction>& transaction, std::string category)
    : m_Transaction(transaction), m_Base(transaction->GetAnalyticsContext()), m_Category(std::move(category)) {}

// Read from the transaction at the time of the call, so a context set on it after construction is
// still seen. `m_Base`, in contrast, is what the transaction gave when this object was made.
Ref<IResourceAnalyticsSpecialContext> PurchasePreviousWeeklyDashRewardContext::SpecialContext() const {
    return m_Transaction->ResourceAnalyticsContext;
}

// Life

void AccountDash::OnCreate() {
    QuorAccountSubstate::OnCreate();
    // Made before `RestoreProgress`, which does nothing without it, and before the handlers are
    // registered, since they use it unchecked.
    m_Progress = New<ChallengeProgress>(Ref<IChallengeProgressOwner>(this));
    RestoreProgress();
    // The first refresh for a passed end time comes 60 seconds from now at the earliest. Fetches
    // that a login, an unlock or a missing info asks for do not look at this time.
    m_NextFetchTime = Chrono::UtcNowTimestamp() + FetchSpacing;
    constexpr int32_t order = BattleMessage::CompletePriority::Dash;
    BattleMessage::RegisterAction(BattleMessage::Type::RoomStateChanged, Bind(this, &AccountDash::OnRoomStateChanged),
                                  order);
    BattleMessage::RegisterAction(BattleMessage::Type::BattleComplete, Bind(this, &AccountDash::OnBattleComplete),
                                  order);
    AccountMessage::RegisterAction(AccountMessage::Type::PropertyUpdated, Bind(this, &AccountDash::OnPropertyUpdated));
    AccountMessage::RegisterAction(AccountMessage::Type::InventoryUpdated,
                                   Bind(this, &AccountDash::OnInventoryUpdated));
    FeatureMessage::RegisterAction(FeatureMessage::Type::ChangeFeatureStatus,
                                   Bind(this, &AccountDash::OnChangeFeatureStatus));
    Chrono::Register(Ref<IUpdatable>(this));
}

// Mirrors the registrations of `OnCreate` one by one. A handler added there needs its counterpart
// here, or it stays registered for an object that is going away.
void AccountDash::OnDestroy() {
    BattleMessage::DeregisterAction(BattleMessage::Type::RoomStateChanged,
                                    Bind(this, &AccountDash::OnRoomStateChanged));
    BattleMessage::DeregisterAction(BattleMessage::Type::BattleComplete, Bind(this, &AccountDash::OnBattleComplete));
    AccountMessage::DeregisterAction(AccountMessage::Type::PropertyUpdated,
                                     Bind(this, &AccountDash::OnPropertyUpdated));
    AccountMessage::DeregisterAction(AccountMessage::Type::InventoryUpdated,
                                     Bind(this, &AccountDash::OnInventoryUpdated));
    FeatureMessage::DeregisterAction(FeatureMessage::Type::ChangeFeatureStatus,
                                     Bind(this, &AccountDash::OnChangeFeatureStatus));
    Chrono::Deregister(Ref<IUpdatable>(this));
}

void AccountDash::OnInitializeFromDisk(bool) {
    RestoreProgress();
}

void AccountDash::OnInitializeFromServer(const LoginResponse&) {
    RestoreProgress();
}

bool AccountDash::MayHaveDash() {
    // The login comes before the feature service works out its statuses: the token the account holds tells sooner.
    return IsFeatureUnlocked() ||
           (FeatureTokenDB::Exists() && FeatureTokenDB::GetOrDefault(FeatureTokenData::DailyDashName) &&
            QuorAccount::Inventory()->HasKey(FeatureTokenData::DailyDashName));
}

void AccountDash::OnPostInitializeFromServer(const LoginResponse&) {
    if (MayHaveDash()) GetInfo();
}

void AccountDash::OnUpdateFromServer(const LoginResponse&) {
    // Unlike the first login, which always fetches anew, a later one keeps an info that is already
    // here. `GetInfo` would drop it and leave the dash without one until the reply.
    if (!HasInfo() && MayHaveDash()) GetInfo();
}

void AccountDash::RestoreProgress() {
    // The state can be initialized before `OnCreate` has made the progress. Nothing is lost by
    // returning, since `OnCreate` restores from the same state itself.
    if (!m_Progress) return;
    m_Progress->Restore({.pending = m_State->m_Deltas, .unconfirmed = m_State->m_Unconfirmed});
}

void AccountDash::OnPreWriteToDisk() {
    // Taken afresh at every write, because counts made in a battle do not mark the state dirty by
    // themselves. Whatever causes the write thus stores pending deltas and batches as of the same
    // moment.
    const ChallengeProgressRecord record = m_Progress->Save();
    m_State->m_Deltas = record.pending;
    m_State->m_Unconfirmed = record.unconfirmed;
}

void AccountDash::OnProgressRecordChanged() {
    // Counting alone waits for the end of a room or of the battle to be stored; a batch is stored when it goes out.
    const ChallengeProgressRecord record = m_Progress->Save();
    m_State->m_Deltas = record.pending;
    // In a battle, only a change in the number of unconfirmed batches marks the state dirty. A hit
    // that takes a delta from 3 to 4 updates the copy in memory and goes to the disk with the next
    // write, while a batch sent or confirmed, say from 0 to 1, asks for one now. Outside a battle
    // every change asks for a write.
    if (record.unconfirmed.size() != m_State->m_Unconfirmed.size() ||
        !GameStateManager::IsGameState(GameState::Battle)) {
        m_State->m_Unconfirmed = record.unconfirmed;
        Dirty("batch");
    }
}

// Queries

bool AccountDash::IsFeatureUnlocked() {
    // Quietly false where the tables have no dash token, while they are being loaded again, or before the feature
    // service exists.
    if (!FeatureTokenDB::Exists()) return false;
    const auto features = Director::Get<FeatureManager>();
    const Ref<FeatureTokenData> token = FeatureTokenDB::GetOrDefault(FeatureTokenData::DailyDashName);
    return features && token && features->IsUnlocked(token);
}

int32_t AccountDash::GetCurrentDay() const {
    return m_Info && m_Info->Daily ? m_Info->Daily->CurrentDay : 0;
}

std::vector<Ref<DashChallengeData>> AccountDash::GetActiveDailyChallenges() const {
    std::vector<Ref<DashChallengeData>> challenges;
    GetActiveDailyChallenges(challenges);
    return challenges;
}

void AccountDash::GetActiveDailyChallenges(std::vector<Ref<DashChallengeData>>& challenges) const {
    // Cleared before any check, so that a reused list never keeps the rows of an earlier day when
    // there is no info or no group.
    challenges.clear();
    if (!m_Info || !m_Info->Daily) return;
    // `SelectedDays` maps the day's number, written as text, to a challenge group. On day 3 the
    // entry under "3" names the group whose rows are today's challenges. A day without an entry,
    // or a group that the table lacks, has none.
    const std::string* group = FindValue(m_Info->Daily->SelectedDays, std::to_string(m_Info->Daily->CurrentDay));
    Ref<DashChallengeDB::Collection> collection;
    if (!group || !DashChallengeDB::TryGetCollection(*group, collection)) return;
    for (const auto& row : collection->Rows()) challenges.push_back(Cast<DashChallengeData>(row));
}

int AccountDash::GetActiveDailyChallengeCount() const {
    return CountOf(GetActiveDailyChallenges());
}

Ref<DashChallengeData> AccountDash::GetActiveDailyChallengeByIndex(int index) const {
    const std::vector<Ref<DashChallengeData>> challenges = GetActiveDailyChallenges();
    return At(challenges, index);
}

// The position among all rows of the challenge's own group, whether or not that group is today's;
// -1 when the group or the row is not in the table.
int AccountDash::GetDailyIndex(const DashChallengeData& challenge) {
    Ref<DashChallengeDB::Collection> collection;
    if (!DashChallengeDB::TryGetCollection(challenge.GroupID(), collection)) return -1;
    const RowList& rows = collection->Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i]->ID() == challenge.ID()) return static_cast<int>(i);
    }
    return -1;
}

// Looks only in the current day's progress. `info` is always set, to null when nothing is found,
// so a caller's older value does not survive. A null record under the key counts as not found too,
// which lets callers read `info` after a true result.
bool AccountDash::TryGetDailyProgressInfo(const DashChallengeData& challenge, Ref<ProgressInfo>& info) const {
    const Ref<ProgressInfo>* found =
        m_Info && m_Info->Daily ? FindValue(m_Info->Daily->CurrentProgress, challenge.ID()) : nullptr;
    info = found ? *found : nullptr;
    return static_cast<bool>(info);
}

bool AccountDash::TryGetDailyProgress(const DashChallengeData& challenge, float& progress) const {
    Ref<ProgressInfo> info;
    const bool found = TryGetDailyProgressInfo(challenge, info);
    // The capped progress is for showing. `CanClaimDailyReward` compares the uncapped one with the
    // target.
    progress = found ? static_cast<float>(info->CappedProgress()) : 0;
    return found;
}

bool AccountDash::TryGetDailyTarget(const DashChallengeData& challenge, float& target) const {
    Ref<ProgressInfo> info;
    const bool found = TryGetDailyProgressInfo(challenge, info);
    target = found ? static_cast<float>(info->Target) : 0;
    return found;
}

bool AccountDash::IsDailyRewardClaimed(const DashChallengeData& challenge) const {
    Ref<ProgressInfo> info;
    return TryGetDailyProgressInfo(challenge, info) && info->Collected;
}

bool AccountDash::CanClaimDailyReward(const DashChallengeData& challenge) const {
    Ref<ProgressInfo> info;
    return TryGetDailyProgressInfo(challenge, info) && !info->Collected && info->Progress >= info->Target;
}

// A reached target is not enough: each reward must also have been collected. One missing record
// makes the answer false, and a day with no active challenges gives true.
bool AccountDash::AreAllDailyRewardsCollected() const {
    for (const Ref<DashChallengeData>& challenge : GetActiveDailyChallenges()) {
        Ref<ProgressInfo> info;
        if (!TryGetDailyProgressInfo(*challenge, info)) {
            Core::DebugUtil::DevException("No progress info found for " + challenge->ID());
            return false;
        }
        if (info->Progress < info->Target || !info->Collected) return false;
    }
    return true;
}

float AccountDash::GetDailyTimeRemaining() const {
    return m_Info && m_Info->Daily ? SecondsUntil(m_Info->Daily->EndTimestamp) : 0;
}

// The delta comes from the live progress, not from the copy in `m_State`. As with the lookup
// above, the result tells whether there is an entry and `delta` is 0 without one.
bool AccountDash::TryGetDelta(const DashChallengeData& challenge, int32_t& delta) const {
    delta = m_Progress->PendingDelta(challenge.ID());
    return FindValue(m_Progress->DirtyChallengeDeltas(), challenge.ID()) != nullptr;
}

std::vector<std::pair<Ref<DashChallengeData>, int32_t>> AccountDash::GetDeltas() const {
    std::vector<std::pair<Ref<DashChallengeData>, int32_t>> deltas;
    for (const Ref<DashChallengeData>& challenge : GetActiveDailyChallenges()) {
        int32_t delta = 0;
        if (TryGetDelta(*challenge, delta)) deltas.emplace_back(challenge, delta);
    }
    return deltas;
}

// The points gained since the player last saw them, which `OnInventoryUpdated` adds up and
// `SetNewDashPointsSeen` resets. The sum takes signed deltas, so it can fall to 0 or below, and
// then there is nothing new to show.
bool AccountDash::TryGetNewDashPoints(int32_t& newDashPoints) const {
    newDashPoints = m_State->NewDashPoints;
    return newDashPoints > 0;
}

void AccountDash::SetNewDashPointsSeen() {
    if (m_State->NewDashPoints <= 0) return;
    m_State->NewDashPoints = 0;
    Dirty("SetNewDashPointsSeen");
}

Ref<Breadcrumb> AccountDash::GetBreadcrumb(const std::string& id) {
    return Breadcrumb::GetOrCreate(id, false, false, {BreadcrumbUtility::DailyDashTag});
}

void AccountDash::SetBreadcrumbNewState(bool state) {
    GetBreadcrumb(DailyDashBreadcrumb)->SetIsNew(state);
}

bool AccountDash::TryGetWeeklyProgressInfo(Ref<WeeklyInfo>& week) const {
    week = m_Info && WeeklyInfo::IsPresent(m_Info->Weekly) ? m_Info->Weekly : nullptr;
    return static_cast<bool>(week);
}

bool AccountDash::TryGetPreviousWeeklyInfo(Ref<WeeklyInfo>& week) const {
    week = m_Info && WeeklyInfo::IsPresent(m_Info->WeeklyPrev) ? m_Info->WeeklyPrev : nullptr;
    return static_cast<bool>(week);
}

// Weekly progress is the number of dash points in the inventory, not a number in `m_Info`, so it
// changes with the inventory and is known even while an info is being fetched. Only the target
// depends on the info.
int32_t AccountDash::GetCurrentWeeklyProgress() {
    return KeyCount(CurrencyData::DashPointsID);
}

int32_t AccountDash::GetCurrentWeeklyTarget() const {
    return m_Info && m_Info->Weekly ? m_Info->Weekly->Target : 0;
}

float AccountDash::Ratio(int32_t progress, int32_t target) const {
    // As floats, so a week without a target gives what a float division gives.
    return static_cast<float>(progress) / static_cast<float>(target);
}

float AccountDash::GetCurrentWeeklyNormalizedProgress() const {
    return Ratio(GetCurrentWeeklyProgress(), GetCurrentWeeklyTarget());
}

bool AccountDash::IsCurrentWeeklyRewardClaimed() const {
    return m_Info && m_Info->Weekly && m_Info->Weekly->Collected;
}

bool AccountDash::CanClaimCurrentWeeklyReward() const {
    return !IsCurrentWeeklyRewardClaimed() && GetCurrentWeeklyProgress() >= GetCurrentWeeklyTarget();
}

int32_t AccountDash::GetPreviousWeeklyProgress() {
    return KeyCount(CurrencyData::DashPointsPrevID);
}

int32_t AccountDash::GetPreviousWeeklyTarget() const {
    return m_Info && m_Info->WeeklyPrev ? m_Info->WeeklyPrev->Target : 0;
}

float AccountDash::GetPreviousWeeklyNormalizedProgress() const {
    return Ratio(GetPreviousWeeklyProgress(), GetPreviousWeeklyTarget());
}

// Asks only whether a previous week is there and uncollected. How far its progress got is judged
// by the callers, which set different thresholds.
bool AccountDash::CanClaimPreviousWeeklyReward() const {
    Ref<WeeklyInfo> week;
    return TryGetPreviousWeeklyInfo(week) && !week->Collected;
}

bool AccountDash::IsPreviousWeeklyRewardAvailable() const {
    if (!CanClaimPreviousWeeklyReward()) return false;
    const int32_t progress = GetPreviousWeeklyProgress();
    const int32_t target = GetPreviousWeeklyTarget();
    // With a threshold of 0.5 and a target of 100, 49 points are too few, 50 to 100 make the
    // reward available, and more than 100 do not. For 0 points of a target of 0, the ratio is not
    // a number and compares false, so the reward is not available.
    return progress <= target && Ratio(progress, target) >= GlobalTunableDB::WeeklyDashPreviousRewardAvailablePercent();
}

int32_t AccountDash::GetPreviousWeeklyPurchaseCost() const {
    // The points still missing are what the exchange prices: 80 of 100 means the hard currency
    // needed for 20. With the target reached nothing is missing and the cost is 0, which
    // `PurchasePreviousWeeklyReward` turns into a claim without payment.
    const int32_t missing = GetPreviousWeeklyTarget() - GetPreviousWeeklyProgress();
    if (missing < 1) return 0;
    const Ref<ExchangeItemData> exchange = ExchangeItemData::HardToDailyDashPrev();
    return exchange ? exchange->CalculateNeededInQuantity(missing) : 0;
}

float AccountDash::GetCurrentWeeklyTimeRemaining() const {
    Ref<WeeklyInfo> week;
    return TryGetWeeklyProgressInfo(week) ? SecondsUntil(week->EndTimestamp) : 0;
}

float AccountDash::GetPreviousWeeklyTimeRemaining() const {
    Ref<WeeklyInfo> previous;
    // The first test also proves that `m_Info` is there. The time left is that of the current
    // week, so the previous reward counts down to the end of the week now running and needs that
    // week's record.
    if (!TryGetPreviousWeeklyInfo(previous) || !m_Info->Weekly) return 0;
    return SecondsUntil(m_Info->Weekly->EndTimestamp);
}

// The order decides what is shown: an available previous reward comes before anything of the
// current week, even a current reward that is ready to claim.
WeeklyDashState AccountDash::GetWeeklyDashState() const {
    if (IsPreviousWeeklyRewardAvailable()) return WeeklyDashState::PreviousAvailable;
    if (IsCurrentWeeklyRewardClaimed()) return WeeklyDashState::CurrentClaimed;
    if (CanClaimCurrentWeeklyReward()) return WeeklyDashState::CurrentReadyToClaim;
    return WeeklyDashState::CurrentInProgress;
}

// Fetching

void AccountDash::GetInfo() {
    if (m_GettingInfo) {
        Inform("Not getting info, already getting it.");
        return;
    }
    // Dropped before the reply is here, so what reads the info finds none in the meantime: no
    // active challenges, no time remaining, and `OnPropertyUpdated` counts nothing.
    // `m_GettingInfo` keeps a second call from starting another request.
    m_Info = nullptr;
    m_GettingInfo = true;
    Inform("Dash info updated");
    const auto request = New<GetDailyDashInfoRequest>()->RequestResponse<DashRewardResponse>(
        Bind(this, &AccountDash::OnGetInfo), Bind(this, &AccountDash::OnGetInfoError));
    // No request went out, so the mark is taken back at once. Left set, it would turn away every
    // later `GetInfo`.
    if (!request) m_GettingInfo = false;
}

bool AccountDash::OnGetInfo(const Ref<DashRewardResponse>& response) {
    m_GettingInfo = false;
    // A reply ends the series of failures, so the next error starts again from the shortest wait.
    m_RetryAt = 0;
    m_RetryDelay = FirstRetrySeconds;
    if (!response->dash_info) {
        engine::Log::Error(Tagged("The reply of dash.get_info holds no dash_info"));
        return false;
    }
    HandleNewInfo(response->dash_info);
    // The fetch itself can bring items. They are routed as a transaction of their own, after the
    // new info is in place, so listeners that ask the dash about its state see the new one.
    if (!response->rewards.items.empty()) {
        AccountMessage::Route(AccountMessage::Type::ItemDispenserUsed,
                              New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed,
                                                        ItemSourceData::OneClickExchange(), response->rewards.items));
    }
    // Set before the call, because `SendLeftovers` may have to return early. The debt then stays
    // and `OnUpdate` tries again on later frames.
    m_LeftoversOwed = true;
    SendLeftovers(true);
    return true;
}

void AccountDash::OnGetInfoError(RPC::ErrorType error, int code) {
    m_GettingInfo = false;
    m_Info = nullptr;
    Warn(Format("Error getting dash info: {0}, code {1}; trying again in {2} s", error, code, m_RetryDelay));
    // This failure waits the current delay, and only then is it doubled for the next: with a delay
    // of 10, the next try comes after 10 seconds and the one after that after 20, unless
    // `LastRetrySeconds` is lower. `OnUpdate` makes the new try, since `m_Info` is null.
    m_RetryAt = Chrono::UtcNowTimestamp() + m_RetryDelay;
    m_RetryDelay = std::min(m_RetryDelay * 2, LastRetrySeconds);
}

bool AccountDash::IsRefreshDue() const {
    if (!GameStateManager::IsGameState(GameState::MainMenu) || !GameStateManager::IsStateChangeComplete()) {
        return false;
    }
    // A refresh drops `m_Info`, from which the replies to a weekly claim and a purchase take a
    // copy of their week, so it waits until those requests are answered.
    if (!m_Info || m_GettingInfo || m_PendingDaily || m_ClaimingWeekly || m_Purchasing) return false;
    constexpr int64_t never = std::numeric_limits<int64_t>::max();
    // A part that is absent, or a negative day, counts as never ending, so it does not pull the
    // earliest end forward.
    const int64_t dayEnd = m_Info->Daily && m_Info->Daily->CurrentDay >= 0 ? m_Info->Daily->EndTimestamp : never;
    const int64_t weekEnd = WeeklyInfo::IsPresent(m_Info->Weekly) ? m_Info->Weekly->EndTimestamp : never;
    const int64_t prevEnd = WeeklyInfo::IsPresent(m_Info->WeeklyPrev) ? m_Info->WeeklyPrev->EndTimestamp : never;
    // The earliest end decides, but not before the spacing is over. With the next fetch allowed at
    // 1060, a day ending at 1000 and a week at 5000, the refresh is due at 1060. With no end at
    // all the result is the largest 64-bit value, which the clock does not reach.
    const int64_t due = std::max(m_NextFetchTime, std::min({dayEnd, weekEnd, prevEnd}));
    return due >= 1 && Chrono::UtcNowTimestamp() >= due;
}

// Needs an info, an unlocked feature, an active session and no update already waiting; otherwise
// it returns without touching `m_LeftoversOwed`. With `withPending` false it sends again only what
// was sent before and not confirmed.
void AccountDash::SendLeftovers(bool withPending) {
    const auto service = RPC::Service::Instance();
    if (!m_Info || !IsFeatureUnlocked() || m_Progress->IsWaiting() || !service || !service->IsSessionActive()) return;
    // An update whose reply never came goes again, under its own batch ID; so does, with `withPending`, what a finished
    // run counted when the client was killed before its update left, which would otherwise wait for the next run.
    // Asked of the progress itself rather than of a copy of its record, since this runs in every hub frame.
    const bool runCountsLeft = withPending && m_Progress->HasDirtyChallengeProgress() &&
                               !GameStateManager::IsGameState(GameState::Battle) &&
                               !AccountBattle::HoldsUnfinishedRun();
    // The debt is settled once the checks above are passed, even when nothing was left to send or
    // an unfinished run holds the counts back.
    if (withPending) m_LeftoversOwed = false;
    if (m_Progress->HasUnconfirmed() || runCountsLeft) m_Progress->ChallengeProgressUpdateRequest();
}

// False while a fetch, an owed send or an unconfirmed batch could still change the numbers, so a
// true result means that the info at hand includes every batch that was sent. Counts still pending
// for a next update do not matter here.
bool AccountDash::IsProgressSettled() const {
    return m_Info && !m_GettingInfo && !m_LeftoversOwed && !m_Progress->HasUnconfirmed();
}

void AccountDash::OnUpdate(double) {
    const int64_t now = Chrono::UtcNowTimestamp();
    // In a battle, nothing is sent from here; `OnBattleComplete` sends the counts when it ends.
    if (!GameStateManager::IsGameState(GameState::Battle)) SendLeftovers(m_LeftoversOwed);
    // A dash without its info asks for it once it is unlocked, and after a failure once the wait is over.
    if (!m_Info && !m_GettingInfo && now >= m_RetryAt && IsFeatureUnlocked() &&
        RPC::Service::Instance()->IsSessionActive()) {
        GetInfo();
        return;
    }
    if (!IsRefreshDue()) return;
    Inform("Get new DashInfo via update");
    // Moved on before the fetch, so that if the reply still carries an end in the past, the next
    // refresh waits 60 seconds.
    m_NextFetchTime = now + FetchSpacing;
    GetInfo();
}

// A new info

void AccountDash::HandleNewInfo(const Ref<DashInfo>& info) {
    if (!info) throw engine::ArgumentNullException("info");
    // Set before anything below runs, because the breadcrumb update and the listeners of the
    // messages read the dash through `m_Info`. Every reply that carries an info comes through
    // here, except that of `ClearPreviousWeek`.
    m_Info = info;
    const int32_t day = info->Daily ? info->Daily->CurrentDay : 0;
    const int32_t week = info->Weekly ? info->Weekly->Number : 0;
    // Both comparisons are made against the stored values before `CurrentDay` and `CurrentWeek`
    // are overwritten below. As these are stored, a day that began while the app was closed is
    // still new at the next launch. Any difference counts, not only a higher number.
    const bool newDay = day != m_State->CurrentDay;
    const bool newWeek = m_State->CurrentWeek != week;
    if (!newDay) {
        SetBreadcrumbNewState(false);
    } else {
        AccountPrefs::SetDidSeeAllDailyDashRewardsCollectSequence(false);
        // Runs while `m_State` still holds the old day, and is told about the week as well because
        // yesterday may belong to the week before.
        HandleNewDay(*info, newWeek);
        Inform(Format("New day. Setting CurrentDay from {0} to {1}", m_State->CurrentDay, day));
        m_State->CurrentDay = day;
        RemovePreviousDayBreadcrumbs(*info);
        SetBreadcrumbNewState(true);
        Dirty("new day");
    }
    if (newWeek) HandleNewWeek(*info);
    UpdateAvailableBreadcrumbs();
    // Routed last, when the stored day and week and the breadcrumbs already match the new info, so
    // a listener can ask for any of them.
    DashMessage::Route(DashMessage::Type::DashInfoUpdated,
                       DashMessage::UpdateData{.IsNewDay = newDay, .IsNewWeek = newWeek});
}

void AccountDash::HandleNewDay(const DashInfo& info, bool newWeek) {
    if (!info.Daily) return;
    for (const auto& [id, record] : info.Daily->PreviousProgress) {
        Ref<DashChallengeData> row;
        if (!record || record->Collected || !DashChallengeDB::TryGet(id, row)) continue;
        // Yesterday's challenge belongs to the week it was played in. If the stored week was 7 and
        // the info brings 8, its missed message carries `WeeklyPrev`; on a day change inside week
        // 8 it carries `Weekly`.
        const Ref<WeeklyInfo>& week = newWeek ? info.WeeklyPrev : info.Weekly;
        if (WeeklyInfo::IsPresent(week)) {
            DashMessage::Route(DashMessage::Type::DailyDashMissed, New<DashMessage::DailyData>(row, record, week));
        } else {
            Warn(Format("Tried missing a DailyDash but the weekly UUID is null? {0}, newWeek: {1}", record->UUID,
                        newWeek));
        }
    }
    for (const auto& [id, record] : info.Daily->CurrentProgress) {
        Ref<DashChallengeData> row;
        // Records whose row is not in this client's table are passed over, since the message needs
        // the row.
        if (!record || !DashChallengeDB::TryGet(id, row)) continue;
        DashMessage::Route(DashMessage::Type::NewDailyDash, New<DashMessage::DailyData>(row, record, info.Weekly));
    }
}

void AccountDash::HandleNewWeek(const DashInfo& info) {
    const int32_t week = info.Weekly ? info.Weekly->Number : 0;
    Inform(Format("New week. Setting CurrentWeek from {0} to {1}", m_State->CurrentWeek, week));
    m_State->CurrentWeek = week;
    const bool collected = info.Weekly && info.Weekly->Collected;
    if (WeeklyInfo::IsPresent(info.WeeklyPrev) && !collected) {
        // The progress is read from the inventory and the target from the info. With a threshold
        // of 0.5, 30 of 100 points is reported as missed, while 80 of 100 is only logged, as that
        // reward can still be offered.
        const float ratio = Ratio(GetPreviousWeeklyProgress(), info.WeeklyPrev->Target);
        const float threshold = GlobalTunableDB::WeeklyDashPreviousRewardAvailablePercent();
        if (ratio <= threshold) {
            DashMessage::Route(DashMessage::Type::WeeklyDashMissed, New<DashMessage::WeeklyData>(info.WeeklyPrev));
        } else {
            Inform(Format("{0}% / {1}%", ratio * 100, threshold * 100));
        }
    }
    Dirty("new week");
}

void AccountDash::RemovePreviousDayBreadcrumbs(const DashInfo& info) const {
    if (!info.Daily) return;
    const Ref<AccountBreadcrumbs> breadcrumbs = QuorAccount::Breadcrumbs();
    for (const auto& [id, record] : info.Daily->PreviousProgress) {
        // A day's breadcrumbs are kept under the UUID of each progress record, the same ID that
        // `UpdateAvailableBreadcrumbs` creates them with, so the previous records are enough to
        // find and remove them.
        if (record && !record->UUID.empty()) breadcrumbs->Remove(record->UUID);
    }
}

// Works out availability from scratch, so it has to be called after each change to the info or the
// dash points; `HandleNewInfo` and `OnInventoryUpdated` do so.
void AccountDash::UpdateAvailableBreadcrumbs() {
    if (m_Info && m_Info->Daily) {
        for (const auto& [id, record] : m_Info->Daily->CurrentProgress) {
            Ref<DashChallengeData> row;
            if (!record || record->UUID.empty() || !DashChallengeDB::TryGet(id, row)) continue;
            GetBreadcrumb(record->UUID)->SetIsAvailable(CanClaimDailyReward(*row));
        }
    }
    // The previous week lights the breadcrumb only when its target was reached in full. At 80 of
    // 100 points the reward may be on offer for a price, but the breadcrumb stays dark; at 100 of
    // 100 it lights.
    const bool available =
        CanClaimCurrentWeeklyReward() ||
        (CanClaimPreviousWeeklyReward() && Ratio(GetPreviousWeeklyProgress(), GetPreviousWeeklyTarget()) >= 1);
    GetBreadcrumb(WeeklyDashBreadcrumb)->SetIsAvailable(available);
}

void AccountDash::OnChangeFeatureStatus(const Ref<FeatureMessageData>& data) {
    if (data->FeatureKey != FeatureTokenData::DailyDashName) return;
    GetBreadcrumb(DashUnlockedBreadcrumbID)->SetIsNew(true);
    // Without a session the login that opens one asks for the info.
    const Ref<RPC::Service> service = RPC::Service::Instance();
    if (!HasInfo() && service && service->IsSessionActive()) GetInfo();
}

// Progress

void AccountDash::OnPropertyUpdated(const Ref<AccountMessage::PropertyUpdate>& update) {
    // Without an info it is not known which challenges are today's, so an update that arrives
    // during a fetch is not counted.
    if (!IsFeatureUnlocked() || !m_Info) return;
    // Today's rows are looked up again at every update, into the same list, which allocates nothing: a new info may
    // bring a new day and the tables may be loaded again, so no copy is kept that could go stale. The index below is
    // what is worth keeping, and it is laid out again only when the rows differ.
    GetActiveDailyChallenges(m_Counted);
    // Keys are compared by ID and kept while the IDs and their order stay the same, because each
    // key remembers where its count lies in the pending map. Key `i` belongs to row `i`, so a
    // change of either list has to rebuild the keys and clear the index, whose slots point into
    // them.
    if (m_CountedKeys.size() != m_Counted.size() ||
        !std::ranges::equal(m_Counted, m_CountedKeys, {}, &DashChallengeData::ID, &ChallengeKey::Key)) {
        m_CountedKeys.clear();
        for (const Ref<DashChallengeData>& challenge : m_Counted) m_CountedKeys.emplace_back(challenge->ID());
        m_Index.Clear();
    }
    // Here the rows are compared by address, not by ID: tables loaded again can bring the same IDs
    // in new objects, and an index laid out from the old rows must not be used any more. The keys
    // stay valid in that case, since they hold only the IDs.
    if (!m_Index.IsCurrent() ||
        !std::ranges::equal(m_Counted, m_IndexedRows, {}, [](const Ref<DashChallengeData>& row) { return row.Get(); }))
        LayOutIndex();
    // Only the challenges of the update's property are walked; counting tells nobody until every one was offered it.
    const std::span<const ChallengeIndex::Entry> entries = m_Index.EntriesOf(update->Property.Get());
    if (!entries.empty()) {
        // The facts of the update are gathered once and shared by all entries, instead of once for
        // each challenge.
        const ChallengeFacts facts(update->Property, update->Context);
        const ChallengeIndex::Walk walk(m_Index, facts);
        for (const ChallengeIndex::Entry& entry : entries) {
            int32_t delta = 0;
            // Dash challenges have no `IChallengeInfo`, hence the nulls. `CountMet` uses the
            // challenge only for modes other than `Add`, and `LayOutIndex` enters every row as
            // `Add`, so a new mode here would need a record to go with it.
            if (walk.IsMet(entry, nullptr, delta))
                m_Progress->CountMet(m_CountedKeys[entry.Slot], nullptr, entry.Mode, delta);
        }
    }
    m_Progress->FinishUpdate();
}

// Enters the rows in the order of `m_Counted`, so that an entry's slot is also the position of its
// key in `m_CountedKeys`. `m_IndexedRows` notes the addresses of the rows used, for the comparison
// that decides whether the index still fits.
void AccountDash::LayOutIndex() {
    m_Index.Clear();
    m_IndexedRows.clear();
    for (size_t i = 0; i < m_Counted.size(); ++i) {
        const DashChallengeData& challenge = *m_Counted[i];
        m_Index.Add(challenge, challenge.Property().Get(), BaseChallengeData::PropertyProgress::Add,
                    static_cast<uint32_t>(i));
        m_IndexedRows.push_back(m_Counted[i].Get());
    }
    m_Index.Finish();
}

void AccountDash::OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data) {
    // The end of a room is where counts made in a battle get stored, since
    // `OnProgressRecordChanged` does not ask for a write for them. A kill in the middle of a room
    // therefore falls back to the last write.
    if (data.State == RoomStates::Teardown && IsFeatureUnlocked()) Dirty("room teardown");
}

void AccountDash::OnBattleComplete(const AccountBattleState&) {
    if (!IsFeatureUnlocked()) return;
    // The run's counts go out as one batch now. If an earlier batch failed, that one is sent first
    // and the new counts stay pending.
    m_Progress->ChallengeProgressUpdateRequest();
}

void AccountDash::SendChallengeUpdate(const ChallengeDeltas& deltas, const std::string& batch) {
    // On the disk before the request leaves (with the battle's result, which holds the store's flushes until the end),
    // so that a relaunch sends it again under its ID.
    ForceDirty("dash.update");
    // Both handlers carry their own copy of the batch ID, because the reply has to name the batch
    // it confirms or fails, and `deltas` and `batch` are references that may be gone by then.
    New<UpdateDailyDashRequest>(deltas, batch)
        ->RequestResponse<UpdateDailyDashResponse>(
            Bind(this,
                 [this, batch](const Ref<UpdateDailyDashResponse>& response) { return OnUpdate(response, batch); }),
            Bind(this, [this, batch](RPC::ErrorType error, int code) { OnUpdateError(error, code, batch); }));
}

bool AccountDash::OnUpdate(const Ref<UpdateDailyDashResponse>& response, const std::string& batch) {
    m_Progress->OnUpdateSucceeded(batch);
    if (response->dash_info) HandleNewInfo(response->dash_info);
    return true;
}

void AccountDash::OnUpdateError(RPC::ErrorType error, int code, const std::string& batch) {
    engine::Log::Error(Tagged(Format("Error updating dash: {0}, code {1}", error, code)));
    // The deltas stay in the progress, and the batch can go again under the same ID:
    // `SendLeftovers` does this outside a battle.
    m_Progress->OnUpdateFailed(batch);
}

void AccountDash::OnInventoryUpdated(const Ref<InventoryTransaction>& transaction) {
    if (!IsFeatureUnlocked()) return;
    const auto points = transaction->Delta.find(CurrencyData::DashPointsID);
    const bool previous = transaction->Delta.contains(CurrencyData::DashPointsPrevID);
    // Most transactions do not touch dash points, and leave here before anything is marked dirty
    // or any breadcrumb is worked out.
    if (points == transaction->Delta.end() && !previous) return;
    if (points != transaction->Delta.end()) {
        // Added in 64 bits and limited, so 2147483640 plus 10 becomes 2147483647. Points of the
        // previous week are not counted as new.
        m_State->NewDashPoints = engine::Saturate<int32_t>(int64_t{m_State->NewDashPoints} + points->second);
        Dirty("new dash points");
    }
    if (!m_Info) return;
    // The record's progress is set from the inventory's total rather than raised by the delta, so
    // it cannot drift from what `GetCurrentWeeklyProgress` gives. The breadcrumbs follow once both
    // weeks are up to date.
    if (m_Info->Weekly) m_Info->Weekly->UpdateProgress(GetCurrentWeeklyProgress());
    if (WeeklyInfo::IsPresent(m_Info->WeeklyPrev)) m_Info->WeeklyPrev->UpdateProgress(GetPreviousWeeklyProgress());
    UpdateAvailableBreadcrumbs();
}

// Claims

Ref<ItemDispenserData> AccountDash::WeeklyDispenser() {
    return ItemDispenserDB::Get(GlobalTunableDB::GetString(DashChallengeDB::WeeklyDashRewardDispenser));
}

// Turns a reply's rewards into one transaction and routes it. The caller gets the result for its
// callback, and the transaction through the last parameter for use in its own message.
Ref<ItemDispenserResult> AccountDash::ApplyRewards(const Ref<ItemDispenserData>& dispenser,
                                                   const DashRewardResponse& response,
                                                   Ref<IResourceAnalyticsSpecialContext> context,
                                                   const Ref<IResourceAnalyticsContext>& sourceOverride,
                                                   Ref<InventoryTransaction>& transaction) {
    const Ref<ItemDispenserResult> result = ItemDispenserResult::FromServerResponse(dispenser, response);
    transaction = New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed, dispenser, result->GetDeltas());
    // Both contexts are set before the transaction is routed, because listeners get it during
    // `Route` and would otherwise see it without them. A null `sourceOverride` leaves the
    // transaction's own context in place.
    transaction->ResourceAnalyticsContext = std::move(context);
    if (sourceOverride) transaction->OverrideAnalyticsContext(sourceOverride);
    AccountMessage::Route(AccountMessage::Type::ItemDispenserUsed, transaction);
    return result;
}

// Calls `onComplete` exactly once: right away with a failure when the claim is refused, and
// otherwise from the reply or the error handler. A null callback is allowed, a null challenge
// throws.
void AccountDash::ClaimDailyReward(const Ref<DashChallengeData>& challenge, ClaimDailyRewardDelegate onComplete) {
    if (!challenge) throw engine::ArgumentNullException("challenge");
    std::string refusal;
    if (m_PendingDaily) {
        refusal = "Already claiming a daily reward.";
    } else if (!CanClaimDailyReward(*challenge)) {
        refusal = "Can't claim this reward: " + challenge->ID();
    }
    if (!refusal.empty()) {
        if (onComplete) onComplete(New<DailyRewardResult>(Failure(refusal)));
        return;
    }
    // Filled before the request leaves, because both handlers take the challenge and callback from
    // it without a check. While it is filled, it also marks a claim as running.
    m_PendingDaily = PendingDaily{.Challenge = challenge, .Callback = std::move(onComplete)};
    New<ClaimDailyDashRewardRequest>(challenge->ID())
        ->RequestResponseWithOverlay<DashRewardResponse>(Bind(this, &AccountDash::OnClaimDaily),
                                                         Bind(this, &AccountDash::OnClaimDailyError));
}

bool AccountDash::OnClaimDaily(const Ref<DashRewardResponse>& response) {
    // Emptied before anything is routed or called back, so that a listener or the callback can
    // start the next claim from inside this one.
    const PendingDaily pending = *std::exchange(m_PendingDaily, std::nullopt);
    if (response->dash_info) HandleNewInfo(response->dash_info);
    Ref<ProgressInfo> record;
    // Looked up after the new info is in place, so the record shows the state after the claim. It
    // stays null when the reply's day no longer holds the challenge; the rewards are still applied
    // and the callback still gets its result, only the completion message is left out.
    TryGetDailyProgressInfo(*pending.Challenge, record);
    Ref<InventoryTransaction> transaction;
    const Ref<ItemDispenserResult> result =
        ApplyRewards(pending.Challenge->RewardDispenser(), *response,
                     record ? New<DashAnalyticsContext>(*record) : nullptr, nullptr, transaction);
    if (record) {
        DashMessage::Route(
            DashMessage::Type::DailyDashComplete,
            New<DashMessage::DailyData>(pending.Challenge, record, m_Info ? m_Info->Weekly : nullptr, transaction));
    } else {
        Warn("The claim's reply holds no progress record for " + pending.Challenge->ID());
    }
    if (pending.Callback) pending.Callback(New<DailyRewardResult>(pending.Challenge, result));
    return true;
}

void AccountDash::OnClaimDailyError(RPC::ErrorType error, int code) {
    // Taking the claim out also lifts the mark, so the player can try the same reward again after
    // an error.
    const PendingDaily pending = *std::exchange(m_PendingDaily, std::nullopt);
    if (pending.Callback) {
        pending.Callback(New<DailyRewardResult>(Format("Claim daily reward error: {0}, code: {1}", error, code)));
    }
}

void AccountDash::ClaimCurrentWeeklyReward(ClaimWeeklyRewardDelegate onComplete) {
    std::string refusal;
    if (m_ClaimingWeekly) {
        refusal = "Already claiming a weekly reward.";
    } else if (!CanClaimCurrentWeeklyReward()) {
        refusal = "Can't claim weekly reward";
    }
    if (!refusal.empty()) {
        if (onComplete) onComplete(New<WeeklyRewardResult>(Failure(refusal)));
        return;
    }
    // A flag of its own is needed beside the callback, since `onComplete` may be null and could
    // not show that a claim is running.
    m_ClaimingWeekly = true;
    m_PendingWeekly = std::move(onComplete);
    New<ClaimWeeklyDashRewardRequest>()->RequestResponseWithOverlay<DashRewardResponse>(
        Bind(this, &AccountDash::OnClaimWeekly), Bind(this, &AccountDash::OnClaimWeeklyError));
}

bool AccountDash::OnClaimWeekly(const Ref<DashRewardResponse>& response) {
    // Copied before `HandleNewInfo` replaces the info and before the rewards change the dash
    // points, which updates the week's record in place. The message, the analytics and the result
    // thus describe the week as it was when claimed. Without a record, an empty one is used, so
    // that `*week` below is valid.
    const Ref<WeeklyInfo> week = m_Info && m_Info->Weekly ? WeeklyInfo::Clone(m_Info->Weekly) : New<WeeklyInfo>();
    const ClaimWeeklyRewardDelegate callback = std::exchange(m_PendingWeekly, nullptr);
    m_ClaimingWeekly = false;
    if (response->dash_info) HandleNewInfo(response->dash_info);
    Ref<InventoryTransaction> transaction;
    const Ref<ItemDispenserResult> result =
        ApplyRewards(WeeklyDispenser(), *response, New<DashAnalyticsContext>(*week), nullptr, transaction);
    DashMessage::Route(DashMessage::Type::WeeklyDashComplete, New<DashMessage::WeeklyData>(week));
    if (callback) callback(New<WeeklyRewardResult>(result, week));
    return true;
}

void AccountDash::OnClaimWeeklyError(RPC::ErrorType error, int code) {
    const ClaimWeeklyRewardDelegate callback = std::exchange(m_PendingWeekly, nullptr);
    m_ClaimingWeekly = false;
    if (callback)
        callback(New<WeeklyRewardResult>(Failure(Format("Async Dispenser error: {0}, code: {1}", error, code))));
}

// Serves both a paid and a free claim of last week's reward. `context` describes the purchase for
// analytics and may be null; it is held until the reply, because the rewards are applied only
// then.
void AccountDash::PurchasePreviousWeeklyReward(ClaimWeeklyRewardDelegate onComplete,
                                               const Ref<PurchasePreviousWeeklyDashRewardContext>& context) {
    std::string refusal;
    if (m_Purchasing) {
        refusal = "Already purchasing previous weekly reward.";
    } else if (!IsPreviousWeeklyRewardAvailable()) {
        refusal = "Can't purchase previous weekly reward";
    }
    if (!refusal.empty()) {
        if (onComplete) onComplete(New<WeeklyRewardResult>(Failure(refusal)));
        return;
    }
    m_Purchasing = true;
    m_PendingPurchase = std::move(onComplete);
    m_PurchaseContext = context;
    // Tells the server whether payment is expected. At 80 of 100 points the cost is above 0 and
    // this is true; at 100 of 100 nothing is missing and it is false.
    New<PurchasePreviousWeeklyDashRewardRequest>(GetPreviousWeeklyPurchaseCost() > 0)
        ->RequestResponseWithOverlay<DashRewardResponse>(Bind(this, &AccountDash::OnPurchase),
                                                         Bind(this, &AccountDash::OnPurchaseError));
}

bool AccountDash::OnPurchase(const Ref<DashRewardResponse>& response) {
    // Copied before `HandleNewInfo`, for the same reason as in `OnClaimWeekly`: the reply's info
    // may no longer hold this previous week.
    const Ref<WeeklyInfo> week =
        m_Info && m_Info->WeeklyPrev ? WeeklyInfo::Clone(m_Info->WeeklyPrev) : New<WeeklyInfo>();
    const ClaimWeeklyRewardDelegate callback = std::exchange(m_PendingPurchase, nullptr);
    const Ref<PurchasePreviousWeeklyDashRewardContext> context = std::exchange(m_PurchaseContext, nullptr);
    m_Purchasing = false;
    if (response->dash_info) HandleNewInfo(response->dash_info);
    // Wraps the purchase's own context, if there is one, so that the rewards are tied to the dash
    // week and still keep the purchase's transaction ID.
    const auto special = New<DashAnalyticsContext>(*week, *ItemSourceData::OneClickExchange(),
                                                   context ? context->SpecialContext() : nullptr);
    Ref<InventoryTransaction> transaction;
    const Ref<ItemDispenserResult> result = ApplyRewards(WeeklyDispenser(), *response, special, context, transaction);
    DashMessage::Route(DashMessage::Type::WeeklyDashComplete, New<DashMessage::WeeklyData>(week));
    if (callback) callback(New<WeeklyRewardResult>(result, week));
    return true;
}

void AccountDash::OnPurchaseError(RPC::ErrorType error, int code) {
    const ClaimWeeklyRewardDelegate callback = std::exchange(m_PendingPurchase, nullptr);
    // Dropped with the callback, so that a later purchase does not report the context of this
    // failed one.
    m_PurchaseContext = nullptr;
    m_Purchasing = false;
    if (callback)
        callback(New<WeeklyRewardResult>(Failure(Format("Async Dispenser error: {0}, code: {1}", error, code))));
}

// Follows the same course as the claims, with its own mark and callback, so it can run beside a
// claim but not twice at once.
void AccountDash::ClearPreviousWeek(ClearPreviousWeekDelegate onComplete) {
    std::string refusal;
    if (m_Clearing) {
        refusal = "Already clearing previous week";
    } else if (!CanClearPreviousWeek()) {
        refusal = "Can't clear previous week";
    }
    if (!refusal.empty()) {
        if (onComplete) onComplete(New<ClearWeekResult>(Failure(refusal)));
        return;
    }
    m_Clearing = true;
    m_PendingClear = std::move(onComplete);
    New<ClearPreviousWeekRequest>()->RequestResponseWithOverlay<DashRewardResponse>(
        Bind(this, &AccountDash::OnClear), Bind(this, &AccountDash::OnClearError));
}

bool AccountDash::OnClear(const Ref<DashRewardResponse>& response) {
    // Held before the info is replaced, as the new one may have no previous week, and the missed
    // message below has to name the week that was given up.
    const Ref<WeeklyInfo> previous = m_Info ? m_Info->WeeklyPrev : nullptr;
    const ClearPreviousWeekDelegate callback = std::exchange(m_PendingClear, nullptr);
    m_Clearing = false;
    // Set directly, not through `HandleNewInfo`, so this reply routes no `DashInfoUpdated` and
    // leaves the stored day and week as they are. A change of day that it brings is noticed with
    // the next info that is handled there.
    if (response->dash_info) m_Info = response->dash_info;
    if (previous) DashMessage::Route(DashMessage::Type::WeeklyDashMissed, New<DashMessage::WeeklyData>(previous));
    if (callback) callback(New<ClearWeekResult>());
    return true;
}

void AccountDash::OnClearError(RPC::ErrorType error, int code) {
    engine::Log::Error(Tagged(Format("Error clearing previous week: {0}, code {1}", error, code)));
    const ClearPreviousWeekDelegate callback = std::exchange(m_PendingClear, nullptr);
    // Lifted before the callback runs, so that the callback may ask for the clearing again.
    m_Clearing = false;
    if (callback) {
        callback(New<ClearWeekResult>(Failure(Format("Clear previous week error: {0}, code: {1}", error, code))));
    }
}
