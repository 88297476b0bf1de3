#pragma once

#include "items/dispensers/async_dispenser_context.h"
#include "items/inventory.h"
#include "network/quor_command.h"

class GearInstance;
class ItemDispenserData;

/// The form in which replies carry items.
struct ServerItems {
    Inventory items;
};

/// What the server granted; the base of every claim's reply.
struct UseItemDispenserResponse : virtual Object {
    ServerItems rewards;
};

struct GenerateItemsResponse : virtual Object {
    ServerItems updated;
    int64_t next_collect_ts = 0;

    Inventory Updated() const { return updated.items; }
    int64_t NextGenerationTimestamp() const { return next_collect_ts; }
};

namespace QuorRPC::Command {

/// Answered by `GenerateItemsResponse`.
class GenerateAccountItemsRequest : public Online {
public:
    explicit GenerateAccountItemsRequest(std::string_view itemGeneratorID);
};

/// Answered by `UseItemDispenserResponse`.
class UseItemDispenserRequest : public Online {
public:
    explicit UseItemDispenserRequest(const Ref<ItemDispenserData>& dispenser);

    Ref<ItemDispenserData> Dispenser;
};

/// Answered by `UseItemDispenserResponse`.
class UseItemDispensersRequest : public Online {
public:
    explicit UseItemDispensersRequest(const AsyncMultipleDispensersContext& context);

    AsyncMultipleDispensersContext Context;
    Ref<IResourceAnalyticsContext> Source;
};

/// Answered by `UseItemDispenserResponse`.
class ExchangeItemRequest : public Online {
public:
    ExchangeItemRequest(std::string_view exchangeID, int32_t qty);
};

// The gear commands send the piece's item: its upgrade item above level 1, else its gear item.

class GearUpgradeRequest : public Online {
public:
    explicit GearUpgradeRequest(const GearInstance& gear);
};

class GearDismantleRequest : public Online {
public:
    explicit GearDismantleRequest(const GearInstance& gear);
};

/// `ingredients` counts the consumed items, the base left out.
class GearFusionRequest : public Online {
public:
    GearFusionRequest(const GearInstance& gear, const Inventory& ingredients);
};

} // namespace QuorRPC::Command
