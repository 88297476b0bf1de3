#pragma once

#include <string>

#include "liveops/milestones/milestone_controller.h"

class AccountInventoryQuery;
class CampaignData;
class DungeonData;
class IDungeonProgressReporter;
class InventoryTransaction;

/// The track of a campaign or a dungeon, answered afresh from the inventory, the preferences and the tables on every
/// call, so it never needs refreshing. It listens to the inventory until `Dispose`.
class CampaignMilestoneBaseController : public IMilestoneController {
public:
    static constexpr const char* MILESTONE_POINT_PRIMARY_IMAGE = "Item_Currency_SK";

    CampaignMilestoneBaseController();
    /// Stops listening to the inventory; the owner calls it when it lets go.
    void Dispose();

    bool HasMilestoneBeenClaimed(const IMilestoneRewardData& data) const override;
    bool CanMilestoneRewardBeClaimed(const IMilestoneRewardData& milestoneRewardData,
                                     int32_t pointOffset = 0) const override;
    Ref<IMilestoneRewardData> GetNextClaimableReward(int32_t& index) const override;
    Ref<IMilestoneRewardData> GetNextTargetReward() const override;
    int32_t GetHighestPointReward(Ref<IMilestoneRewardData>& rewardData) const override;
    /// Throws `InvalidOperationException` for a row that cannot be claimed; sends nothing then.
    void ClaimMilestoneReward(const Ref<MilestoneListItem>& milestone) override;

    /// The item whose changes move the points; empty when any change may.
    virtual std::string PointsID() const = 0;
    /// The room index that the campaign's bar showed last.
    int32_t GetPointsAmount() const override;
    virtual std::string GetMilestoneDispenserUsedID(const std::string& campaignID) const = 0;
    virtual std::string GetCampaignID() const = 0;
    virtual Ref<MilestoneContext> CreateContext(const IMilestoneRewardData& data) const = 0;

    /// By identity; -1 when the row is not one of the track's.
    int32_t GetIndexOf(const IMilestoneRewardData& data) const;
    int32_t GetMilestoneProgressForCampaign(const std::string& campaignID) const;

    Event<> OnPointsUpdated;

protected:
    Ref<AccountInventoryQuery> m_Query;

private:
    void OnInventoryUpdated(const Ref<InventoryTransaction>& transaction);
    int32_t ClaimedCount() const { return GetMilestoneProgressForCampaign(GetCampaignID()); }

    bool m_Listening = false;
};

/// The track of a campaign step, whose points are the best room index of its chapter as the bar last showed it.
class CampaignMilestoneController : public CampaignMilestoneBaseController {
public:
    explicit CampaignMilestoneController(Ref<CampaignData> data) : m_Data(std::move(data)) {}

    std::string PointsID() const override { return {}; }
    /// Empty when there is no campaign, or it has no track.
    std::vector<Ref<IMilestoneRewardData>> GetMilestoneRewardData() const override;
    std::string GetMilestoneDispenserUsedID(const std::string& campaignID) const override;
    std::string GetCampaignID() const override;
    Ref<MilestoneContext> CreateContext(const IMilestoneRewardData& data) const override;

private:
    Ref<CampaignData> m_Data;
};

/// The track of a dungeon, whose points are its completed floors.
class DungeonMilestoneController : public CampaignMilestoneBaseController, public IMilestonePointProvider {
public:
    static constexpr const char* MILESTONE_POINT_TXT = "TXT_DungeonPoints";
    static constexpr const char* MILESTONE_POINT_DESC_TEXT = "TXT_DungeonPoints_Desc";

    /// Throws `ArgumentNullException` without either.
    DungeonMilestoneController(Ref<DungeonData> data, Ref<IDungeonProgressReporter> reporter);

    std::string PointsID() const override;
    int32_t GetPointsAmount() const override;
    /// Empty when the dungeon has no track.
    std::vector<Ref<IMilestoneRewardData>> GetMilestoneRewardData() const override;
    std::string GetMilestoneDispenserUsedID(const std::string& campaignID) const override;
    std::string GetCampaignID() const override;
    Ref<MilestoneContext> CreateContext(const IMilestoneRewardData& data) const override;
    MilestonePoint Provide() const override;

private:
    Ref<DungeonData> m_Data;
    Ref<IDungeonProgressReporter> m_progressReporter;
};
