#include <algorithm>
#include <cmath>
#include <limits>

#include "apps/server/command.h"
#include "apps/server/dispensers.h"
#include "apps/server/recent_batches.h"
#include "apps/server/reset_time.h"
#include "engine/base/date_time.h"
#include "engine/base/format.h"
#include "engine/base/numeric.h"
#include "engine/base/random.h"

namespace server {

// The daily and weekly dash of an account. Days turn at the tunable TasksResetTime in UTC and are numbered from
// 1970-01-01; a week is seven of them, numbered from the same day. Each day's group of "DashChallengeGroupData" is
// drawn by the groups' Weight, from a generator seeded by the account's ID and the day, so a day keeps its group
// however often it is asked for. A challenge's target is its property's BaselineValue times TargetPercent, rounded up
// or down (RoundingType) to a multiple of RoundingValue, and at least 1. A week's target is the tunable
// "WeeklyDashTarget" (100 without it). At a new week the points of "Cur_DailyDash" move into "Cur_DailyDashPrev", and
// the week just ended becomes the previous one, which may be bought or cleared until the next week begins.
// Progress comes from the client in batches, each applied once, clamped to the target and never lowered; a challenge of
// the day's login ("DailyLogin") starts the day at 1, since the request that begins the day is that login's.
namespace {

constexpr const char* Feature = "dash";
constexpr const char* Token = "FtTk_DailyDash";
constexpr const char* Points = "Cur_DailyDash";
constexpr const char* PreviousPoints = "Cur_DailyDashPrev";
constexpr const char* Hard = "Cur_Hard";
constexpr int64_t DaysPerWeek = 7;

const Json* Tunable(const Tables& tables, std::string_view id) {
    return tables.Find("GlobalTunableData", id);
}

uint32_t Fnv1a(std::string_view text) {
    uint32_t hash = 2166136261u;
    for (const char c : text) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    return hash;
}

class Dash {
public:
    explicit Dash(const Call& call)
        : m_Call(call),
          m_Account(call.GetAccount()),
          m_Tables(call.GetTables()),
          m_State(m_Account.State(Feature)),
          m_Reset(ResetSeconds(m_Tables)),
          m_Before(m_Account.Items()) {}

    int64_t Now() const { return m_Call.Now() + Integer(m_State, "clock_offset"); }
    int64_t Today() const { return DayOf(Now(), m_Reset); }
    int64_t DayEnd(int64_t day) const { return (day + 1) * SecondsPerDay + m_Reset; }

    /// Brings the week and the day up to the clock.
    void CatchUp() {
        const int64_t today = Today();
        const int64_t week = today / DaysPerWeek - (today % DaysPerWeek != 0 && today < 0 ? 1 : 0);
        if (!m_State.Find("week") || Integer(m_State.At("week"), "week_num") != week) BeginWeek(week);
        if (!m_State.Find("day") || Integer(m_State, "day") != today) BeginDay(today);
    }

    /// Adds each delta of a challenge of today, up to its target.
    void Update(const Json& deltas) {
        Json& progress = m_State.At("progress");
        for (const auto& [id, delta] : deltas.Members()) {
            Json* record = progress.Find(id);
            if (!record || delta.AsInt64() <= 0) continue;
            const int64_t target = Integer(*record, "target");
            record->Set("progress", std::min(target, Integer(*record, "progress") + delta.AsInt64()));
        }
    }

    void ClaimDaily(const std::string& id) {
        Json* record = m_State.At("progress").Find(id);
        if (!record) throw Refusal(Concat("The dash challenge '", id, "' is not one of today's"));
        if (record->At("collected").AsBool()) throw Refusal(Concat("The dash challenge '", id, "' was claimed"));
        if (Integer(*record, "progress") < Integer(*record, "target")) {
            throw Refusal(Concat("The dash challenge '", id, "' is not complete"));
        }
        record->Set("collected", true);
        const Json& row = m_Tables.Get("DashChallengeData", id);
        Grant(row.At("RewardDispenserID").AsString());
    }

