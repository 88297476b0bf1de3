#include "liveops/challenges/achievement_challenge_controller.h"
#include "liveops/milestones/milestone_controller.h"
#include "liveops/tasks/task_data.h"
#include "support/account_test.h"
#include "support/engine_test.h"
#include "support/tables.h"

// The starter achievement Ach_Foes has tiers of 10, 50 and 100; the daily milestone track TaskMs_Daily has rows at 20,
// 40 and 70 points.
namespace {

struct TaskTablesTest : EngineTest {
    void SetUp() override {
        EngineTest::SetUp();
        test::CreateAccount();
    }
};

TEST_F(TaskTablesTest, AnAchievementsTiersBecomeCurrentClaimByClaimUnderOneProgress) {
    const auto info = New<AchievementChallengeInfo>(AchievementChallengeDB::GetCollection("Ach_Foes"));
    info->SetProgress(60);
    const struct {
        int Claims;
        int Target;
        bool Claimable;
        bool InProgress;
        const char* Tier;
    } steps[] = {
        {0, 10, true, false, "Ach_Foes_1"},
        {1, 50, true, false, "Ach_Foes_2"},
        {2, 100, false, true, "Ach_Foes_3"},
        // Fully claimed: the last tier stays current, and the set no longer counts.
        {3, 100, false, false, "Ach_Foes_3"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Claims);
        info->SetClaimCount(step.Claims);
        EXPECT_EQ(info->Target(), step.Target);
        EXPECT_EQ(info->IsClaimable(), step.Claimable);
        EXPECT_EQ(info->IsInProgress(), step.InProgress);
        EXPECT_EQ(info->ID(), step.Tier);
        EXPECT_EQ(info->Claimed(), step.Claims == 3);
    }
}

TEST_F(TaskTablesTest, AMilestoneTrackIsClaimedFrontToBackByItsUsedKeyAndPoints) {
    const Ref<TaskMilestoneRewardCollection> set = TaskMilestoneRewardDB::GetCollection("TaskMs_Daily");
    const MilestoneTrack::Rows rows(set->begin(), set->end());
    int32_t index = 0;
    // 45 points, one claimed: the second row is next, the third the next target.
    EXPECT_TRUE(MilestoneTrack::IsClaimed(rows, 1, *rows[0]));
    EXPECT_FALSE(MilestoneTrack::IsClaimed(rows, 1, *rows[1]));
    EXPECT_EQ(MilestoneTrack::NextClaimable(rows, 1, 45, index), rows[1]);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(MilestoneTrack::NextTarget(rows, 1, 45), rows[2]);
    EXPECT_TRUE(MilestoneTrack::CanClaim(rows, 1, 45, *rows[2], 25));
    EXPECT_FALSE(MilestoneTrack::CanClaim(rows, 1, 45, *rows[2], 24));
    // 45 points and none claimed: the first row comes first, though the second is reached too.
    EXPECT_EQ(MilestoneTrack::NextClaimable(rows, 0, 45, index), rows[0]);
    EXPECT_EQ(index, 0);
    // Every row claimed: nothing is next.
    EXPECT_FALSE(MilestoneTrack::NextClaimable(rows, 3, 100, index));
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(MilestoneTrack::NextTarget(rows, 3, 100));
    Ref<IMilestoneRewardData> highest;
    EXPECT_EQ(MilestoneTrack::HighestPoints(rows, highest), 70);
    EXPECT_EQ(highest, rows[2]);
    EXPECT_EQ(TaskMilestoneRewardDB::Naming.RewardDataID("TM_Daily_1", 12), "TM_Daily_1TaskMilestoneRwrd12");
    EXPECT_EQ(MilestoneContext::CreateEvent("E", 3, "M")->SubContext(), "E/3/M");
    EXPECT_EQ(MilestoneContext::CreateEvent("E", 3, "M")->UUID(), "na");
}

} // namespace
