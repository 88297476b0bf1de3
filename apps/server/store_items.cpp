/*
 * Works out, from the content tables, the account's state and the world's present time, what each
 * store item is for one account and whether it can be bought. Record joins the sale flag, the
 * period, the purchase count and the requirement into one Json. CheckPurchasable judges that
 * record and RecordPurchase counts on from it, so a purchase takes the three in this order with
 * the same record. Counters and spending live in the account's "store" state, which Record may
 * change even when nothing is bought. Nothing here saves the account.
 */
#include "apps/server/store_items.h"

#include <array>
#include <cmath>

#include "apps/server/controls.h"
#include "engine/base/date_time.h"
#include "engine/base/format.h"
#include "engine/base/numeric.h"
#include "engine/base/strings.h"

namespace server {

namespace {

constexpr int64_t MinuteSeconds = 60;
// Long enough for a schedule that matches every week, with a day to spare; a match three weeks
// ahead is not found.
constexpr int64_t CronSearchMinutes = 8 * 24 * 60;
constexpr int MaxRequirementDepth = 16;

/// One field of a cron expression as the set of values it allows.
bool ParseCronField(std::string_view text, int low, int high, std::vector<bool>& allowed) {
    // Values index the vector directly, so it has high + 1 places and those below low stay false.
    // The weekday field has 8, which Matches needs to read place 7.
    allowed.assign(static_cast<size_t>(high + 1), false);
    for (const std::string& part : engine::Split(text, ',')) {
        std::string_view range = part;
        int step = 1;
        if (const size_t slash = range.find('/'); slash != range.npos) {
            // With a step below 1 the filling loop would not advance towards its end.
            if (!engine::TryParse(range.substr(slash + 1), step) || step < 1) return false;
            range = range.substr(0, slash);
        }
        int from = low;
        int to = high;
        if (range != "*") {
            const size_t dash = range.find('-');
            if (!engine::TryParse(range.substr(0, dash), from)) return false;
            to = from;
            if (dash != range.npos && !engine::TryParse(range.substr(dash + 1), to)) return false;
        }
        // Has to come before the loop, which uses these values as indices.
        if (from < low || to > high || from > to) return false;
        for (int value = from; value <= to; value += step) allowed[static_cast<size_t>(value)] = true;
    }
    return true;
}

// Holds the fields in the order minute, hour, day of the month, month, weekday. ParseCron must
// have succeeded before Matches is called, since the vectors start empty and are indexed without a
// check.
struct Cron {
    std::array<std::vector<bool>, 5> Fields;
    bool DayOfMonthAny = true;
    bool DayOfWeekAny = true;

