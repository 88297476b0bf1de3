/*
 * Fetches the login calendar from the server, keeps the last reply in members and answers the
 * calendar menu, the hub marker and analytics from them. The retry task is gated by CanTry and
 * does its work in TryTask; its reply, like those of claims and cheats, passes through
 * HandleServerInfo, where the server's numbers are stored. That method then sends the messages,
 * counts the login day and updates the breadcrumb. The login day itself needs no service instance,
 * only the corrected clock, the reset time and the cheat offset, while AccountPrefs holds the
 * streak and the last announced reward.
 */
#include "liveops/login/daily_login_reward_manager.h"

#include <algorithm>
#include <limits>

#include "account/prefs/account_prefs.h"
#include "account/quor_account.h"
#include "analytics/model/analytics_contexts.h"
#include "analytics/telemetry/session_analytics.h"
#include "app/states/game_state_manager.h"
#include "core/services/director_marks.h"
#include "core/time/chrono.h"
#include "data/values/global_tunables.h"
#include "debug/commands/dev_commands.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "items/dispensers/item_dispenser_data.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "liveops/breadcrumbs/breadcrumb_utility.h"
#include "liveops/dash/account_dash.h"
#include "liveops/dash/daily_commands.h"
#include "liveops/login/calendar_data.h"
#include "liveops/login/calendar_menu.h"
#include "liveops/login/calendar_menu_data.h"
#include "liveops/login/daily_login_message.h"
#include "ui/menus/menu_manager.h"

QUOR_REGISTER(DailyLoginRewardManager) {
    type.Mark(GameStateDirectorCreate{GameState::MainMenu});
}

namespace {

using namespace QuorRPC::Command;

constexpr int64_t SecondsPerDay = 86400;

/// The tunable is written as a date and time, of which only the time counts, or as a time of day alone.
engine::TimeSpan ParseResetTimeOfDay() {
    const std::string text = GlobalTunableDB::TasksResetTime();
    // The date form is tried first. The second form must lie from zero up to, but not including,
    // one day, since a larger or negative span would move the day count by whole days.
    if (engine::DateTime time; engine::DateTime::TryParse(text, time)) return time.TimeOfDay();
    if (engine::TimeSpan span; engine::TimeSpan::TryParse(text, span) && span >= engine::TimeSpan::Zero() &&
                               span.Ticks() < engine::TimeSpan::TicksPerDay) {
        return span;
    }
    throw engine::FormatException(Concat("TasksResetTime '", text, "' is not a time of day"));
}

/// The retry of a failed claim asks for it every frame, so it is read once for each load of the tables.
engine::TimeSpan ResetTimeOfDay() {
    static const GlobalTunableDB* s_ReadFrom = nullptr;
    static engine::TimeSpan s_ResetTime;
    const GlobalTunableDB* tables = GlobalTunableDB::Current();
    // The table pointer marks which load the cached time came from. Without tables the text is
    // parsed at every call, and because the marker is set after parsing, a text that throws is
    // tried again next time instead of leaving a stale time in use.
    if (!tables || tables != s_ReadFrom) {
        s_ResetTime = ParseResetTimeOfDay();
        s_ReadFrom = tables;
    }
    return s_ResetTime;
}

/// Ticks since 1970 of the corrected clock, moved back by the reset time of day.
int64_t TicksSinceReset() {
    return (Chrono::UtcNow() - ResetTimeOfDay() - Chrono::Epoch()).Ticks();
}

/// Stored login days were once days of the year, 1 to 366, which no login after 1971 gives as a day since 1970.
bool IsDayOfYear(int32_t day) {
    return day >= 1 && day <= 366;
}

constexpr const char* MonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};

} // namespace

Ref<DailyLoginRewardManager> DailyLoginRewardManager::Instance() {
    return Director::GetOrCreate<DailyLoginRewardManager>();
}

