#include "store/purchases/store_item_server.h"

#include <algorithm>

#include "core/time/chrono.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(StoreItemServer) {
    QUOR_FIELDS(start, end, purchases, on_sale, available, reqs_met, req_id);
}

QUOR_REGISTER(StoreItemRecord) {
    QUOR_FIELDS(ts, qty);
}

QUOR_REGISTER(PurchaseStats) {
    QUOR_FIELDS(last_spent, cash_spent, store_items);
}

QUOR_REGISTER(StoreUpdate) {
    QUOR_FIELDS(items, purchase_stats);
}

namespace {

/// The server may send any number; one outside the calendar could not be shown or added to.
DateTime InCalendar(int64_t timestamp) {
    constexpr int64_t lastSecondOfYear9999 = 253'402'300'799;
    return Chrono::TimestampToDateTime(static_cast<double>(std::clamp<int64_t>(timestamp, 0, lastSecondOfYear9999)));
}

} // namespace

DateTime StoreItemServer::StartDateTime() const {
    return InCalendar(start);
}

DateTime StoreItemServer::EndDateTime() const {
    return InCalendar(end);
}