    void ClaimWeekly() {
        Json& week = m_State.At("week");
        if (week.At("collected").AsBool()) throw Refusal("The week's chest was claimed");
        if (m_Account.Count(Points) < Integer(week, "target")) throw Refusal("The week's target is not reached");
        week.Set("collected", true);
        Grant(WeeklyDispenser());
    }

    void PurchasePrevious(bool useHard) {
        Json& previous = Previous();
        const int64_t target = Integer(previous, "target");
        const int64_t points = m_Account.Count(PreviousPoints);
        if (points > target) throw Refusal("The previous week is beyond its target");
        const Json* percent = Tunable(m_Tables, "WeeklyDashPreviousRewardAvailablePercent");
        const double threshold = percent ? percent->At("FloatValue").AsDouble() : 0;
        if (target < 1 || static_cast<double>(points) / static_cast<double>(target) < threshold) {
            throw Refusal("The previous week is too far from its target to be bought");
        }
        const int32_t cost = Cost(target - points);
        if (useHard != (cost > 0)) {
            throw Refusal(Concat("The previous week costs ", cost, " ", Hard, ", which use_hard_cur contradicts"));
        }
        if (cost > 0) m_Account.Spend({{Hard, cost}});
        m_Account.Apply({{PreviousPoints, -points}});
        previous.Set("collected", true);
        Grant(WeeklyDispenser());
    }

    void ClearPrevious() {
        Previous();
        m_Account.Apply({{PreviousPoints, -int64_t{m_Account.Count(PreviousPoints)}}});
        m_State.Remove("prev_week");
    }

    Json& State() { return m_State; }
    Account& GetAccount() { return m_Account; }

    Json Reply() const {
        Inventory changes;
        for (const auto& [id, count] : m_Account.Items()) {
            if (count != m_Before.Quantity(id)) changes.Increase(id, int64_t{count} - m_Before.Quantity(id));
        }
        return Json::Object({{"dash_info", Info()}, {"rewards", Json::Object({{"items", WriteInventory(changes)}})}});
    }

    Json Info() const {
        const int64_t today = Integer(m_State, "day");
        Json daily = Json::Object({
            {"selected_days", Json::Object({{std::to_string(today), m_State.At("group")}})},
            {"current_day", today},
            {"current_progress", m_State.At("progress")},
            {"end_timestamp", DayEnd(today) - Integer(m_State, "clock_offset")},
        });
        if (const Json* previous = m_State.Find("prev_progress")) daily.Set("previous_progress", *previous);
        Json info = Json::Object({{"daily", daily}, {"weekly", Week(m_State.At("week"), m_Account.Count(Points))}});
        if (const Json* previous = m_State.Find("prev_week")) {
            info.Set("weekly_prev", Week(*previous, m_Account.Count(PreviousPoints)));
        }
        return info;
    }

    /// A new week whose previous one is the week before, with its points, or none.
    void BeginWeek(int64_t number) {
        // The first week keeps what the account holds; a later one starts from no points.
        if (const Json* current = m_State.Find("week")) {
            const int64_t points = m_Account.Count(Points);
            if (Integer(*current, "week_num") == number - 1) {
                m_State.Set("prev_week", *current);
                m_Account.Apply({{PreviousPoints, points - m_Account.Count(PreviousPoints)}});
            } else {
                m_State.Remove("prev_week");
                m_Account.Apply({{PreviousPoints, -int64_t{m_Account.Count(PreviousPoints)}}});
            }
            m_Account.Apply({{Points, -points}});
        }
        const Json* tunable = Tunable(m_Tables, "WeeklyDashTarget");
        const int64_t offset = Integer(m_State, "clock_offset");
        m_State.Set("week", Json::Object({
                                {"week_num", number},
                                {"target", tunable ? tunable->At("IntValue").AsInt64() : 100},
                                {"collected", false},
                                {"start_timestamp", number * DaysPerWeek * SecondsPerDay + m_Reset - offset},
                                {"end_timestamp", (number + 1) * DaysPerWeek * SecondsPerDay + m_Reset - offset},
                                {"uuid", Concat(m_Account.ID, "_week_", number)},
                            }));
    }

private:
    static int64_t Integer(const Json& object, std::string_view key) {
        const Json* value = object.Find(key);
        return value ? value->AsInt64() : 0;
    }