// With a reset at 10:00, 1970-01-02 09:00 lies 23 hours after the shifted epoch and gives day 0,
// while 10:00 gives day 1.
int32_t DailyLoginRewardManager::GetCurrDay() {
    const int64_t ticks = TicksSinceReset();
    int64_t days = ticks / engine::TimeSpan::TicksPerDay;
    // Integer division rounds toward zero, so a time before the shifted epoch needs one day less:
    // one hour before it divides to 0 but belongs to day -1.
    if (ticks < 0 && ticks % engine::TimeSpan::TicksPerDay != 0) --days;
    return static_cast<int32_t>(days) + CurrentDayCheatOffset;
}

// An account with no counted day gets one only when session analytics exist and report its first
// session. Otherwise any different day is valid, an earlier one after a clock change included;
// ShouldResetDailyLogin then restarts the streak.
bool DailyLoginRewardManager::HasValidDayToLogin(int32_t currDay, int32_t lastDay) {
    if (currDay == lastDay) return false;
    if (lastDay == NoLoginDay) {
        return Director::Exists<AccountSessionAnalytics>() && QuorAccount::SessionAnalytics()->IsFirstSession();
    }
    return true;
}

// The same day also answers true (5 is not 5 + 1), so callers rule out a repeated login first, as
// CountLoginDay does through HasValidDayToLogin.
bool DailyLoginRewardManager::ShouldResetDailyLogin(int32_t currDay, int32_t lastDay) {
    return currDay != lastDay + 1;
}

// The cheat offset plays no part here, as it shifts the day's number and not its end.
int64_t DailyLoginRewardManager::GetDayTimeRemaining() {
    const Ref<AccountDash> dash = Director::Get<AccountDash>();
    if (dash && dash->Info() && dash->Info()->Daily) return static_cast<int64_t>(dash->GetDailyTimeRemaining());
    // Without the dash's day (a player who has not opened the dash), the login day's own end: otherwise the calendar
    // would be fetched at every try.
    const int64_t ticks = TicksSinceReset();
    int64_t intoDay = ticks % engine::TimeSpan::TicksPerDay;
    // A negative remainder is brought into the range of one day: -1 hour becomes 23 hours, which
    // leaves 3600 seconds.
    if (intoDay < 0) intoDay += engine::TimeSpan::TicksPerDay;
    // The result runs from 86400 at the turn down to 0 within the last second, and CanTry takes
    // anything below 1 as the end of the day.
    return (engine::TimeSpan::TicksPerDay - intoDay) / engine::TimeSpan::TicksPerSecond;
}

std::vector<Ref<CalendarData>> DailyLoginRewardManager::GetDaysForCalendar(std::string_view monthGroupID) {
    std::vector<Ref<CalendarData>> days;
    for (const Ref<CalendarData>& row : CalendarDB::GetValues()) {
        if (row->MonthlyGroup() == monthGroupID) days.push_back(row);
    }
    return days;
}

// IsComplete is always false, so this test alone holds back needless fetches. A fetch is due when
// no calendar is known, when the day is ending, or when a scheduled calendar has run out; an
// unscheduled calendar is not refetched for its end time.
bool DailyLoginRewardManager::CanTry() const {
    if (!GameStateManager::IsGameState(GameState::MainMenu)) return false;
    if (m_CurrentCalendarID.empty() || GetDayTimeRemaining() < 1) return true;
    if (UnscheduledCalendarDB::IsUnscheduledCalendar(m_CurrentCalendarID) || GetCalendarTimeRemaining() > 0) {
        return false;
    }
    // The next calendar counts its days from the start again. A mark of 28 kept from the old one
    // would silence the announcements of its first 28 days, as HandleServerInfo announces only
    // progress above the mark.
    AccountPrefs::SetLastEarnedReward(0);
    return true;
}

// Each early return leaves the stored calendar as it was, so the conditions that made the fetch
// due still hold at the next try.
Routine DailyLoginRewardManager::TryTask() {
    const auto request = New<GetLoginRewardInfoRequest>()->RequestResponse<LoginRewardResponse>();
    if (!request) co_return;
    co_await request;
    if (!request->IsSuccess()) co_return;
    const Ref<LoginRewardResponse> response = request->Response();
    if (!response || !response->login_reward_info) co_return;
    HandleServerInfo(*response->login_reward_info);
    Log("Login Calendar Updated");
}

