// Live events. The server runs the dated events of "EventScheduleData" (their moments written in UTC, London or
// Vancouver time) and the personal events of "EventSchedulePersonalData", which start for an account when their
// trigger holds and then last their rows' Pre, Main and Post durations, in seconds. An event's phase changes at each of
// its four moments, which belong to the later phase. Each events message first settles what happened since the last:
// a generator's first items at Main, and at an event's end the conversion of its leftover currency, applied once and
// reported in every later state.
//
// Triggers: AlwaysTrue and AlwaysFalse hold when their flag is set (true and false by default); And and Or combine the
// triggers they name; KeyCount compares the count of its key with its number; CampaignComplete the chapters completed;
// TimeSinceInstall and TimeSincePurchase the seconds since the account was made and since its last purchase (never
// while there was none); RealMoneySpent holds once the account has spent at least that many US dollars; IsTavorin
// when the account's flavour matches; Cheat never, for the development command schedules it. A personal event runs
// once per account, and never while the account holds its completion key.
//
// Leftover currency: at the end, every event currency that one of the event's components needs and that events may
// not share is taken back whole, and each unit gives one "Cur_Soft".

#include "apps/server/commands/events.h"

#include <algorithm>
#include <optional>

#include "apps/server/dispenser_guards.h"
#include "apps/server/dispensers.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/numeric.h"
#include "liveops/events/event_exchange_set_data.h"
#include "liveops/events/event_schedule_data.h"

