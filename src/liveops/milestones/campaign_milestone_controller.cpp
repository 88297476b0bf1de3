/*
 * Answers what a milestone track has claimed, can claim next and is aiming for, and sends the
 * claim. The base class gathers three inputs through virtual methods: the rows, the points, and a
 * claimed count held as the quantity of a "used" inventory item. It passes them to MilestoneTrack,
 * which does the deciding. The two subclasses differ in where those inputs come from: campaign
 * points are read from the account preferences, dungeon points from a progress reporter. Inventory
 * changes come back out as OnPointsUpdated.
 */
#include "liveops/milestones/campaign_milestone_controller.h"

#include "account/account_inventory.h"
#include "account/account_message.h"
#include "account/prefs/account_prefs.h"
#include "core/services/director.h"
#include "engine/base/exception.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/inventory_transaction.h"
#include "liveops/milestones/campaign_milestone_data.h"
#include "liveops/milestones/milestone_list_item.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/dungeon_data.h"
#include "run/chapters/dungeon_utils.h"

CampaignMilestoneBaseController::CampaignMilestoneBaseController() : m_Query(New<AccountInventoryQuery>()) {
    AccountMessage::RegisterAction(AccountMessage::Type::InventoryUpdated,
                                   Bind(this, &CampaignMilestoneBaseController::OnInventoryUpdated));
    m_Listening = true;
}

void CampaignMilestoneBaseController::Dispose() {
    // The exchange clears the flag as it tests it, so a second Dispose does nothing.
    if (!std::exchange(m_Listening, false)) return;
    AccountMessage::DeregisterAction(AccountMessage::Type::InventoryUpdated,
                                     Bind(this, &CampaignMilestoneBaseController::OnInventoryUpdated));
}

void CampaignMilestoneBaseController::OnInventoryUpdated(const Ref<InventoryTransaction>& transaction) {
    const std::string points = PointsID();
    // An empty PointsID, as the campaign track returns, raises the event on every inventory
    // update. With an ID, the transaction must list that item in its Delta; a null transaction
    // then raises nothing.
    if (points.empty() || (transaction && transaction->Delta.contains(points))) OnPointsUpdated();
}

int32_t CampaignMilestoneBaseController::GetPointsAmount() const {
    // A campaign with ID "c1" reads the key "c1_MilestoneProgress", and a key never written counts
    // as 0 points. Whatever stores the progress must build the same key.
    return AccountPrefs::GetInt(GetCampaignID() + "_MilestoneProgress", 0);
}

int32_t CampaignMilestoneBaseController::GetMilestoneProgressForCampaign(const std::string& campaignID) const {
    // Without an inventory director the query is not run and the count is 0.
    if (!Director::Get<AccountInventory>()) return 0;
    return m_Query->GetCurrentQuantity(GetMilestoneDispenserUsedID(campaignID));
}

bool CampaignMilestoneBaseController::HasMilestoneBeenClaimed(const IMilestoneRewardData& data) const {
    // No claimed flag is read from the row itself: the answer follows from the track's rows and
    // the single count.
    return MilestoneTrack::IsClaimed(GetMilestoneRewardData(), ClaimedCount(), data);
}

bool CampaignMilestoneBaseController::CanMilestoneRewardBeClaimed(const IMilestoneRewardData& data,
                                                                  int32_t pointOffset) const {
    return MilestoneTrack::CanClaim(GetMilestoneRewardData(), ClaimedCount(), GetPointsAmount(), data, pointOffset);
}

Ref<IMilestoneRewardData> CampaignMilestoneBaseController::GetNextClaimableReward(int32_t& index) const {
    return MilestoneTrack::NextClaimable(GetMilestoneRewardData(), ClaimedCount(), GetPointsAmount(), index);
}

int32_t CampaignMilestoneBaseController::GetIndexOf(const IMilestoneRewardData& data) const {
    const MilestoneTrack::Rows rows = GetMilestoneRewardData();
    for (size_t i = 0; i < rows.size(); ++i) {
        // Compares addresses, so a copy of a row with the same ID is not found. The third row of
        // the track gives 2.
        if (rows[i].Get() == &data) return static_cast<int32_t>(i);
    }
    return -1;
}

Ref<IMilestoneRewardData> CampaignMilestoneBaseController::GetNextTargetReward() const {
    return MilestoneTrack::NextTarget(GetMilestoneRewardData(), ClaimedCount(), GetPointsAmount());
}

