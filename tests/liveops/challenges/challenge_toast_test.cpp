/*
 * Checks the numbers and texts of a progress toast, once for a challenge of a daily task and once
 * for an achievement. Each test hands a controller progress as the server would confirm it, adds a
 * local change with TryModifyChallengeProgress, and builds the toast from the resulting challenge
 * info. The fixture creates the account and loads the texts first, because the titles and labels
 * compared are localized ones.
 */
#include "core/localization/loc_util.h"
#include "core/time/chrono.h"
#include "engine/text/language_source.h"
#include "liveops/challenges/account_achievements.h"
#include "liveops/challenges/achievement_challenge_controller.h"
#include "liveops/challenges/challenge_toast_data.h"
#include "liveops/tasks/task_commands.h"
#include "liveops/tasks/task_component_challenges.h"
#include "liveops/tasks/task_controller.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/engine_test.h"

// The starter daily task offers TC_ClearRooms with a target of 10; the achievement Ach_Foes has tiers of 10, 50 and
// 100.
namespace {

struct ChallengeToastTest : EngineTest {
    void SetUp() override {
        EngineTest::SetUp();
        test::CreateAccount();
        LocUtil::UpdateSources(test::LoadStarterAsset<engine::LanguageSource>("Texts"));
    }
};

TEST_F(ChallengeToastTest, ATaskToastRunsFromTheConfirmedProgressByThePendingDeltaToTheTarget) {
    TaskStateServer state;
    state.task_id = "Daily";
    state.start_ts = static_cast<int32_t>(Chrono::UtcNowTimestamp());
    state.end_ts = state.start_ts + 86400;
    state.challenge_state = New<TaskChallengesServerState>();
    state.challenge_state->current_progress = {{"TC_ClearRooms", 8}};
    const auto task = New<TaskController>(state);
    Ref<TaskChallengeInfo> rooms;
    for (const Ref<TaskChallengeInfo>& challenge : task->ChallengeComponent()->GetAllChallenges()) {
        if (challenge->ID() == "TC_ClearRooms") rooms = challenge;
    }
    // The reference stays null if the task offers no such challenge, and the test has to stop
    // before the toast dereferences it.
    ASSERT_TRUE(rooms);
    // The sum, 8 + 5 = 13, passes the target of 10, so the toast's ending value shows the cap: 10,
    // not 13.
    ASSERT_TRUE(task->ChallengeComponent()->TryModifyChallengeProgress("TC_ClearRooms", 5));
    const ChallengeToastData toast(*rooms, *task, 0.8f);
    EXPECT_EQ(toast.StartingValue(), 8);
    EXPECT_EQ(toast.EndingValue(), 10);
    EXPECT_EQ(toast.TargetValue(), 10);
    EXPECT_EQ(toast.LocalizedTitle(), "Daily tasks");
    EXPECT_EQ(toast.LocalizedToast(), "Rooms cleared");
    task->OnDestroy();
}

TEST_F(ChallengeToastTest, AnAchievementToastShowsOnlyItsCurrentTier) {
    const Ref<AchievementChallengeController> controller = Director::Get<AccountAchievements>()->ChallengeController();
    AchievementStateServer state;
    // Past the first tier, which is claimed: the second, of 50, is current.
    state.current_progress = {{"Ach_Foes", 14}};
    state.current_claim_count = {{"Ach_Foes", 1}};
    controller->UpdateFromServer(state);
    // 14 + 3 = 17 stays below 50, so nothing is capped here. The start is the confirmed total of
    // 14, not the 4 gained beyond the claimed tier of 10.
    ASSERT_TRUE(controller->TryModifyChallengeProgress("Ach_Foes", 3));
    Ref<AchievementChallengeInfo> foes;
    ASSERT_TRUE(controller->TryGetChallengeInfo("Ach_Foes", foes));
    const ChallengeToastData toast(*foes, 0.4f);
    EXPECT_EQ(toast.StartingValue(), 14);
    EXPECT_EQ(toast.EndingValue(), 17);
    EXPECT_EQ(toast.TargetValue(), 50);
    EXPECT_EQ(toast.LocalizedTitle(), "Achievements");
    EXPECT_EQ(toast.LocalizedToast(), "Foes defeated");
}

} // namespace