    bool Matches(int64_t minuteStart) const {
        const DateTime time = DateTime::FromUnixSeconds(minuteStart);
        const bool dayOfMonth = Fields[2][static_cast<size_t>(time.Day())];
        const int weekday = static_cast<int>(time.GetDayOfWeek());
        // Sunday may be written as 0 or as 7.
        const bool dayOfWeek = Fields[4][static_cast<size_t>(weekday)] || (weekday == 0 && Fields[4][7]);
        // As in cron, two restricted day fields are either one.
        const bool day = DayOfMonthAny || DayOfWeekAny ? dayOfMonth && dayOfWeek : dayOfMonth || dayOfWeek;
        return Fields[0][static_cast<size_t>(time.Minute())] && Fields[1][static_cast<size_t>(time.Hour())] && day &&
               Fields[3][static_cast<size_t>(time.Month())];
    }
};

bool ParseCron(const std::string& expression, Cron& cron) {
    const std::vector<std::string> parts = engine::Split(expression, ' ', engine::SplitOptions::RemoveEmpty);
    constexpr std::array<std::pair<int, int>, 5> limits{{{0, 59}, {0, 23}, {1, 31}, {1, 12}, {0, 7}}};
    if (parts.size() != limits.size()) return false;
    for (size_t i = 0; i < limits.size(); ++i) {
        if (!ParseCronField(parts[i], limits[i].first, limits[i].second, cron.Fields[i])) return false;
    }
    cron.DayOfMonthAny = parts[2] == "*";
    cron.DayOfWeekAny = parts[4] == "*";
    return true;
}

// An operator other than these five gives false, not a Refusal.
bool Compare(int64_t left, const std::string& op, int64_t right) {
    if (op == "Equal") return left == right;
    if (op == "GreaterThanEqual") return left >= right;
    if (op == "GreaterThan") return left > right;
    if (op == "LesserThan") return left < right;
    if (op == "LesserThanEqual") return left <= right;
    return false;
}

// A missing or null field reads as 0, which callers take as no limit, no cooldown or not yet
// triggered.
int64_t Int(const Json& row, std::string_view key) {
    const Json* value = row.Find(key);
    return value && !value->IsNull() ? value->AsInt64() : 0;
}

// The reference points into the row or to one shared empty string that outlives the call, so a
// missing field reads like an empty one.
const std::string& Text(const Json& row, std::string_view key) {
    static const std::string none;
    const Json* value = row.Find(key);
    return value && value->IsString() ? value->AsString() : none;
}

} // namespace

// Tries whole minutes, first back from the present over the length of one period, then ahead. With
// now at 1000 and a duration of 120 it tries 960 and 900, as 900 + 120 still reaches 1000, and
// stops before 840. Where periods overlap, the latest start wins. True can also mean a period
// still to come, so callers compare start with now.
bool CronPeriod(const std::string& expression, int64_t duration, int64_t now, int64_t& start, int64_t& end) {
    start = end = 0;
    Cron cron;
    if (duration <= 0 || !ParseCron(expression, cron)) return false;
    // The second remainder rounds down for negative times too: -10 becomes -60, where a plain
    // remainder would give 0.
    const int64_t thisMinute = now - (now % MinuteSeconds + MinuteSeconds) % MinuteSeconds;
    // The latest match whose period still holds the present, else the first one ahead.
    for (int64_t minute = thisMinute; minute + duration >= now; minute -= MinuteSeconds) {
        if (cron.Matches(minute)) {
            start = minute;
            end = minute + duration;
            return true;
        }
    }
    // Starts at 1, because thisMinute was either tried above or its period is already over.
    for (int64_t step = 1; step <= CronSearchMinutes; ++step) {
        const int64_t minute = thisMinute + step * MinuteSeconds;
        if (cron.Matches(minute)) {
            start = minute;
            end = minute + duration;
            return true;
        }
    }
    return false;
}

// Creates the missing levels on first use, so callers can write at once. "purchases" counts within
// the period whose start is kept in "period"; "triggered" is when a Trigger requirement first
// held, and 0 before that.
Json& StoreItems::ItemState(const std::string& id) {
    Json& store = m_Account.State("store");
    if (!store.Find("items")) store.Set("items", Json::Object());
    Json& items = *store.Find("items");
    if (!items.Find(id)) items.Set(id, Json::Object({{"purchases", 0}, {"period", 0}, {"triggered", 0}}));
    return *items.Find(id);
}

// A row without a sale dispenser is not on sale, whatever its schedule or the operator's list
// says. A SaleCronID decides alone; the operator's list is read only without one.
bool StoreItems::IsOnSale(const Json& row) const {
    if (Text(row, "SaleItemDispenserID").empty()) return false;
    if (const std::string& cronID = Text(row, "SaleCronID"); !cronID.empty()) {
        const Json* cron = m_Account.GetTables().Find("CronData", cronID);
        int64_t start = 0, end = 0;
        const int64_t now = m_World.Now;
        return cron && CronPeriod(Text(*cron, "Expression"), Int(*cron, "Duration"), now, start, end) && start <= now &&
               now <= end;
    }
    return std::ranges::find(m_World.Operator.StoreOnSale, Text(row, "ID")) != m_World.Operator.StoreOnSale.end();
}

// The first source that applies decides: a schedule, then a trigger, then a refreshing limit. A
// schedule ID that the tables lack passes on to the next source, but a schedule with no match in
// reach leaves 0 and 0.
StoreItems::Period StoreItems::PeriodOf(const Json& row, bool onSale) {
    const std::string& id = Text(row, "ID");
    const int64_t now = m_World.Now;
    Period period;
    const std::string& cronID = Text(row, onSale && !Text(row, "SaleCronID").empty() ? "SaleCronID" : "CronID");
    if (const Json* cron = cronID.empty() ? nullptr : m_Account.GetTables().Find("CronData", cronID)) {
        CronPeriod(Text(*cron, "Expression"), Int(*cron, "Duration"), now, period.Start, period.End);
    } else if (Text(row, "RequirementType") == "Trigger") {
        Json& state = ItemState(id);
        // Written once and not cleared in this class, so the window does not move when the
        // requirement stops holding and holds again.
        if (Int(state, "triggered") == 0 && MeetsRequirement(Text(row, "RequirementID"))) state.Set("triggered", now);
        if (const int64_t triggered = Int(state, "triggered"); triggered > 0) {
            period.Start = triggered;
            period.End = triggered + engine::RoundToInt(row.At("TriggerDuration").AsDouble());
        }
    } else if (const int64_t slice = Int(row, "LimitRefreshPeriod"); slice > 0 && Int(row, "PurchaseLimit") > 0) {
        // A slice of 86400 at the time 200000 runs from 172800 to 259200.
        period.Start = now - (now % slice);
        period.End = period.Start + slice;
    }
    return period;
}

Json StoreItems::Record(const Json& row) {
    const std::string& id = Text(row, "ID");
    const bool onSale = IsOnSale(row);
    const Period period = PeriodOf(row, onSale);
    Json& state = ItemState(id);
    // Purchases count within one period; a new period, or a new slice of a refreshing limit, starts again at 0.
    if (Int(state, "period") != period.Start) {
        // This happens as soon as CronPeriod moves on to the next period, even before that one
        // opens. An item that never has a period keeps the start 0 it was created with, so its
        // count runs on and its limit is for the account's lifetime.
        state.Set("period", period.Start);
        state.Set("purchases", 0);
    }
    const std::string& requirement = Text(row, "RequirementID");
    // An entry for the item under "bypassed" stands in for its requirement, which is then not
    // evaluated here.
    const bool bypassed = [&] {
        const Json* bypass = m_Account.State("store").Find("bypassed");
        return bypass && bypass->Find(id);
    }();
    return Json::Object({{"start", period.Start},
                         {"end", period.End},
                         {"purchases", Int(state, "purchases")},
                         {"on_sale", onSale},
                         {"available", true},
                         {"reqs_met", bypassed || requirement.empty() || MeetsRequirement(requirement)},
                         {"req_id", requirement}});
}

// Each Record may reset a count or start a trigger, so listing the store can change the account. A
// Refusal from one row's requirement ends the whole list.
Json StoreItems::AllRecords() {
    Json records = Json::Object();
    for (const Json& row : m_Account.GetTables().Rows("StoreItemData")) {
        if (row.At("IsEnabled").AsBool()) records.Set(row.At("ID").AsString(), Record(row));
    }
    return records;
}

// Without saved stats the result still has all three members, so callers can read them with At.
Json StoreItems::PurchaseStats() const {
    const Json* stats = m_Account.FindState("store") ? m_Account.FindState("store")->Find("stats") : nullptr;
    if (stats) return *stats;
    return Json::Object({{"last_spent", 0.0}, {"cash_spent", 0.0}, {"store_items", Json::Object()}});
}

// The first failed check throws; a plain return means that the purchase may go on. Take the record
// fresh from Record for the same row, as its count and period are used as they stand.
void StoreItems::CheckPurchasable(const Json& row, const Json& record) const {
    const std::string& id = Text(row, "ID");
    const int64_t now = m_World.Now;
    if (!row.At("IsEnabled").AsBool() || !record.At("available").AsBool())
        throw Refusal(Concat("The store item '", id, "' is not on offer"));
    if (!record.At("reqs_met").AsBool())
        throw Refusal(Concat("The account does not meet the requirements of '", id, "'"));
    const int64_t limit = Int(row, "PurchaseLimit");
    if (limit > 0 && record.At("purchases").AsInt64() >= limit)
        throw Refusal(Concat("The store item '", id, "' has reached its limit of ", limit));
    const int64_t start = record.At("start").AsInt64();
    const int64_t end = record.At("end").AsInt64();
    // A row with a CronID counts as scheduled even when its period is 0 and 0, so a schedule with
    // no match in reach refuses the purchase instead of leaving the item open. For other rows 0
    // and 0 means no time limit.
    const bool scheduled = !Text(row, "CronID").empty() || (start > 0 && end > 0);
    if (scheduled && !(start <= now && now <= end))
        throw Refusal(Concat("The store item '", id, "' is outside its period"));
    // The last second still refuses: bought at 1000 with a cooldown of 60, the item can be bought
    // again from 1061.
    const int64_t cooldown = Int(row, "CoolDownDuration");
    // Kept in a local because "latest" points into it.
    const Json stats = PurchaseStats();
    if (const Json* latest = stats.At("store_items").Find(id);
        cooldown > 0 && latest && now <= Int(*latest, "ts") + cooldown)
        throw Refusal(Concat("The store item '", id, "' is cooling down"));
}

// The new count is the record's plus one, so each purchase needs a record of its own: two calls
// with a record at 3 both leave 4. The period's start is not written here, as Record has stored
// it.
void StoreItems::RecordPurchase(const Json& row, const Json& record, double usdSpent) {
    const std::string& id = Text(row, "ID");
    Json& state = ItemState(id);
    state.Set("purchases", record.At("purchases").AsInt64() + 1);
    Json stats = PurchaseStats();
    // Changes made through this reference land in stats, which goes back to the account as a whole
    // at the end.
    Json& items = stats.Set("store_items", stats.At("store_items"));
    const Json* latest = items.Find(id);
    items.Set(id, Json::Object({{"ts", m_World.Now}, {"qty", (latest ? Int(*latest, "qty") : 0) + 1}}));
    // A purchase without a dollar amount still gets its time and quantity, but leaves the last
    // payment and the total alone.
    if (usdSpent > 0) {
        stats.Set("last_spent", usdSpent);
        stats.Set("cash_spent", stats.At("cash_spent").AsDouble() + usdSpent);
    }
    m_Account.State("store").Set("stats", std::move(stats));
}

bool StoreItems::MeetsRequirement(const std::string& id) const {
    return MeetsGroupOrRow(id, 0);
}

// An ID is taken as a group first, and as a single row only when no row has it as GroupID. Every
// row of a group must hold, and an ID that matches neither is not met.
bool StoreItems::MeetsGroupOrRow(const std::string& id, int depth) const {
    if (depth > MaxRequirementDepth) throw Refusal(Concat("The store requirement '", id, "' refers to itself"));
    bool any = false;
    for (const Json& row : m_Account.GetTables().Rows("StoreItemRequirementData")) {
        if (Text(row, "GroupID") != id) continue;
        any = true;
        if (!MeetsRow(row, depth)) return false;
    }
    if (any) return true;
    const Json* row = m_Account.GetTables().Find("StoreItemRequirementData", id);
    return row && MeetsRow(*row, depth);
}

bool StoreItems::MeetsRow(const Json& requirement, int depth) const {
    // "StoreItemRequirementDataPlayerLevel" becomes "PlayerLevel". The prefix is cut by length and
    // not compared; a shorter $type makes substr throw std::out_of_range.
    const std::string kind = Text(requirement, "$type").substr(std::string_view("StoreItemRequirementData").size());
    const int64_t now = m_World.Now;
    const Json stats = PurchaseStats();
    // Both ends are included. A missing maximum reads as 0 through Int, so it shuts out every
    // positive value instead of leaving the range open.
    const auto inRange = [](int64_t value, int64_t min, int64_t max) { return min <= value && value <= max; };
    if (kind == "AlwaysTrue") return true;
    if (kind == "AlwaysFalse") return false;
    if (kind == "ChapterComplete") {
        const Json* chapters = m_Account.FindState("chapters");
        // Progress is the number of entries under "chapters", and 0 for an account without that
        // state.
        const int64_t reached = chapters ? engine::CountOf(chapters->Members()) : 0;
        return inRange(reached, Int(requirement, "MinChapter"), Int(requirement, "MaxChapter"));
    }
    if (kind == "GroupReference") return MeetsGroupOrRow(Text(requirement, "GroupRefID"), depth + 1);
    if (kind == "RowReference") {
        const Json* row = m_Account.GetTables().Find("StoreItemRequirementData", Text(requirement, "RowRefID"));
        return row && MeetsRow(*row, depth + 1);
    }
    if (kind == "HasKeyCount")
        return Compare(m_Account.Count(Text(requirement, "Key")), Text(requirement, "Operator"),
                       Int(requirement, "Quantity"));
    if (kind == "IsTavorin") return m_Account.IsTavorin == requirement.At("Value").AsBool();
    if (kind == "Location") {
        // The country code that the device sent with its last login.
        const Json* store = m_Account.FindState("store");
        // With no country stored, the requirement is not met.
        const Json* country = store ? store->Find("country") : nullptr;
        return country && engine::EqualsIgnoreCase(country->AsString(), Text(requirement, "CountryCode"));
    }
    if (kind == "PlayerLevel")
        return inRange(m_Account.Count("Account_Level"), Int(requirement, "MinLevel"), Int(requirement, "MaxLevel"));
    if (kind == "TimeSinceInstall")
        return inRange(now - m_Account.CreationTime, Int(requirement, "MinSeconds"), Int(requirement, "MaxSeconds"));
    if (kind == "TimeSincePurchase") {
        // The latest purchase of any item counts, and an account that has bought nothing meets the
        // requirement.
        int64_t latest = 0;
        for (const auto& entry : stats.At("store_items").Members()) latest = std::max(latest, Int(entry.second, "ts"));
        return latest == 0 || now - latest >= Int(requirement, "MinSeconds");
    }
    // The server keeps no record of the last session or battle, so these count from the account's creation.
    if (kind == "TimeSinceActive" || kind == "TimeSinceBattled")
        return now - m_Account.CreationTime >= Int(requirement, "MinSeconds");
    if (kind == "USDSpent") {
        // Spending keeps its cents while the bounds are whole numbers, so 9.99 does not reach a
        // MinSpend of 10.
        const double spent = stats.At("cash_spent").AsDouble();
        return Int(requirement, "MinSpend") <= spent && spent <= Int(requirement, "MaxSpend");
    }
    // Throws instead of answering false, so a kind that is not handled above does not pass for an
    // unmet requirement.
    throw Refusal(Concat("The store requirement kind '", kind, "' is unknown"));
}

} // namespace server
