#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analytics/model/analytics_contexts.h"
#include "engine/base/event.h"
#include "liveops/milestones/milestone_reward_data.h"

class ItemDispenserResult;
class MilestoneListItem;

/// Everything that the milestone UI asks of one track, and its claim. Dungeons, tasks and live events each have one, so
/// one widget shows them all. Claims are positional: the n-th row is claimed once the track's used key holds n.
class IMilestoneController : public virtual Object {
public:
    virtual int32_t GetPointsAmount() const = 0;
    /// In track order.
    virtual std::vector<Ref<IMilestoneRewardData>> GetMilestoneRewardData() const = 0;
    virtual bool HasMilestoneBeenClaimed(const IMilestoneRewardData& data) const = 0;
    virtual bool CanMilestoneRewardBeClaimed(const IMilestoneRewardData& milestoneRewardData,
                                             int32_t pointOffset = 0) const = 0;
    /// The first claimable row and its position, or none and -1.
    virtual Ref<IMilestoneRewardData> GetNextClaimableReward(int32_t& index) const = 0;
    virtual Ref<IMilestoneRewardData> GetNextTargetReward() const = 0;
    virtual int32_t GetHighestPointReward(Ref<IMilestoneRewardData>& rewardData) const = 0;
    /// Claims the row of the list item.
    virtual void ClaimMilestoneReward(const Ref<MilestoneListItem>& milestone) = 0;

    Event<> ClaimedRewardSucceeded;
    Event<> ClaimRewardFailed;
};

/// What a track's points are called and look like.
struct MilestonePoint {
    MilestonePoint(std::string nameLoc, std::string descriptionLoc, std::string primaryImageRaw)
        : NameLoc(std::move(nameLoc)),
          DescriptionLoc(std::move(descriptionLoc)),
          PrimaryImageRaw(std::move(primaryImageRaw)) {}

    std::string NameLoc;
    std::string DescriptionLoc;
    std::string PrimaryImageRaw;
};

/// A controller that can describe its points.
class IMilestonePointProvider : public virtual Object {
public:
    virtual MilestonePoint Provide() const = 0;
};

/// The analytics context of a milestone claim: a first ID, an index and the row's ID, joined by "/".
class MilestoneContext : public ResourceAnalyticsSpecialContext {
public:
    explicit MilestoneContext(std::string subContext) : ResourceAnalyticsSpecialContext("na", std::move(subContext)) {}

    static Ref<MilestoneContext> CreateRoom(std::string_view chapterID, int32_t roomIndex,
                                            std::string_view milestoneID);
    static Ref<MilestoneContext> CreateChapter(std::string_view campaignId, int32_t chapterIndex,
                                               std::string_view milestoneID);
    static Ref<MilestoneContext> CreateEvent(std::string_view eventID, int32_t index, std::string_view milestoneID);
};

/// The answers that every positional track gives alike, from its rows, its points and its claimed count.
namespace MilestoneTrack {

using Rows = std::vector<Ref<IMilestoneRewardData>>;

/// Position k (from 1) of the row with that ID is claimed when `claimed` >= k; a row not in the track is not.
bool IsClaimed(const Rows& rows, int32_t claimed, const IMilestoneRewardData& data);
/// Not claimed, and the points with the offset reach it.
bool CanClaim(const Rows& rows, int32_t claimed, int32_t points, const IMilestoneRewardData& data, int32_t offset);
Ref<IMilestoneRewardData> NextClaimable(const Rows& rows, int32_t claimed, int32_t points, int32_t& index);
/// The first unclaimed row whose threshold is not below the points.
Ref<IMilestoneRewardData> NextTarget(const Rows& rows, int32_t claimed, int32_t points);
/// Among equal thresholds the later row wins.
int32_t HighestPoints(const Rows& rows, Ref<IMilestoneRewardData>& rewardData);
/// Plays the reward sequence of a claim's result, from no anchor.
void PresentRewards(const Ref<ItemDispenserResult>& result);
/// A track's claim on the server: on success the list items hear of it, the rewards play and the track raises
/// `ClaimedRewardSucceeded`; on failure `failureFormat` is logged with the error's kind and code and the track raises
/// `ClaimRewardFailed`.
void UseDispenser(IMilestoneController& track, const std::string& dispenserID, const Ref<MilestoneContext>& context,
                  std::string_view failureFormat);

} // namespace MilestoneTrack
