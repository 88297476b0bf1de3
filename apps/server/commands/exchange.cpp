#include "apps/server/command.h"
#include "engine/base/format.h"
#include "engine/base/numeric.h"

namespace server {

// The client asks for a row and a quantity of its in item; what comes out is decided here, from the row. A quantity of
// 0 or less is refused (the -1 that a purchase-driven exchange may send has no meaning yet), as is one above the row's
// `MaxInAmount` when that is set, one above what is held, and one that would give nothing. The ratio is read as the
// decimal it was written as, so 10 at 0.7 gives 7. The row's exchange key is not used.
QUOR_SERVER_COMMAND(Online, "item.exchange") {
    const std::string& id = call.Text("exchange_id");
    const int64_t quantity = call.Integer("qty");
    const Json& row = call.GetTables().Get("ExchangeItemData", id);
    const std::string& in = row.At("InItemID").AsString();
    const std::string& out = row.At("OutItemID").AsString();
    const int64_t maxIn = row.At("MaxInAmount").AsInt64();

    if (quantity <= 0) throw Refusal(Concat("An exchange of ", quantity, " ", in, " is not possible"));
    if (maxIn > 0 && quantity > maxIn) {
        throw Refusal(Concat("The exchange '", id, "' takes at most ", maxIn, " ", in, ", not ", quantity));
    }
    const int32_t given = engine::DecimalRatio(row.At("InToOutRatio").AsDouble()).FloorTimes(quantity);
    if (given <= 0) throw Refusal(Concat(quantity, " ", in, " give no ", out, " in the exchange '", id, "'"));

    Account& account = call.GetAccount();
    const Inventory before = account.Items();
    account.Spend({{in, engine::Saturate<int32_t>(quantity)}});
    account.Apply({{out, given}});

    Inventory changes;
    for (const std::string& item : {in, out}) {
        changes.Increase(item, int64_t{account.Count(item)} - before.Quantity(item));
    }
    return Json::Object({{"rewards", Json::Object({{"items", WriteInventory(changes)}})}});
}

} // namespace server
