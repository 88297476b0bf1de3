#pragma once

#include "items/inventory.h"
#include "network/quor_command.h"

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
    // TODO(items): take the dispenser row, and keep it as Dispenser.
    explicit UseItemDispenserRequest(std::string_view dispenserID);
};

/// Answered by `UseItemDispenserResponse`.
class UseItemDispensersRequest : public Online {
public:
    // TODO(items): take the multi-dispenser context and the analytics source, and keep them as Context and Source.
    explicit UseItemDispensersRequest(const std::vector<std::string>& dispenserIDs);
};

/// Answered by `UseItemDispenserResponse`.
class ExchangeItemRequest : public Online {
public:
    ExchangeItemRequest(std::string_view exchangeID, int32_t qty);
};

// TODO(meta): the gear commands take the gear, and send its upgrade data ID, or its data ID when it has none.

class GearUpgradeRequest : public Online {
public:
    explicit GearUpgradeRequest(std::string_view gearID);
};

class GearDismantleRequest : public Online {
public:
    explicit GearDismantleRequest(std::string_view gearID);
};

class GearFusionRequest : public Online {
public:
    GearFusionRequest(std::string_view gearID, const Inventory& ingredients);
};

} // namespace QuorRPC::Command
