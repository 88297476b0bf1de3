/*
 * Works out which rewards of a campaign's milestone track are reached, claimed or next, and sends
 * claims to the item service. Reached comes from the account's room index for the campaign's
 * chapter; claimed comes from one counter per track in the inventory, so a track counts as claimed
 * from its front. The state, list and marker queries combine the two through
 * CanMilestoneRewardBeClaimed and store no results. A claim stores its callbacks, goes out
 * asynchronously and ends in OnClaimSucceeded or OnClaimFailed, which both finish with EndClaim.
 */
#include "liveops/milestones/milestone_manager.h"

#include "account/account_inventory.h"
#include "account/account_progress.h"
#include "account/prefs/account_prefs.h"
#include "core/logging/debug_util.h"
#include "data/requirements/requirement_db.h"
#include "engine/base/format.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/register.h"
#include "items/dispensers/async_dispenser_context.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/display/item_dispenser_display_summary.h"
#include "items/item_service.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "liveops/milestones/campaign_milestone_data.h"
#include "liveops/milestones/campaign_milestone_menu.h"
#include "liveops/milestones/milestone_controller.h"
#include "liveops/milestones/milestone_list_item.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/chapter_data.h"
#include "run/chapters/chapter_requirements.h"

QUOR_REGISTER(MilestoneManager) {}

// GetCampaignMilestoneState uses the checker without a null test, so this has to run before the
// first state query.
void MilestoneManager::OnCreate() {
    m_RequirementChecker = New<RequirementDataChecker>(RequirementDB::Instance());
}

// Both tables have to know the ID: milestone rows whose campaign is absent from CampaignDB count
// as no track.
Ref<CampaignMilestoneCollection> MilestoneManager::TrackOf(const std::string& campaignID) const {
    Ref<CampaignMilestoneCollection> track;
    if (!CampaignDB::Contains(campaignID) || !CampaignMilestoneDB::TryGetCollection(campaignID, track)) return nullptr;
    return track;
}

// Without account progress the result is -1 rather than 0, because 0 would already reach a row
// that requires 0 points.
int32_t MilestoneManager::Points(const CampaignData& campaign) const {
    const Ref<AccountProgress> progress = Director::Get<AccountProgress>();
    return progress ? progress->GetRoomIndex(campaign.ChapterID()) : -1;
}

int32_t MilestoneManager::ClaimedCount(const std::string& campaignID) const {
    const Ref<AccountInventory> inventory = Director::Get<AccountInventory>();
    return inventory ? inventory->GetKeyQuantity(CampaignMilestoneDB::Naming.UsedKeyID(campaignID)) : 0;
}

// The inventory holds a count, not a mark per row, so a row is claimed when the count reaches its
// 1-based position. With a count of 2, the rows at positions 1 and 2 are claimed and the one at 3
// is not. Reordering a track's rows therefore changes which rewards an existing account appears to
// have claimed.
bool MilestoneManager::HasMilestoneRewardBeenClaimed(const CampaignMilestoneData& milestoneData) const {
    Ref<CampaignMilestoneCollection> track;
    if (!CampaignMilestoneDB::TryGetCollection(milestoneData.CollectionID(), track)) return false;
    const int32_t claimed = ClaimedCount(milestoneData.CollectionID());
    int32_t position = 0;
    for (const Ref<CampaignMilestoneData>& row : *track) {
        ++position;
        if (row->ID() == milestoneData.ID()) return claimed >= position;
    }
    return false;
}

// Equality is enough: a row that requires 5 points is claimable from room index 5 on, until the
// claimed count covers it.
bool MilestoneManager::CanMilestoneRewardBeClaimed(const CampaignMilestoneData& milestoneData) const {
    const Ref<CampaignData> campaign = CampaignDB::GetOrDefault(milestoneData.CollectionID());
    if (!campaign) return false;
    return Points(*campaign) >= milestoneData.RequiredPoints() && !HasMilestoneRewardBeenClaimed(milestoneData);
}

Ref<CampaignMilestoneData> MilestoneManager::GetNextReward(const std::string& campaignID) const {
    const Ref<CampaignMilestoneCollection> track = TrackOf(campaignID);
    if (!track) return nullptr;
    const int32_t claimed = ClaimedCount(campaignID);
    // The count of claimed rows is also the 0-based index of the next one: after 2 claims, index 2
    // is the third row. A count equal to the track's length has no next row, and the bounds test
    // keeps it from indexing past the end.
    return claimed >= 0 && claimed < track->Count() ? (*track)[claimed] : nullptr;
}

