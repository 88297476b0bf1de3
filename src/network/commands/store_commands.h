#pragma once

#include "network/commands/item_commands.h"

// TODO(store): give store_items and updated their record types.

struct GetStoreItemsResponse : virtual Object {
    engine::Json store_items;
};

struct PurchaseStoreItemResponse : virtual Object {
    ServerItems rewards;
    engine::Json store_items;
    engine::Json updated;
};

namespace QuorRPC::Command {

/// Answered by `GetStoreItemsResponse`.
class GetStoreItemsRequest : public Online {
public:
    GetStoreItemsRequest();
};

/// Answered by `PurchaseStoreItemResponse`.
class PurchaseStoreItemRequest : public Online {
public:
    // TODO(store): take the store item and the purchase context; keep them as StoreItem and AnalyticsContext.
    PurchaseStoreItemRequest(std::string_view storeItemID, std::string_view receipt = {});
};

} // namespace QuorRPC::Command
