#pragma once

#include <cstdint>
#include <string>

#include "apps/server/command.h"

namespace server {

/// The value in the server's store that holds the test store's signing key.
inline constexpr std::string_view TestStoreKeyName = "testStoreKey";

/// The server's side of the store: what each store item is for one account now. Periods come from the item's
/// schedule (five-field cron in UTC: minute, hour, day of the month, month, day of the week; each match opens a period
/// of the row's `Duration` seconds), from a `Trigger` requirement (open for `TriggerDuration` seconds from the moment
/// the requirement first held), or, for a limit that refreshes, from the UTC-aligned slice of `LimitRefreshPeriod`
/// that holds the present.
class StoreItems {
public:
    StoreItems(const World& world, Account& account) : m_World(world), m_Account(account) {}

    /// The record of one enabled row, as the client reads it.
    Json Record(const Json& row);
    /// Every enabled row's record, by ID.
    Json AllRecords();
    /// `last_spent`, `cash_spent` and the latest purchase of each item.
    Json PurchaseStats() const;

    /// Refuses what the record says cannot be bought now, and records the purchase.
    void CheckPurchasable(const Json& row, const Json& record) const;
    void RecordPurchase(const Json& row, const Json& record, double usdSpent);

    bool IsOnSale(const Json& row) const;
    bool MeetsRequirement(const std::string& id) const;

private:
    struct Period {
        int64_t Start = 0;
        int64_t End = 0;
    };

    Period PeriodOf(const Json& row, bool onSale);
    bool MeetsRow(const Json& requirement, int depth) const;
    bool MeetsGroupOrRow(const std::string& id, int depth) const;
    Json& ItemState(const std::string& id);

    const World& m_World;
    Account& m_Account;
};

/// The next period of a cron expression that contains `now`, or else the first that begins after it, within eight
/// days. Start and end are 0 when there is none, or the expression is not one that this server reads.
bool CronPeriod(const std::string& expression, int64_t duration, int64_t now, int64_t& start, int64_t& end);

} // namespace server
