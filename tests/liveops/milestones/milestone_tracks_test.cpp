/*
 * Checks how milestone tracks decide which rewards are claimed, claimable or next, for dungeons
 * and for campaigns. The tests move two inputs: the points, which come from a fake floor reporter,
 * a saved preference or the account's recorded runs, and a used key in the inventory, whose
 * quantity is the number of rows claimed from the front. They then ask a controller or the
 * MilestoneManager and compare its answer with the table's rows. Keys, progress and preferences
 * carry over between the steps of a test, so the order of the steps matters.
 */
#include "account/account_message.h"
#include "account/account_progress.h"
#include "account/prefs/account_prefs.h"
#include "account/quor_account.h"
#include "engine/base/exception.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_source_data.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "liveops/milestones/campaign_milestone_controller.h"
#include "liveops/milestones/campaign_milestone_data.h"
#include "liveops/milestones/milestone_list_item.h"
#include "liveops/milestones/milestone_manager.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/dungeon_data.h"
#include "run/chapters/dungeon_utils.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/engine_test.h"

// The starter tracks: Campaign01 has rows at rooms 1, 3 and 5 of Chapter01 (6 rooms), Campaign02 at 2, 4 and 7 of
// Chapter02 (8 rooms, after Chapter01), and Dungeon01 at 1, 2, 3 and 5 completed floors.
namespace {

// Sends a signed transaction, so a quantity is added to what the account holds and a negative one
// takes away. Points are not checked on this path, which lets a test mark a row as claimed before
// its threshold is reached.
void Grant(const Inventory& delta) {
    AccountMessage::Route(
        AccountMessage::Type::ItemDispenserUsed,
        New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed, ItemSourceData::Cheat(), delta));
}

/// Reports whatever floor count the test sets.
class FixedFloors : public IDungeonProgressReporter {
public:
    // The dungeon asked for is ignored. A track reads the count when it is asked, so a test can
    // change Floors after the track is made.
    int GetCompletedFloors(const Ref<DungeonData>&) const override { return Floors; }
    int Floors = 0;
};

struct MilestoneTracksTest : EngineTest {
    void SetUp() override {
        EngineTest::SetUp();
        test::CreateAccount();
    }

    static Ref<DungeonMilestoneController> Dungeon(const Ref<FixedFloors>& floors) {
        return New<DungeonMilestoneController>(DungeonDB::Get("Dungeon01"), floors);
    }
};

TEST_F(MilestoneTracksTest, ADungeonTrackAnswersFromItsFloorsAndItsUsedKey) {
    const auto floors = New<FixedFloors>();
    const Ref<DungeonMilestoneController> track = Dungeon(floors);
    const std::vector<Ref<IMilestoneRewardData>> rows = track->GetMilestoneRewardData();
    ASSERT_EQ(rows.size(), 4u);
    // The rows need 1, 2, 3 and 5 floors. With 4 floors and 1 claimed, the next claimable is index
    // 1 (2 floors), the first unclaimed row already reached, and the target is DM_D1_4 (5 floors),
    // the first unclaimed row that the points have not passed.
    const struct {
        int Floors;
        int Claimed;
        int NextClaimable;
        const char* NextTarget;
    } cases[] = {
        // Points exactly at a threshold: that row is both the next claimable and the next target.
        {2, 1, 1, "DM_D1_2"},
        {4, 1, 1, "DM_D1_4"},
        {4, 3, -1, "DM_D1_4"},
        {0, 0, -1, "DM_D1_1"},
        // A used key at or past the row count: all claimed, nothing next.
        {9, 4, -1, nullptr},
        {9, 7, -1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Floors << " floors, " << c.Claimed << " claimed");
        floors->Floors = c.Floors;
        // The grant is relative, so the held quantity is subtracted to land on the wanted count:
        // going from 3 claimed to 0 grants -3.
        const int held = QuorAccount::Inventory()->GetKeyQuantity("DungeonMilestoneDspUsed_Dungeon01");
        Grant({{"DungeonMilestoneDspUsed_Dungeon01", c.Claimed - held}});
        EXPECT_EQ(track->GetPointsAmount(), c.Floors);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(track->HasMilestoneBeenClaimed(*rows[i]), i < c.Claimed) << i;
        // Starts at a value that no case expects, so a call that left the index alone when nothing
        // is claimable would fail against -1.
        int32_t index = 7;
        const Ref<IMilestoneRewardData> next = track->GetNextClaimableReward(index);
        EXPECT_EQ(index, c.NextClaimable);
        EXPECT_EQ(next, c.NextClaimable >= 0 ? rows[c.NextClaimable] : nullptr);
        const Ref<IMilestoneRewardData> target = track->GetNextTargetReward();
        EXPECT_EQ(target ? target->ID() : std::string("none"), c.NextTarget ? c.NextTarget : "none");
    }
    floors->Floors = 2;
    // The last case left the key at 7, so this brings the claimed count back to 0.
    Grant({{"DungeonMilestoneDspUsed_Dungeon01", -7}});
    // The last argument counts on top of the current points: 2 floors plus 3 reach the row's 5,
    // while 2 plus 2 stop at 4. The unclaimed rows before it do not block the answer.
    EXPECT_TRUE(track->CanMilestoneRewardBeClaimed(*rows[3], 3));
    EXPECT_FALSE(track->CanMilestoneRewardBeClaimed(*rows[3], 2));
    Ref<IMilestoneRewardData> highest;
    EXPECT_EQ(track->GetHighestPointReward(highest), 5);
    EXPECT_EQ(highest, rows[3]);
    EXPECT_EQ(track->Provide().NameLoc, "TXT_DungeonPoints");
    EXPECT_EQ(track->CreateContext(*rows[1])->SubContext(), "Dungeon01/2/DM_D1_2");
    track->Dispose();
}

