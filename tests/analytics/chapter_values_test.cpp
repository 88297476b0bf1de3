/*
 * Checks the values that analytics derives from chapter tables and account progress: game mode,
 * owning dungeon, progress, context path and the milestones that a run has newly reached. Each
 * test starts from a fresh account on the starter tables. Dungeon milestones are judged by the
 * progress recorded on the account, and campaign milestones by the previous best and the rooms
 * completed in the result itself.
 */
#include <gmock/gmock.h>

#include "account/account_progress.h"
#include "analytics/model/analytics_util.h"
#include "liveops/milestones/campaign_milestone_controller.h"
#include "liveops/milestones/milestone_reward_data.h"
#include "run/battle_result.h"
#include "run/chapters/chapter_data.h"
#include "run/chapters/dungeon_data.h"
#include "run/chapters/dungeon_utils.h"
#include "support/account_test.h"
#include "support/engine_test.h"

namespace {

using AnalyticsUtil::GameMode;

/// The starter dungeon of four floors, whose milestones ask for floors 1, 2, 3 and 5.
class ChapterValuesTest : public EngineTest {
protected:
    void SetUp() override {
        test::LoadAccountTables();
        test::CreateAccount();
    }
    // Records a run up to the chapter's last room, which is what makes a floor count as complete.
    static void Complete(const std::string& chapterID) {
        QuorAccount::Progress()->RecordRun(chapterID, ChapterDataDB::Get(chapterID)->LastRoomIndex());
    }
};

TEST_F(ChapterValuesTest, AFloorsModeDungeonAndProgressComeFromTheDungeonTables) {
    EXPECT_EQ(AnalyticsUtil::GetGameMode("Dungeon01_Floor02"), GameMode::Dungeon);
    EXPECT_EQ(AnalyticsUtil::GetGameMode("Chapter01"), GameMode::Normal);
    EXPECT_EQ(AnalyticsUtil::GetGameModeLiteral(GameMode::Dungeon), "dungeon");
    EXPECT_EQ(AnalyticsUtil::GetOwnerDungeonID("Dungeon01_Floor02"), "Dungeon01");
    EXPECT_EQ(AnalyticsUtil::GetOwnerDungeonID("Chapter01"), "");
    EXPECT_EQ(AnalyticsUtil::GetCampagin("Chapter01")->ID(), "Campaign01");
    // A campaign chapter has no dungeon, which shows as a null reference here and as an empty ID
    // above.
    EXPECT_FALSE(AnalyticsUtil::GetDungeon("Chapter01"));
    EXPECT_EQ(AnalyticsUtil::GetDungeonProgress(), R"({"Dungeon01":0})");
    Complete("Dungeon01_Floor01");
    EXPECT_EQ(AnalyticsUtil::GetDungeonProgress(), R"({"Dungeon01":1})");
    // A change in a floor's room is placed under its dungeon.
    EXPECT_EQ(AnalyticsUtil::CreateBattleContext("id", "Dungeon01_Floor02", 3, "")->SubContext(),
              "Dungeon01/Dungeon01_Floor02/3/na");
    // Without an owning dungeon the path begins at the chapter. The empty room ID of the case
    // above became "na", and a given one is kept.
    EXPECT_EQ(AnalyticsUtil::CreateBattleContext("id", "Chapter01", 3, "R_07")->SubContext(), "Chapter01/3/R_07");
}

TEST_F(ChapterValuesTest, AFloorsMilestoneIsNewOnlyForTheRunThatFirstCompletesIt) {
    const Ref<DungeonData> dungeon = AnalyticsUtil::GetDungeon("Dungeon01_Floor02");
    ASSERT_TRUE(dungeon);
    const auto controller = New<DungeonMilestoneController>(
        dungeon, New<DungeonAccountProgressReporter>(QuorAccount::Progress<AccountProgress>()));
    const auto result = New<BattleResult>("Dungeon01_Floor02");
    // Evaluates the same result again after each change, so what differs between the calls is the
    // account's progress.
    const auto reached = [&] {
        return AnalyticsUtil::GetMilestonesReached(*result, controller.Get(), &AnalyticsUtil::IsNewMilestoneForDungeon);
    };
    EXPECT_EQ(reached(), "na") << "the floor is not complete";
    Complete("Dungeon01_Floor01");
    Complete("Dungeon01_Floor02");
    // Progress is now 2, equal to the floor of this run, so its milestone is new. At progress 3
    // the same run lies behind and yields "na".
    EXPECT_EQ(reached(), "DM_D1_2") << "the run that completed the second floor reached its milestone";
    Complete("Dungeon01_Floor03");
    EXPECT_EQ(reached(), "na") << "a floor behind the dungeon's progress was completed before";
}

TEST_F(ChapterValuesTest, ACampaignMilestoneIsNewBetweenThePreviousBestAndTheRoomsCompleted) {
    const auto controller = New<CampaignMilestoneController>(AnalyticsUtil::GetCampagin("Chapter01"));
    const auto reached = [&](int32_t previousBest, int32_t rooms) {
        const auto result = New<BattleResult>("Chapter01");
        result->SetPreviousBestRoomIndex(previousBest);
        // Completes rooms 0 up to rooms - 1, so 4 means that room 3 was the last.
        for (int32_t room = 0; room < rooms; ++room) result->CompleteRoom(room, Concat("Room_", room), 0);
        return AnalyticsUtil::GetMilestonesReached(*result, controller.Get(),
                                                   &AnalyticsUtil::IsNewMilestoneForCampaign);
    };
    // The chapter's milestones ask for rooms 1, 3 and 5.
    EXPECT_EQ(reached(-1, 6), "CM_C1_1,CM_C1_2,CM_C1_3");
    // The best of 1 has already covered the milestone at room 1. Four rooms reach the one at 3 but
    // not the one at 5.
    EXPECT_EQ(reached(1, 4), "CM_C1_2");
    EXPECT_EQ(reached(5, 6), "na");
    EXPECT_EQ(reached(-1, 0), "na");
}

} // namespace
