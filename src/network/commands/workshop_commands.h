#pragma once

#include "network/commands/item_commands.h"

// TODO(meta): give workshop_info its record type.

struct WorkshopResponse : virtual Object {
    engine::Json workshop_info;
};

struct WorkshopClaimResponse : virtual Object {
    ServerItems rewards;
    engine::Json workshop_info;
};

namespace QuorRPC::Command {

/// Answered by `WorkshopResponse`.
class GetWorkshopInfoRequest : public Online {
public:
    GetWorkshopInfoRequest();
};

class WorkshopProbabilityRequest : public Online {
public:
    WorkshopProbabilityRequest();
};

/// Answered by `WorkshopClaimResponse`.
class ClaimWorkshopRewardsRequest : public Online {
public:
    ClaimWorkshopRewardsRequest();
};

} // namespace QuorRPC::Command
