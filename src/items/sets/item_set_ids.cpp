#include "items/sets/item_set_ids.h"

#include "engine/base/format.h"

std::string ItemSetIDs::GetGearUpgradeCostGroupID(const IDataDictItem& gear, int level) {
    return Format(GearUpgradeCostGroupIDFormat, gear.ID(), level);
}

std::string ItemSetIDs::GetGearUpgradeRewardGroupID(const IDataDictItem& gear, int level) {
    return Format(GearUpgradeRewardGroupIDFormat, gear.ID(), level);
}

std::string ItemSetIDs::GetGearDismantleCostGroupID(const IDataDictItem& gear, int level) {
    return Format(GearDismantleCostGroupIDFormat, gear.ID(), level);
}

std::string ItemSetIDs::GetGearDismantleRewardGroupID(const IDataDictItem& gear, int level) {
    return Format(GearDismantleRewardGroupIDFormat, gear.ID(), level);
}

std::string ItemSetIDs::GetGearFusionCostGroupID(const IDataDictItem& gear, int level, int gearCost, int kitCost) {
    return Format(GearFusionCostGroupIDFormat, gear.ID(), level, gearCost, kitCost);
}

std::string ItemSetIDs::GetGearFusionRewardGroupID(const IDataDictItem& gear, int level) {
    return Format(GearFusionRewardGroupIDFormat, gear.ID(), level);
}

std::string ItemSetIDs::GetGearFusionDismantleCostGroupID(const IDataDictItem& gear, int level) {
    return Format(GearFusionDismantleCostGroupIDFormat, gear.ID(), level);
}

std::string ItemSetIDs::GetGearFusionDismantleRewardGroupID(const IDataDictItem& gear, int level) {
    return Format(GearFusionDismantleRewardGroupIDFormat, gear.ID(), level);
}

std::string ItemSetIDs::GetTalentSetCompleteRewardGroupID(const IDataDictItem& talentSet) {
    return Format(TalentSetCompleteRewardGroupIDFormat, talentSet.ID());
}

std::string ItemSetIDs::GetTalentSetCompleteRewardDataID(const IDataDictItem& talentSet, int index) {
    return Format(TalentSetCompleteRewardDataIDFormat, talentSet.ID(), index);
}

std::string ItemSetIDs::GetTalentUpgradeRewardGroupID(const IDataDictItem& talent, int level) {
    return Format(TalentUpgradeRewardGroupIDFormat, talent.ID(), level);
}

std::string ItemSetIDs::GetTalentUpgradeRewardDataID(const IDataDictItem& talent, int level, int index) {
    return Format(TalentUpgradeRewardDataIDFormat, talent.ID(), level, index);
}

std::string ItemSetIDs::GetTalentUpgradeCostGroupID(const IDataDictItem& talent, int level) {
    return Format(TalentUpgradeCostGroupIDFormat, talent.ID(), level);
}

std::string ItemSetIDs::GetTalentUpgradeCostDataID(const IDataDictItem& talent, int level, int index) {
    return Format(TalentUpgradeCostDataIDFormat, talent.ID(), level, index);
}

std::string ItemSetIDs::GetCampaignMilestoneRewardGroupID(const IDataDictItem& milestone) {
    return Format(CampaignMilestoneRewardGroupIDFormat, milestone.ID());
}

std::string ItemSetIDs::GetCampaignMilestoneRewardDataID(const IDataDictItem& milestone, int index) {
    return Format(CampaignMilestoneRewardDataIDFormat, milestone.ID(), index);
}

std::string ItemSetIDs::GetDungeonMilestoneRewardGroupID(const IDataDictItem& milestone) {
    return Format(DungeonMilestoneRewardGroupIDFormat, milestone.ID());
}

std::string ItemSetIDs::GetDungeonMilestoneRewardDataID(const IDataDictItem& milestone, int index) {
    return Format(DungeonMilestoneRewardDataIDFormat, milestone.ID(), index);
}

std::string ItemSetIDs::GetEventMilestoneRewardGroupID(const IDataDictItem& reward) {
    return Format(EventMilestoneRewardGroupIDFormat, reward.ID());
}

std::string ItemSetIDs::GetEventMilestoneRewardDataID(const IDataDictItem& reward, int index) {
    return Format(EventMilestoneRewardDataIDFormat, reward.ID(), index);
}

std::string ItemSetIDs::GetOutfitUnlockRewardGroupID(const IDataDictItem& outfit) {
    return Format(OutfitUnlockRewardGroupIDFormat, outfit.ID());
}

std::string ItemSetIDs::GetOutfitUnlockRewardDataID(const IDataDictItem& outfit, int index) {
    return Format(OutfitUnlockRewardDataIDFormat, outfit.ID(), index);
}
