/*
 * Registers the workshop replies for reflection and names the workshop commands. None of the three
 * adds a payload; the two queries are Read commands and the claim is a Write command.
 */
#include "network/commands/workshop_commands.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(WorkshopResponse) {
    QUOR_FIELDS(workshop_info);
}

QUOR_REGISTER(WorkshopClaimResponse) {
    QUOR_FIELDS(rewards, workshop_info);
}

namespace QuorRPC::Command {

GetWorkshopInfoRequest::GetWorkshopInfoRequest() : Online("workshop.get_info", CommandType::Read) {}

WorkshopProbabilityRequest::WorkshopProbabilityRequest() : Online("workshop.get_probability", CommandType::Read) {}

ClaimWorkshopRewardsRequest::ClaimWorkshopRewardsRequest() : Online("workshop.claim", CommandType::Write) {}

} // namespace QuorRPC::Command