    static Json Week(const Json& week, int32_t points) {
        Json copy = week;
        copy.Set("progress", points);
        return copy;
    }

    Json& Previous() {
        Json* previous = m_State.Find("prev_week");
        if (!previous) throw Refusal("There is no previous dash week");
        if (previous->At("collected").AsBool()) throw Refusal("The previous week's chest was claimed");
        return *previous;
    }

    int32_t Cost(int64_t missing) const {
        if (missing < 1) return 0;
        const Json& exchange = m_Tables.Get("ExchangeItemData", "HardToDDPrev");
        return engine::DecimalRatio(exchange.At("InToOutRatio").AsDouble()).CeilDividing(missing);
    }

    std::string WeeklyDispenser() const {
        const Json* tunable = Tunable(m_Tables, "WeeklyDashRewardDispenser");
        if (!tunable) throw Refusal("There is no tunable WeeklyDashRewardDispenser");
        return tunable->At("StringValue").AsString();
    }

    void Grant(const std::string& dispenser) {
        GrantDispenser(m_Account, m_Call.Now(), m_Tables.Get("ItemDispenserData", dispenser));
    }

    void BeginDay(int64_t today) {
        const Json* day = m_State.Find("day");
        if (day && day->AsInt64() == today - 1) {
            m_State.Set("prev_progress", m_State.At("progress"));
        } else {
            m_State.Remove("prev_progress");
        }
        const std::string group = PickGroup(today);
        Json progress = Json::Object();
        for (const Json& row : m_Tables.Rows("DashChallengeData")) {
            if (row.At("GroupID").AsString() != group) continue;
            const std::string& id = row.At("ID").AsString();
            // A day begins with a request of the player in the game, so its login is counted already: the client's
            // login of the day is routed before it has the day's challenges, and counts nothing of them.
            const int64_t target = Target(row);
            const int64_t start =
                row.At("PlayerProperty").AsString() == "DailyLogin" ? std::min<int64_t>(1, target) : 0;
            progress.Set(id, Json::Object({{"progress", start},
                                           {"target", target},
                                           {"collected", false},
                                           {"uuid", Concat(m_Account.ID, "_", today, "_", id)}}));
        }
        m_State.Set("day", today);
        m_State.Set("group", group);
        m_State.Set("progress", progress);
    }

    std::string PickGroup(int64_t today) const {
        std::vector<const Json*> groups;
        double total = 0;
        for (const Json& group : m_Tables.Rows("DashChallengeGroupData")) {
            const double weight = group.At("Weight").AsDouble();
            if (weight <= 0) continue;
            groups.push_back(&group);
            total += weight;
        }
        if (groups.empty()) return {};
        engine::RandomGenerator random(static_cast<int32_t>(Fnv1a(Concat(m_Account.ID, "/", today))));
        double draw = random.Value() * total;
        for (const Json* group : groups) {
            draw -= group->At("Weight").AsDouble();
            if (draw <= 0) return group->At("ID").AsString();
        }
        return groups.back()->At("ID").AsString();
    }

    int64_t Target(const Json& challenge) const {
        const Json* property = m_Tables.Find("AccountPropertyData", challenge.At("PlayerProperty").AsString());
        const double baseline = property ? property->At("BaselineValue").AsDouble() : 1;
        const double raw = baseline * challenge.At("TargetPercent").AsDouble();
        const double step = std::max(1.0, challenge.At("RoundingValue").AsDouble());
        const bool down = challenge.At("RoundingType").AsString() == "Down";
        const double rounded = (down ? std::floor(raw / step) : std::ceil(raw / step)) * step;
        return std::max<int64_t>(1, engine::Saturate<int32_t>(rounded));
    }