// The members are set before any message goes out, so receivers that query the service see the new
// state.
void DailyLoginRewardManager::HandleServerInfo(const LoginRewardInfo& info) {
    m_CurrentCalendarID = info.calendar_id;
    m_LastRewardEarned = info.progress;
    m_LastRewardClaimed = info.last_rewarded;
    m_CalendarStartTime = info.start_ts;
    m_CalendarEndTime = info.end_ts;
    m_TotalMonthRewardCount = info.total_month_reward;

    // The stored mark lets each advance be announced once, even across restarts: with 4 stored and
    // a progress of 5 the message goes out and 5 is stored, and the next reply with 5 stays
    // silent.
    if (AccountPrefs::LastEarnedReward() < m_LastRewardEarned) {
        AccountPrefs::SetLastEarnedReward(m_LastRewardEarned);
        DailyLoginMessage::Route(DailyLoginMessage::Type::LoginRewardAvaliable, NullMessageData::Empty);
    }
    // Made anew for every reply, so data handed out earlier keeps the calendar it was made with.
    m_CurrentMenuData = New<CalendarMenuData>(m_CurrentCalendarID, m_CalendarEndTime);
    DailyLoginMessage::Route(DailyLoginMessage::Type::RefreshCalendarState,
                             DailyLoginMessage::RefreshCalendarState{.DailyLoginMenuData = m_CurrentMenuData});
    CountLoginDay();
    UpdateBreadcrumb();
}

void DailyLoginRewardManager::CountLoginDay() {
    const int32_t currDay = GetCurrDay();
    int32_t lastDay = AccountPrefs::LastLoginDay();
    // A day of the year kept by an older build cannot be compared with a day since 1970: the streak starts anew.
    const bool oldDay = IsDayOfYear(lastDay);
    if (!oldDay && !HasValidDayToLogin(currDay, lastDay)) return;
    // With a last day of 20000 and a streak of 6, day 20001 gives 7, while day 20003 gives 1.
    const int streak =
        !oldDay && !ShouldResetDailyLogin(currDay, lastDay) ? AccountPrefs::ConsecutiveLoginDays() + 1 : 1;
    AccountPrefs::SetConsecutiveLoginDays(streak);
    // Both values are stored before the message, so a receiver that reads them finds the new
    // streak.
    AccountPrefs::SetLastLoginDay(currDay);
    DailyLoginMessage::Route(DailyLoginMessage::Type::DailyLogin, NullMessageData::Empty);
}

void DailyLoginRewardManager::OpenDailyLoginMenu() {
    // Before the server has named a calendar, the menu opens on the default one.
    if (m_CurrentCalendarID.empty()) m_CurrentMenuData = New<CalendarMenuData>(kDEFAULT_CALENDAR, m_CalendarEndTime);
    MenuManager::Instance()->OpenMenu<CalendarMenu>(m_CurrentMenuData);
}

// Runs at the end of HandleServerInfo, so the marker goes out as soon as a claim's reply shows
// nothing left. Before the first reply both counters are -1 and it stays off.
void DailyLoginRewardManager::UpdateBreadcrumb() const {
    Breadcrumb::GetOrCreate(BreadcrumbID, false, false, {BreadcrumbUtility::MainMenuDailyLoginTag})
        ->SetIsAvailable(HasUnclaimedRewards());
}

