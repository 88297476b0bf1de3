#include "apps/server/command.h"
#include "apps/server/dispensers.h"
#include "apps/server/reset_time.h"
#include "engine/base/date_time.h"
#include "engine/base/format.h"

#include <limits>

namespace server {

// The login calendar of an account. Its days turn at the tunable TasksResetTime in UTC, and each login day on which
// the account asks about its calendar earns one day of it, up to the calendar's length. A claim pays the next
// unclaimed day's dispenser of "CalendarData"; a day whose row names an ad key may then be claimed once more, for
// watching an ad, with the same dispenser. The calendar is the "CalendarScheduling" row that spans now, or else the
// first calendar of "UnschduledCalendar", which has no end and starts again once all of it is claimed.
namespace {

constexpr const char* Feature = "login_reward";
constexpr const char* DefaultCalendar = "DefaultCalendar";

int64_t Seconds(const std::string& text) {
    return static_cast<int64_t>((engine::DateTime::Parse(text) - engine::DateTime::UnixEpoch()).TotalSeconds());
}

std::vector<const Json*> DaysOf(const Tables& tables, std::string_view calendar) {
    std::vector<const Json*> days;
    for (const Json& row : tables.Rows("CalendarData")) {
        if (row.At("MonthGroupID").AsString() == calendar) days.push_back(&row);
    }
    return days;
}

const Json* DayRow(const Tables& tables, std::string_view calendar, int64_t day) {
    for (const Json* row : DaysOf(tables, calendar)) {
        if (row->At("Days").AsInt64() == day) return row;
    }
    return nullptr;
}

class LoginCalendar {
public:
    explicit LoginCalendar(const Call& call)
        : m_Call(call), m_Tables(call.GetTables()), m_State(call.GetAccount().State(Feature)) {}

    /// The login day since 1970 that the server's clock is in.
    int64_t Today() const { return DayOf(m_Call.Now(), ResetSeconds(m_Tables)) + Integer("day_offset", 0); }

    /// Starts a calendar where there is none or the last one is over, and earns today's day.
    void CatchUp() {
        if (!m_State.Find("calendar")) Begin(0);
        const int64_t end = Integer("end_ts", 0);
        const bool ended = end != 0 && m_Call.Now() >= end;
        const bool finished = end == 0 && Integer("last_rewarded", 0) >= Integer("total", 0) && Today() > LastDay();
        if (ended || finished) Next();
        Earn(1);
    }

    /// Earns up to that many days now, and counts today as a login day.
    void Earn(int64_t days) {
        if (Today() <= LastDay()) return;
        m_State.Set("last_day", Today());
        m_State.Set("progress", std::min(Integer("progress", 0) + days, Integer("total", 0)));
    }

    /// Keeps the current calendar as the previous one, and starts the next.
    void Next() {
        m_State.Set("prev_calendar", m_State.At("calendar"));
        m_State.Set("prev_rewarded", Integer("last_rewarded", 0));
        m_State.Set("prev_progress", Integer("progress", 0));
        Begin(0);
    }

    /// Starts the calendar that runs now, with that many days already earned and claimed. Today is not yet counted.
    void Begin(int64_t startDay, std::string calendar = {}) {
        int64_t start = m_Call.Now();
        int64_t end = 0;
        if (calendar.empty()) calendar = Pick(start, end);
        const int64_t total = static_cast<int64_t>(DaysOf(m_Tables, calendar).size());
        m_State.Set("calendar", calendar);
        m_State.Set("start_ts", start);
        m_State.Set("end_ts", end);
        m_State.Set("total", total);
        m_State.Set("last_rewarded", std::min(startDay, total));
        m_State.Set("progress", std::min(startDay, total));
        m_State.Set("last_day", Today() - 1);
        m_State.Remove("ad_day");
    }

    /// Pays the next earned day, and gives the changes.
    Inventory Claim() {
        const int64_t claimed = Integer("last_rewarded", 0);
        if (Integer("progress", 0) <= claimed) throw Refusal("No login reward is earned that is not claimed");
        const int64_t day = claimed + 1;
        const Json& row = Day(day);
        m_State.Set("last_rewarded", day);
        if (row.At("AdKeyID").AsString().empty()) {
            m_State.Remove("ad_day");
        } else {
            m_State.Set("ad_day", day);
        }
        return Pay(row);
    }

    /// Pays the day just claimed once more, once, when its row offers it for an ad.
    Inventory ClaimAd() {
        const Json* day = m_State.Find("ad_day");
        if (!day) throw Refusal("No login reward waits to be claimed for an ad");
        const Json& row = Day(day->AsInt64());
        m_State.Remove("ad_day");
        return Pay(row);
    }

