#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/services/director.h"
#include "engine/base/containers.h"
#include "engine/base/delegate.h"

class CampaignBaseData;
class CampaignData;
class CampaignMilestoneCollection;
class CampaignMilestoneData;
class CampaignMilestoneListItem;
class ChapterData;
class ItemDispenserDisplaySummaryEntry;
class ItemDispenserResult;
class MilestoneListItem;
class RequirementDataChecker;
namespace RPC {
enum class ErrorType;
}

enum class CampaignMilestoneState { Locked = 0, Active = 1, Complete = 2, Claimable = 3 };

/// The campaigns' milestone tracks, whose points are the best room index reached in each campaign's chapter. It
/// answers from the tables, the account's progress and inventory and the preferences at each call, keeps the hub's
/// milestone marker, and claims for the campaign milestone menu.
class MilestoneManager : public IDirector {
public:
    using Action = Delegate<void()>;
    using RewardEntries = OrderedMap<Ref<CampaignMilestoneData>, Ref<ItemDispenserDisplaySummaryEntry>>;

    static Ref<MilestoneManager> Instance() { return Director::GetOrCreate<MilestoneManager>(); }

    bool HasMilestoneRewardBeenClaimed(const CampaignMilestoneData& milestoneData) const;
    bool CanMilestoneRewardBeClaimed(const CampaignMilestoneData& milestoneData) const;
    /// The first unclaimed row; none when all are claimed or the campaign has no track.
    Ref<CampaignMilestoneData> GetNextReward(const std::string& campaignID) const;
    /// In track order; none (not an empty list) when the campaign or its track is missing.
    std::optional<std::vector<Ref<CampaignMilestoneData>>> CheckForClaimableMilestoneRewards(
        const std::string& campaignID) const;
    bool AreAnyRewardsClaimable(const CampaignMilestoneCollection& collection) const;

    int32_t GetNumberOfMilestoneRewards(const std::string& campaignID) const;
    int32_t GetMilestoneProgressForCampaign(const std::string& campaignID) const;
    bool AllCampaignMilestonesClaimed(const std::string& campaignID) const;
    bool AllCampaignMilestonesClaimed(const CampaignBaseData& campaign) const;
    CampaignMilestoneState GetCampaignMilestoneState(const std::string& campaignID) const;
    /// The campaign that the first campaign-complete requirement of `data` names; none without one.
    Ref<CampaignData> GetRequiredCampaign(const CampaignData& data) const;
    /// Each row of the campaign's track with the first tile of its dispenser, in track order.
    RewardEntries GetMilestoneRewardsForCampaign(const std::string& campaignID) const;
    Ref<CampaignMilestoneCollection> TryGetMilestonesForChapter(const ChapterData& chapter) const;

    /// Unless the campaign is locked, its claimed reward items show completed.
    void UpdateCompletedMilestones(const CampaignMilestoneListItem& campaignMilestone) const;
    /// The callbacks run once, when the server has answered; a claim started meanwhile replaces them.
    void ClaimMilestoneReward(const Ref<MilestoneListItem>& milestone, Action onSuccess, Action onError);

    /// The room index that the campaign's bar showed last, kept in the account preferences.
    static void SetProgressionState(const std::string& campaignID, int32_t stageIndex);
    static int32_t GetProgressionState(const std::string& campaignID);

    /// The hub's milestone marker is available while any campaign has a claimable row.
    void UpdateBreadcrumbs() const;
    std::string PointsDataID() const { return {}; }

    void OnCreate() override;
    void OnDestroy() override {}

private:
    Ref<CampaignMilestoneCollection> TrackOf(const std::string& campaignID) const;
    int32_t Points(const CampaignData& campaign) const;
    int32_t ClaimedCount(const std::string& campaignID) const;
    void OnClaimSucceeded(const Ref<ItemDispenserResult>& result);
    void OnClaimFailed(RPC::ErrorType type, int code);
    void EndClaim();

    std::string m_ClaimMilestoneRewardID;
    Action m_ClaimMilestoneRewardSuccessCallback;
    Action m_ClaimMilestoneRewardErrorCallback;
    std::string m_MilestoneBreadcrumbID = "MilestoneBreadcrumb";
    Ref<RequirementDataChecker> m_RequirementChecker;
};