int32_t CampaignMilestoneBaseController::GetHighestPointReward(Ref<IMilestoneRewardData>& rewardData) const {
    return MilestoneTrack::HighestPoints(GetMilestoneRewardData(), rewardData);
}

void CampaignMilestoneBaseController::ClaimMilestoneReward(const Ref<MilestoneListItem>& milestone) {
    const Ref<IMilestoneRewardData> row = milestone ? milestone->MilestoneData() : nullptr;
    // Checked again at the moment of the claim, with an offset of 0 so that just the points really
    // held count. A null item, or one without a row, throws as well.
    if (!row || !CanMilestoneRewardBeClaimed(*row, 0))
        throw engine::InvalidOperationException("can not claim the reward");
    const Ref<ItemDispenserData> dispenser = row->ActualDispenser();
    // A row without a dispenser ends here quietly, so returning without an exception does not
    // prove that a claim was sent.
    if (!dispenser) return;
    MilestoneTrack::UseDispenser(*this, dispenser->ID(), CreateContext(*row),
                                 "Milestone reward claim failed with error: {0} {1}");
}

// The campaign's track.

std::vector<Ref<IMilestoneRewardData>> CampaignMilestoneController::GetMilestoneRewardData() const {
    // m_Data may be null in this class, and each method that reads it falls back to an empty
    // value; the dungeon controller rules null out in its constructor instead.
    const Ref<CampaignMilestoneCollection> track = m_Data ? CampaignMilestoneDB::GetCollection(m_Data->ID()) : nullptr;
    if (!track) return {};
    return {track->begin(), track->end()};
}

std::string CampaignMilestoneController::GetMilestoneDispenserUsedID(const std::string& campaignID) const {
    return CampaignMilestoneDB::Naming.UsedKeyID(campaignID);
}

std::string CampaignMilestoneController::GetCampaignID() const {
    return m_Data ? m_Data->ID() : std::string();
}

Ref<MilestoneContext> CampaignMilestoneController::CreateContext(const IMilestoneRewardData& data) const {
    // The context carries the chapter's ID, not the campaign's, whereas the dungeon's context
    // carries the dungeon's own ID.
    return MilestoneContext::CreateRoom(m_Data ? m_Data->ChapterID() : std::string(), data.RequiredPoints(), data.ID());
}

// The dungeon's track.

DungeonMilestoneController::DungeonMilestoneController(Ref<DungeonData> data, Ref<IDungeonProgressReporter> reporter)
    : m_Data(std::move(data)), m_progressReporter(std::move(reporter)) {
    // Tests the members because the parameters have already been moved from. The other methods
    // rely on this and use both without a null check.
    if (!m_Data) throw engine::ArgumentNullException("data");
    if (!m_progressReporter) throw engine::ArgumentNullException("reporter");
}

std::string DungeonMilestoneController::PointsID() const {
    return m_Data->ID();
}

int32_t DungeonMilestoneController::GetPointsAmount() const {
    // Replaces the base's stored preference, so dungeon points come from the reporter on each
    // call.
    return m_progressReporter->GetCompletedFloors(m_Data);
}

std::vector<Ref<IMilestoneRewardData>> DungeonMilestoneController::GetMilestoneRewardData() const {
    const Ref<DungeonMilestoneCollection> track = DungeonMilestoneDB::GetCollection(m_Data->ID());
    if (!track) return {};
    return {track->begin(), track->end()};
}

std::string DungeonMilestoneController::GetMilestoneDispenserUsedID(const std::string& campaignID) const {
    // The name comes from the dungeon table's own scheme, although the parameter is called
    // campaignID; the base passes GetCampaignID(), which here is the dungeon's ID.
    return DungeonMilestoneDB::Naming.UsedKeyID(campaignID);
}

std::string DungeonMilestoneController::GetCampaignID() const {
    return m_Data->ID();
}

Ref<MilestoneContext> DungeonMilestoneController::CreateContext(const IMilestoneRewardData& data) const {
    return MilestoneContext::CreateChapter(m_Data->ID(), data.RequiredPoints(), data.ID());
}

MilestonePoint DungeonMilestoneController::Provide() const {
    return {MILESTONE_POINT_TXT, MILESTONE_POINT_DESC_TEXT, MILESTONE_POINT_PRIMARY_IMAGE};
}
