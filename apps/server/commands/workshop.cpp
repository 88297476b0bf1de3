#include <cmath>

#include "apps/server/command.h"
#include "apps/server/dispensers.h"
#include "engine/base/format.h"
#include "engine/base/numeric.h"

namespace server {

// The workshop of an account runs on the server's clock from its first request. Cycle n (from 1) has the statuses of
// the "WorkshopCycleData" rows whose CycleIndex is its place in its set of six, 1 to 6, in the rows' order; it lasts
// (the sum of Speed of the statuses other than "Online", or 1) x (the sum of Speed of "Online", or 1) x the
// BaseCycleTime of level 1 of "WorkshopLevelData". Set s works towards the "WorkshopRewardData" row (s - 1) modulo the
// row count: its ID is the gear group, and each cycle of the set makes the first item that one roll of the row's
// dispenser gives. Each end of a cycle adds one of that item to what waits to be collected.
namespace {

constexpr const char* Feature = "workshop";
constexpr int32_t Level = 1;
constexpr int32_t CyclesPerSet = 6;

struct Cycle {
    OrderedMap<std::string, std::string> Statuses;
    int64_t Seconds = 0;
    std::string RewardID;
    std::string NextItem;
};

double SpeedOf(const Tables& tables, const std::string& status) {
    const Json* row = tables.Find("WorkshopStatusData", status);
    return row ? row->At("Speed").AsDouble() : 0;
}

/// The first item that one roll of the reward row's dispenser gives.
std::string ItemOf(const Call& call, const Json& reward) {
    engine::RandomGenerator random;
    Dispensers dispensers(call.GetAccount(), call.Now(), random);
    const Inventory made =
        dispensers.Roll(call.GetTables().Get("ItemDispenserData", reward.At("RewardDispenserID").AsString()));
    if (made.empty()) throw Refusal(Concat("The workshop's reward '", reward.At("ID").AsString(), "' makes nothing"));
    return made.begin()->first;
}

const Json* FirstGearOfGroup(const Tables& tables, std::string_view group) {
    for (const Json& row : tables.Rows("GearData")) {
        if (row.At("GroupID").AsString() == group) return &row;
    }
    return nullptr;
}

Cycle DescribeCycle(const Call& call, int64_t number) {
    const Tables& tables = call.GetTables();
    Cycle cycle;
    const int64_t place = (number - 1) % CyclesPerSet + 1;
    double online = 0;
    double other = 0;
    for (const Json& row : tables.Rows("WorkshopCycleData")) {
        if (row.At("CycleIndex").AsInt64() != place) continue;
        const std::string& status = row.At("Status").AsString();
        cycle.Statuses.insert_or_assign(std::to_string(cycle.Statuses.size()), status);
        (status == "Online" ? online : other) += SpeedOf(tables, status);
    }
    const double base = tables.Get("WorkshopLevelData", std::to_string(Level)).At("BaseCycleTime").AsDouble();
    const double seconds = (other == 0 ? 1 : other) * (online == 0 ? 1 : online) * base;
    cycle.Seconds = std::max<int64_t>(1, engine::Saturate<int64_t>(std::ceil(seconds)));

    const std::vector<Json>& rewards = tables.Rows("WorkshopRewardData");
    if (rewards.empty()) throw Refusal("The workshop has no rewards");
    const int64_t set = (number - 1) / CyclesPerSet;
    const Json& reward = rewards[static_cast<size_t>(set % static_cast<int64_t>(rewards.size()))];
    cycle.RewardID = reward.At("ID").AsString();
    cycle.NextItem = ItemOf(call, reward);
    return cycle;
}

Json StatusList(const OrderedMap<std::string, std::string>& statuses) {
    Json list = Json::Object();
    for (const auto& [key, status] : statuses) list.Set(key, status);
    return list;
}

/// Starts cycle `number` now, keeping what waits to be collected.
void BeginCycle(const Call& call, Json& state, int64_t number, int64_t start) {
    const Cycle cycle = DescribeCycle(call, number);
    state.Set("cycle", number);
    state.Set("end", start + cycle.Seconds);
    state.Set("statuses", StatusList(cycle.Statuses));
    state.Set("reward", cycle.RewardID);
    state.Set("next", cycle.NextItem);
    if (!state.Find("items")) state.Set("items", Json::Object());
}

/// Brings the workshop up to the server's clock: every cycle that has ended adds its item.
Json& CurrentState(const Call& call) {
    Json& state = call.GetAccount().State(Feature);
    if (!state.Find("cycle")) BeginCycle(call, state, 1, call.Now());
    // A clock moved far ahead runs through at most this many cycles in one request.
    for (int guard = 0; guard < 10000 && state.At("end").AsInt64() <= call.Now(); ++guard) {
        Inventory items = ReadInventory(state.At("items"));
        items.Increase(state.At("next").AsString(), 1);
        state.Set("items", WriteInventory(items));
        BeginCycle(call, state, state.At("cycle").AsInt64() + 1, state.At("end").AsInt64());
    }
    return state;
}

Json Info(const Json& state) {
    return Json::Object({
        {"reward_id", state.At("reward")},
        {"status_list", state.At("statuses")},
        {"current_cycle", state.At("cycle")},
        {"next_item_ts", state.At("end")},
        {"next_item_id", state.At("next")},
        {"current_item_ids", state.At("items")},
        {"level", Level},
    });
}

/// Each row of "WorkshopRewardData" is as likely. A row's type is the "Slot" of its group's common gear in "GearData"
/// when the server has that sheet, else the row's ID.
Json Probabilities(const Tables& tables) {
    const std::vector<Json>& rewards = tables.Rows("WorkshopRewardData");
    OrderedMap<std::string, int64_t> counts;
    for (const Json& row : rewards) {
        const std::string& id = row.At("ID").AsString();
        const Json* gear = tables.Find("GearData", id + "_C");
        const Json* slot = gear ? gear->Find("Slot") : nullptr;
        ++counts[slot ? slot->AsString() : id];
    }
    Json odds = Json::Object();
    for (const auto& [type, count] : counts) {
        const double percent = 100.0 * static_cast<double>(count) / static_cast<double>(rewards.size());
        odds.Set(type, engine::ToString(std::round(percent * 10) / 10));
    }
    return odds;
}

} // namespace

QUOR_SERVER_COMMAND(Online, "workshop.get_info") {
    return Json::Object({{"workshop_info", Info(CurrentState(call))}});
}

QUOR_SERVER_COMMAND(Online, "workshop.get_probability") {
    return Json::Object({{"workshop_probability", Probabilities(call.GetTables())}});
}

QUOR_SERVER_COMMAND(Online, "workshop.claim") {
    Account& account = call.GetAccount();
    if (account.Count("FtTk_Workshop") < 1) throw Refusal("The workshop is not open to this account");
    Json& state = CurrentState(call);
    const Inventory items = ReadInventory(state.At("items"));
    const Inventory before = account.Items();
    account.Apply(items);
    state.Set("items", Json::Object());
    // What the item limit let through, so that the client that applies it holds what the server holds.
    Inventory changes;
    for (const auto& [id, count] : items) changes.Increase(id, int64_t{account.Count(id)} - before.Quantity(id));
    return Json::Object(
        {{"rewards", Json::Object({{"items", WriteInventory(changes)}})}, {"workshop_info", Info(state)}});
}

// Only a development server answers these two (see protocol.cpp).

/// Starts that cycle now; what waits to be collected stays.
QUOR_SERVER_COMMAND(Online, "dev.set_workshop_cycle") {
    const int64_t cycle = call.Integer("cycle");
    if (cycle < 1) throw Refusal(Concat("There is no workshop cycle ", cycle));
    Json& state = CurrentState(call);
    BeginCycle(call, state, cycle, call.Now());
    return Json::Object({{"workshop_info", Info(state)}});
}

/// Works towards that reward row for the rest of the cycle, and puts that many of its item among what waits.
/// The cheat page names a gear group, which stands for the group's first gear row.
QUOR_SERVER_COMMAND(Online, "dev.set_workshop_reward") {
    const std::string& rewardID = call.Text("reward_id");
    const int64_t amount = call.Integer("reward_amount");
    if (amount < 1) throw Refusal(Concat("A workshop reward of ", amount, " is not possible"));
    const Json* reward = call.GetTables().Find("WorkshopRewardData", rewardID);
    const Json* gear = reward ? nullptr : FirstGearOfGroup(call.GetTables(), rewardID);
    if (!reward && !gear) throw Refusal(Concat("There is no workshop reward or gear group '", rewardID, "'"));
    Json& state = CurrentState(call);
    const std::string item = reward ? ItemOf(call, *reward) : gear->At("ID").AsString();
    state.Set("reward", rewardID);
    state.Set("next", item);
    Inventory items = ReadInventory(state.At("items"));
    items.Increase(item, amount);
    state.Set("items", WriteInventory(items));
    return Json::Object({{"workshop_info", Info(state)}});
}

} // namespace server
