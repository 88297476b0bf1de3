/*
 * Holds the reward rows of two milestone tracks, one over a campaign's rooms and one over a
 * dungeon's floors, with the tables that group them. Both row types answer the same
 * IMilestoneRewardData questions, so the claim rules in MilestoneTrack can compare a player's
 * points with RequiredPoints without knowing the kind of track. A row names its track through
 * CollectionID, and a table keeps one collection per track. Each table carries its own ID formats
 * and names as constants, and the data sources at the end are shared templates bound to one table
 * or the other.
 */
#pragma once

#include <string>

#include "data/tables/collection_table.h"
#include "liveops/milestones/milestone_data_sources.h"
#include "liveops/milestones/milestone_reward_data.h"

class CampaignData;
class DungeonData;

/// A reward of a campaign's track, claimable once the best room index of the campaign's chapter reaches `StageIndex`.
class CampaignMilestoneData : public DataBin, public virtual IMilestoneRewardData, public virtual IDataValidate {
    QUOR_TYPE(CampaignMilestoneData);

public:
    // Has to be spelled out, because declaring the copy constructor below suppresses the implicit
    // default one.
    CampaignMilestoneData() = default;
    /// A copy of another row's columns.
    explicit CampaignMilestoneData(const CampaignMilestoneData& other);

    // The campaign's ID doubles as the key of the track, which is why the milestone menu can ask
    // the table for a collection by campaign ID.
    const std::string& CollectionID() const override { return m_CampaignID; }
    const std::string& ID() const override { return m_ID; }
    /// Empty, with the table's error, when there is no such campaign.
    Ref<::CampaignData> CampaignData() const;
    const std::string& ReferenceDispenserID() const override { return m_DispenserID; }
    int32_t StageIndex() const { return m_StageIndex; }
    Ref<ItemDispenserData> ActualDispenser() const override;
    // The room index is the price in points: a row with index 10 is reached at 10 points, not at
    // 9.
    int32_t RequiredPoints() const override { return m_StageIndex; }
    bool HasRarityFX() const override { return m_HasRarityFX; }
    std::string OnDataValidate() override;

private:
    std::string m_CampaignID;
    int32_t m_StageIndex = 0;
    std::string m_DispenserID;
    bool m_HasRarityFX = false;
};

/// A reward of a dungeon's track, claimable once `ChapterIndex` of its floors are complete.
class DungeonMilestoneData : public DataBin, public virtual IMilestoneRewardData, public virtual IDataValidate {
    QUOR_TYPE(DungeonMilestoneData);

public:
    const std::string& CollectionID() const override { return m_DungeonID; }
    const std::string& ID() const override { return m_ID; }
    Ref<DungeonData> Dungeon() const;
    int32_t ChapterIndex() const { return m_ChapterIndex; }
    // Also moves RequiredPoints, which reads the same field. Claims are counted by position in the
    // track, so a new index must leave the rows in claim order.
    void SetChapterIndex(int32_t index) { m_ChapterIndex = index; }
    Ref<ItemDispenserData> ActualDispenser() const override;
    int32_t RequiredPoints() const override { return m_ChapterIndex; }
    const std::string& ReferenceDispenserID() const override { return m_DispenserID; }
    bool HasRarityFX() const override { return m_HasRarityFX; }
    std::string OnDataValidate() override;

private:
    std::string m_DungeonID;
    int32_t m_ChapterIndex = 0;
    std::string m_DispenserID;
    bool m_HasRarityFX = false;
};

// Adds nothing to the template but a named, reflected type; the inherited constructors let the
// table build it like its base.
class CampaignMilestoneCollection : public MilestoneRewardCollectionT<CampaignMilestoneData> {
    QUOR_TYPE(CampaignMilestoneCollection);

public:
    using MilestoneRewardCollectionT::MilestoneRewardCollectionT;
};
using CampaignMilestoneCollections = DataCollections<CampaignMilestoneCollection>;

