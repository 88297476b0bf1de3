#pragma once

#include <cstdint>
#include <string>

#include "items/resource_analytics_context.h"
#include "network/online_retry_task.h"
#include "network/rpc/error.h"

class CalendarData;
class CalendarMenuData;
class CalendarScheduling;
struct LoginRewardClaimResponse;
struct LoginRewardInfo;
struct LoginRewardResponse;
class ItemDispenserData;

/// The daily login calendar, which the server runs: which calendar the account is in, how many of its days were
/// earned and how many rewards were claimed. The service fetches that whenever it is made (at each arrival in the
/// hub), again when the dash's day or a scheduled calendar has ended, claims the next reward plainly or for an ad,
/// and keeps the hub's calendar marker. On the device it counts login days and the streak of consecutive ones.
///
/// Its day counter is shared with the daily-login challenges, and works before the service exists.
class DailyLoginRewardManager : public OnlineRetryTaskDirector {
    QUOR_TYPE(DailyLoginRewardManager);

public:
    /// The reply, or none when the claim failed, and whether it was the ad claim.
    using ClaimLoginRewardDelegate = Delegate<void(const Ref<LoginRewardClaimResponse>&, bool)>;

    static constexpr const char* kDEFAULT_CALENDAR = "DefaultCalendar";
    static constexpr const char* BreadcrumbID = "DailyLoginBreadcrumb";
    /// "LastLoginDay" when no day was counted.
    static constexpr int NoLoginDay = -999;

    /// Days added to the login day; only `CheatLoginRewardProgress` sets it.
    static inline int32_t CurrentDayCheatOffset = 0;

    static Ref<DailyLoginRewardManager> Instance();

    /// The whole days since 1970-01-01 of the corrected UTC clock moved back by the reset time of day, plus the cheat
    /// offset, so that the day turns at the reset time and the days of consecutive logins differ by one, across the
    /// turn of any year. Throws `FormatException` when the reset time is not a time of day.
    static int32_t GetCurrDay();
    static bool HasValidDayToLogin(int32_t currDay, int32_t lastDay);
    /// Whether a login on `currDay` starts the streak anew after one on `lastDay`.
    static bool ShouldResetDailyLogin(int32_t currDay, int32_t lastDay);
    /// What the dash's day has left, in whole seconds.
    static int64_t GetDayTimeRemaining();
    /// The calendar days of a month group, in table order.
    static std::vector<Ref<CalendarData>> GetDaysForCalendar(std::string_view monthGroupID);

    /// Ignored while a claim is out. A failed claim calls back with no reply.
    void ClaimLoginReward(ClaimLoginRewardDelegate callback, bool isAdReward);
    bool IsClaiming() const { return static_cast<bool>(m_ClaimLoginRewardCallback); }
    bool HasUnclaimedRewards() const { return m_LastRewardEarned != m_LastRewardClaimed; }
    bool HasRewardsRemaining() const { return m_LastRewardClaimed < m_TotalMonthRewardCount; }
    /// -1 when every earned reward is claimed.
    int GetNextClaimableReward() const;
    bool IsCalendarDayAchievable(int day) const;
    int GetLastRewardEarned() const { return m_LastRewardEarned; }
    int GetLastRewardClaimed() const { return m_LastRewardClaimed; }
    int GetClaimableRewardCountForMonth() const { return m_TotalMonthRewardCount; }
    /// The largest value while the calendar has no end.
    int64_t GetCalendarTimeRemaining() const;
    /// Whole days left before the calendar ends.
    int64_t GetCalendarDaysRemaining() const;
    int64_t GetCalendarEndTime() const { return m_CalendarEndTime; }
    DateTime GetCalendarStartDate() const;
    /// "March_2024" for a calendar that began in March 2024.
    std::string GetCalendarMonthYearID() const;
    std::string GetLoginMonthUUID() const;
    Ref<IResourceAnalyticsSpecialContext> GetAnalyticsContext(std::string overrideID) const;
    /// "multi" when the last claim gave more than one item, else "single".
    std::string GetRewardTypeForLastReward() const;
    const Ref<CalendarMenuData>& CurrentMenuData() const { return m_CurrentMenuData; }
    void OpenDailyLoginMenu();
    void UpdateBreadcrumb() const;

    /// Stores "DefaultCalendar" when the server has named none.
    const std::string& GetCurrentCalendarID();
    Ref<CalendarScheduling> GetCurrentCalendar();
    /// Empty when the current calendar has no such day.
    std::string GetDispenserIDForRewardDay(int day) const;

    void CheatLoginRewardProgress(int32_t days);
    void CheatRemovePreviousLoginReward(int32_t startDay);
    void CheatStartNewCalendar(int32_t startDay);
    void CheatSetLoginRewardCalendar(const std::string& calendarID, int32_t startDay);
    void CheatSetPreviousLoginRewards(int32_t rewarded, int32_t progress);

    bool IsComplete() const override { return false; }
    float RetryTime() const override { return 5; }

    /// Takes the server's calendar, announces what is new, and counts the login day.
    void HandleServerInfo(const LoginRewardInfo& info);

protected:
    bool CanTry() const override;
    Routine TryTask() override;

private:
    bool OnClaimComplete(const Ref<LoginRewardClaimResponse>& response);
    void OnClaimError(RPC::ErrorType error, int code);
    bool OnCheatComplete(const Ref<LoginRewardResponse>& response);
    void OnCheatProgressComplete(const Ref<LoginRewardResponse>& response, int32_t days);
    static void CountLoginDay();

    int m_LastRewardEarned = -1;
    int m_LastRewardClaimed = -1;
    int m_LastRewardNumItems = -1;
    std::string m_CurrentCalendarID;
    int64_t m_CalendarStartTime = -1;
    int64_t m_CalendarEndTime = -1;
    int m_TotalMonthRewardCount = -1;
    Ref<CalendarMenuData> m_CurrentMenuData;
    ClaimLoginRewardDelegate m_ClaimLoginRewardCallback;
    bool m_ClaimIsAd = false;
};

/// The analytics source of the extra reward for watching an ad.
class DailyLoginAdRewardOverrideContext : public IResourceAnalyticsContext {
public:
    DailyLoginAdRewardOverrideContext(std::string id, std::string context, std::string category,
                                      const Ref<ItemDispenserData>& dispenser);

    const std::string& ID() const override { return m_ID; }
    std::string Context() const override { return m_Context; }
    std::string Category() const override { return m_Category; }
    std::string DispenserID() const override { return m_DispenserID; }
    Ref<ItemSourceData> GetData() const override { return nullptr; }

private:
    std::string m_ID;
    std::string m_Context;
    std::string m_Category;
    std::string m_DispenserID;
};
