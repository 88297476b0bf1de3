/*
 * Tests how item generators turn elapsed time into items, by moving the clock by hand instead of
 * waiting. A test loads a generator row, creates or logs in an account, and then lets time pass
 * either with the game running (Pass) or between two runs (Restart). Offline generators add items
 * by themselves, while the online one asks the server and takes over its total.
 */
#include "account/account_message.h"
#include "core/time/chrono.h"
#include "engine/net/reachability.h"
#include "engine/scene/time.h"
#include "items/generators/account_item_generator.h"
#include "items/generators/item_generation_query.h"
#include "support/item_test.h"

namespace {

using namespace std::chrono_literals;

class GeneratorTest : public AccountTest {
protected:
    static void Load(const std::string& row) {
        test::LoadStarterTables({{"ItemGeneratorData", test::GeneratorColumns + row}});
    }
    static int Energy() { return QuorAccount::Inventory()->GetKeyQuantity("Cur_Energy"); }
    static int64_t Remaining() {
        // If no time can be given, the -1 shows up in the caller's comparison too.
        int64_t seconds = -1;
        EXPECT_TRUE(GenerationQueryFinder::FindGeneratorByItemID("Cur_Energy")->TryGetRemainingTime(seconds));
        return seconds;
    }
    static void MoveClock(std::chrono::seconds time) { engine::Time::SetUtcNow(engine::Time::UtcNow() + time); }
    static void Pass(std::chrono::seconds time) {
        MoveClock(time);
        Step(2, 0);
    }
    // The clock moves while no director exists, so the time away can be noticed only from what was
    // saved to disk.
    static void Restart(std::chrono::seconds away) {
        Director::DestroyAll();
        MoveClock(away);
        Director::GetOrCreate<QuorAccount>()->InitializeFromDisk(false);
        Step(2, 0);
    }
};

TEST_F(GeneratorTest, EnergyComesInWholePeriodsAndStopsAtItsMaximum) {
    Load("Gen,300,Cur_Energy,1,9,Offline");
    test::CreateAccount({{"Cur_Energy", 2}});
    Pass(299s);
    EXPECT_EQ(Energy(), 2);
    Pass(951s);
    // 299 + 951 = 1250 seconds hold four whole periods of 300, so 2 becomes 6. The 50 seconds left
    // over count towards the fifth, which leaves 250.
    EXPECT_EQ(Energy(), 6);
    EXPECT_EQ(Remaining(), 250);
    int64_t toFull = 0;
    QuorAccount::Generator()->TryGetRemainingTimeToFull("Gen", toFull);
    // Three more are needed to reach 9: 250 seconds for the next and 2 * 300 for the others.
    EXPECT_EQ(toFull, 850);

    Restart(650s);
    // The 50 seconds carried over and 650 away make 700: two periods, with 100 seconds kept.
    EXPECT_EQ(Energy(), 8);
    Restart(10s);
    EXPECT_EQ(Energy(), 8);
    Restart(24h * 400);
    EXPECT_EQ(Energy(), 9);
    EXPECT_FALSE(GenerationQueryFinder::FindGeneratorByItemID("Cur_Soft"));
}

TEST_F(GeneratorTest, ANewGeneratorFillsUpHoweverFastItIs) {
    Load("Old,300,Cur_Soft,1,0,Offline");
    test::CreateAccount({{"Cur_Energy", 2}});
    // The account was created before this generator existed, so it has no time for it. Going from
    // 2 to 30 takes 14 batches, yet the restart below lets no time pass.
    Load("Gen,1,Cur_Energy,2,30,Offline");
    Restart(0s);
    EXPECT_EQ(Energy(), 30);
}

TEST_F(GeneratorTest, ABatchForAFullHolderIsReportedWithoutATransaction) {
    Load("Gen,300,Cur_Energy,1,5,Offline");
    LogIn(test::MakeLogin({{"Cur_Energy", 8}}));
    Answer(R"({"payload":{},"last_payload_ts":1700000300})");
    Pass(300s);
    ASSERT_TRUE(StepUntil([&] { return !Commands().empty(); }));

    const engine::Json report = Commands()[0].At("payload").At("cmds").Items().at(0);
    EXPECT_EQ(report.At("cmd").AsString(), "item.generate");
    EXPECT_EQ(report.At("payload").At("timestamp_id").AsString(), "Gen");
    EXPECT_TRUE(report.At("payload").At("transaction").IsNull());
    // The 8 held exceed the maximum of 5 and are not cut down to it.
    EXPECT_EQ(Energy(), 8);
}

TEST_F(GeneratorTest, ALoginOverwritesTheLocalTimeUnlessItsOwnIsZero) {
    Load("Gen,300,Cur_Energy,1,5,Offline");
    test::CreateAccount();
    const auto login = test::MakeLogin();
    // Zero keeps the local time, and 100 seconds ago leaves 200 of 300. The last case gives 300,
    // not the 200 before it, so a time far ahead starts a full period.
    for (const auto& [time, remaining] : {std::pair<int64_t, int>{0, 300}, {StartTime - 100, 200}, {INT64_MAX, 300}}) {
        login->user.timestamps["Gen"] = time;
        QuorAccount::Generator()->InitializeFromServer(*login);
        EXPECT_EQ(Remaining(), remaining);
    }
}

TEST_F(GeneratorTest, AnOnlineGeneratorTakesTheTotalOfItsOwnItem) {
    Load("Gen,300,Cur_Energy,1,9,Online");
    LogIn(test::MakeLogin({{"Cur_Energy", 5}}));
    Answer(R"({"payload":{"updated":{"items":{"Cur_Soft":900,"Cur_Energy":7}},"next_collect_ts":1}})");
    Pass(300s);
    Settle();
    EXPECT_EQ(Commands().at(0).At("payload").Dump(), R"({"item_generator_id":"Gen"})");
    // The reply's 7 replaces the 5 held instead of being added, and its Cur_Soft is ignored.
    EXPECT_EQ(QuorAccount::Inventory()->Counts(), (Inventory{{"Cur_Energy", 7}}));
    EXPECT_NEAR(Remaining(), 300, 1);

    engine::OverrideReachability(engine::NetworkReachability::NotReachable);
    Pass(300s);
    Settle();
    // A collection that could not be made is due again after 60 seconds, not after a whole period.
    EXPECT_NEAR(Remaining(), 60, 1);
    TakeErrors();
}

} // namespace