class DungeonMilestoneCollection : public MilestoneRewardCollectionT<DungeonMilestoneData> {
    QUOR_TYPE(DungeonMilestoneCollection);

public:
    using MilestoneRewardCollectionT::MilestoneRewardCollectionT;
};
using DungeonMilestoneCollections = DataCollections<DungeonMilestoneCollection>;

/// One track per campaign, its rows in claim order.
class CampaignMilestoneDB
    : public DataBaseWithCollectionBin<CampaignMilestoneDB, CampaignMilestoneData, CampaignMilestoneCollection>,
      public MilestoneRewardDBT<CampaignMilestoneDB, CampaignMilestoneData> {
public:
    using Table = DataBaseWithCollectionBin<CampaignMilestoneDB, CampaignMilestoneData, CampaignMilestoneCollection>;
    static constexpr const char* MilestoneRewardGroupIDFormat = "{0}MilestoneRwrd";
    // With "A" and 3 as arguments this gives "AMilestoneRwrd3"; the group and table formats leave
    // out the number and give "AMilestoneRwrd".
    static constexpr const char* MilestoneRewardDataIDFormat = "{0}MilestoneRwrd{1}";
    static constexpr const char* MilestoneRewardTableIDFormat = "{0}MilestoneRwrd";
    static constexpr MilestoneNaming Naming{"MilestoneDsp_", "MilestoneDspUsed_", "MilestoneRwrd"};
    static constexpr const char* SourceName = "CampaignMilestone";

    void AddValidationDependencies(TypeList& dependencies) override;
};

/// One track per dungeon, its rows in claim order.
class DungeonMilestoneDB
    : public DataBaseWithCollectionBin<DungeonMilestoneDB, DungeonMilestoneData, DungeonMilestoneCollection>,
      public MilestoneRewardDBT<DungeonMilestoneDB, DungeonMilestoneData> {
public:
    using Table = DataBaseWithCollectionBin<DungeonMilestoneDB, DungeonMilestoneData, DungeonMilestoneCollection>;
    // The added "Dungeon" keeps these IDs apart from the campaign ones for the same argument: "A"
    // gives "ADungeonMilestoneRwrd" here and "AMilestoneRwrd" there.
    static constexpr const char* MilestoneRewardGroupIDFormat = "{0}DungeonMilestoneRwrd";
    static constexpr const char* MilestoneRewardDataIDFormat = "{0}DungeonMilestoneRwrd{1}";
    static constexpr const char* MilestoneRewardTableIDFormat = "{0}DungeonMilestoneRwrd";
    static constexpr MilestoneNaming Naming{"DungeonMilestoneDsp_", "DungeonMilestoneDspUsed_", "DungeonMilestoneRwrd"};
    static constexpr const char* SourceName = "DungeonMilestone";

    void AddValidationDependencies(TypeList& dependencies) override;
};

// These empty classes give each pairing of template and table a type name of its own. Behaviour
// comes from the template, and what differs between campaign and dungeon comes from the table
// passed in.
class CampaignMilestoneDispenserDataSource : public MilestoneDispenserDataSource<CampaignMilestoneDB> {};
class CampaignMilestoneDispenserUsedKeyDataSource : public MilestoneDispenserUsedKeyDataSource<CampaignMilestoneDB> {};
class CampaignMilestoneRewardDataSourceItemAndSet : public MilestoneRewardDataSourceItemAndSet<CampaignMilestoneDB> {};
class CampaignMilestoneRewardDataSourceTable : public MilestoneRewardDataSourceTable<CampaignMilestoneDB> {};
class DungeonMilestoneDispenserDataSource : public MilestoneDispenserDataSource<DungeonMilestoneDB> {};
class DungeonMilestoneDispenserUsedKeyDataSource : public MilestoneDispenserUsedKeyDataSource<DungeonMilestoneDB> {};
class DungeonMilestoneRewardDataSourceItemAndSet : public MilestoneRewardDataSourceItemAndSet<DungeonMilestoneDB> {};
class DungeonMilestoneRewardDataSourceTable : public MilestoneRewardDataSourceTable<DungeonMilestoneDB> {};