std::optional<std::vector<Ref<CampaignMilestoneData>>> MilestoneManager::CheckForClaimableMilestoneRewards(
    const std::string& campaignID) const {
    const Ref<CampaignMilestoneCollection> track = TrackOf(campaignID);
    if (!track) return std::nullopt;
    std::vector<Ref<CampaignMilestoneData>> claimable;
    for (const Ref<CampaignMilestoneData>& row : *track) {
        if (CanMilestoneRewardBeClaimed(*row)) claimable.push_back(row);
    }
    return claimable;
}

bool MilestoneManager::AreAnyRewardsClaimable(const CampaignMilestoneCollection& collection) const {
    return std::ranges::any_of(collection, [this](const auto& row) { return CanMilestoneRewardBeClaimed(*row); });
}

int32_t MilestoneManager::GetNumberOfMilestoneRewards(const std::string& campaignID) const {
    const Ref<CampaignMilestoneCollection> track = TrackOf(campaignID);
    return track ? track->Count() : 0;
}

// This is the number of claimed rewards, not the points reached; the counter is ignored when the
// campaign has no track.
int32_t MilestoneManager::GetMilestoneProgressForCampaign(const std::string& campaignID) const {
    return TrackOf(campaignID) ? ClaimedCount(campaignID) : 0;
}

bool MilestoneManager::AllCampaignMilestonesClaimed(const std::string& campaignID) const {
    const Ref<CampaignMilestoneCollection> track = TrackOf(campaignID);
    // ClaimedCount gives 0 without an inventory, and 0 >= 0 would report an empty track as
    // complete; this test keeps the answer false until the inventory exists.
    if (!track || !Director::Get<AccountInventory>()) return false;
    return ClaimedCount(campaignID) >= track->Count();
}

// Unlike the overload by ID, this one asks only the milestone table, so the campaign need not be
// in CampaignDB.
bool MilestoneManager::AllCampaignMilestonesClaimed(const CampaignBaseData& campaign) const {
    Ref<CampaignMilestoneCollection> track;
    if (!CampaignMilestoneDB::TryGetCollection(campaign.ID(), track) || !Director::Get<AccountInventory>())
        return false;
    return ClaimedCount(campaign.ID()) >= track->Count();
}

CampaignMilestoneState MilestoneManager::GetCampaignMilestoneState(const std::string& campaignID) const {
    // Completion is tested first, so a fully claimed campaign stays Complete even when its
    // requirements are not met.
    if (AllCampaignMilestonesClaimed(campaignID)) return CampaignMilestoneState::Complete;
    const Ref<CampaignData> campaign = CampaignDB::GetOrDefault(campaignID);
    const Ref<CampaignMilestoneCollection> track = TrackOf(campaignID);
    if (!campaign || !track || !m_RequirementChecker->MeetsRequirements(campaign))
        return CampaignMilestoneState::Locked;
    return AreAnyRewardsClaimable(*track) ? CampaignMilestoneState::Claimable : CampaignMilestoneState::Active;
}

Ref<CampaignData> MilestoneManager::GetRequiredCampaign(const CampaignData& data) const {
    std::vector<Ref<CampaignCompleteRequirement>> requirements;
    if (!RequirementDB::TryGetRequirementsByType(data.RequirementCollectionID(), requirements)) return nullptr;
    const Ref<CampaignBaseData> required = requirements.front()->Campaign();
    return Cast<CampaignData>(required);
}

MilestoneManager::RewardEntries MilestoneManager::GetMilestoneRewardsForCampaign(const std::string& campaignID) const {
    RewardEntries entries;
    // The lookup skips TrackOf's CampaignDB test, so a track can be listed without its campaign.
    const Ref<CampaignMilestoneCollection> track = CampaignMilestoneDB::GetCollection(campaignID);
    if (!track) return entries;
    for (const Ref<CampaignMilestoneData>& row : *track) entries[row] = MilestoneListItem::GetDisplayEntry(*row);
    return entries;
}

Ref<CampaignMilestoneCollection> MilestoneManager::TryGetMilestonesForChapter(const ChapterData& chapter) const {
    for (const Ref<CampaignData>& campaign : CampaignDB::GetValues()) {
        // The first campaign with this chapter decides; if it has no track the result is null
        // without the log line below, and later campaigns are not tried.
        if (campaign->ChapterID() == chapter.ID()) return TrackOf(campaign->ID());
    }
    Core::DebugUtil::Log(Concat("CampaignData does not exist for chapter: ", chapter.ID()));
    return nullptr;
}

