/*
 * Sets up the milestone strip on a fake track and checks its segment fills, claim buttons and
 * width. The tests change the points or claims on the track directly and then call the widget,
 * which reads them again. A separate test covers the arithmetic that places campaign rewards along
 * their bar.
 */
#include "liveops/milestones/milestone_rewards_widget.h"
#include "engine/ui/rect_transform.h"
#include "liveops/milestones/campaign_milestone_menu.h"
#include "liveops/milestones/milestone_controller.h"
#include "liveops/milestones/milestone_list_item.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/menu_test.h"
#include "support/test_milestones.h"
#include "support/ui.h"

namespace {

using Track = test::TestMilestoneTrack;

struct MilestoneRewardsWidgetTest : MenuTest {
    void SetUp() override {
        test::CreateAccount();
        MenuTest::SetUp();
        const Ref<engine::RectTransform> canvas = test::CreateCanvas();
        m_Widget = test::InstantiateStarter("MilestoneStrip", canvas)->GetComponent<MilestoneRewardsWidget>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // widget without checking it.
        ASSERT_TRUE(m_Widget);
    }

    std::vector<float> Fills() const {
        std::vector<float> fills;
        for (const Ref<MilestoneListItem>& item : m_Widget->MilestoneRewardItems())
            fills.push_back(item->ProgressBarValue());
        return fills;
    }

    Ref<MilestoneRewardsWidget> m_Widget;
};

TEST_F(MilestoneRewardsWidgetTest, TheBarFillsSegmentBySegmentUpToThePoints) {
    // 30 points over 10, 20, 40 and 60: two full segments, half of the third, the last untouched.
    const auto track = New<Track>(std::initializer_list<int32_t>{10, 20, 40, 60});
    track->Points = 30;
    m_Widget->Setup(track);
    StepFor(1);
    ASSERT_EQ(m_Widget->MilestoneRewardItems().size(), 4u);
    // The third segment runs from 20 to 40, so 30 points give (30 - 20) / (40 - 20) = 0.5.
    EXPECT_EQ(Fills(), (std::vector<float>{1, 1, 0.5f, 0}));
    // One segment per row, the last row pinned as the final reward.
    EXPECT_EQ(m_Widget->ProgressBarContainers().size(), 4u);
    EXPECT_TRUE(Cast<MilestoneFinalListItem>(m_Widget->MilestoneRewardItems().back()));
    // Points exactly at a threshold fill that segment and go on.
    track->Points = 40;
    // Changing the track does not move the bar by itself; refocusing makes the widget read the
    // points again.
    m_Widget->OnRefocused();
    StepFor(1);
    EXPECT_EQ(Fills(), (std::vector<float>{1, 1, 1, 0}));
}

TEST_F(MilestoneRewardsWidgetTest, TheNextClaimableRewardOffersItsClaimAndTheCollectButtonPressesIt) {
    const auto track = New<Track>(std::initializer_list<int32_t>{5, 10, 20});
    track->Points = 12;
    // 12 points reach the rows at 5 and 10, and the first is already claimed. That leaves
    // items[1], whose ID is Row1 because rows count from 0, while the row at 20 is still out of
    // reach.
    track->Claimed = 1;
    m_Widget->Setup(track);
    StepFor(1);
    const auto& items = m_Widget->MilestoneRewardItems();
    EXPECT_FALSE(items[0]->IsClaimButtonActive());
    EXPECT_TRUE(items[1]->IsClaimButtonActive());
    EXPECT_FALSE(items[2]->IsClaimButtonActive());
    const Ref<engine::SceneObject> collect = FindShown(m_Widget, "Collect");
    ASSERT_TRUE(collect);
    TapAndSettle(m_Widget, "Collect");
    ASSERT_EQ(track->Claims.size(), 1u);
    EXPECT_EQ(track->Claims[0]->ID(), "Row1");
    // With nothing claimable the collect button goes.
    track->Claimed = 2;
    m_Widget->ShowNextClaimButton();
    EXPECT_FALSE(FindShown(m_Widget, "Collect"));
}

TEST_F(MilestoneRewardsWidgetTest, TheStripIsAsWideAsItsSegmentsAndItems) {
    // Set before Setup lays out the strip, so the widths below do not depend on the offset stored
    // in the starter asset.
    test::SetField(*m_Widget, "m_MilestoneRewardOffset", 375.0f);
    const auto track = New<Track>(std::initializer_list<int32_t>{1, 2, 3, 4, 5, 6});
    m_Widget->Setup(track);
    StepFor(1);
    const auto content = m_Widget->GetTransform()->Find("Strip/Viewport/Content");
    const auto bar = m_Widget->GetTransform()->Find("Strip/Viewport/Content/Track");
    EXPECT_EQ(Cast<engine::RectTransform>(content)->Size().x, 2820);
    EXPECT_EQ(Cast<engine::RectTransform>(bar)->Size().x, 2915);
    Screenshot("milestone-strip");
}

TEST(CampaignMilestoneListItemTest, ARewardSitsAtItsRoomAlongTheBar) {
    // A bar 600 long over a chapter of 51 rooms.
    EXPECT_EQ(CampaignMilestoneListItem::RewardX(600, 50, 25, 0), 0);
    // X is measured from the middle of the bar, and the last argument is added as a shift: 600 *
    // 40 / 50 - 300 + 10 = 190. The divisor is the last room's index, 50, so room 0 sits at the
    // left end, -300.
    EXPECT_EQ(CampaignMilestoneListItem::RewardX(600, 50, 40, 10), 190);
    EXPECT_EQ(CampaignMilestoneListItem::RewardX(600, 50, 0, 0), -300);
}

} // namespace
