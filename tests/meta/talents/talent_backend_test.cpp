/*
 * Sends talent upgrades and relic claims from the device's TalentManager through a local backend,
 * then compares what the callbacks saw, what the manager reports and what the server holds. The
 * fixture's constructor prepares tables, backend, signed-in player and manager in that order. Each
 * test issues a second request before the first has its reply, then steps until the first one
 * reports an outcome.
 */
#include "account/account_message.h"
#include "account/account_record.h"
#include "account/server/login_response.h"
#include "core/time/chrono.h"
#include "engine/scene/time.h"
#include "meta/talents/talent_manager.h"
#include "support/item_test.h"
#include "support/local_backend.h"

// The talent service against the real server: what the device asks and what it is given.
namespace {

using engine::Json;

class TalentBackendTest : public EngineTest {
protected:
    // Control has to run before Create, because newAccountItems is what the server gives an
    // account when it is made. The manager is fetched last, when the player has signed in and the
    // items are there.
    TalentBackendTest() {
        test::LoadStarterTables();
        m_Backend.emplace();
        m_Backend->Control(R"({"newAccountItems": {"Cur_Soft": 5000, "Cur_Talent": 100, "Orvane01": 1, "Orvane02": 1,
            "Orvane03": 1, "Orvane04": 1, "Orvane05": 1}})");
        m_Player.emplace(*m_Backend);
        m_Player->Create();
        m_Player->SignInGame();
        m_Talents = Director::GetOrCreate<TalentManager>();
    }

    // Asks the server on each call, so the result does not depend on what the device believes. An
    // item missing from the reply counts as 0.
    int64_t ServerHeld(std::string_view item) {
        const Json items = m_Player->Items();
        const Json* count = items.Find(item);
        return count ? count->AsInt64() : 0;
    }

    /// What the callbacks of one request saw.
    struct Outcome : virtual Object {
        // Counters rather than flags, so a callback that runs twice, or an error beside a success,
        // can be told from a single answer.
        int Successes = 0;
        int Errors = 0;
        Inventory Rewards;
        void Succeeded() { ++Successes; }
        void Failed() { ++Errors; }
        void Claimed(const Inventory& rewards) {
            ++Successes;
            Rewards = rewards;
        }
    };

    std::optional<LocalBackend> m_Backend;
    std::optional<BackendClient> m_Player;
    Ref<TalentManager> m_Talents;
};

TEST_F(TalentBackendTest, ASecondUpgradeWhileOneIsUnderWayIsRefusedAtOnceAndTheFirstCompletesItsOwn) {
    const auto first = New<Outcome>();
    const auto second = New<Outcome>();
    m_Talents->UpgradeTalent("Orvane01", nullptr, Bind(first, &Outcome::Succeeded), Bind(first, &Outcome::Failed));
    m_Talents->UpgradeTalent("Orvane02", nullptr, Bind(second, &Outcome::Succeeded), Bind(second, &Outcome::Failed));
    EXPECT_EQ(second->Errors, 1) << "refused before any reply";
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("already under way for Orvane01")));

    // Waits for either outcome, so a failed upgrade ends the wait and shows up in the counts
    // below.
    ASSERT_TRUE(StepUntil([&] { return first->Successes + first->Errors > 0; }));
    EXPECT_EQ(first->Successes, 1);
    EXPECT_EQ(second->Successes, 0);
    EXPECT_EQ(m_Talents->GetTalentLevel("Orvane01"), 2);
    EXPECT_EQ(m_Talents->GetTalentLevel("Orvane02"), 1) << "the refused upgrade changed nothing";
    EXPECT_EQ(ServerHeld("Orvane01"), 2);
    EXPECT_EQ(ServerHeld("Orvane02"), 1);
    EXPECT_FALSE(m_Talents->IsUpgradePending());
}

TEST_F(TalentBackendTest, TheCompletionRewardIsClaimedOnceAndItsKeyIsNoReward) {
    const auto claim = New<Outcome>();
    m_Talents->ClaimTalentSetCompleteReward("Orvane", Bind(claim, &Outcome::Claimed), Bind(claim, &Outcome::Failed));
    const auto again = New<Outcome>();
    m_Talents->ClaimTalentSetCompleteReward("Orvane", Bind(again, &Outcome::Claimed), Bind(again, &Outcome::Failed));
    EXPECT_EQ(again->Errors, 1) << "a second claim before the reply is refused";
    ASSERT_TRUE(StepUntil([&] { return claim->Successes + claim->Errors > 0; }));
    ASSERT_EQ(claim->Successes, 1);
    // The whole inventory is compared, so the claim key would break the equality if it were handed
    // over as a reward, although the server does hold it.
    EXPECT_EQ(claim->Rewards, (Inventory{{"Cur_Hard", 50}, {"Cur_Soft", 1000}}));
    EXPECT_TRUE(m_Talents->HasTalentSetCompleteRewardBeenClaimed("Orvane"));
    EXPECT_EQ(ServerHeld("TalDspUsed_Orvane"), 1);
    EXPECT_EQ(CountOf(m_Talents->GetAllAppliedStats()), 6) << "five pieces and the claimed relic";

    // The outcome of the refused claim is used again, so its error count goes from 1 to 2. Errors
    // were not taken earlier in this test, so the check looks for one message among those logged.
    m_Talents->ClaimTalentSetCompleteReward("Orvane", Bind(again, &Outcome::Claimed), Bind(again, &Outcome::Failed));
    EXPECT_EQ(again->Errors, 2);
    EXPECT_THAT(TakeErrors(),
                testing::Contains(testing::HasSubstr("Already claimed completed talent set reward: Orvane")));
}

} // namespace
