/*
 * Moves the engine clock and hands calendar info straight to the daily login manager, then checks
 * the stored streak, the messages raised, the hub breadcrumb and the claim flow. The fixture logs
 * in first and registers two message handlers, whose counters the tests read after a fetch. Claims
 * go through a session instead, with the reply queued before the claim is made. The table
 * validation test needs no account and works on small sheet texts.
 */
#include "account/prefs/account_prefs.h"
#include "engine/base/date_time.h"
#include "engine/scene/time.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "liveops/dash/daily_commands.h"
#include "liveops/login/calendar_data.h"
#include "liveops/login/daily_login_message.h"
#include "liveops/login/daily_login_reward_manager.h"
#include "support/account_test.h"
#include "support/tables.h"

namespace {

void SetClock(std::string_view utc) {
    engine::Time::SetUtcNow(
        std::chrono::system_clock::time_point(std::chrono::seconds(engine::DateTime::Parse(utc).ToUnixSeconds())));
}

LoginRewardInfo Info(int32_t progress, int32_t claimed, int64_t end = 0) {
    LoginRewardInfo info;
    info.calendar_id = "7DaysCalendar";
    info.progress = progress;
    info.last_rewarded = claimed;
    info.end_ts = end;
    info.total_month_reward = 7;
    return info;
}

class DailyLoginTest : public AccountTest {
protected:
    void SetUp() override {
        Ref<LoginResponse> login = test::MakeLogin();
        login->new_account = FirstSession();
        LogIn(login);
        m_Manager = DailyLoginRewardManager::Instance();
        DailyLoginMessage::RegisterAction(DailyLoginMessage::Type::DailyLogin,
                                          [this](const NullMessageData&) { ++m_Logins; });
        DailyLoginMessage::RegisterAction(DailyLoginMessage::Type::LoginRewardAvaliable,
                                          [this](const NullMessageData&) { ++m_Announced; });
    }
    // SetUp reads this hook, and GoogleTest calls SetUp once the whole object is constructed; from
    // a base constructor the override in FirstSessionTest would not be reached.
    virtual bool FirstSession() const { return false; }

    /// A fetch of the calendar at that moment.
    void FetchAt(std::string_view utc, int32_t progress = 1, int32_t claimed = 0) {
        // The clock has to move first, because handling the info compares the current login day
        // with the stored one.
        SetClock(utc);
        m_Manager->HandleServerInfo(Info(progress, claimed));
    }

