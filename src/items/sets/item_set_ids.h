#pragma once

#include "data/tables/data_row.h"

/// The IDs of generated item sets; use them through `ItemSetDB`. The server builds the same ones.
struct ItemSetIDs {
    static constexpr const char* GearUpgradeCostGroupIDFormat = "{0}{1:00}UpCst";
    static constexpr const char* GearUpgradeCostDataIDFormat = "{0}{1:00}UpCst{2}";
    static constexpr const char* GearUpgradeRewardGroupIDFormat = "{0}{1:00}UpRwrd";
    static constexpr const char* GearUpgradeRewardDataIDFormat = "{0}{1:00}UpRwrd{2}";
    static constexpr const char* GearDismantleCostGroupIDFormat = "{0}{1:00}DsmCst";
    static constexpr const char* GearDismantleCostDataIDFormat = "{0}{1:00}DsmCst{2}";
    static constexpr const char* GearDismantleRewardGroupIDFormat = "{0}{1:00}DsmRwrd";
    static constexpr const char* GearDismantleRewardDataIDFormat = "{0}{1:00}DsmRwrd{2}";
    static constexpr const char* GearFusionCostGroupIDFormat = "{0}{1}FsnCostG{2}K{3}";
    static constexpr const char* GearFusionCostDataIDFormat = "{0}{1}FsnCostG{2}K{3}_{4}";
    static constexpr const char* GearFusionRewardGroupIDFormat = "{0}{1}FsnRwrd";
    static constexpr const char* GearFusionRewardDataIDFormat = "{0}{1}FsnRwrd{2}";
    static constexpr const char* GearFusionDismantleCostGroupIDFormat = "{0}{1:00}FsnDsmCst";
    static constexpr const char* GearFusionDismantleCostDataIDFormat = "{0}{1:00}FsnDsmCst{2}";
    static constexpr const char* GearFusionDismantleRewardGroupIDFormat = "{0}{1:00}FsnDsmRwrd";
    static constexpr const char* GearFusionDismantleRewardDataIDFormat = "{0}{1:00}FsnDsmRwrd{2}";
    static constexpr const char* TalentSetCompleteRewardGroupIDFormat = "{0}TalSetCmpltRwrd";
    static constexpr const char* TalentSetCompleteRewardDataIDFormat = "{0}TalSetCmpltRwrd{1}";
    static constexpr const char* TalentUpgradeRewardGroupIDFormat = "{0}{1:00}TalUpRwrd";
    static constexpr const char* TalentUpgradeRewardDataIDFormat = "{0}{1:00}TalUpRwrd{2}";
    static constexpr const char* TalentUpgradeCostGroupIDFormat = "{0}{1:00}TalUpCst";
    static constexpr const char* TalentUpgradeCostDataIDFormat = "{0}{1:00}TalUpCst{2}";
    static constexpr const char* CampaignMilestoneRewardGroupIDFormat = "{0}MilestoneRwrd";
    static constexpr const char* CampaignMilestoneRewardDataIDFormat = "{0}MilestoneRwrd{1}";
    static constexpr const char* DungeonMilestoneRewardGroupIDFormat = "{0}MilestoneRwrd";
    static constexpr const char* DungeonMilestoneRewardDataIDFormat = "{0}MilestoneRwrd{1}";
    static constexpr const char* EventMilestoneRewardGroupIDFormat = "{0}EventMilestoneRwrd";
    static constexpr const char* EventMilestoneRewardDataIDFormat = "{0}EventMilestoneRwrd{1}";
    static constexpr const char* OutfitUnlockRewardGroupIDFormat = "{0}UnlkRwrd";
    static constexpr const char* OutfitUnlockRewardDataIDFormat = "{0}UnlkRwrd{1}";

    static std::string GetGearUpgradeCostGroupID(const IDataDictItem& gear, int level);
    static std::string GetGearUpgradeRewardGroupID(const IDataDictItem& gear, int level);
    static std::string GetGearDismantleCostGroupID(const IDataDictItem& gear, int level);
    static std::string GetGearDismantleRewardGroupID(const IDataDictItem& gear, int level);
    static std::string GetGearFusionCostGroupID(const IDataDictItem& gear, int level, int gearCost, int kitCost);
    static std::string GetGearFusionRewardGroupID(const IDataDictItem& gear, int level);
    static std::string GetGearFusionDismantleCostGroupID(const IDataDictItem& gear, int level);
    static std::string GetGearFusionDismantleRewardGroupID(const IDataDictItem& gear, int level);
    static std::string GetTalentSetCompleteRewardGroupID(const IDataDictItem& talentSet);
    static std::string GetTalentSetCompleteRewardDataID(const IDataDictItem& talentSet, int index);
    static std::string GetTalentUpgradeRewardGroupID(const IDataDictItem& talent, int level);
    static std::string GetTalentUpgradeRewardDataID(const IDataDictItem& talent, int level, int index);
    static std::string GetTalentUpgradeCostGroupID(const IDataDictItem& talent, int level);
    static std::string GetTalentUpgradeCostDataID(const IDataDictItem& talent, int level, int index);
    static std::string GetCampaignMilestoneRewardGroupID(const IDataDictItem& milestone);
    static std::string GetCampaignMilestoneRewardDataID(const IDataDictItem& milestone, int index);
    static std::string GetDungeonMilestoneRewardGroupID(const IDataDictItem& milestone);
    static std::string GetDungeonMilestoneRewardDataID(const IDataDictItem& milestone, int index);
    static std::string GetEventMilestoneRewardGroupID(const IDataDictItem& reward);
    static std::string GetEventMilestoneRewardDataID(const IDataDictItem& reward, int index);
    static std::string GetOutfitUnlockRewardGroupID(const IDataDictItem& outfit);
    static std::string GetOutfitUnlockRewardDataID(const IDataDictItem& outfit, int index);
};
