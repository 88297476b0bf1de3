/*
 * Lists the reply fields that reflection knows for the workshop's server calls, and gives each
 * request its command name, its command type and, for the two dev commands, a payload. Reply
 * members carry the server's own names, so renaming one in the struct and here would part it from
 * the server's field.
 */
#include "meta/workshop/workshop_commands.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(WorkshopInfo) {
    QUOR_FIELDS(reward_id, status_list, current_cycle, next_item_ts, next_item_id, current_item_ids, level);
}

QUOR_REGISTER(WorkshopResponse) {
    QUOR_FIELDS(workshop_info);
}

QUOR_REGISTER(WorkshopGearProbability) {
    QUOR_FIELDS(workshop_probability);
}

QUOR_REGISTER(WorkshopClaimResponse) {
    QUOR_FIELDS(rewards, workshop_info);
}

namespace QuorRPC::Command {

GetWorkshopInfoRequest::GetWorkshopInfoRequest() : Online("workshop.get_info", CommandType::Read) {}

WorkshopProbabilityRequest::WorkshopProbabilityRequest() : Online("workshop.get_probability", CommandType::Read) {}

ClaimWorkshopRewardsRequest::ClaimWorkshopRewardsRequest() : Online("workshop.claim", CommandType::Write) {}

// The cycle travels as given; no range is checked on this side.
SetWorkshopCycleRequest::SetWorkshopCycleRequest(int32_t cycle) : Online("dev.set_workshop_cycle", CommandType::Dev) {
    AddToPayload("cycle", cycle);
}

SetWorkshopRewardRequest::SetWorkshopRewardRequest(std::string_view rewardID, int32_t rewardAmount)
    : Online("dev.set_workshop_reward", CommandType::Dev) {
    AddToPayload("reward_id", rewardID);
    AddToPayload("reward_amount", rewardAmount);
}

} // namespace QuorRPC::Command