    Json Info() const {
        return Json::Object({
            {"calendar_id", m_State.At("calendar")},
            {"last_rewarded", Integer("last_rewarded", 0)},
            {"progress", Integer("progress", 0)},
            {"start_ts", Integer("start_ts", 0)},
            {"end_ts", Integer("end_ts", 0)},
            {"prev_month_calendar_id", m_State.Find("prev_calendar") ? m_State.At("prev_calendar") : Json("")},
            {"prev_month_rewarded", Integer("prev_rewarded", 0)},
            {"prev_month_progress", Integer("prev_progress", 0)},
            {"total_month_reward", Integer("total", 0)},
        });
    }

    Json& State() { return m_State; }

private:
    int64_t Integer(std::string_view key, int64_t otherwise) const {
        const Json* value = m_State.Find(key);
        return value ? value->AsInt64() : otherwise;
    }
    int64_t LastDay() const { return Integer("last_day", std::numeric_limits<int64_t>::min()); }

    std::string Pick(int64_t& start, int64_t& end) const {
        for (const Json& row : m_Tables.Rows("CalendarScheduling")) {
            const int64_t from = Seconds(row.At("StartDate").AsString());
            const int64_t to = Seconds(row.At("EndDate").AsString());
            if (from <= m_Call.Now() && m_Call.Now() < to) {
                start = from;
                end = to;
                return row.At("ID").AsString();
            }
        }
        const std::vector<Json>& unscheduled = m_Tables.Rows("UnschduledCalendar");
        return unscheduled.empty() ? DefaultCalendar : unscheduled.front().At("CalendarMonthGroupID").AsString();
    }

    const Json& Day(int64_t day) const {
        const std::string& calendar = m_State.At("calendar").AsString();
        const Json* row = DayRow(m_Tables, calendar, day);
        if (!row) throw Refusal(Concat("The login calendar '", calendar, "' has no day ", day));
        return *row;
    }

    Inventory Pay(const Json& day) const {
        const Json& dispenser = m_Tables.Get("ItemDispenserData", day.At("DispenserID").AsString());
        return GrantDispenser(m_Call.GetAccount(), m_Call.Now(), dispenser);
    }

    const Call& m_Call;
    const Tables& m_Tables;
    Json& m_State;
};

Json Reply(const LoginCalendar& calendar) {
    return Json::Object({{"login_reward_info", calendar.Info()}});
}

Json ClaimReply(const LoginCalendar& calendar, const Inventory& changes) {
    return Json::Object(
        {{"rewards", Json::Object({{"items", WriteInventory(changes)}})}, {"login_reward_info", calendar.Info()}});
}

} // namespace

QUOR_SERVER_COMMAND(Online, "login_reward.get_info") {
    LoginCalendar calendar(call);
    calendar.CatchUp();
    return Reply(calendar);
}

QUOR_SERVER_COMMAND(Online, "login_reward.claim") {
    LoginCalendar calendar(call);
    calendar.CatchUp();
    const Inventory changes = calendar.Claim();
    return ClaimReply(calendar, changes);
}

QUOR_SERVER_COMMAND(Online, "login_reward.claim_ad") {
    LoginCalendar calendar(call);
    calendar.CatchUp();
    const Inventory changes = calendar.ClaimAd();
    return ClaimReply(calendar, changes);
}

// Only a development server answers these (see protocol.cpp).

/// Moves the login day on by that many days and earns as many, or with -1 starts the next calendar.
QUOR_SERVER_COMMAND(Online, "dev.login_reward_progress") {
    const int64_t days = call.Integer("days");
    LoginCalendar calendar(call);
    calendar.CatchUp();
    if (days < 0) {
        calendar.Next();
        calendar.Earn(1);
    } else if (days > 0) {
        Json& state = calendar.State();
        state.Set("day_offset", (state.Find("day_offset") ? state.At("day_offset").AsInt64() : 0) + days);
        calendar.Earn(days);
    }
    return Reply(calendar);
}

/// Starts that calendar with `start_day` days earned and claimed; today then earns the next.
QUOR_SERVER_COMMAND(Online, "dev.set_login_reward_calendar") {
    const std::string& id = call.Text("calendar_id");
    if (DaysOf(call.GetTables(), id).empty()) throw Refusal(Concat("There is no login calendar '", id, "'"));
    LoginCalendar calendar(call);
    calendar.CatchUp();
    calendar.Begin(call.Integer("start_day"), id);
    calendar.Earn(1);
    return Reply(calendar);
}

QUOR_SERVER_COMMAND(Online, "dev.set_login_reward_prev") {
    LoginCalendar calendar(call);
    calendar.CatchUp();
    calendar.State().Set("prev_rewarded", call.Integer("prev_month_rewarded"));
    calendar.State().Set("prev_progress", call.Integer("prev_month_progress"));
    return Reply(calendar);
}

/// Forgets the calendar and starts the one that runs now, with `start_day` days earned and claimed.
QUOR_SERVER_COMMAND(Online, "dev.remove_login_reward") {
    call.GetAccount().State(Feature) = Json::Object();
    LoginCalendar calendar(call);
    calendar.Begin(call.Integer("start_day"));
    calendar.Earn(1);
    return Reply(calendar);
}

} // namespace server
