#pragma once

#include <cstdint>
#include <string>

#include "engine/base/containers.h"
#include "engine/base/date_time.h"
#include "items/inventory.h"

/// What the server says of one store item for this account: its current period, how often it was bought in it, and
/// whether it is on sale, offered and unlocked. Times are seconds since 1970, UTC, and 0 where there is none.
struct StoreItemServer {
    int64_t start = 0;
    int64_t end = 0;
    int32_t purchases = 0;
    bool on_sale = false;
    bool available = false;
    bool reqs_met = false;
    std::string req_id;

    DateTime StartDateTime() const;
    DateTime EndDateTime() const;
    bool HasDuration() const { return start >= 1 && end >= 1; }
    /// Seconds.
    float Duration() const { return static_cast<float>(end - start); }
};

using StoreItemsServer = OrderedMap<std::string, StoreItemServer>;

/// The latest purchase of one item.
struct StoreItemRecord {
    int64_t ts = 0;
    int32_t qty = 0;

    int64_t TimeStamp() const { return ts; }
    int32_t Quantity() const { return qty; }
};

/// What the account has bought and spent. Amounts are US dollars.
struct PurchaseStats {
    float last_spent = 0;
    float cash_spent = 0;
    OrderedMap<std::string, StoreItemRecord> store_items;
};

/// What a purchase changed on the server besides its rewards.
struct StoreUpdate {
    Inventory items;
    PurchaseStats purchase_stats;
};
