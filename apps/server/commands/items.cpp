#include "apps/server/command.h"
#include "apps/server/dispenser_guards.h"
#include "apps/server/dispensers.h"
#include "engine/base/format.h"
#include "engine/base/numeric.h"

namespace server {

namespace {

Json ItemsRecord(const Inventory& items) {
    return Json::Object({{"items", WriteInventory(items)}});
}

/// Uses the dispensers in order, so that each sees what the earlier ones gave. The reply holds the changes as they were
/// made, after the item limit: applying it leaves the client with the same counts.
Json UseDispensers(const Call& call, const std::vector<Json>& ids) {
    Account& account = call.GetAccount();
    const Inventory before = account.Items();
    engine::RandomGenerator random;
    Dispensers dispensers(account, call.Now(), random);

    Inventory changes;
    for (const Json& id : ids) {
        const Json& dispenser = call.GetTables().Get("ItemDispenserData", id.AsString());
        if (!dispenser.At("AllowRPC").AsBool()) {
            throw Refusal(Concat("The dispenser '", id.AsString(), "' is not open to clients"));
        }
        Inventory granted;
        for (const DispenserGuard* guard : engine::Registered<DispenserGuard>::All()) {
            guard->Check(call, id.AsString(), granted);
        }
        const Inventory cost = dispensers.Cost(dispenser);
        const Inventory rewards = dispensers.Roll(dispenser);
        account.Spend(cost);
        account.Apply(rewards);
        account.Apply(granted);
        // An item that was paid and won back keeps its entry, or the client could not show it as a reward.
        for (const auto& paid : cost) changes.try_emplace(paid.first, 0);
    }
    for (const auto& [id, count] : account.Items()) {
        if (count != before.Quantity(id)) changes.Increase(id, int64_t{count} - before.Quantity(id));
    }
    return Json::Object({{"rewards", ItemsRecord(changes)}});
}

bool CouldGenerate(const Json& generator, const Inventory& delta) {
    return generator.At("Type").AsString() == "Offline" &&
           std::ranges::all_of(delta, [&](const Inventory::Entry& entry) {
               return entry.first == generator.At("ItemID").AsString() && entry.second > 0 &&
                      entry.second <= generator.At("Max").AsInt64();
           });
}

} // namespace

QUOR_SERVER_COMMAND(Online, "item.use_dispenser") {
    return UseDispensers(call, {call.Text("dispenser_id")});
}

QUOR_SERVER_COMMAND(Online, "item.use_dispensers") {
    return UseDispensers(call, call.Payload().At("dispenser_ids").Items());
}

QUOR_SERVER_COMMAND(Online, "item.generate") {
    const std::string& id = call.Text("item_generator_id");
    const Json& generator = call.GetTables().Get("ItemGeneratorData", id);
    const std::string& itemID = generator.At("ItemID").AsString();
    const int64_t period = generator.At("PeriodSecs").AsInt64();
    if (generator.At("Type").AsString() != "Online" || period <= 0) {
        throw Refusal(Concat("The server does not run the generator '", id, "'"));
    }

    Account& account = call.GetAccount();
    int64_t& last = account.Timestamps.try_emplace(id, account.CreationTime).first.value();
    const int64_t periods = std::max<int64_t>(call.Now() - last, 0) / period;
    last += periods * period;

    const int64_t earned = engine::Saturate<int32_t>(periods) * generator.At("Quantity").AsInt64();
    const int64_t amount = std::min(earned, generator.At("Max").AsInt64() - account.Count(itemID));
    if (amount > 0) account.Apply({{itemID, engine::Saturate<int32_t>(amount)}});
    return Json::Object(
        {{"updated", ItemsRecord({{itemID, account.Count(itemID)}})}, {"next_collect_ts", last + period}});
}

// The client's clock decides these batches, and a refusal would cost the player all that was sent with one. So only
// what the generator could never give is refused, and a batch of a generator that has since been removed is dropped.
QUOR_SERVER_COMMAND(Offline, "item.generate") {
    const std::string& id = call.Text("timestamp_id");
    const Json* generator = call.GetTables().Find("ItemGeneratorData", id);
    if (!generator) return {};

    const Json* transaction = call.Payload().Find("transaction");
    const Inventory delta =
        transaction && !transaction->IsNull() ? ReadInventory(transaction->At("delta")) : Inventory();
    if (!CouldGenerate(*generator, delta)) throw Refusal(Concat("The generator '", id, "' cannot have given that"));

    call.GetAccount().Apply(delta);
    call.GetAccount().Timestamps[id] = call.Integer("last_period_claimed_ts");
    return {};
}

} // namespace server
