/*
 * Names a reward entry from its row, the table's infix and an index.
 */
#include "liveops/milestones/milestone_reward_data.h"

#include "engine/base/format.h"

std::string MilestoneNaming::RewardDataID(const std::string& rowID, int32_t index) const {
    return Concat(rowID, RewardInfix, index);
}
