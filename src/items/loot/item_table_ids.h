/*
 * Holds the text formats of generated loot table and row IDs, with a pair of functions for each
 * kind of reward. Each row format is the table format followed by an index, so a row ID starts
 * with the ID of its table.
 */
#pragma once

#include "data/tables/data_row.h"

/// The IDs of generated loot tables; use them through `ItemTableDB`. The server builds the same ones.
struct ItemTableIDs {
    // A change to one of these texts renames the generated tables or rows of its kind, so it has
    // to be made on the server as well.
    static constexpr const char* TalentSetCompleteRewardTableIDFormat = "{0}TalSetCmpltRwrd";
    static constexpr const char* TalentSetCompleteRewardDataIDFormat = "{0}TalSetCmpltRwrd{1}";
    static constexpr const char* CampaignMilestoneRewardTableIDFormat = "{0}MilestoneRwrd";
    static constexpr const char* CampaignMilestoneRewardDataIDFormat = "{0}MilestoneRwrd{1}";
    // Same text as for campaigns, so only the milestone's own ID keeps a dungeon table apart from
    // a campaign one.
    static constexpr const char* DungeonMilestoneRewardTableIDFormat = "{0}MilestoneRwrd";
    static constexpr const char* DungeonMilestoneRewardDataIDFormat = "{0}MilestoneRwrd{1}";
    static constexpr const char* EventMilestoneRewardTableIDFormat = "{0}EventMilestoneRwrd";
    static constexpr const char* EventMilestoneRewardDataIDFormat = "{0}EventMilestoneRwrd{1}";

    static std::string GetTalentSetCompleteRewardTableID(const IDataDictItem& talentSet);
    static std::string GetTalentSetCompleteRewardDataID(const IDataDictItem& talentSet, int index);
    static std::string GetCampaignMilestoneRewardTableID(const IDataDictItem& milestone);
    static std::string GetCampaignMilestoneRewardDataID(const IDataDictItem& milestone, int index);
    static std::string GetDungeonMilestoneRewardTableID(const IDataDictItem& milestone);
    static std::string GetDungeonMilestoneRewardDataID(const IDataDictItem& milestone, int index);
    static std::string GetEventMilestoneRewardTableID(const IDataDictItem& reward);
    static std::string GetEventMilestoneRewardDataID(const IDataDictItem& reward, int index);
};