namespace server {

namespace {

constexpr const char* ConvertedCurrency = "Cur_Soft";
/// Ended events stay in the state this long, so that a device that was away hears of their conversion.
constexpr int64_t EndedEventsKept = 7 * 86400;
// Depth starts at 0 and a trigger is refused once its depth exceeds this, so nine nested levels
// are evaluated. The bound also ends the recursion when And or Or rows name each other in a
// circle.
constexpr int64_t MaxTriggerDepth = 8;

// A missing member or one that is not a string reads as empty, so a number stored in the row is
// not turned into text. The reference points into the row, or at the one shared empty string, so
// it must not outlive the row it was read from.
const std::string& Text(const Json& row, std::string_view key) {
    static const std::string none;
    const Json* value = row.Find(key);
    return value && value->IsString() ? value->AsString() : none;
}

// A member that is missing, null, a string or an object gives the fallback. Numbers written as
// strings are therefore not parsed here.
int64_t Number(const Json& row, std::string_view key, int64_t fallback = 0) {
    const Json* value = row.Find(key);
    return value && !value->IsNull() && !value->IsString() && !value->IsObject() ? value->AsInt64() : fallback;
}

bool Flag(const Json& row, std::string_view key, bool fallback = false) {
    const Json* value = row.Find(key);
    return value && !value->IsNull() ? value->AsBool() : fallback;
}

// Finds the member or adds an empty object under that key. Adding one may move its siblings, so a
// reference to a sibling has to be taken again after a call that could add a member.
Json& Member(Json& parent, std::string_view key) {
    if (Json* found = parent.Find(key)) return *found;
    return parent.Set(key, Json::Object());
}

// Schedules.

struct Timing {
    // The four moments in Unix seconds. The phases are the spans between them, and the code reads
    // them as Pre <= Start <= End <= Post.
    int64_t Pre = 0;
    int64_t Start = 0;
    int64_t End = 0;
    int64_t Post = 0;
};

// Tested from the last moment backwards, so the latest one reached wins. With End at 500 and Post
// at 600, a `now` of 500 is already in the post phase and 600 gives "ends". Where two moments are
// equal, the phase between them is skipped. Before Pre the text is empty.
const char* PhaseText(const Timing& timing, int64_t now) {
    if (now >= timing.Post) return "ends";
    if (now >= timing.End) return "post phase";
    if (now >= timing.Start) return "main phase";
    if (now >= timing.Pre) return "pre phase";
    return "";
}

// Any text other than the two named zones, an empty one included, is read as UTC.
EventScheduleData::TimeZone ZoneOf(const Json& row) {
    const std::string& zone = Text(row, "TimeZone");
    if (zone == "Ldn") return EventScheduleData::TimeZone::Ldn;
    if (zone == "Van") return EventScheduleData::TimeZone::Van;
    return EventScheduleData::TimeZone::UTC;
}

// Start and End are each built from a date column and a time column, Pre and Post from a single
// one. If one of the four cannot be read there is no timing at all, and HeldEvents then leaves the
// event out.
std::optional<Timing> DatedTiming(const Json& row) {
    const EventScheduleData::TimeZone zone = ZoneOf(row);
    const auto pre = EventScheduleData::ReadUtc(zone, Text(row, "PreStart"));
    const auto start = EventScheduleData::ReadUtc(zone, Text(row, "StartDateTime"), Text(row, "StartTimeSpan"));
    const auto end = EventScheduleData::ReadUtc(zone, Text(row, "EndDateTime"), Text(row, "EndTimeSpan"));
    const auto post = EventScheduleData::ReadUtc(zone, Text(row, "PostEnd"));
    if (!pre || !start || !end || !post) return std::nullopt;
    return Timing{pre->ToUnixSeconds(), start->ToUnixSeconds(), end->ToUnixSeconds(), post->ToUnixSeconds()};
}

Json TimingJson(const Timing& timing) {
    return Json::Object({{"pre", timing.Pre}, {"start", timing.Start}, {"end", timing.End}, {"post", timing.Post}});
}

// The counterpart of TimingJson: both must use the same four names, because the schedule stored in
// the account is read back through here. A moment that is missing reads as 0.
Timing ReadTiming(const Json& json) {
    return {Number(json, "pre"), Number(json, "start"), Number(json, "end"), Number(json, "post")};
}

// The dated table is searched first, so an ID present in both tables resolves to its dated row.
const Json* ScheduleRow(const Tables& tables, std::string_view eventID) {
    if (const Json* row = tables.Find("EventScheduleData", eventID)) return row;
    return tables.Find("EventSchedulePersonalData", eventID);
}

// Triggers.

struct Purchases {
    double CashSpent = 0;
    // The newest purchase in Unix seconds; 0 stands for no purchase, and the TimeSincePurchase
    // trigger relies on that.
    int64_t LastPurchase = 0;
};

// Reads the statistics kept in the "store" state, without creating that state when it is absent.
// The last purchase is the greatest "ts" among the store items: items at 100, 900 and 400 give
// 900.
Purchases PurchasesOf(const Account& account) {
    const Json* store = account.FindState("store");
    const Json* stats = store ? store->Find("stats") : nullptr;
    if (!stats) return {};
    Purchases purchases;
    if (const Json* cash = stats->Find("cash_spent")) purchases.CashSpent = cash->AsDouble();
    if (const Json* items = stats->Find("store_items")) {
        for (const auto& [id, item] : items->Members())
            purchases.LastPurchase = std::max(purchases.LastPurchase, Number(item, "ts"));
    }
    return purchases;
}

// The account's value is on the left and the row's number on the right: "LesserThan" with value 3
// and target 5 holds. Any other condition text, the empty one included, asks for equality.
bool Compare(const std::string& condition, int64_t value, int64_t target) {
    if (condition == "GreaterThanEqual") return value >= target;
    if (condition == "GreaterThan") return value > target;
    if (condition == "LesserThan") return value < target;
    if (condition == "LesserThanEqual") return value <= target;
    return value == target;
}

int64_t ChaptersCompleted(const Account& account) {
    const Json* chapters = account.FindState("chapters");
    if (!chapters || !chapters->IsObject()) return 0;
    int64_t completed = 0;
    for (const auto& [id, chapter] : chapters->Members()) {
        if (chapter.IsObject() && Flag(chapter, "completed")) ++completed;
    }
    return completed;
}

// Evaluates one trigger row by the ending of its "$type" and calls itself for the rows that And
// and Or name. An unknown ID, an unknown kind or too deep a nesting does not hold, so a personal
// event with such a trigger does not start.
bool TriggerHolds(const Tables& tables, const Account& account, int64_t now, std::string_view triggerID, int depth) {
    const Json* row = tables.Find("EventSchedulePersonalTrgData", triggerID);
    if (!row || depth > MaxTriggerDepth) return false;
    const std::string& kind = Text(*row, "$type");
    // For the kinds that compare, Variable01 is the comparison and Variable02 the number compared
    // with; KeyCount takes its key from Variable03. The other kinds read Variable01 in their own
    // way.
    const std::string condition = Text(*row, "Variable01");
    // Shared by And and Or. Empty variables are skipped, and a row that names no trigger at all
    // gives false for both kinds, since `any` is then still false. And stops at the first trigger
    // that fails, while Or goes through all it names.
    const auto combine = [&](bool all) {
        bool any = false;
        for (const char* key : {"Variable01", "Variable02", "Variable03", "Variable04", "Variable05"}) {
            const std::string& id = Text(*row, key);
            if (id.empty()) continue;
            const bool holds = TriggerHolds(tables, account, now, id, depth + 1);
            if (all && !holds) return false;
            any |= holds;
        }
        return any;
    };
    if (kind.ends_with("_AlwaysTrue")) return Flag(*row, "Variable01", true);
    if (kind.ends_with("_AlwaysFalse")) return Flag(*row, "Variable01", false);
    if (kind.ends_with("_And")) return combine(true);
    if (kind.ends_with("_Or")) return combine(false);
    if (kind.ends_with("_KeyCount"))
        return Compare(condition, account.Count(Text(*row, "Variable03")), Number(*row, "Variable02"));
    if (kind.ends_with("_CampaignComplete"))
        return Compare(condition, ChaptersCompleted(account), Number(*row, "Variable02"));
    if (kind.ends_with("_TimeSinceInstall"))
        return Compare(condition, now - account.CreationTime, Number(*row, "Variable02"));
    if (kind.ends_with("_TimeSincePurchase")) {
        const Purchases purchases = PurchasesOf(account);
        // The test for a purchase must come first. With LastPurchase at 0 the elapsed time would
        // be the whole of `now`, and a "GreaterThan" condition would hold for an account that has
        // bought nothing.
        return purchases.LastPurchase > 0 &&
               Compare(condition, now - purchases.LastPurchase, Number(*row, "Variable02"));
    }
    if (kind.ends_with("_RealMoneySpent")) {
        // The threshold is kept as text in the row and may have a fraction, so it is parsed as a
        // double rather than read through Number.
        const double threshold = std::strtod(Text(*row, "Variable01").c_str(), nullptr);
        return PurchasesOf(account).CashSpent >= threshold;
    }
    if (kind.ends_with("_IsTavorin")) return account.IsTavorin == Flag(*row, "Variable01");
    return false;
}

/// Starts the personal events whose triggers hold, once per account.
void StartPersonalEvents(const Tables& tables, Account& account, int64_t now) {
    // An entry in "scheduled" does two jobs: it holds the event's timing, and its presence keeps
    // the event from starting a second time. It therefore stays after the event has ended.
    Json& scheduled = Member(account.State("events"), "scheduled");
    for (const Json& row : tables.Rows("EventSchedulePersonalData")) {
        const std::string& id = Text(row, "ID");
        const std::string& key = Text(row, "EventCompleteKey");
        // The cheap tests come before the trigger, which may walk through other rows and the
        // account's states.
        if (scheduled.Find(id) || (!key.empty() && account.Count(key) > 0)) continue;
        if (!TriggerHolds(tables, account, now, Text(row, "EventSchedulePersonalTrgID"), 0)) continue;
        // Each moment is the previous one plus a duration. Started at 1000 with durations 60, 3600
        // and 600, the event gets Start 1060, End 4660 and Post 5260. A missing duration counts as
        // 0 and leaves that phase empty. The result is stored, so later changes to the row's
        // durations do not move an event that has started.
        Timing timing;
        timing.Pre = now;
        timing.Start = timing.Pre + Number(row, "PreDuration");
        timing.End = timing.Start + Number(row, "MainDuration");
        timing.Post = timing.End + Number(row, "PostDuration");
        scheduled.Set(id, TimingJson(timing));
    }
}

// Components.

std::string KindOf(const Tables& tables, std::string_view componentID) {
    // The kind of a component is the name of the sheet that has its ID, which the callers use
    // again to fetch the row. The first sheet that matches wins, and an ID found in none gives an
    // empty name.
    for (const char* sheet :
         {"EventComponentChallengesData", "EventComponentExchangesData", "EventComponentItemGeneratorData"}) {
        if (tables.Find(sheet, componentID)) return sheet;
    }
    return {};
}

// Keeps the row's order and drops repeated IDs, so that a component listed twice is handled once.
// A row without the column has no components.
std::vector<std::string> ComponentsOf(const Json& row) {
    std::vector<std::string> ids;
    if (const Json* components = row.Find("ComponentIDs")) {
        for (const Json& id : components->Items()) {
            if (std::ranges::find(ids, id.AsString()) == ids.end()) ids.push_back(id.AsString());
        }
    }
    return ids;
}

// Joins three tables: the component's SetID selects the schedules, and each schedule's ID selects
// its challenges. The pointers lead into the table rows and are valid only as long as the tables
// are.
std::vector<const Json*> ChallengesOf(const Tables& tables, const Json& component) {
    std::vector<const Json*> challenges;
    for (const Json& schedule : tables.Rows("EventChallengesScheduleData")) {
        if (Text(schedule, "SetID") != Text(component, "SetID")) continue;
        for (const Json& challenge : tables.Rows("EventChallengeData")) {
            if (Text(challenge, "ScheduleID") == Text(schedule, "ID")) challenges.push_back(&challenge);
        }
    }
    return challenges;
}

/// The component's own state: challenge progress and claims, exchange counts, a generator's collection time.
Json& ComponentState(Account& account, std::string_view eventID, std::string_view componentID) {
    // The path is "components", then the event, then the component, so the same component in two
    // events keeps separate progress and counts. Each missing level is created. The reference can
    // be moved by whatever adds state to the account, so callers fetch it again after such calls.
    return Member(Member(Member(account.State("events"), "components"), eventID), componentID);
}

// A frequency set through "dev.set_event_exchange_timer" goes before the row's own. It is stored
// under the event and component IDs joined by a slash, and both places must build that key alike.
int64_t Frequency(const Account& account, const Json& component, std::string_view eventID) {
    const Json* events = account.FindState("events");
    const Json* frequencies = events ? events->Find("exchange_frequency") : nullptr;
    const Json* own = frequencies ? frequencies->Find(Concat(eventID, "/", Text(component, "ID"))) : nullptr;
    return own ? own->AsInt64() : Number(component, "ListRefreshFrequency");
}

/// Counts since the last refresh; a refresh that has come clears them.
Json ExchangeState(Account& account, const Json& component, std::string_view eventID, const Timing& timing,
                   int64_t now) {
    // The next refresh is the first multiple of the frequency after Start that lies beyond `now`.
    // With Start 1000, frequency 300 and `now` 1700, 700 / 300 gives 2 whole periods, so the
    // refresh is 1000 + 3 * 300 = 1900. At exactly 1900 it becomes 2200. Before Start the elapsed
    // time is held at 0, and without a frequency the counts last until Post.
    Json& state = ComponentState(account, eventID, Text(component, "ID"));
    const int64_t frequency = Frequency(account, component, eventID);
    int64_t refresh = timing.Post;
    if (frequency > 0) {
        const int64_t elapsed = std::max<int64_t>(now - timing.Start, 0);
        refresh = timing.Start + (elapsed / frequency + 1) * frequency;
    }
    // The stored moment identifies the period that the counts belong to. If it differs from the
    // computed one, the counts are of another period and go. That also happens when the frequency
    // is changed, or when Post moves for a component without a frequency.
    if (Number(state, "refresh_ts") != refresh) {
        state.Set("purchase_counts", Json::Object());
        state.Set("refresh_ts", refresh);
    }
    // Readers take "purchase_counts" with At, so it has to exist even when nothing was cleared
    // above. The return value is a copy, which callers may keep while they change the account.
    Member(state, "purchase_counts");
    return state;
}

Json GeneratorState(Account& account, const Json& component, std::string_view eventID, const Timing& timing,
                    int64_t now) {
    Json& state = ComponentState(account, eventID, Text(component, "ID"));
    // The first items come with the first message of the Main phase.
    if (!state.Find("next_collect_ts") && now >= timing.Start && now < timing.End) {
        // The presence of "next_collect_ts" marks the generator as started, so the initial items
        // are granted once. It is written even when there are none to grant. "added" stays in the
        // state so that every later record can report the same first items.
        Inventory added;
        if (const int64_t initial = Number(component, "InitialQuantity"); initial > 0)
            added.Increase(Text(component, "ItemID"), initial);
        account.Apply(added);
        state.Set("added", WriteInventory(added));
        // The first period counts from the message that starts the generator, not from the event's
        // Start: with a period of 60 and a first message at 1030, collection opens at 1090. A
        // period that is missing or below 1 counts as one second.
        state.Set("next_collect_ts", now + std::max<int64_t>(Number(component, "PeriodSecs", 1), 1));
    }
    // Before the generator has started, the collection time is reported as 0, which
    // "event.item_generate" takes as nothing to collect.
    return Json::Object({{"next_collect_ts", Number(state, "next_collect_ts")},
                         {"added", state.Find("added") ? state.At("added") : Json::Object()}});
}

Json ChallengeState(Account& account, const Tables& tables, const Json& component, std::string_view eventID) {
    Json& state = ComponentState(account, eventID, Text(component, "ID"));
    // Both members are created before either reference is taken. Taking `progress` first and then
    // adding "claimed" could leave it pointing at a place the member has moved from.
    Member(state, "progress");
    Member(state, "claimed");
    Json& progress = state.At("progress");
    Json& claimed = state.At("claimed");
    // Only challenges without an entry are filled in, so progress and claims survive repeated
    // calls, and a challenge added to the tables later gets its entry on the next call. Commands
    // call this before they read an entry with At.
    for (const Json* challenge : ChallengesOf(tables, component)) {
        const std::string& id = Text(*challenge, "ID");
        if (!progress.Find(id)) progress.Set(id, Number(*challenge, "InitialValue"));
        if (!claimed.Find(id)) claimed.Set(id, false);
    }
    return Json::Object({{"current_progress", progress}, {"current_claimed", claimed}});
}

// Building a record is not a plain read: it may clear exchange counts, start a generator and grant
// its first items, or add challenge entries.
Json ComponentRecord(Account& account, const Tables& tables, std::string_view eventID, std::string_view componentID,
                     const Timing& timing, int64_t now) {
    const std::string kind = KindOf(tables, componentID);
    Json state;
    if (kind == "EventComponentChallengesData") {
        state = ChallengeState(account, tables, tables.Get(kind, componentID), eventID);
    } else if (kind == "EventComponentExchangesData") {
        state = ExchangeState(account, tables.Get(kind, componentID), eventID, timing, now);
    } else if (kind == "EventComponentItemGeneratorData") {
        state = GeneratorState(account, tables.Get(kind, componentID), eventID, timing, now);
    }
    return Json::Object({{"component_id", std::string(componentID)}, {"state_json", std::move(state)}});
}

// Ends.

bool IsSharable(const Tables& tables, std::string_view currencyID) {
    // A currency without a row also gives false here, so the caller has to check separately that
    // the row exists before it treats the currency as an event's own.
    const Json* row = tables.Find("EventCurrencyData", currencyID);
    return row && Flag(*row, "Sharable");
}

std::vector<std::string> LeftoverCurrencies(const Tables& tables, const Json& row) {
    std::vector<std::string> currencies;
    // Only exchange components name currencies, so the others are passed over. Each currency is
    // listed once even when several exchanges use it: listed twice, a balance of 30 would be taken
    // and paid as 60.
    for (const std::string& componentID : ComponentsOf(row)) {
        const Json* component = tables.Find("EventComponentExchangesData", componentID);
        if (!component) continue;
        for (const char* key : {"EventCurrencyID01", "EventCurrencyID02"}) {
            const std::string& currency = Text(*component, key);
            if (!currency.empty() && tables.Find("EventCurrencyData", currency) && !IsSharable(tables, currency) &&
                std::ranges::find(currencies, currency) == currencies.end())
                currencies.push_back(currency);
        }
    }
    return currencies;
}

/// Converts an ended event's leftover currency, once; the conversion stays on record for the states that follow.
const Json& Settle(Account& account, const Tables& tables, std::string_view eventID, const Json& row) {
    // The record in "converted" is what makes the conversion happen once. It is written even if
    // nothing was held, so currency of the same kind that arrives afterwards is not taken for this
    // event.
    Json& converted = Member(account.State("events"), "converted");
    if (const Json* done = converted.Find(eventID)) return *done;
    Inventory exchange;
    int64_t units = 0;
    // All changes are gathered first and applied together. Holding 30 of one currency and 12 of
    // another gives -30, -12 and 42 of the converted currency. Balances of zero or less are left
    // alone.
    for (const std::string& currency : LeftoverCurrencies(tables, row)) {
        if (const int32_t held = account.Count(currency); held > 0) {
            exchange.Increase(currency, -int64_t{held});
            units += held;
        }
    }
    if (units > 0) exchange.Increase(ConvertedCurrency, units);
    account.Apply(exchange);
    return converted.Set(eventID, WriteInventory(exchange));
}

// The state.

struct HeldEvent {
    std::string ID;
    // Points into the tables and is not owned, so a HeldEvent must not outlive them.
    const Json* Row = nullptr;
    Timing Time;
};

// Gathers the events that the account can see, from those not yet in their Pre phase to those that
// ended within the keeping time. Personal events are started first, so one whose trigger holds now
// is already in the result. Calling this can therefore change the account.
std::vector<HeldEvent> HeldEvents(const Tables& tables, Account& account, int64_t now) {
    StartPersonalEvents(tables, account, now);
    // Copies: adding a member moves the others.
    Json& events = account.State("events");
    const Json scheduled = Member(events, "scheduled");
    const Json removed = Member(events, "removed");
    const Json expired = Member(events, "expired");
    std::vector<HeldEvent> held;
    const auto add = [&](const std::string& id, const Json& row, Timing timing) {
        // Removal goes before everything else: an event marked as removed stays out even if its
        // personal trigger schedules it again.
        if (removed.Find(id)) return;
        if (const Json* at = expired.Find(id)) {
            // Expiry pulls the moments back and keeps them in order. With moments 100, 200, 500
            // and 600, an expiry at 300 gives 100, 200, 300 and 300: the event ends at once, with
            // no Post phase. An expiry at 150 also brings Start back to 150. One later than Post
            // changes nothing.
            timing.End = std::min(timing.End, at->AsInt64());
            timing.Post = std::min(timing.Post, at->AsInt64());
            timing.Start = std::min(timing.Start, timing.End);
            timing.Pre = std::min(timing.Pre, timing.Start);
        }
        if (now >= timing.Post + EndedEventsKept) return;
        held.push_back({id, &row, timing});
    };
    for (const Json& row : tables.Rows("EventScheduleData")) {
        const std::string& id = Text(row, "ID");
        // A dated event that has also been scheduled for the account runs by the stored timing
        // alone. Without this skip it would be added twice, with two different timings.
        if (scheduled.Find(id)) continue;
        if (const std::optional<Timing> timing = DatedTiming(row)) add(id, row, *timing);
    }
    for (const auto& [id, timing] : scheduled.Members()) {
        // The stored timing outlives the table row; an entry whose row is gone is passed over.
        if (const Json* row = ScheduleRow(tables, id)) add(id, *row, ReadTiming(timing));
    }
    return held;
}

Json EventRecord(Account& account, const Tables& tables, const HeldEvent& event, int64_t now) {
    const std::string state = PhaseText(event.Time, now);
    Json components = Json::Object();
    // Currency is settled at Post and not at End, because "event.exchange" still sells during the
    // Post phase.
    const bool ended = now >= event.Time.Post;
    for (const std::string& componentID : ComponentsOf(*event.Row)) {
        components.Set(componentID, ComponentRecord(account, tables, event.ID, componentID, event.Time, now));
    }
    // Settled after the components are built, since that may add state and move what this pointer
    // refers to. From here to the reply nothing else changes the account, so the pointer stays
    // valid until it is copied.
    const Json* exchange = ended ? &Settle(account, tables, event.ID, *event.Row) : nullptr;
    // The moments are narrowed to 32 bits only for the reply, with Saturate, while the phase is
    // worked out from the full 64-bit values.
    return Json::Object({{"event_id", event.ID},
                         {"vis_data_id", Text(*event.Row, "VisData")},
                         {"state", state},
                         {"pre_ts", engine::Saturate<int32_t>(event.Time.Pre)},
                         {"start_ts", engine::Saturate<int32_t>(event.Time.Start)},
                         {"end_ts", engine::Saturate<int32_t>(event.Time.End)},
                         {"post_ts", engine::Saturate<int32_t>(event.Time.Post)},
                         {"hidden", Flag(*event.Row, "Hidden")},
                         {"components", std::move(components)},
                         {"is_exchanged", exchange != nullptr},
                         {"expiration_exchanges", exchange ? *exchange : Json::Object()}});
}

// Asking for the map does the pending work of every held event, such as starts, first items and
// conversions, so it is more than a read and repeats none of the one-time steps.
Json EventMap(Account& account, int64_t now) {
    const Tables& tables = account.GetTables();
    Json map = Json::Object();
    for (const HeldEvent& event : HeldEvents(tables, account, now))
        map.Set(event.ID, EventRecord(account, tables, event, now));
    return map;
}

/// The event, running at `now`, and its component of that kind; anything else is refused.
struct Running {
    HeldEvent Event;
    const Json* Component = nullptr;
};

/// The held event and component that the call names; refused outside Main and Post unless `anyPhase`.
Running FindRunning(Call& call, std::string_view kind, bool anyPhase = false) {
    // The event is looked up among the held ones with its expiry already applied, so an expired
    // event is refused like one that ended by itself. The checks run in order: component listed by
    // the event, component of the wanted kind, then phase, which runs from Start up to but not
    // including Post.
    Account& account = call.GetAccount();
    const std::string& eventID = call.Text("event_id");
    const std::string& componentID = call.Text("component_id");
    for (const HeldEvent& event : HeldEvents(call.GetTables(), account, call.Now())) {
        if (event.ID != eventID) continue;
        const std::vector<std::string> components = ComponentsOf(*event.Row);
        if (std::ranges::find(components, componentID) == components.end())
            throw Refusal(Concat(eventID, " has no component ", componentID));
        const Json* component = call.GetTables().Find(kind, componentID);
        if (!component) throw Refusal(Concat(componentID, " is not of the kind ", kind));
        if (!anyPhase && (call.Now() < event.Time.Start || call.Now() >= event.Time.Post))
            throw Refusal(Concat(eventID, " is not in its Main or Post phase"));
        // The held list ends with the loop, so the event is returned as a copy; its row and the
        // component still point into the tables.
        return {event, component};
    }
    throw Refusal(Concat("There is no event '", eventID, "'"));
}

Json StateReply(Account& account, int64_t now) {
    return Json::Object({{"events", EventMap(account, now)},
                         {"updated", Json::Object({{"items", Json::Object()}})},
                         {"rewards", Json::Object({{"items", Json::Object()}})}});
}

void Expire(Account& account, const std::string& eventID, int64_t now) {
    // The first expiry stands. A repeated call does not move the end to a later moment, which
    // would also lengthen the time the event is kept.
    Json& expired = Member(account.State("events"), "expired");
    if (!expired.Find(eventID)) expired.Set(eventID, now);
}

// Exchanges.

std::vector<const Json*> RefreshedSets(const Tables& tables, const Json& component) {
    // The order of the rows in the table is the order in which the shelves rotate.
    std::vector<const Json*> sets;
    for (const Json& row : tables.Rows("EventExchangeRefreshedSetData")) {
        if (Text(row, "SetID") == Text(component, "ExchangeRefreshedSetID")) sets.push_back(&row);
    }
    return sets;
}

const Json* CurrentExchange(const Tables& tables, const Json& component, const Timing& timing, int64_t frequency,
                            int64_t now, std::string_view exchangeID) {
    const std::vector<const Json*> sets = RefreshedSets(tables, component);
    if (sets.empty()) return nullptr;
    // Periods are counted as in ExchangeState, so shelves and purchase counts change at the same
    // moment. With three sets, a frequency of 300 and 1000 seconds elapsed, 3 periods have passed
    // and 3 % 3 brings back the first set. Before Start, or without a frequency, the first set is
    // used.
    const int64_t elapsed = std::max<int64_t>(now - timing.Start, 0);
    const int64_t periods = frequency > 0 ? elapsed / frequency : 0;
    const Json& current = *sets[static_cast<size_t>(periods % static_cast<int64_t>(sets.size()))];
    // Only the generated shelves sell: their rows' dispensers pay the points, and the reference rows would count
    // apart from them, past the limit.
    for (const char* key : {"EventExchangeSetDataID", "EventExchangeSpecialSetDataID"}) {
        for (const Json& exchange : tables.Rows("EventExchangeSetData")) {
            if (Text(exchange, "SetID") == Text(current, key) && Text(exchange, "ID") == exchangeID) return &exchange;
        }
    }
    // Null tells the caller that the exchange is not on the current shelves, even if it exists in
    // a set of another period.
    return nullptr;
}

} // namespace

Json EventsForLogin(const World& world, Account& account) {
    return EventMap(account, world.Now);
}

// Uses the same window as FindRunning, from Start up to Post, so the Post phase counts as running.
// Like the other lookups it may start personal events on the way.
std::vector<std::string> RunningEventsWithComponent(Account& account, int64_t now, std::string_view componentID) {
    std::vector<std::string> running;
    for (const HeldEvent& event : HeldEvents(account.GetTables(), account, now)) {
        if (now < event.Time.Start || now >= event.Time.Post) continue;
        const std::vector<std::string> components = ComponentsOf(*event.Row);
        if (std::ranges::find(components, componentID) != components.end()) running.push_back(event.ID);
    }
    return running;
}

void ExpireEvent(Account& account, const std::string& eventID, int64_t now) {
    Expire(account, eventID, now);
}

QUOR_SERVER_COMMAND(Online, "event.get_state") {
    return StateReply(call.GetAccount(), call.Now());
}

QUOR_SERVER_COMMAND(Online, "event.expire_event") {
    // Only the moment is noted here. The next state that is built finds the event past its Post
    // and converts its currency then.
    Expire(call.GetAccount(), call.Text("event_id"), call.Now());
    return Json::Object();
}

QUOR_SERVER_COMMAND(Online, "event.challenge_update") {
    Account& account = call.GetAccount();
    const Running running = FindRunning(call, "EventComponentChallengesData");
    // Fills in the entries that are missing, so that the lookup below finds every challenge of
    // this component, even if no state was asked for before.
    ChallengeState(account, call.GetTables(), *running.Component, running.Event.ID);
    Json& progress = ComponentState(account, running.Event.ID, Text(*running.Component, "ID")).At("progress");
    // Values are absolute and not increments. With a target of 10 and 4 stored, a report of 7
    // stores 7, one of 3 leaves 4, and one of 15 stores 10. An ID that this component does not
    // have is logged and skipped, and the rest still count.
    for (const auto& [challengeID, value] : call.Counts("current_progress")) {
        const Json* row = call.GetTables().Find("EventChallengeData", challengeID);
        Json* current = progress.Find(challengeID);
        if (!row || !current) {
            engine::Log::Warning(
                Concat("event.challenge_update: ", running.Event.ID, " has no challenge ", challengeID));
            continue;
        }
        // Progress only rises, and no further than the target.
        const int64_t target = Number(*row, "TargetValue", 2147483647);
        *current = std::max(current->AsInt64(), std::min<int64_t>(value, target));
    }
    return Json::Object();
}

QUOR_SERVER_COMMAND(Online, "event.challenge_claim") {
    Account& account = call.GetAccount();
    const Running running = FindRunning(call, "EventComponentChallengesData");
    const std::string& challengeID = call.Text("challenge_id");
    const Tables& tables = call.GetTables();
    const std::vector<const Json*> challenges = ChallengesOf(tables, *running.Component);
    const auto found =
        std::ranges::find_if(challenges, [&](const Json* row) { return Text(*row, "ID") == challengeID; });
    if (found == challenges.end()) throw Refusal(Concat(running.Event.ID, " has no challenge ", challengeID));
    const Json& challenge = **found;
    const Json* schedule = tables.Find("EventChallengesScheduleData", Text(challenge, "ScheduleID"));
    // The schedule's StartTime is in seconds after the event's Start: with Start 1000 and
    // StartTime 86400, claims open at 87400. They stay open through the Post phase, as FindRunning
    // allows it.
    const int64_t opens = running.Event.Time.Start + (schedule ? Number(*schedule, "StartTime") : 0);
    if (call.Now() < opens) throw Refusal(Concat("The schedule of ", challengeID, " is not open"));
    // Makes the entries that the At calls below read, and has to run before the reference to the
    // state is taken.
    ChallengeState(account, tables, *running.Component, running.Event.ID);
    Json& state = ComponentState(account, running.Event.ID, Text(*running.Component, "ID"));
    if (state.At("progress").At(challengeID).AsInt64() < Number(challenge, "TargetValue", 2147483647))
        throw Refusal(Concat(challengeID, " is not complete"));
    if (state.At("claimed").At(challengeID).AsBool()) throw Refusal(Concat(challengeID, " is claimed already"));
    state.At("claimed").Set(challengeID, true);
    // The claim is stored before the dispenser runs, which may move this feature's state.
    const Json& dispenser = tables.Get("ItemDispenserData", Text(challenge, "RewardDispenserID"));
    const Inventory changes = GrantDispenser(account, call.Now(), dispenser);
    return Json::Object({{"rewards", Json::Object({{"items", WriteInventory(changes)}})}});
}

QUOR_SERVER_COMMAND(Online, "event.exchange") {
    Account& account = call.GetAccount();
    const Running running = FindRunning(call, "EventComponentExchangesData");
    const std::string& exchangeID = call.Text("exchange_id");
    const int64_t frequency = Frequency(account, *running.Component, running.Event.ID);
    const Json* exchange =
        CurrentExchange(call.GetTables(), *running.Component, running.Event.Time, frequency, call.Now(), exchangeID);
    if (!exchange) throw Refusal(Concat(exchangeID, " is not on the shelves of ", running.Event.ID));
    // Called before the count is read, so purchases of a period that has passed are cleared first
    // and the limit applies to each refresh period. The copy stays valid while the dispenser
    // changes the account.
    const Json state = ExchangeState(account, *running.Component, running.Event.ID, running.Event.Time, call.Now());
    const Json& counts = state.At("purchase_counts");
    const int64_t count = counts.Find(exchangeID) ? counts.At(exchangeID).AsInt64() : 0;
    // A limit of 0 or none means unlimited. With a limit of 3, purchases pass at counts 0, 1 and
    // 2, and the fourth is refused.
    const int64_t limit = Number(*exchange, "ExchangeLimit");
    if (limit > 0 && count >= limit) throw Refusal(Concat(exchangeID, " has reached its limit of ", limit));
    const Json& dispenser = call.GetTables().Get("ItemDispenserData", Text(*exchange, "ItemDispenserID"));
    const Inventory changes = GrantDispenser(account, call.Now(), dispenser);
    // The dispenser may have made another feature's state, which moves this one.
    Json& stored = ComponentState(account, running.Event.ID, Text(*running.Component, "ID"));
    // The count rises only after the dispenser has run, so an exception thrown by it leaves the
    // purchase uncounted.
    stored.At("purchase_counts").Set(exchangeID, count + 1);
    return Json::Object({{"exchange_update", stored}, {"rewards", Json::Object({{"items", WriteInventory(changes)}})}});
}

// A dispenser that an exchange sells pays only through "event.exchange", which checks that its event is running and
// that the exchange is on the shelves, and keeps its limit. That holds for the generated dispensers and for the
// reference ones that the generated ones copy, which would otherwise sell their reward without a limit, at any time.
QUOR_DISPENSER_GUARD("event.exchange") {
    // Two tests are needed: generated dispensers are known by their prefix, the reference ones
    // only by an exchange row that names them.
    const bool sold = id.starts_with(EventExchangeSetDB::DispenserPrefix) ||
                      std::ranges::any_of(call.GetTables().Rows("EventExchangeSetData"), [&](const Json& exchange) {
                          return Text(exchange, "ItemDispenserID") == id;
                      });
    if (sold) throw Refusal(Concat("The dispenser '", id, "' pays only through its event's exchange"));
}

QUOR_SERVER_COMMAND(Online, "event.item_generate") {
    Account& account = call.GetAccount();
    // A device's clock trails the server's by a second or more, so its generator may ask just after the event has
    // ended: it is answered with the count as it stands.
    const Running running = FindRunning(call, "EventComponentItemGeneratorData", true);
    const Json& component = *running.Component;
    // Starts the generator if this is the first message of the Main phase. Collection then opens a
    // full period later, so the same call does not collect as well.
    GeneratorState(account, component, running.Event.ID, running.Event.Time, call.Now());
    Json& state = ComponentState(account, running.Event.ID, Text(component, "ID"));
    const std::string& itemID = Text(component, "ItemID");
    const int64_t period = std::max<int64_t>(Number(component, "PeriodSecs", 1), 1);
    int64_t next = Number(state, "next_collect_ts");
    // Items come only in Main; after it the next collection never comes.
    if (next > 0 && call.Now() >= next && call.Now() < running.Event.Time.End) {
        // Counts every period since the collection opened, including the one that opened it. With
        // `next` at 1000, a period of 60 and `now` at 1130, 130 / 60 + 1 gives 3 periods.
        const int64_t periods = (call.Now() - next) / period + 1;
        const int64_t held = account.Count(itemID);
        const int64_t max = Number(component, "Max", 1);
        // The total stops at Max but does not fall below what is held. Holding 4 with 6 due and a
        // Max of 8 gives 8; holding 12 stays at 12 and takes nothing away.
        const int64_t total = std::min(held + periods * Number(component, "Quantity", 1), std::max(max, held));
        if (total > held) account.Apply(Inventory{{itemID, engine::Saturate<int32_t>(total - held)}});
        // Moves on by whole periods, so the part of a period already waited is kept: from 1000 by
        // 3 * 60 to 1180. It moves even if the account was full, so those periods cannot be
        // collected later.
        next += periods * period;
        state.Set("next_collect_ts", next);
    }
    return Json::Object({{"updated", Json::Object({{"items", Json::Object({{itemID, account.Count(itemID)}})}})},
                         {"next_collect_ts", next}});
}

QUOR_SERVER_COMMAND(Online, "dev.cheat_add_event") {
    Account& account = call.GetAccount();
    const std::string& eventID = call.Text("event_id");
    if (!ScheduleRow(call.GetTables(), eventID)) throw Refusal(Concat("There is no event row '", eventID, "'"));
    const int64_t now = call.Now();
    // The four values are seconds counted from now, not dates.
    const Timing timing{now + call.Integer("pre_date"), now + call.Integer("sdt"), now + call.Integer("edt"),
                        now + call.Integer("post_date")};
    Json& events = account.State("events");
    // Works for dated and personal rows alike, because HeldEvents prefers the stored timing to the
    // one in a dated row.
    Member(events, "scheduled").Set(eventID, TimingJson(timing));
    // A scheduled event starts afresh.
    Member(events, "components").Remove(eventID);
    // Each leftover would spoil the new run: "converted" would make Settle return the old
    // conversion, "expired" would cut the event off at its old moment, and "removed" would keep it
    // out of the list.
    Member(events, "converted").Remove(eventID);
    Member(events, "expired").Remove(eventID);
    Member(events, "removed").Remove(eventID);
    return Json::Object({{"events", EventMap(account, now)}, {"message", "event has been successfully scheduled"}});
}

QUOR_SERVER_COMMAND(Online, "dev.remove_events") {
    Json& events = call.GetAccount().State("events");
    for (const Json& id : call.Payload().At("event_ids").Items()) {
        // The mark is needed besides dropping the schedule. A dated event would come back from its
        // row, and a personal one could be started again by its trigger. "dev.cheat_add_event"
        // lifts the mark.
        Member(events, "removed").Set(id.AsString(), true);
        Member(events, "scheduled").Remove(id.AsString());
    }
    return Json::Object();
}

QUOR_SERVER_COMMAND(Online, "dev.expire_event") {
    Expire(call.GetAccount(), call.Text("event_id"), call.Now());
    return Json::Object();
}

QUOR_SERVER_COMMAND(Online, "dev.set_event_exchange_timer") {
    Account& account = call.GetAccount();
    const Running running = FindRunning(call, "EventComponentExchangesData");
    // At least one second, since a frequency of 0 would mean no refresh at all.
    const int64_t frequency = std::max<int64_t>(call.Integer("frequency"), 1);
    Member(account.State("events"), "exchange_frequency")
        .Set(Concat(running.Event.ID, "/", Text(*running.Component, "ID")), frequency);
    // Read after the new frequency is stored, so the reply carries the refresh moment worked out
    // from it. The shelves follow the same frequency, so the set on sale may change too.
    const Json state = ExchangeState(account, *running.Component, running.Event.ID, running.Event.Time, call.Now());
    return Json::Object({{"exchange_update", state}, {"dev_modes", Json::Object({{"event_exchange", frequency}})}});
}

} // namespace server
