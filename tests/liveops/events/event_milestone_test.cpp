/*
 * Checks the milestone controller without a menu: which rung it offers next, how a battle's
 * rewards raise the best run and how finished battles are counted. The fixture loads a small
 * ladder, an account and an event with two milestones, one with rungs and one without. The ladder
 * queries are direct calls, while battle rewards and state changes reach the controllers as routed
 * messages.
 */
#include <gmock/gmock.h>

#include "account/account_message.h"
#include "core/states/game_state_message.h"
#include "liveops/events/components/event_component_milestone.h"
#include "liveops/events/event_state.h"
#include "run/battle_context.h"
#include "support/account_test.h"
#include "support/engine_test.h"
#include "support/event_battle.h"
#include "support/running_event.h"

// The milestone of an event whose ladder asks for 10, 20 and 30 of its points.
namespace {

using Milestone = EventComponentMilestoneController;

class EventMilestoneTest : public EngineTest {
protected:
    // MsHv uses the three rungs of the group Ladder, while MsEmpty names a group without rows and
    // so has an empty ladder. The controllers come back in the order in which the components are
    // passed, which at(0) and at(1) rely on.
    Ref<Milestone> Start(const Inventory& items) {
        test::LoadAccountTables({{"EventMilestoneRewardData",
                                  "ID,GroupID,RequiredPoints,DispenserID,HasRarityFX\n"
                                  "R1,Ladder,10,Milestone_Gold200,F\n"
                                  "R2,Ladder,20,Milestone_Gold200,F\n"
                                  "R3,Ladder,30,Milestone_Gold200,F\n"},
                                 {"EventComponentMilestoneData",
                                  "ID,MilestoneRewardID,PointsID\n"
                                  "MsHv,Ladder,EvPts_Harvest\n"
                                  "MsEmpty,Nothing,EvPts_Harvest\n"}});
        test::CreateAccount(test::Wearing(items));
        m_Event = test::MakeRunningEvent("Ev", {{"MsHv", ""}, {"MsEmpty", ""}});
        const std::vector<Ref<Milestone>> milestones = m_Event->GetControllers<Milestone>();
        m_Empty = milestones.at(1);
        return milestones.at(0);
    }
    static std::string IDOf(const Ref<IMilestoneRewardData>& reward) { return reward ? reward->ID() : "none"; }