    const Call& m_Call;
    Account& m_Account;
    const Tables& m_Tables;
    Json& m_State;
    int64_t m_Reset;
    Inventory m_Before;
};

void RequireToken(const Account& account) {
    if (account.Count(Token) < 1) throw Refusal("The dash is not open to this account");
}

} // namespace

QUOR_SERVER_COMMAND(Online, "dash.get_info") {
    Dash dash(call);
    dash.CatchUp();
    return dash.Reply();
}

QUOR_SERVER_COMMAND(Online, "dash.update") {
    RequireToken(call.GetAccount());
    const Json* batch = call.Payload().Find("batch_id");
    // Before the dash's own state is taken: making another feature's state moves it.
    const bool isNew =
        RecentBatches(call.GetAccount(), Feature).TakeNew(batch ? batch->AsString() : std::string_view());
    Dash dash(call);
    dash.CatchUp();
    if (isNew) dash.Update(call.Payload().At("deltas"));
    return dash.Reply();
}

QUOR_SERVER_COMMAND(Online, "dash.claim_daily") {
    RequireToken(call.GetAccount());
    Dash dash(call);
    dash.CatchUp();
    dash.ClaimDaily(call.Text("challenge_id"));
    return dash.Reply();
}

QUOR_SERVER_COMMAND(Online, "dash.claim_weekly") {
    RequireToken(call.GetAccount());
    Dash dash(call);
    dash.CatchUp();
    dash.ClaimWeekly();
    return dash.Reply();
}

QUOR_SERVER_COMMAND(Online, "dash.purchase_previous_week") {
    RequireToken(call.GetAccount());
    Dash dash(call);
    dash.CatchUp();
    dash.PurchasePrevious(call.Payload().At("use_hard_cur").AsBool());
    return dash.Reply();
}

QUOR_SERVER_COMMAND(Online, "dash.clear_previous_week") {
    RequireToken(call.GetAccount());
    Dash dash(call);
    dash.CatchUp();
    dash.ClearPrevious();
    return dash.Reply();
}

// Only a development server answers these (see protocol.cpp).

QUOR_SERVER_COMMAND(Online, "dev.remove_prev_dash") {
    Dash dash(call);
    dash.CatchUp();
    dash.State().Remove("prev_week");
    dash.GetAccount().Apply({{PreviousPoints, -int64_t{dash.GetAccount().Count(PreviousPoints)}}});
    return dash.Reply();
}

/// Forgets the week and the day, which start again now.
QUOR_SERVER_COMMAND(Online, "dev.remove_cur_dash") {
    Dash dash(call);
    dash.State().Remove("week");
    dash.State().Remove("day");
    dash.CatchUp();
    return dash.Reply();
}

/// The current week's chest may be claimed again, and its points start from 0.
QUOR_SERVER_COMMAND(Online, "dev.reset_weekly_dash") {
    Dash dash(call);
    dash.CatchUp();
    dash.State().At("week").Set("collected", false);
    dash.GetAccount().Apply({{Points, -int64_t{dash.GetAccount().Count(Points)}}});
    return dash.Reply();
}

/// Makes the current week the previous one, with its points, and starts the next.
QUOR_SERVER_COMMAND(Online, "dev.add_prev_dash") {
    Dash dash(call);
    dash.CatchUp();
    Json& week = dash.State().At("week");
    dash.BeginWeek(week.At("week_num").AsInt64() + 1);
    return dash.Reply();
}

/// Moves the dash's clock on by whole days.
QUOR_SERVER_COMMAND(Online, "dev.skip_dash_day") {
    Dash dash(call);
    dash.CatchUp();
    const Json* offset = dash.State().Find("clock_offset");
    dash.State().Set("clock_offset", (offset ? offset->AsInt64() : 0) + call.Integer("days") * SecondsPerDay);
    dash.CatchUp();
    return dash.Reply();
}

/// Moves the dash's clock on by an hour, or with `show_next` to a minute before the day ends.
QUOR_SERVER_COMMAND(Online, "dev.skip_dash_hour") {
    Dash dash(call);
    dash.CatchUp();
    const Json* offset = dash.State().Find("clock_offset");
    const int64_t now = dash.Now();
    const int64_t step = call.Payload().At("show_next").AsBool() ? dash.DayEnd(dash.Today()) - 60 - now : 3600;
    dash.State().Set("clock_offset", (offset ? offset->AsInt64() : 0) + std::max<int64_t>(0, step));
    dash.CatchUp();
    return dash.Reply();
}

} // namespace server
