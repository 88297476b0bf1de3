/*
 * Fills the ID formats of `ItemTableIDs` for the four kinds of generated reward table. The owner's
 * ID goes in at {0}, and row IDs also take an index at {1}, so one owner gets a single table whose
 * rows differ by index.
 */
#include "items/loot/item_table_ids.h"

#include "engine/base/format.h"

std::string ItemTableIDs::GetTalentSetCompleteRewardTableID(const IDataDictItem& talentSet) {
    return Format(TalentSetCompleteRewardTableIDFormat, talentSet.ID());
}

// The index keeps the rows of one table apart: a talent set "Fire" with index 2 gives
// "FireTalSetCmpltRwrd2", in the table "FireTalSetCmpltRwrd".
std::string ItemTableIDs::GetTalentSetCompleteRewardDataID(const IDataDictItem& talentSet, int index) {
    return Format(TalentSetCompleteRewardDataIDFormat, talentSet.ID(), index);
}

std::string ItemTableIDs::GetCampaignMilestoneRewardTableID(const IDataDictItem& milestone) {
    return Format(CampaignMilestoneRewardTableIDFormat, milestone.ID());
}

std::string ItemTableIDs::GetCampaignMilestoneRewardDataID(const IDataDictItem& milestone, int index) {
    return Format(CampaignMilestoneRewardDataIDFormat, milestone.ID(), index);
}

std::string ItemTableIDs::GetDungeonMilestoneRewardTableID(const IDataDictItem& milestone) {
    return Format(DungeonMilestoneRewardTableIDFormat, milestone.ID());
}

std::string ItemTableIDs::GetDungeonMilestoneRewardDataID(const IDataDictItem& milestone, int index) {
    return Format(DungeonMilestoneRewardDataIDFormat, milestone.ID(), index);
}

std::string ItemTableIDs::GetEventMilestoneRewardTableID(const IDataDictItem& reward) {
    return Format(EventMilestoneRewardTableIDFormat, reward.ID());
}

std::string ItemTableIDs::GetEventMilestoneRewardDataID(const IDataDictItem& reward, int index) {
    return Format(EventMilestoneRewardDataIDFormat, reward.ID(), index);
}
