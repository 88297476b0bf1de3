#pragma once

#include "items/inventory.h"
#include "network/quor_command.h"

struct GetPropertiesResponse : virtual Object {
    std::optional<OrderedMap<std::string, float>> properties;
    std::optional<OrderedMap<std::string, float>> raw_properties;
};

/// The data variant that the server gives an account, and the test that chose it.
struct ABTestAssignment {
    std::string variant;
    std::string requirement_id;
    std::string test_name;
    int32_t test_group = 0;
};

struct ABTestResponse : virtual Object {
    std::optional<ABTestAssignment> abtest;
};

namespace QuorRPC::Command {

/// Reports a finished run; its payload is the run's result record.
class BattleComplete : public Offline {
public:
    explicit BattleComplete(const engine::Value& result);
};

/// Reports items that a generator made on the device; its payload is the generation record.
class GenerateItems : public Offline {
public:
    explicit GenerateItems(const engine::Value& generation);
};

class ClaimTokens : public Offline {
public:
    explicit ClaimTokens(const Inventory& tokens);
    ClaimTokens(std::string itemID, int32_t quantity);
};

/// Answered by `GetPropertiesResponse`.
class GetPropertiesRequest : public Online {
public:
    GetPropertiesRequest();
};

class UpdatePropertiesRequest : public Online {
public:
    explicit UpdatePropertiesRequest(const OrderedMap<std::string, float>& properties);

    struct Response : virtual Object {};
};

/// The "client_properties" by which the server places an account in a test.
engine::Json ClientProperties();

/// Needs no session. Answered by `ABTestResponse`.
class GetABTest : public RPC::Command {
public:
    explicit GetABTest(std::string_view accountID);
};

} // namespace QuorRPC::Command
