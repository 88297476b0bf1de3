#pragma once

#include <string>
#include <vector>

#include "data/tables/collection_table.h"
#include "data/tables/data_table.h"
#include "liveops/challenges/property_challenge_data.h"
#include "liveops/milestones/milestone_data_sources.h"
#include "liveops/milestones/milestone_reward_data.h"

class AccountPropertyData;
class CurrencyData;
class ItemDispenserData;

/// One challenge of a task's set: the shared columns, and its tier.
class TaskChallengeData : public PropertyChallengeData {
    QUOR_TYPE(TaskChallengeData);

public:
    int32_t Tier() const { return m_Tier; }

private:
    int32_t m_Tier = 0;
};

using TaskChallengeCollection = DataCollection<TaskChallengeData>;
using TaskChallengeCollections = DataCollections<TaskChallengeCollection>;

/// The challenge sets of the tasks, each a collection.
class TaskChallengeDB : public DataBaseWithCollectionBin<TaskChallengeDB, TaskChallengeData> {
public:
    /// None when the set or the row is missing.
    static Ref<TaskChallengeData> Get(std::string_view collectionID, std::string_view challengeID);
    /// The rows of the set, in set order, whose IDs are keys of the map.
    template <class Map>
    static std::vector<Ref<TaskChallengeData>> Get(std::string_view collectionID, const Map& challengeIDs) {
        std::vector<Ref<TaskChallengeData>> rows;
        Ref<Collection> set;
        if (!TryGetCollection(collectionID, set)) return rows;
        for (const Ref<TaskChallengeData>& row : *set) {
            if (challengeIDs.contains(row->ID())) rows.push_back(row);
        }
        return rows;
    }

    void AddValidationDependencies(TypeList& dependencies) override;
};

/// One reward of a task's milestone track.
class TaskMilestoneRewardData : public DataBin, public virtual IMilestoneRewardData {
    QUOR_TYPE(TaskMilestoneRewardData);

public:
    const std::string& CollectionID() const override { return m_SetID; }
    const std::string& SetID() const { return m_SetID; }
    int32_t RequiredPoints() const override { return m_RequiredPoints; }
    const std::string& ReferenceDispenserID() const override { return m_DispenserID; }
    const std::string& ID() const override { return m_ID; }
    /// "TaskMilestoneDsp_" + the row's ID.
    Ref<ItemDispenserData> ActualDispenser() const override;
    bool HasRarityFX() const override { return m_HasRarityFX; }

private:
    std::string m_SetID;
    int32_t m_RequiredPoints = 0;
    std::string m_DispenserID;
    bool m_HasRarityFX = false;
};

class TaskMilestoneRewardCollection : public MilestoneRewardCollectionT<TaskMilestoneRewardData> {
    QUOR_TYPE(TaskMilestoneRewardCollection);

public:
    using MilestoneRewardCollectionT::MilestoneRewardCollectionT;
};

using TaskMilestoneRewardCollections = DataCollections<TaskMilestoneRewardCollection>;

/// The milestone sets of the tasks. Position k of a row in its set, counting from 1, is its claim order.
class TaskMilestoneRewardDB
    : public DataBaseWithCollectionAndDictionaryBin<TaskMilestoneRewardDB, TaskMilestoneRewardData,
                                                    TaskMilestoneRewardCollection>,
      public MilestoneRewardDBT<TaskMilestoneRewardDB, TaskMilestoneRewardData> {
public:
    using Table = DataBaseWithCollectionAndDictionaryBin<TaskMilestoneRewardDB, TaskMilestoneRewardData,
                                                         TaskMilestoneRewardCollection>;
    static constexpr const char* MilestoneRewardGroupIDFormat = "{0}TaskMilestoneRwrd";
    static constexpr const char* MilestoneRewardDataIDFormat = "{0}TaskMilestoneRwrd{1}";
    static constexpr const char* MilestoneRewardTableIDFormat = "{0}TaskMilestoneRwrd";
    static constexpr MilestoneNaming Naming{"TaskMilestoneDsp_", "TaskMilestoneDspUsed_", "TaskMilestoneRwrd"};
    /// The item source of the milestone dispensers.
    static constexpr const char* SourceName = "TaskMilestone";

    void AddValidationDependencies(TypeList& dependencies) override;
};

/// One task as the tables describe it: its challenge and milestone sets, its points currency and its looks. The
/// schedule fields are the server's.
class TaskControllerData : public DataBin, public virtual IDataPostImport {
    QUOR_TYPE(TaskControllerData);

public:
    enum class TaskRefreshType { Daily = 0, Weekly = 1 };

    const std::string& ChallengeSetID() const { return m_ChallengeSetID; }
    const std::string& MilestoneSetID() const { return m_MilestoneSetID; }
    /// The name of the refresh type.
    std::string RefreshType() const;
    const std::string& PointsID() const { return m_PointsID; }
    const std::string& BannerSpriteName() const { return m_BannerSpriteName; }
    const std::string& TitleLoc() const { return m_TitleLoc; }
    const std::string& TabTitleLoc() const { return m_TabTitleLoc; }
    /// The points currency and the set's used key.
    const std::vector<std::string>& KeyIDs() const { return m_KeyIDs; }
    /// None when the set is missing.
    Ref<TaskMilestoneRewardCollection> MilestoneRewards() const;
    Ref<CurrencyData> Points() const;

    void OnDataPostImport() override;

private:
    std::string m_ChallengeSetID;
    std::string m_MilestoneSetID;
    bool m_Enabled = false;
    std::string m_StartDate;
    std::string m_EndDate;
    TaskRefreshType m_RefreshType = TaskRefreshType::Daily;
    std::string m_PointsID;
    std::string m_BannerSpriteName;
    std::string m_TitleLoc;
    std::string m_DescriptionLoc;
    std::string m_TabTitleLoc;
    std::vector<std::string> m_KeyIDs;
};

class TaskControllerDB : public DataBaseBin<TaskControllerDB, TaskControllerData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};

/// A task's milestone dispenser pulls one slot and one roll more than its reference, for the used key.
class TaskMilestoneDispenserDataSource : public MilestoneDispenserDataSource<TaskMilestoneRewardDB> {
public:
    int32_t GetAdditionalTableSlot() const override { return 1; }
    int32_t GetAdditionalTableRoll() const override { return 1; }
};

class TaskMilestoneDispenserUsedKeyDataSource : public MilestoneDispenserUsedKeyDataSource<TaskMilestoneRewardDB> {};

class TaskMilestoneRewardDataSourceItemAndSet : public MilestoneRewardDataSourceItemAndSet<TaskMilestoneRewardDB> {};

class TaskMilestoneRewardDataSourceTable : public MilestoneRewardDataSourceTable<TaskMilestoneRewardDB> {};