TEST_F(MilestoneTracksTest, RowsAreClaimedByIDButFoundByIdentity) {
    const Ref<CampaignData> campaign = CampaignDB::Get("Campaign01");
    const auto track = New<CampaignMilestoneController>(campaign);
    const auto rows = track->GetMilestoneRewardData();
    ASSERT_EQ(rows.size(), 3u);
    Grant({{"MilestoneDspUsed_Campaign01", 1}});
    // The copy shares the first row's ID but is another object, so the claimed check accepts it
    // while GetIndexOf gives -1.
    const CampaignMilestoneData copy(*Cast<CampaignMilestoneData>(rows[0]));
    EXPECT_EQ(copy.ID(), "CM_C1_1");
    EXPECT_EQ(copy.StageIndex(), 1);
    EXPECT_EQ(copy.ReferenceDispenserID(), "Milestone_Gold200");
    EXPECT_TRUE(track->HasMilestoneBeenClaimed(copy));
    EXPECT_EQ(track->GetIndexOf(copy), -1);
    EXPECT_EQ(track->GetIndexOf(*rows[2]), 2);
    // The campaign's points are the room index that its bar last showed.
    EXPECT_EQ(track->GetPointsAmount(), 0);
    AccountPrefs::SetInt("Campaign01_MilestoneProgress", 3);
    EXPECT_EQ(track->GetPointsAmount(), 3);
    EXPECT_TRUE(track->CanMilestoneRewardBeClaimed(*rows[1]));
    // The context starts with the chapter's ID, not the campaign's. The 3 is the room the row
    // needs, not its position, which is second.
    EXPECT_EQ(track->CreateContext(*rows[1])->SubContext(), "Chapter01/3/CM_C1_2");
    // A row that cannot be claimed is refused before anything is sent.
    const auto item = engine::SceneObject::Create("Item")->AddComponent<MilestoneListItem>();
    item->Setup(rows[2], track, 2, false);
    EXPECT_THROW(track->ClaimMilestoneReward(item), engine::InvalidOperationException);
    track->Dispose();
}

TEST_F(MilestoneTracksTest, PointsNoticesFollowTheTrackKind) {
    const auto dungeon = Dungeon(New<FixedFloors>());
    const auto campaign = New<CampaignMilestoneController>(CampaignDB::Get("Campaign01"));
    int dungeonNotices = 0;
    int campaignNotices = 0;
    dungeon->OnPointsUpdated += [&dungeonNotices] { ++dungeonNotices; };
    campaign->OnPointsUpdated += [&campaignNotices] { ++campaignNotices; };
    // This delta names neither track, yet the campaign track gives notice, so its listeners must
    // expect notices with unchanged points.
    Grant({{"Cur_Soft", 5}});
    EXPECT_EQ(dungeonNotices, 0);
    EXPECT_EQ(campaignNotices, 1);
    // The dungeon's points move only with its own ID among the changes.
    const auto floorsChanged = [] {
        AccountMessage::Route(AccountMessage::Type::InventoryUpdated,
                              New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed,
                                                        ItemSourceData::Cheat(), Inventory{{"Dungeon01", 1}}));
    };
    floorsChanged();
    EXPECT_EQ(dungeonNotices, 1);
    EXPECT_EQ(campaignNotices, 2);
    // Once let go, neither listens.
    dungeon->Dispose();
    campaign->Dispose();
    floorsChanged();
    EXPECT_EQ(dungeonNotices + campaignNotices, 3);
}

TEST_F(MilestoneTracksTest, ADungeonTrackNeedsItsDungeonAndItsReporter) {
    EXPECT_THROW(New<DungeonMilestoneController>(nullptr, New<FixedFloors>()), engine::ArgumentNullException);
    EXPECT_THROW(New<DungeonMilestoneController>(DungeonDB::Get("Dungeon01"), nullptr), engine::ArgumentNullException);
}