    Ref<DailyLoginRewardManager> m_Manager;
    int m_Logins = 0;
    int m_Announced = 0;
};

class FirstSessionTest : public DailyLoginTest {
    bool FirstSession() const override { return true; }
};

// The day turns at the starter tables' reset time, midnight UTC.
TEST_F(DailyLoginTest, TheStreakGrowsOnlyOverConsecutiveLoginDaysAcrossTheTurnOfAnyYear) {
    struct Case {
        const char* Before;
        const char* After;
        int Streak;
    };
    // The pairs separate truly consecutive days from days that only look close or equal within a
    // year. 10 March 2025 and 10 March 2026 are both day 69 of their year, yet the later fetch
    // must count a login and restart the streak at 1.
    const Case cases[] = {
        {"2025-12-30T12:00:00Z", "2025-12-31T01:00:00Z", 2}, // days 364 and 365 of the year
        {"2025-12-31T12:00:00Z", "2026-01-01T08:00:00Z", 2}, // 365, then 1
        {"2024-12-31T12:00:00Z", "2025-01-01T08:00:00Z", 2}, // 366 of a leap year, then 1
        {"2025-12-30T12:00:00Z", "2026-01-01T08:00:00Z", 1}, // 31 December skipped
        {"2025-03-10T12:00:00Z", "2026-03-10T12:00:00Z", 1}, // the same day, a year later
        {"2025-03-10T12:00:00Z", "2025-03-12T12:00:00Z", 1},
    };
    for (const Case& test : cases) {
        // Counts back from wherever the previous case left the clock, so that Before starts a new
        // streak. In the third case the clock still reads 2026-01-01, day 20454 since 1970, so
        // 20054 is stored; 2024-12-31 is day 20088, and the gap of 34 days turns the planted 5
        // into 1.
        AccountPrefs::SetLastLoginDay(DailyLoginRewardManager::GetCurrDay() - 400);
        AccountPrefs::SetConsecutiveLoginDays(5);
        FetchAt(test.Before);
        EXPECT_EQ(AccountPrefs::ConsecutiveLoginDays(), 1) << test.Before;
        const int logins = m_Logins;
        FetchAt(test.After);
        EXPECT_EQ(AccountPrefs::ConsecutiveLoginDays(), test.Streak) << test.Before << " " << test.After;
        EXPECT_EQ(m_Logins, logins + 1) << test.After;
        // A second fetch on the same day counts nothing.
        FetchAt(test.After);
        EXPECT_EQ(m_Logins, logins + 1) << test.After;
        EXPECT_EQ(AccountPrefs::LastLoginDay(), DailyLoginRewardManager::GetCurrDay());
    }
}

TEST_F(DailyLoginTest, NoLastDayCountsOnlyInTheFirstSessionAndAnOldDayOfTheYearStartsTheStreakAnew) {
    // Without a stored day, in a session that is not the account's first, the fetch raises no
    // login and stores no day either.
    FetchAt("2025-06-01T12:00:00Z");
    EXPECT_EQ(m_Logins, 0);
    EXPECT_EQ(AccountPrefs::LastLoginDay(), DailyLoginRewardManager::NoLoginDay);

    // What an older build stored: 151, the day of the year of 31 May.
    AccountPrefs::SetLastLoginDay(151);
    // Read as a day since 1970, 151 lies far behind 20240, so the planted streak of 9 gives way to
    // 1.
    AccountPrefs::SetConsecutiveLoginDays(9);
    FetchAt("2025-06-01T12:00:00Z");
    EXPECT_EQ(m_Logins, 1);
    EXPECT_EQ(AccountPrefs::ConsecutiveLoginDays(), 1);
    EXPECT_EQ(AccountPrefs::LastLoginDay(), 20240);
}

TEST_F(FirstSessionTest, TheFirstSessionsLoginStartsTheStreak) {
    FetchAt("2025-06-01T12:00:00Z");
    EXPECT_EQ(m_Logins, 1);
    EXPECT_EQ(AccountPrefs::ConsecutiveLoginDays(), 1);
}

TEST_F(DailyLoginTest, NewlyEarnedDaysAreAnnouncedOnceAndMarkTheHub) {
    // The stored last earned reward decides the announcement: progress 3 equals the stored 3 and
    // stays silent, while progress 4 exceeds it, is announced and is stored in turn.
    AccountPrefs::SetLastEarnedReward(3);
    FetchAt("2025-06-01T12:00:00Z", 3, 2);
    EXPECT_EQ(m_Announced, 0);
    // The breadcrumb depends on unclaimed days, not on announcements: here day 3 is earned and
    // only 2 are claimed. With both at 4 it goes out, and -1 means nothing is left to claim.
    EXPECT_TRUE(Breadcrumb::IsBreadcrumbAvailable(DailyLoginRewardManager::BreadcrumbID));
    EXPECT_EQ(m_Manager->GetNextClaimableReward(), 3);
    FetchAt("2025-06-01T12:00:00Z", 4, 4);
    EXPECT_EQ(m_Announced, 1);
    EXPECT_EQ(AccountPrefs::LastEarnedReward(), 4);
    EXPECT_FALSE(Breadcrumb::IsBreadcrumbAvailable(DailyLoginRewardManager::BreadcrumbID));
    EXPECT_EQ(m_Manager->GetNextClaimableReward(), -1);
    // Info leaves end_ts at 0, which counts as no end, so the remaining time is the largest int64
    // value.
    EXPECT_EQ(m_Manager->GetCalendarTimeRemaining(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(m_Manager->GetCalendarMonthYearID(), "January_1970");
}

TEST_F(DailyLoginTest, AFailedClaimCallsBackWithoutAReplyAndTheNextClaimGoesOut) {
    StartSession();
    FetchAt("2025-06-01T12:00:00Z", 2, 1);
    int calls = 0;
    bool replied = false;
    const DailyLoginRewardManager::ClaimLoginRewardDelegate callback =
        [&calls, &replied](const Ref<LoginRewardClaimResponse>& reply, bool) {
            ++calls;
            replied = static_cast<bool>(reply);
        };
    Answer(R"({"error":"no","error_code":5})");
    m_Manager->ClaimLoginReward(callback, false);
    // A claim made while another is in flight is dropped without its callback, so calls ends at 1.
    m_Manager->ClaimLoginReward(callback, false);
    Settle();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(replied);
    EXPECT_FALSE(m_Manager->IsClaiming());

    // The refusal ended the session; the player's next tap comes after a new one.
    StartSession();
    // The reply carries fresh calendar info, in which last_rewarded has moved from the fetched 1
    // to 2, and two different currencies, which make the reward type "multi".
    Answer(R"({"payload":{"rewards":{"items":{"Cur_Hard":10,"Cur_Soft":5}},"login_reward_info":)"
           R"({"calendar_id":"7DaysCalendar","progress":2,"last_rewarded":2,"total_month_reward":7}}})");
    m_Manager->ClaimLoginReward(callback, false);
    Settle();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(replied);
    EXPECT_EQ(m_Manager->GetLastRewardClaimed(), 2);
    EXPECT_EQ(m_Manager->GetRewardTypeForLastReward(), "multi");
    (void)TakeErrors();
}

TEST_F(DailyLoginTest, TheCalendarsDaysAndRewardsComeFromItsMonthGroup) {
    // Before a fetch the manager answers with the default calendar and an empty dispenser ID; day
    // 8 of a seven-day calendar gets the same empty answer.
    EXPECT_EQ(m_Manager->GetDispenserIDForRewardDay(1), "");
    EXPECT_EQ(m_Manager->GetCurrentCalendarID(), DailyLoginRewardManager::kDEFAULT_CALENDAR);
    FetchAt("2025-06-01T12:00:00Z");
    EXPECT_EQ(DailyLoginRewardManager::GetDaysForCalendar("7DaysCalendar").size(), 7u);
    EXPECT_EQ(m_Manager->GetDispenserIDForRewardDay(3), "Calendar_Day3");
    EXPECT_EQ(m_Manager->GetDispenserIDForRewardDay(8), "");
    EXPECT_TRUE(CalendarDB::Get("7Days_02")->AdWatchOffered());
    EXPECT_FALSE(CalendarDB::Get("7Days_01")->AdWatchOffered());
    EXPECT_TRUE(UnscheduledCalendarDB::IsUnscheduledCalendar("7DaysCalendar"));
}

TEST(LoginCalendarTables, ValidationNamesTheRowAndItsFault) {
    const char* dispensers = "ID,Type,Variable01,Variable02\nD,Item,Cur_Soft,1";
    const std::pair<test::SheetTexts, const char*> cases[] = {
        {{{"CalendarData", "ID,Days,MonthGroupID,DispenserID,Cost\nA,1,G,D,Nope"}, {"ItemDispenserData", dispensers}},
         "CostItemSetID: Nope could not be found in ItemSetDB's IDs or GroupIDs"},
        {{{"CalendarData", "ID,Days,MonthGroupID,DispenserID,AdKeyID\nA,1,G,D,AdKey_None"},
          {"ItemDispenserData", dispensers}},
         "AdKey_None"},
        {{{"UnschduledCalendar", "ID,CalendarMonthGroupID\nA,7DaysCalendar\nB,30DaysCalendar"}},
         "At item with ID 30DaysCalendar is required and was not found"},
    };
    for (const auto& [sheets, error] : cases) {
        EXPECT_THAT(test::ValidateTables(sheets), testing::HasSubstr(error)) << error;
    }
    EXPECT_EQ(test::ValidateTables({{"UnschduledCalendar", "ID,CalendarMonthGroupID\nA,7DaysCalendar"}}), "");
}

} // namespace