void DailyLoginRewardManager::ClaimLoginReward(ClaimLoginRewardDelegate callback, bool isAdReward) {
    if (m_ClaimLoginRewardCallback) return;
    // The stored callback doubles as the mark of a claim in flight, which IsClaiming reads. Both
    // completion handlers must clear it, or no further claim could start.
    m_ClaimLoginRewardCallback = std::move(callback);
    m_ClaimIsAd = isAdReward;
    // The two requests are different types, so each is converted to the common base to give the
    // conditional one type.
    const Ref<Online> command =
        isAdReward ? Ref<Online>(New<ClaimLoginAdRewardRequest>()) : Ref<Online>(New<ClaimLoginRewardRequest>());
    command->RequestResponseWithOverlay<LoginRewardClaimResponse>(Bind(this, &DailyLoginRewardManager::OnClaimComplete),
                                                                  Bind(this, &DailyLoginRewardManager::OnClaimError));
}

bool DailyLoginRewardManager::OnClaimComplete(const Ref<LoginRewardClaimResponse>& response) {
    // The new counters and the item count are in place before the callback runs, as it may ask for
    // the next claimable day or the reward type. A reply without calendar information keeps the
    // former counters.
    if (response->login_reward_info) HandleServerInfo(*response->login_reward_info);
    m_LastRewardNumItems = CountOf(response->rewards.items);
    // Taken out before it is called, so that the callback may itself start the next claim.
    const ClaimLoginRewardDelegate callback = std::exchange(m_ClaimLoginRewardCallback, nullptr);
    if (callback) callback(response, m_ClaimIsAd);
    return true;
}

void DailyLoginRewardManager::OnClaimError(RPC::ErrorType error, int code) {
    // The overlay has told the player. The claim is over, so the next one may go out.
    LogWarning(Format("Claiming the login reward failed: {0}, code {1}", error, code));
    const ClaimLoginRewardDelegate callback = std::exchange(m_ClaimLoginRewardCallback, nullptr);
    if (callback) callback(nullptr, m_ClaimIsAd);
}

// Rewards are claimed in order: with 5 earned and 3 claimed the next is 4, and with 5 of each
// there is none.
int DailyLoginRewardManager::GetNextClaimableReward() const {
    return m_LastRewardEarned == m_LastRewardClaimed ? -1 : m_LastRewardClaimed + 1;
}

// Assumes one more day earned for each whole day left: with 5 earned and 3 days left, day 8 can
// still be reached and day 9 cannot.
bool DailyLoginRewardManager::IsCalendarDayAchievable(int day) const {
    return m_LastRewardEarned + GetCalendarDaysRemaining() >= day;
}

int64_t DailyLoginRewardManager::GetCalendarTimeRemaining() const {
    // An end of 0 stands for no end. The initial -1 is an ordinary past time, so the result is
    // negative until the first reply, as it is after a calendar has ended.
    if (m_CalendarEndTime == 0) return std::numeric_limits<int64_t>::max();
    return m_CalendarEndTime - Chrono::UtcNowTimestamp();
}

int64_t DailyLoginRewardManager::GetCalendarDaysRemaining() const {
    // Part days are dropped: 180000 seconds give 2 days. The division rounds toward zero, so the
    // first day after the end still gives 0.
    return GetCalendarTimeRemaining() / SecondsPerDay;
}

DateTime DailyLoginRewardManager::GetCalendarStartDate() const {
    return Chrono::Epoch().AddSeconds(static_cast<double>(m_CalendarStartTime));
}

// Uses the calendar's start and not today's date, so the ID stays the same when a calendar runs
// into the next month.
std::string DailyLoginRewardManager::GetCalendarMonthYearID() const {
    const DateTime start = GetCalendarStartDate();
    const int month = start.Month();
    return Concat(month >= 1 && month <= 12 ? MonthNames[month - 1] : "Oops", "_", start.Year());
}

// The user's ID at the end keeps accounts in the same calendar apart.
std::string DailyLoginRewardManager::GetLoginMonthUUID() const {
    return Concat(GetCalendarMonthYearID(), "_", m_CurrentCalendarID, "_", QuorAccount::User()->ID());
}