void MilestoneManager::UpdateCompletedMilestones(const CampaignMilestoneListItem& campaignMilestone) const {
    if (GetCampaignMilestoneState(campaignMilestone.CampaignID()) == CampaignMilestoneState::Locked) return;
    for (const Ref<MilestoneListItem>& item : campaignMilestone.MilestoneRewardItemsList()) {
        const auto row = Cast<CampaignMilestoneData>(item->MilestoneData());
        if (row && HasMilestoneRewardBeenClaimed(*row)) item->PlaySetCompleted();
    }
}

void MilestoneManager::ClaimMilestoneReward(const Ref<MilestoneListItem>& milestone, Action onSuccess, Action onError) {
    const auto row = milestone ? Cast<CampaignMilestoneData>(milestone->MilestoneData()) : nullptr;
    // A refused claim reports through its own onError and leaves the member callbacks alone, so a
    // claim still waiting for its answer keeps them.
    if (!row || !CanMilestoneRewardBeClaimed(*row)) {
        Core::DebugUtil::Error(Concat("Milestone reward cannot be claimed: ", row ? row->ID() : std::string()));
        if (onError) onError();
        return;
    }
    m_ClaimMilestoneRewardID = row->ID();
    // The callbacks are stored before the dispenser is looked up, since OnClaimFailed reads them
    // from the members, also when it is called directly for a missing dispenser.
    m_ClaimMilestoneRewardSuccessCallback = std::move(onSuccess);
    m_ClaimMilestoneRewardErrorCallback = std::move(onError);
    const Ref<CampaignData> campaign = row->CampaignData();
    const Ref<ItemDispenserData> dispenser = row->ActualDispenser();
    if (!dispenser) return OnClaimFailed(RPC::ErrorType::None, 0);
    Director::GetOrCreate<ItemService>()->UseDispenserAsync(
        AsyncDispenserContext(dispenser->ID(),
                              MilestoneContext::CreateChapter(campaign->ChapterID(), row->StageIndex(), row->ID())),
        Bind(this, &MilestoneManager::OnClaimSucceeded), Bind(this, &MilestoneManager::OnClaimFailed));
}

// The caller's callback runs before the rewards are presented, and the members are cleared in
// between.
void MilestoneManager::OnClaimSucceeded(const Ref<ItemDispenserResult>& result) {
    const Action success = m_ClaimMilestoneRewardSuccessCallback;
    if (success) success();
    EndClaim();
    MilestoneTrack::PresentRewards(result);
}

void MilestoneManager::OnClaimFailed(RPC::ErrorType type, int code) {
    Core::DebugUtil::Error(
        Format("Campaign milestone reward claim failed with error: {0} {1}", engine::EnumName(type), code));
    const Action error = m_ClaimMilestoneRewardErrorCallback;
    if (error) error();
    EndClaim();
}

void MilestoneManager::EndClaim() {
    m_ClaimMilestoneRewardID.clear();
    m_ClaimMilestoneRewardSuccessCallback = nullptr;
    m_ClaimMilestoneRewardErrorCallback = nullptr;
}

// The key has to match the one in GetProgressionState, or the saved index is not found and reads
// as 0.
void MilestoneManager::SetProgressionState(const std::string& campaignID, int32_t stageIndex) {
    AccountPrefs::SetInt(campaignID + "_MilestoneProgress", stageIndex);
}

int32_t MilestoneManager::GetProgressionState(const std::string& campaignID) {
    return AccountPrefs::GetInt(campaignID + "_MilestoneProgress", 0);
}

void MilestoneManager::UpdateBreadcrumbs() const {
    const std::string tags[] = {"Menu_Main_Milestone"};
    const Ref<Breadcrumb> breadcrumb = Breadcrumb::GetOrCreate(m_MilestoneBreadcrumbID, tags);
    bool any = false;
    for (const Ref<CampaignData>& campaign : CampaignDB::GetValues()) {
        const auto claimable = CheckForClaimableMilestoneRewards(campaign->ID());
        if (claimable && !claimable->empty()) any = true;
    }
    // False is written too, so the marker goes out at the first call after the last claimable
    // reward is taken.
    breadcrumb->SetIsAvailable(any);
}
