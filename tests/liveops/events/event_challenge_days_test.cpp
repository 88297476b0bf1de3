/*
 * Checks what happens to progress on a challenge whose day has not opened yet, once with a row
 * that hides closed days and once with a row that shows them. The fixture writes the test
 * parameter into the component's table row before it creates the account and takes hold of the
 * challenges' controller. The test then routes kills as account property updates, moves the
 * controller's clock forward by a day and routes one more.
 */
#include <gmock/gmock.h>

#include "account/account_message.h"
#include "account/account_property_data.h"
#include "core/services/director.h"
#include "liveops/events/account_events.h"
#include "liveops/events/components/event_component_challenges.h"
#include "liveops/events/event_state.h"
#include "liveops/features/feature_manager.h"
#include "liveops/features/feature_token_data.h"
#include "support/account_test.h"
#include "support/engine_test.h"
#include "support/running_event.h"

// The harvest challenges' two days: foes counted on the first day and on the second, which opens a day after the
// event's start. Whether the closed day counts is the component row's choice.
namespace {

/// Whether the row hides the days that have not opened.
class EventChallengeDaysTest : public EngineTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        const bool hideChallenges = GetParam();
        // The two challenges count the same property towards the same target of 3, so any
        // difference between them comes from the day they belong to.
        test::LoadAccountTables({{"EventComponentChallengesData", std::string("ID,SetID,ShowUnlockedProgress,"
                                                                              "HideChallenges\nEvCh_Harvest,"
                                                                              "EvChSet_Harvest,T,") +
                                                                      (hideChallenges ? "T" : "F")},
                                 {"EventChallengeData",
                                  "ID,ScheduleID,PlayerProperty,OnPropertyProgress,TargetValue,InitialValue,"
                                  "RewardDispenserID,DescriptionLoc,OriginLoc,ToastLoc,Condition01,Condition02\n"
                                  "Foes,EvChS_Harvest_Day1,Kills,Add,3,0,EvCh_Harvest_Coins,TXT_EvC_Foes,"
                                  "TXT_EvC_Origin,TXT_EvC_Foes_Toast,,\n"
                                  "LaterFoes,EvChS_Harvest_Day2,Kills,Add,3,0,EvCh_Harvest_Gems,TXT_EvC_Foes,"
                                  "TXT_EvC_Origin,TXT_EvC_Foes_Toast,,"}});
        test::CreateAccount();
        m_Challenges = test::HoldHarvestChallenges();
        ASSERT_TRUE(m_Challenges);
    }

    // Sends one update of 1 for each kill, which the challenges add to their progress.
    void Kill(int times) const {
        for (int kill = 0; kill < times; ++kill) {
            AccountMessage::Route(AccountMessage::Type::PropertyUpdated,
                                  New<AccountMessage::PropertyUpdate>(AccountPropertyDB::Get("Kills"), 1.0f, nullptr));
        }
    }

    Ref<EventChallengeInfo> Info(const char* challenge) const {
        Ref<EventChallengeInfo> info;
        EXPECT_TRUE(m_Challenges->TryGetChallengeInfo(challenge, info)) << challenge;
        return info;
    }

    Ref<EventComponentChallengesController> m_Challenges;
};

TEST_P(EventChallengeDaysTest, AClosedDaysChallengeCountsLockedUnlessItsRowHidesTheDay) {
    const bool hidden = GetParam();
    // One kill more than the target, to show that progress stops at 3.
    Kill(4);
    EXPECT_EQ(Info("Foes")->Progress(), 3);
    EXPECT_TRUE(Info("Foes")->IsClaimable());
    EXPECT_FALSE(m_Challenges->IsChallengeActive(*Info("LaterFoes")->Data()));
    EXPECT_EQ(Info("LaterFoes")->Progress(), hidden ? 0 : 3);
    EXPECT_FALSE(Info("LaterFoes")->IsClaimable());
    // Progress made on a closed day is marked as changed like any other, while a hidden day leaves
    // no mark because nothing was counted.
    EXPECT_EQ(m_Challenges->DirtyChallengeProgress().contains("LaterFoes"), !hidden);

    // Once the day opens, a complete challenge can be claimed, and a hidden one starts counting.
    m_Challenges->_CheatSetTimeSinceActiveOffset(86400);
    EXPECT_EQ(Info("LaterFoes")->IsClaimable(), !hidden);
    Kill(1);
    // The hidden challenge did not catch up on the four earlier kills and starts with this one.
    // The shown one was already at its target and stays there.
    EXPECT_EQ(Info("LaterFoes")->Progress(), hidden ? 1 : 3);
}

INSTANTIATE_TEST_SUITE_P(, EventChallengeDaysTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Hidden" : "Shown"; });

} // namespace
