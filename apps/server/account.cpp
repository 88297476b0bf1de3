/*
 * Turns a player's stored JSON into an account and back, and does the arithmetic on its item
 * counts. Spending checks the costs first and then goes through the same clamped change as gains
 * do. The variant picks the tables, and with them the item limit.
 */
#include "apps/server/account.h"

#include <limits>

#include "apps/server/errors.h"
#include "apps/server/tables.h"
#include "engine/base/format.h"
#include "engine/base/numeric.h"

namespace server {

using engine::Json;

Inventory ReadInventory(const Json& json) {
    Inventory inventory;
    for (const auto& [id, count] : json.Members()) {
        // The check must precede the cast, which would turn a count of 4294967297 into 1.
        if (!std::in_range<int32_t>(count.AsInt64()))
            throw Refusal(Concat("The count of '", id, "' is out of range"), ErrorCode::Malformed);
        inventory[id] = static_cast<int32_t>(count.AsInt64());
    }
    return inventory;
}

Json WriteInventory(const Inventory& inventory) {
    return Json::Object({inventory.begin(), inventory.end()});
}

// The tables are held by pointer, so `variants` must outlive the account.
Account::Account(const TableSets& variants, const Json& stored)
    : ID(stored.At("id").AsString()),
      Variant(stored.At("variant").AsString()),
      IsTavorin(stored.At("is_tavorin").AsBool()),
      CreationTime(stored.At("creation_ts").AsInt64()),
      CreationAssetVersion(engine::Saturate<int32_t>(stored.At("creation_asset_version").AsInt64())),
      CreationBuildVersion(stored.At("creation_build_version").AsString()),
      LastPayloadTimestamp(stored.At("last_payload_ts").AsInt64()),
      m_Variants(&variants),
      m_Items(ReadInventory(stored.At("items"))),
      m_Features(stored.At("features")) {
    for (const auto& [id, time] : stored.At("timestamps").Members()) Timestamps[id] = time.AsInt64();
}

// The member names must match those that the constructor reads, or a stored account could not be
// loaded again.
Json Account::ToJson() const {
    return Json::Object({{"id", ID},
                         {"variant", Variant},
                         {"is_tavorin", IsTavorin},
                         {"creation_ts", CreationTime},
                         {"creation_asset_version", CreationAssetVersion},
                         {"creation_build_version", CreationBuildVersion},
                         {"last_payload_ts", LastPayloadTimestamp},
                         {"items", WriteInventory(m_Items)},
                         {"timestamps", Json::Object({Timestamps.begin(), Timestamps.end()})},
                         {"features", m_Features}});
}

const Tables& Account::GetTables() const {
    return m_Variants->Of(Variant);
}

int32_t Account::Count(std::string_view itemID) const {
    const int32_t* count = FindValue(m_Items, itemID);
    return count ? *count : 0;
}

void Account::Apply(const Inventory& delta) {
    const int64_t limit = ItemLimit();
    for (const auto& [id, change] : delta) {
        // Without this, a loss of an item that was never held would leave a zero entry for it.
        if (change == 0 || (change < 0 && !m_Items.contains(id))) continue;
        // The sum is 64 bits wide so that it cannot overflow before the clamp. With a limit of
        // 100, 95 plus 10 becomes 100, and 5 minus 8 becomes 0.
        const int64_t sum = int64_t{Count(id)} + change;
        m_Items[id] = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, limit));
    }
}

void Account::Spend(const Inventory& costs) {
    Inventory delta;
    for (const auto& [id, cost] : costs) {
        // Nothing is applied until the loop ends, so a refusal leaves the counts untouched.
        if (Count(id) < cost) throw Refusal(Concat("The account has ", Count(id), " of '", id, "' but needs ", cost));
        if (cost > 0) delta[id] = -cost;
    }
    Apply(delta);
}

Json& Account::State(std::string_view feature) {
    Json* state = m_Features.Find(feature);
    return state ? *state : m_Features.Set(feature, Json::Object());
}

int32_t Account::ItemLimit() const {
    const Json* tunable = GetTables().Find("GlobalTunableData", "ItemMaxLimit");
    const int32_t limit = tunable ? engine::Saturate<int32_t>(tunable->At("IntValue").AsInt64()) : 0;
    // A missing, zero or negative tunable means no limit but that of the type; a limit of 0 would
    // make `Apply` empty each item it changes.
    return limit > 0 ? limit : std::numeric_limits<int32_t>::max();
}

} // namespace server
