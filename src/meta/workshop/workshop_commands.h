#pragma once

#include "items/item_commands.h"

/// The server's state of the account's workshop. Members are named as the server names them.
struct WorkshopInfo : virtual Object, IMessageData {
    /// The gear group that the workshop produces towards.
    std::string reward_id;
    /// Status IDs of `WorkshopStatusDB`; the keys mean nothing to the client.
    OrderedMap<std::string, std::string> status_list;
    int32_t current_cycle = 0;
    /// Seconds of the corrected clock at which the current cycle ends.
    int64_t next_item_ts = 0;
    /// What the current cycle produces.
    std::string next_item_id;
    /// What the workshop has produced and the player has not collected yet.
    Inventory current_item_ids;
    /// The row of `WorkshopLevelDB` whose ID is this number.
    int32_t level = 0;
};

struct WorkshopResponse : virtual Object {
    Ref<WorkshopInfo> workshop_info;
};

/// Percentages by gear type, as texts without the percent sign.
struct WorkshopGearProbability : virtual Object {
    OrderedMap<std::string, std::string> workshop_probability;
};

struct WorkshopClaimResponse : virtual Object {
    ServerItems rewards;
    Ref<WorkshopInfo> workshop_info;
};

namespace QuorRPC::Command {

/// Answered by `WorkshopResponse`.
class GetWorkshopInfoRequest : public Online {
public:
    GetWorkshopInfoRequest();
};

/// Answered by `WorkshopGearProbability`.
class WorkshopProbabilityRequest : public Online {
public:
    WorkshopProbabilityRequest();
};

/// Answered by `WorkshopClaimResponse`.
class ClaimWorkshopRewardsRequest : public Online {
public:
    ClaimWorkshopRewardsRequest();
};

/// Answered by `WorkshopResponse`. Development servers only.
class SetWorkshopCycleRequest : public Online {
public:
    explicit SetWorkshopCycleRequest(int32_t cycle);
};

/// Answered by `WorkshopResponse`. Development servers only.
class SetWorkshopRewardRequest : public Online {
public:
    SetWorkshopRewardRequest(std::string_view rewardID, int32_t rewardAmount);
};

} // namespace QuorRPC::Command
