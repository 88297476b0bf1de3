/*
 * Keeps a running total for each account property out of the counts that clients report, and reads
 * the totals back. An update adds to what is stored with the account; a read gives the stored
 * total as it is and again held within the row's bounds. Both go by the sheet, so a property that
 * is not enabled there is neither added to nor shown.
 */
#include <cmath>

#include "apps/server/command.h"
#include "engine/base/format.h"

namespace server {
namespace {

constexpr std::string_view Sheet = "AccountPropertyData";
constexpr std::string_view Feature = "properties";
/// Clients read the totals as floats.
constexpr double MaxTotal = std::numeric_limits<float>::max();

bool IsEnabled(const Json* row) {
    return row && row->At("IsEnabled").AsBool();
}

double TotalOf(Account& account, std::string_view id) {
    const Json* total = account.State(Feature).Find(id);
    return total ? total->AsDouble() : 0.0;
}

} // namespace

QUOR_SERVER_COMMAND(Online, "user.update_properties") {
    Account& account = call.GetAccount();
    for (const auto& [id, reported] : call.Payload().At("properties").Members()) {
        const double count = reported.AsDouble();
        // This comes before the row is looked up, so a bad count refuses the request even for an
        // unknown or disabled property, while a good count for one is passed over without an
        // error.
        if (!std::isfinite(count) || count < 0) throw Refusal(Concat("'", id, "' is not a count"));
        if (IsEnabled(call.GetTables().Find(Sheet, id)))
            account.State(Feature).Set(id, std::min(TotalOf(account, id) + count, MaxTotal));
    }
    return {};
}

QUOR_SERVER_COMMAND(Online, "user.get_properties") {
    Json bounded = Json::Object();
    Json raw = Json::Object();
    for (const Json& row : call.GetTables().Rows(Sheet)) {
        if (!IsEnabled(&row)) continue;
        const std::string& id = row.At("ID").AsString();
        const double total = TotalOf(call.GetAccount(), id);
        raw.Set(id, total);
        // The maximum is applied last and so wins over the baseline: with a baseline of 10 and a
        // maximum of 100, a total of 3 reads as 10 and one of 250 as 100.
        bounded.Set(id, std::min(std::max(total, row.At("BaselineValue").AsDouble()), row.At("MaxValue").AsDouble()));
    }
    return Json::Object({{"properties", std::move(bounded)}, {"raw_properties", std::move(raw)}});
}

} // namespace server
