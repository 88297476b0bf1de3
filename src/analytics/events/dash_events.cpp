/*
 * Turns dash and daily login messages into events. The handlers are free functions that keep no
 * state and reach the manager through Instance to send. Daily dash events share
 * SendDailyDashEvent, which lays a handler's extra attributes over a common set; that set includes
 * the weekly one, so each daily event also describes its week. The weekly handlers start from the
 * weekly set alone, and the login handlers from the reward calendar.
 */
#include <algorithm>

#include "account/account_properties.h"
#include "account/account_property_data.h"
#include "account/quor_account.h"
#include "analytics/events/analytics_manager.h"
#include "analytics/model/analytics_message.h"
#include "analytics/model/analytics_util.h"
#include "data/values/global_tunables.h"
#include "items/inventory_transaction.h"
#include "liveops/dash/account_dash.h"
#include "liveops/dash/dash_challenge_data.h"
#include "liveops/dash/dash_message.h"
#include "liveops/login/daily_login_message.h"
#include "liveops/login/daily_login_reward_manager.h"

namespace {

/// The dash's points item, whose delta a completed day reports.
constexpr const char* DailyDashPointsID = "Cur_DailyDash";

void GetCommonWeeklyDashAttributes(const DashInfo::WeeklyInfo& weekly, AnalyticAttributes& attributes) {
    // The day is counted from 0 and reported from 1, so the first day is sent as 1. The task
    // number of a daily dash is shifted in the same way.
    attributes["i32__dash_day_num"] = QuorAccount::Dash()->GetCurrentDay() + 1;
    attributes["s__weekly_dash_uuid"] = weekly.UUID;
    attributes["i32__dash_week_num"] = weekly.Number;
    attributes["i32__weekly_dash_target"] = weekly.Target;
}

void GetCommonDailyDashAttributes(const DashMessage::DailyData& data, AnalyticAttributes& attributes) {
    const DashChallengeData& challenge = *data.ChallengeData;
    const Ref<AccountPropertyData> property = challenge.Property();
    float value = 0;
    float raw = 0;
    const auto properties = QuorAccount::Properties();
    // The average falls back in steps: the account's value, then the property's baseline, then 0
    // if the challenge has no property. The raw average falls back to -1 instead, which tells a
    // missing value from a measured 0.
    const bool hasValue = property && properties->TryGetValue(*property, value);
    const bool hasRaw = property && properties->TryGetRawValue(*property, raw);
    attributes["s__dash_uuid"] = data.DailyInfo->UUID;
    GetCommonWeeklyDashAttributes(*data.WeeklyInfo, attributes);
    attributes.insert({
        {"s__player_property", property ? property->ID() : std::string(AnalyticsUtil::NA)},
        {"f__lw_daily_ave", hasValue ? value : (property ? property->BaselineValue() : 0.0f)},
        {"f__lw_daily_ave_raw", hasRaw ? raw : -1.0f},
        {"i32__task_number", AccountDash::GetDailyIndex(challenge) + 1},
        {"s__task_id", challenge.AnalyticsTaskID()},
        {"i32__task_amount", data.DailyInfo->Target},
        {"f__weekly_dash_progress", data.WeeklyInfo->NormalizedProgress() * 100},
    });
}

void SendDailyDashEvent(const char* name, const DashMessage::DailyData& data, AnalyticAttributes extra = {}) {
    AnalyticAttributes attributes;
    GetCommonDailyDashAttributes(data, attributes);
    // Applied after the common attributes, so an extra one with the same key replaces the common
    // value.
    for (auto& [key, value] : extra) attributes[key] = std::move(value);
    AnalyticsManager::Instance()->SendEvent(name, std::move(attributes));
}

void OnNewDailyDash(const DashMessage::DailyData& data) {
    SendDailyDashEvent("daily_dash_set", data);
}

void OnDailyDashComplete(const DashMessage::DailyData& data) {
    // A day completed without a transaction is still reported, with 0 points.
    const int32_t points =
        data.CompletionTransaction ? data.CompletionTransaction->Delta.Quantity(DailyDashPointsID) : 0;
    SendDailyDashEvent("daily_dash_completed", data, {{"i32__dash_points_collected", points}});
}

void OnDailyDashMissed(const DashMessage::DailyData& data) {
    SendDailyDashEvent("daily_dash_closed", data,
                       {{"f__daily_dash_progress", data.DailyInfo->NormalizedProgress() * 100}});
}

void OnWeeklyDashComplete(const DashMessage::WeeklyData& data) {
    const DashInfo::WeeklyInfo& weekly = *data.WeeklyInfo;
    AnalyticAttributes attributes;
    GetCommonWeeklyDashAttributes(weekly, attributes);
    attributes["i32__total_dash_points_collected"] = weekly.Progress;
    // The points missing from the target are reported as purchased: a target of 100 with a
    // progress of 70 gives 30. A progress of 120 would give -20, which is raised to 0.
    attributes["i32__total_dash_points_purchased"] = std::max(0, weekly.Target - weekly.Progress);
    AnalyticsManager::Instance()->SendEvent("weekly_dash_completed", std::move(attributes));
}

void OnWeeklyDashMissed(const DashMessage::WeeklyData& data) {
    const DashInfo::WeeklyInfo& weekly = *data.WeeklyInfo;
    const float done = weekly.NormalizedProgress();
    // Decides whether the missing points are reported as offered. Below the threshold the event
    // says 0, however many are missing; from the threshold on it says the difference, such as 50
    // for 150 of 200.
    const bool offered = done >= GlobalTunableDB::WeeklyDashPreviousRewardAvailablePercent();
    AnalyticAttributes attributes;
    GetCommonWeeklyDashAttributes(weekly, attributes);
    // The progress is a fraction and can pass 1, so 1.2 becomes 120 and is then held at 100.
    attributes["f__weekly_dash_progress"] = std::clamp(done * 100, 0.0f, 100.0f);
    // A week past its target has no points missing.
    attributes["i32__dash_points_offered"] = offered ? std::max(0, weekly.Target - weekly.Progress) : 0;
    AnalyticsManager::Instance()->SendEvent("weekly_dash_closed", std::move(attributes));
}

// The offset is added to the last claimed day. With day 4 claimed last, an available reward passes
// 1 and reports day 5, the one still to be claimed; a collected reward passes 0 and reports day 4.
AnalyticAttributes DailyLoginAnalytics(int32_t offset) {
    const auto logins = DailyLoginRewardManager::Instance();
    return {
        {"s__login_calendar_id", logins->GetCurrentCalendarID()},
        {"s__login_month_uuid", logins->GetLoginMonthUUID()},
        {"s__login_month_yr", logins->GetCalendarMonthYearID()},
        {"i32__login_day_number", offset + logins->GetLastRewardClaimed()},
        {"i32__total_month_rewards", logins->GetClaimableRewardCountForMonth()},
    };
}

void OnLoginRewardAvailable(const NullMessageData&) {
    AnalyticsManager::Instance()->SendEvent("login_reward_available", DailyLoginAnalytics(1));
}

// Counts on the claim being recorded already when the message arrives, because the day number, the
// reward type and the dispenser are all looked up from the last claimed reward.
void OnLoginRewardCollected(const NullMessageData&) {
    const auto logins = DailyLoginRewardManager::Instance();
    AnalyticAttributes attributes = DailyLoginAnalytics(0);
    attributes["s__reward_type"] = logins->GetRewardTypeForLastReward();
    attributes["s__dispenser_id"] = logins->GetDispenserIDForRewardDay(logins->GetLastRewardClaimed());
    AnalyticsManager::Instance()->SendEvent("login_reward_claimed", std::move(attributes));
}

} // namespace

void AnalyticsManager::SubscribeDashEvents() {
    using Kind = DashMessage::Type;
    m_Subscriptions.Add<DashMessage>(Kind::DailyDashComplete, &OnDailyDashComplete);
    m_Subscriptions.Add<DashMessage>(Kind::DailyDashMissed, &OnDailyDashMissed);
    m_Subscriptions.Add<DashMessage>(Kind::NewDailyDash, &OnNewDailyDash);
    m_Subscriptions.Add<DashMessage>(Kind::WeeklyDashComplete, &OnWeeklyDashComplete);
    m_Subscriptions.Add<DashMessage>(Kind::WeeklyDashMissed, &OnWeeklyDashMissed);
    // The two login messages come by different channels: a collected reward as an
    // AnalyticsMessage, an available one as a DailyLoginMessage.
    m_Subscriptions.Add<AnalyticsMessage>(AnalyticsMessage::Type::LoginRewardCollected, &OnLoginRewardCollected);
    m_Subscriptions.Add<DailyLoginMessage>(DailyLoginMessage::Type::LoginRewardAvaliable, &OnLoginRewardAvailable);
}
