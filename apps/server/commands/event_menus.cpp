// What the menus of live events leave to the server: the best-run tokens of event milestones, derived here from each
// run, and the piggy banks, paid inside the purchase that buys them. The milestones' rungs are guarded with the other
// milestone dispensers (milestones.cpp), and the runs-started tokens are claimed through "item.add_tokens", which
// takes them because the token catalog lists the event tokens.

#include "apps/server/commands/event_menus.h"

#include <algorithm>

#include "apps/server/commands/events.h"
#include "engine/base/format.h"
#include "engine/base/numeric.h"

namespace server {

namespace {

constexpr std::string_view BestRunPrefix = "EVTK_HighScore_";

} // namespace

void DeriveEventBestRuns(const Tables& tables, const Account& account, Inventory& delta) {
    for (auto entry = delta.begin(); entry != delta.end();) {
        entry = entry->first.starts_with(BestRunPrefix) ? delta.erase(entry) : std::next(entry);
    }
    for (const Json& milestone : tables.Rows("EventComponentMilestoneData")) {
        const int32_t run = delta.Quantity(milestone.At("PointsID").AsString());
        const std::string token = Concat(BestRunPrefix, milestone.At("ID").AsString());
        const int32_t best = account.Count(token);
        if (run > best) delta.Increase(token, int64_t{run} - best);
    }
}

bool IsBestRunToken(std::string_view itemID) {
    return itemID.starts_with(BestRunPrefix);
}

bool PayPiggyBanks(Call& call, const std::string& storeItemID) {
    Account& account = call.GetAccount();
    bool paid = false;
    for (const Json& bank : call.GetTables().Rows("EventComponentPiggyBankData")) {
        if (bank.At("StoreItemID").AsString() != storeItemID) continue;
        const Json& exchange = call.GetTables().Get("ExchangeItemData", bank.At("ExchangeItemID").AsString());
        const std::string& in = exchange.At("InItemID").AsString();
        const std::string& out = exchange.At("OutItemID").AsString();
        const int64_t capacity = exchange.At("MaxInAmount").AsInt64();
        for (const std::string& eventID : RunningEventsWithComponent(account, call.Now(), bank.At("ID").AsString())) {
            const int64_t held = account.Count(in);
            const int32_t taken = engine::Saturate<int32_t>(capacity > 0 ? std::min(held, capacity) : held);
            if (taken > 0) {
                account.Spend({{in, taken}});
                account.Apply({{out, engine::DecimalRatio(exchange.At("InToOutRatio").AsDouble()).FloorTimes(taken)}});
            }
            ExpireEvent(account, eventID, call.Now());
            paid = true;
        }
    }
    return paid;
}

} // namespace server