    Ref<EventState> m_Event;
    Ref<Milestone> m_Empty;
};

TEST_F(EventMilestoneTest, TheLadderIsClaimedInOrderAsThePointsReachIt) {
    const struct {
        int32_t Points, Claimed;
        const char* NextClaimable;
        int32_t Index;
        const char* NextTarget;
        int32_t HighestClaimable;
    } cases[] = {
        {25, 1, "R2", 1, "R3", 20},
        {35, 0, "R1", 0, "none", 30},
        {35, 3, "none", -1, "none", 0},
    };
    // With 25 points and one claim, R1 is taken, R2 at index 1 is open, R3 is the next target and
    // 20 is the highest claimable. With 35 points and no claims R1 still comes first, although R3
    // is reached too: the highest is 30 and no target is left. After three claims nothing remains,
    // which gives index -1 and a highest of 0.
    for (const auto& [points, claimed, nextClaimable, index, nextTarget, highestClaimable] : cases) {
        SCOPED_TRACE(testing::Message() << points << " points, " << claimed << " claimed");
        const Ref<Milestone> milestone = Start({{"EvPts_Harvest", points}, {"EventMilestoneDspUsed_Ladder", claimed}});
        const auto ladder = milestone->GetMilestoneRewardData();
        ASSERT_EQ(ladder.size(), 3u);
        EXPECT_EQ(milestone->HasMilestoneBeenClaimed(*ladder[0]), claimed >= 1);
        // Starts at a value that no case expects, so the method has to write the index itself,
        // even when it finds nothing.
        int32_t found = 99;
        EXPECT_EQ(IDOf(milestone->GetNextClaimableReward(found)), nextClaimable);
        EXPECT_EQ(found, index);
        EXPECT_EQ(IDOf(milestone->GetNextTargetReward()), nextTarget);
        Ref<IMilestoneRewardData> reward;
        EXPECT_EQ(milestone->GetHighestClaimableReward(reward), highestClaimable);
    }
    // The rewards screen lists the most points first; an empty ladder has nothing to claim.
    const Ref<Milestone> milestone = Start({});
    std::vector<std::string> sorted;
    for (const auto& reward : milestone->GetSortedRewardGroups().at(0).second->GetSortedRewards())
        sorted.push_back(reward->ID());
    EXPECT_THAT(sorted, testing::ElementsAre("R3", "R2", "R1"));
    int32_t index = 0;
    EXPECT_FALSE(m_Empty->GetNextClaimableReward(index));
    EXPECT_EQ(index, -1);
}

TEST_F(EventMilestoneTest, ARunOfItsEventThatBeatsTheBestAddsTheDifferenceToTheBestRunToken) {
    const Ref<Milestone> milestone = Start({{"EVTK_HighScore_MsHv", 40}});
    const struct {
        const char* EventID;
        std::optional<int32_t> Points;
        bool NewBest;
        int32_t Added;
    } runs[] = {
        {"Ev", 50, true, 10},
        {"Ev", 40, false, 0},
        // Without a points entry the flag stays as the last run left it.
        {"Ev", 60, true, 20},
        {"Ev", std::nullopt, true, 0},
        // Another event's run is not this milestone's.
        {"Other", 90, true, 0},
    };
    // Against a best of 40, a run of 50 adds 10, and a run of 40 merely equals it and adds
    // nothing. The later 60 adds 20 and not 10, because routing the message fills the battle's
    // rewards and leaves the account's best at 40. Another event's 90 points add nothing.
    for (const auto& [eventID, points, newBest, added] : runs) {
        SCOPED_TRACE(testing::Message() << eventID << " " << points.value_or(-1));
        const auto data = New<BattleMessage::PostProcessBattleRewardData>();
        data->Context = test::EventBattleContext(eventID);
        if (points) data->Rewards.Increase("EvPts_Harvest", *points);
        BattleMessage::Route(BattleMessage::Type::PostProccessBattleRewards, data);
        EXPECT_EQ(milestone->IsNewHighScore(), newBest);
        EXPECT_EQ(data->Rewards.Quantity("EVTK_HighScore_MsHv"), added);
    }
}

TEST_F(EventMilestoneTest, EveryBattleOfItsEventCountsOneRunAndAnotherEventsNone) {
    Start({});
    std::vector<std::string> claims;
    const auto onClaim = [&claims](const AccountMessage::ClaimData& claim) {
        for (const auto& [id, count] : claim.TokensInventory()) claims.push_back(Concat(id, " ", count));
    };
    AccountMessage::RegisterAction(AccountMessage::Type::AccountTokenClaimed, onClaim);
    for (const char* eventID : {"Ev", "Other"}) {
        // The change from Battle to MainMenu is what counts a run, and the battle context it
        // carries tells which event the run belonged to.
        GameStateMessage::Route(GameStateMessage::Type::OnStateChangeStart,
                                New<GameStateMessage::StateChange>(GameState::Battle, GameState::MainMenu,
                                                                   test::EventBattleContext(eventID)));
    }
    // The action captures claims by reference, so it has to be deregistered before claims goes out
    // of scope.
    AccountMessage::DeregisterAction(AccountMessage::Type::AccountTokenClaimed, onClaim);
    // Both milestones of the event count it.
    EXPECT_THAT(claims, testing::ElementsAre("EVTK_NumRuns_MsHv 1", "EVTK_NumRuns_MsEmpty 1"));
}

} // namespace