TEST_F(MilestoneTracksTest, CampaignStatesFollowProgressClaimsAndRequirements) {
    const Ref<MilestoneManager> milestones = MilestoneManager::Instance();
    const Ref<AccountProgress> progress = QuorAccount::Progress();
    const auto rows = *CampaignMilestoneDB::GetCollection("Campaign02");
    // Never played: nothing is claimable, and the campaign is still locked behind chapter 1.
    EXPECT_EQ(milestones->GetCampaignMilestoneState("Campaign02"), CampaignMilestoneState::Locked);
    EXPECT_FALSE(milestones->CanMilestoneRewardBeClaimed(*rows[0]));
    // Room 5 of chapter 2 reached without chapter 1 done: rows are claimable, the campaign stays locked.
    progress->RecordRun("Chapter02", 5);
    EXPECT_TRUE(milestones->CanMilestoneRewardBeClaimed(*rows[0]));
    EXPECT_EQ(milestones->GetCampaignMilestoneState("Campaign02"), CampaignMilestoneState::Locked);
    // Chapter01 has 6 rooms, so a run recorded at 8 lies past its end and lifts the lock. With one
    // row claimed and room 5 of Chapter02 reached, the row at room 4 is claimable and the one at
    // room 7 is not.
    progress->RecordRun("Chapter01", 8);
    Grant({{"MilestoneDspUsed_Campaign02", 1}});
    EXPECT_EQ(milestones->GetCampaignMilestoneState("Campaign02"), CampaignMilestoneState::Claimable);
    EXPECT_EQ(milestones->GetNextReward("Campaign02"), rows[1]);
    const auto claimable = milestones->CheckForClaimableMilestoneRewards("Campaign02");
    ASSERT_TRUE(claimable);
    ASSERT_EQ(claimable->size(), 1u);
    EXPECT_EQ(claimable->front(), rows[1]);
    Grant({{"MilestoneDspUsed_Campaign02", 1}});
    EXPECT_EQ(milestones->GetCampaignMilestoneState("Campaign02"), CampaignMilestoneState::Active);
    // Room 7 is still not reached: the claimed count alone makes the track Complete.
    Grant({{"MilestoneDspUsed_Campaign02", 1}});
    EXPECT_EQ(milestones->GetCampaignMilestoneState("Campaign02"), CampaignMilestoneState::Complete);
    EXPECT_FALSE(milestones->GetNextReward("Campaign02"));
    EXPECT_EQ(milestones->GetRequiredCampaign(*CampaignDB::Get("Campaign03")), CampaignDB::Get("Campaign02"));
    // Campaign02 waits for Chapter01 but has no required campaign, so a null here does not mean
    // that the campaign is open.
    EXPECT_FALSE(milestones->GetRequiredCampaign(*CampaignDB::Get("Campaign02")));
    // A campaign without a track.
    EXPECT_EQ(milestones->GetCampaignMilestoneState("Nowhere"), CampaignMilestoneState::Locked);
    EXPECT_FALSE(milestones->CheckForClaimableMilestoneRewards("Nowhere"));
    EXPECT_EQ(milestones->GetNumberOfMilestoneRewards("Nowhere"), 0);
}

TEST_F(MilestoneTracksTest, RoomZeroMakesAStageZeroRowClaimableButANeverPlayedChapterDoesNot) {
    const Ref<MilestoneManager> milestones = MilestoneManager::Instance();
    const Ref<CampaignMilestoneData> row = CampaignMilestoneDB::GetCollection("Campaign01")->List().front();
    // The track's rows begin at room 1, so this one is changed in place to need room 0. If a
    // chapter never played were read as room 0, the first check below would find the row
    // claimable.
    test::SetField(*row, "m_StageIndex", int32_t{0});
    EXPECT_FALSE(milestones->CanMilestoneRewardBeClaimed(*row));
    QuorAccount::Progress()->RecordRun("Chapter01", 0);
    EXPECT_TRUE(milestones->CanMilestoneRewardBeClaimed(*row));
}

TEST_F(MilestoneTracksTest, TheHubMarkerIsAvailableWhileAnyCampaignHasAClaimableRow) {
    const Ref<MilestoneManager> milestones = MilestoneManager::Instance();
    milestones->UpdateBreadcrumbs();
    EXPECT_FALSE(Breadcrumb::IsBreadcrumbAvailable("MilestoneBreadcrumb"));
    // Room 1 reaches the first row. Once that is claimed, the next row needs room 3, so nothing is
    // left to take and the marker goes. UpdateBreadcrumbs is called after each change, before the
    // marker is read.
    QuorAccount::Progress()->RecordRun("Chapter01", 1);
    milestones->UpdateBreadcrumbs();
    EXPECT_TRUE(Breadcrumb::IsBreadcrumbAvailable("MilestoneBreadcrumb"));
    Ref<Breadcrumb> marker;
    ASSERT_TRUE(Breadcrumb::TryGet("MilestoneBreadcrumb", marker));
    EXPECT_TRUE(marker->HasTag("Menu_Main_Milestone"));
    Grant({{"MilestoneDspUsed_Campaign01", 1}});
    milestones->UpdateBreadcrumbs();
    EXPECT_FALSE(Breadcrumb::IsBreadcrumbAvailable("MilestoneBreadcrumb"));
}

} // namespace