// The middle part reads like "DefaultCalendar/March_2024/7" once 7 rewards are claimed. The count
// is read at the call, so a context made in a claim's callback already includes that claim.
Ref<IResourceAnalyticsSpecialContext> DailyLoginRewardManager::GetAnalyticsContext(std::string overrideID) const {
    return New<ResourceAnalyticsSpecialContext>(
        GetLoginMonthUUID(), Concat(m_CurrentCalendarID, "/", GetCalendarMonthYearID(), "/", m_LastRewardClaimed),
        std::move(overrideID));
}

std::string DailyLoginRewardManager::GetRewardTypeForLastReward() const {
    return m_LastRewardNumItems > 1 ? "multi" : "single";
}

const std::string& DailyLoginRewardManager::GetCurrentCalendarID() {
    // The fallback is stored and not just returned, which is why this method is not const; the
    // next server reply replaces it.
    if (m_CurrentCalendarID.empty()) m_CurrentCalendarID = kDEFAULT_CALENDAR;
    return m_CurrentCalendarID;
}

Ref<CalendarScheduling> DailyLoginRewardManager::GetCurrentCalendar() {
    return CalendarSchedulingDB::GetOrDefault(GetCurrentCalendarID());
}

std::string DailyLoginRewardManager::GetDispenserIDForRewardDay(int day) const {
    for (const Ref<CalendarData>& row : CalendarDB::GetValues()) {
        // The calendar's ID serves as the month group of its rows, and the first matching row
        // wins. The member is compared as it stands, without the fallback of GetCurrentCalendarID.
        if (row->MonthlyGroup() == m_CurrentCalendarID && row->Days() == day) return row->DispenserID();
    }
    return {};
}

void DailyLoginRewardManager::CheatLoginRewardProgress(int32_t days) {
    // The lambda carries the day count along, since the handler needs it besides the reply.
    New<AdvanceLoginRewardDebug>(days)->RequestResponse<LoginRewardResponse>(
        Bind(this, [this, days](const Ref<LoginRewardResponse>& response) {
            OnCheatProgressComplete(response, days);
            return true;
        }));
}

void DailyLoginRewardManager::CheatRemovePreviousLoginReward(int32_t startDay) {
    New<RemoveLoginRewardDebug>(startDay)->RequestResponse<LoginRewardResponse>(
        Bind(this, &DailyLoginRewardManager::OnCheatComplete));
}

void DailyLoginRewardManager::CheatStartNewCalendar(int32_t startDay) {
    CheatRemovePreviousLoginReward(startDay);
}

void DailyLoginRewardManager::CheatSetLoginRewardCalendar(const std::string& calendarID, int32_t startDay) {
    New<SetLoginRewardCalendarDebug>(calendarID, startDay)
        ->RequestResponse<LoginRewardResponse>(Bind(this, &DailyLoginRewardManager::OnCheatComplete));
}

void DailyLoginRewardManager::CheatSetPreviousLoginRewards(int32_t rewarded, int32_t progress) {
    New<SetPreviousLoginRewardDebug>(rewarded, progress)
        ->RequestResponse<LoginRewardResponse>(Bind(this, &DailyLoginRewardManager::OnCheatComplete));
}

bool DailyLoginRewardManager::OnCheatComplete(const Ref<LoginRewardResponse>& response) {
    if (response->login_reward_info) HandleServerInfo(*response->login_reward_info);
    return true;
}

void DailyLoginRewardManager::OnCheatProgressComplete(const Ref<LoginRewardResponse>& response, int32_t days) {
    // Set before the reply is handled, because HandleServerInfo counts the login day and must
    // already see the shifted one. The offset is replaced, not added to: 3 and then 2 leaves 2.
    CurrentDayCheatOffset = days;
    OnCheatComplete(response);
}

// Only the dispenser's ID is kept, and it stays empty when there is no dispenser.
DailyLoginAdRewardOverrideContext::DailyLoginAdRewardOverrideContext(std::string id, std::string context,
                                                                     std::string category,
                                                                     const Ref<ItemDispenserData>& dispenser)
    : m_ID(std::move(id)),
      m_Context(std::move(context)),
      m_Category(std::move(category)),
      m_DispenserID(dispenser ? dispenser->ID() : std::string()) {}
