/*
 * Checks how progress is counted locally as pending deltas, sent to a scripted server and settled
 * against its replies. A test makes an owner with one or more challenges, mostly raises an account
 * property through Kill, and reads PendingDelta. The sending tests then step time until an update
 * has gone out and its reply has been applied. Deltas stay pending while the update that carries
 * them waits, and come off only once the server confirms them. Confirmed progress lives in the
 * challenge, so what a player sees is that value plus the pending delta.
 */
#include "liveops/challenges/challenge_progress.h"

#include <span>

#include "account/account_properties.h"
#include "account/account_property_data.h"
#include "account/prefs/account_prefs.h"
#include "account/prefs/feature_prefs_progress.h"
#include "core/build_config.h"
#include "liveops/challenges/challenge_check.h"
#include "liveops/challenges/challenge_index.h"
#include "liveops/login/daily_login_reward_manager.h"
#include "support/account_test.h"
#include "support/parked_state.h"
#include "support/test_challenge_owner.h"

using engine::Json;
using testing::HasSubstr;
using Kind = test::TestChallengeOwner::Kind;
using Mode = BaseChallengeData::PropertyProgress;

namespace {

// Always leaves its columns blank and is met at each kill, adding no amount of its own. Streak
// gives the number of consecutive login days as the amount to count. Daily is met once a day for
// each challenge.
const std::string Conditions =
    "ID,Type,Var01,Var02,Var03\nAlways,ChapterIsComplete,,,\nStreak,ConsecutiveLoginCount,,,\nDaily,DailyLogin,,,";

struct ChallengeProgressTest : AccountTest {
    void SetUp() override {
        AccountTest::SetUp();
        // No feature unlocks here, so that no token claim goes to the server.
        test::LoadAccountTables({{"ChallengeConditionData", Conditions}, {"FeatureTokenData", "ID"}});
        LogIn();
    }

    // The owner starts with one challenge, C, with a target of 10 and a row without conditions, so
    // in Add mode each kill counts 1. It is also kept in m_Owners, so that TearDown reaches it
    // even when a failed ASSERT ends the test early.
    Ref<test::TestChallengeOwner> MakeOwner(Kind kind, int progress = 0, Mode mode = Mode::Add) {
        const auto owner = New<test::TestChallengeOwner>(kind);
        owner->Add(New<test::TestChallenge>("Task1", "C", 10, progress),
                   New<test::TestChallengeRow>("", "", AccountPropertyData::Kills(), mode));
        m_Owners.push_back(owner);
        return owner;
    }

    void TearDown() override {
        // Owners stop before the base class takes its fixture down. A test may have stopped one
        // already, as the relaunch test does, so Stop has to bear a second call.
        for (const auto& owner : m_Owners) owner->Stop();
        AccountTest::TearDown();
    }

    // Raises the property one step at a time, because conditions are applied to each change: three
    // kills on a streak of 6 count 18.
    static void Kill(int times = 1) {
        for (int i = 0; i < times; ++i)
            QuorAccount::Properties()->IncrementProperty(AccountPropertyData::Kills(), nullptr);
    }

    /// The update commands of challenges that the server has received.
    std::vector<Json> Updates() const {
        std::vector<Json> updates;
        for (const Json& command : Commands()) {
            const std::string& name = command.At("cmd").AsString();
            // Only the end of the name is compared, so whatever stands before it does not matter,
            // while commands such as batch.process are left out.
            if (name.ends_with("challenge_update")) updates.push_back(command.At("payload"));
        }
        return updates;
    }

    /// Answers the next update with the progress that the server confirms, after `meanwhile` has run while it waits.
    void AnswerUpdate(const std::string& progress, const std::function<void()>& meanwhile = nullptr) {
        // The reply is queued before the update goes out, and its stall holds it back until
        // Resume. Between the two the update is certain to be waiting, which is when `meanwhile`
        // runs.
        m_Server.Enqueue({.Body = R"({"payload":{"current_progress":)" + progress + "}}",
                          .Headers = {{"Date", StartDate}},
                          .Failure = ScriptedServer::Fault::Stall});
        // Counted before any stepping, so that updates from earlier in the test do not end the
        // wait: with one already received, it lasts until there are two.
        const size_t sent = Updates().size();
        ASSERT_TRUE(StepUntil([&] { return Updates().size() > sent; }));
        if (meanwhile) meanwhile();
        m_Server.Resume();
    }

    /// Confirms every batch of offline commands, and answers every other request with this progress.
    static ScriptedServer::Handler ConfirmingBatchesAndProgress(std::string progress) {
        // The progress is captured by copy, because the handler runs after this function has
        // returned.
        return [progress](const ScriptedServer::Request& request) {
            const Json body = Json::Parse(request.Body);
            if (body.At("cmd").AsString() != "batch.process")
                return ScriptedServer::Reply{.Body = R"({"payload":{"current_progress":)" + progress + "}}"};
            // The reply confirms a batch by the stamp of its last command, so a batch has to hold
            // at least one.
            const Json& stamp = body.At("payload").At("cmds").Items().back().At("payload").At("payload_ts");
            return ScriptedServer::Reply{.Body = R"({"payload":{},"last_payload_ts":)" + stamp.Dump() + "}"};
        };
    }

    std::vector<Ref<test::TestChallengeOwner>> m_Owners;
};

TEST_F(ChallengeProgressTest, SetMakesTheVisibleProgressTheValue) {
    const auto owner = MakeOwner(Kind::Task, 3);
    ChallengeProgress& progress = owner->Progress();
    EXPECT_TRUE(progress.TryModifyChallengeProgress("C", 1));
    // A change of 0 leaves the delta alone and is reported as no change.
    EXPECT_FALSE(progress.TryModifyChallengeProgress("C", 0));
    // The delta becomes the wanted value less the confirmed 3, whatever was pending before: 5 - 3
    // = 2. A value below the confirmed one gives a negative delta, as 1 - 3 = -2 does further
    // down.
    EXPECT_TRUE(progress.TrySetChallengeProgress("C", 5));
    EXPECT_EQ(progress.PendingDelta("C"), 2);
    EXPECT_TRUE(progress.TrySetChallengeProgress("C", 4));
    EXPECT_EQ(progress.PendingDelta("C"), 1);
    // The visible progress is already 3 + 1 = 4, so there is nothing to change.
    EXPECT_FALSE(progress.TrySetChallengeProgress("C", 4));
    EXPECT_TRUE(progress.TrySetChallengeProgress("C", 1));
    EXPECT_EQ(progress.PendingDelta("C"), -2);

    Core::BuildConfig::Current().IsRelease = true;
    EXPECT_FALSE(progress.TrySetChallengeProgress("Gone", 4));
    EXPECT_THAT(TakeErrors(),
                testing::ElementsAre(HasSubstr("TrySetChallengeProgress() Gone but a challengeInfo does not exist")));
}

TEST_F(ChallengeProgressTest, AKeyFindsItsEntryAgainOnceTheMapHasChanged) {
    using testing::Pair;
    const auto owner = MakeOwner(Kind::Task);
    ChallengeProgress& progress = owner->Progress();
    // The same key objects are used throughout, because a key can remember where it last found its
    // entry. Once the map is replaced, that place no longer holds and the entry has to be looked
    // up again.
    ChallengeKey first("A");
    ChallengeKey second("B");
    // Counting works for A and B although the owner has only C. Setting a value does need the
    // challenge, as its confirmed progress is part of the sum.
    progress.TryModifyChallengeProgress(first, 1);
    progress.TryModifyChallengeProgress(second, 2);
    // Everything counted so far is dropped. B goes on from 5 to 6, and A is entered anew with 3,
    // behind B, since ElementsAre checks the order too.
    progress.ReplaceDeltas({{"B", 5}});
    progress.TryModifyChallengeProgress(second, 1);
    progress.TryModifyChallengeProgress(first, 3);
    EXPECT_THAT(progress.DirtyChallengeDeltas(), testing::ElementsAre(Pair("B", 6), Pair("A", 3)));

    // A key counted by another owner's progress in between still counts in the right one.
    const auto other = MakeOwner(Kind::Achievement);
    other->Progress().TryModifyChallengeProgress(first, 7);
    progress.TryModifyChallengeProgress(first, 1);
    EXPECT_EQ(progress.PendingDelta("A"), 4);
    EXPECT_EQ(other->Progress().PendingDelta("A"), 7);

    // A place kept beside the key, as an index's entry keeps it, follows the same changes.
    ChallengeKey::Place place;
    // One key and one place serve both owners in turn, so a place found in one map must not be
    // used in the other.
    progress.CountMet(first, place, nullptr, Mode::Add, 2);
    other->Progress().CountMet(first, place, nullptr, Mode::Add, 1);
    progress.ReplaceDeltas({{"A", 1}, {"B", 1}});
    // A stands at 1 after the replacement, so this gives 1 + 2 = 3, and the 6 reached before it is
    // gone. The other owner's map was not replaced and holds 7 + 1 = 8.
    progress.CountMet(first, place, nullptr, Mode::Add, 2);
    EXPECT_THAT(progress.DirtyChallengeDeltas(), testing::ElementsAre(Pair("A", 3), Pair("B", 1)));
    EXPECT_EQ(other->Progress().PendingDelta("A"), 8);
}

TEST_F(ChallengeProgressTest, UpdatesCountByTheirConditionsUntilTheConfirmedTargetIsReached) {
    const auto owner = MakeOwner(Kind::Task, 8);
    owner->Add(New<test::TestChallenge>("Task1", "Two", 10),
               New<test::TestChallengeRow>("Always", "Streak", AccountPropertyData::Kills()));
    owner->Add(New<test::TestChallenge>("Task1", "Level", 10),
               New<test::TestChallengeRow>("Streak", "", AccountPropertyData::Kills(), Mode::Set));
    owner->Add(New<test::TestChallenge>("Task1", "Hits", 10),
               New<test::TestChallengeRow>("", "", AccountPropertyData::Hits()));
    AccountPrefs::SetConsecutiveLoginDays(6);
    // Kills are still counted after Disable, as the deltas below show.
    owner->Progress().Disable();
    // C gains 1 for each kill. Two is gated by Always and takes its amount from Streak, so it
    // gains 6 each time, 18 in all, with no cap at its target of 10. Level is in Set mode and
    // stays at 6 however often it is set. Hits follows another property.
    Kill(3);
    EXPECT_EQ(owner->Progress().PendingDelta("C"), 3);
    EXPECT_EQ(owner->Progress().PendingDelta("Two"), 18);
    EXPECT_EQ(owner->Progress().PendingDelta("Level"), 6);
    EXPECT_EQ(owner->Progress().PendingDelta("Hits"), 0);

    // Only confirmed progress ends the counting. The third kill above still counted although 8 + 2
    // had already reached the target of 10; with 10 confirmed, the next one adds nothing.
    owner->Challenge("C")->ProgressValue = 10;
    Kill();
    EXPECT_EQ(owner->Progress().PendingDelta("C"), 3);
}

TEST_F(ChallengeProgressTest, ADailyLoginIsAskedForEachChallengeWhileRowsOfOtherKindsShareTheirAnswer) {
    using Row = test::TestChallengeRow;
    const Ref<AccountPropertyData> kills = AccountPropertyData::Kills();
    const std::vector<Ref<Row>> rows{New<Row>("Daily", "", kills), New<Row>("Daily", "", kills),
                                     New<Row>("Streak", "", kills), New<Row>("Streak", "", kills)};
    ChallengeIndex index;
    for (size_t i = 0; i < rows.size(); ++i) index.Add(*rows[i], kills.Get(), Mode::Add, static_cast<uint32_t>(i));
    index.Finish();
    // The entries keep the order in which they were added: 0 and 1 are the Daily rows, 2 and 3 the
    // Streak rows.
    const std::span<const ChallengeIndex::Entry> entries = index.EntriesOf(kills.Get());
    ASSERT_EQ(entries.size(), 4u);
    const auto first = New<test::TestChallenge>("Task1", "First");
    const auto second = New<test::TestChallenge>("Task1", "Second");
    // Storing today's number for the first challenge marks its login of today as counted.
    FeaturePrefsProgress::SetIntFeaturePrefsProgress(*first, DailyLoginRewardManager::GetCurrDay());
    AccountPrefs::SetConsecutiveLoginDays(4);

    const Ref<IAccountPropertyContext> none;
    const ChallengeFacts facts(kills, none);
    const ChallengeIndex::Walk walk(index, facts);
    int32_t delta = 0;
    // The first challenge counted its login today, the second not yet.
    EXPECT_FALSE(walk.IsMet(entries[0], first.Get(), delta));
    EXPECT_TRUE(walk.IsMet(entries[1], second.Get(), delta));
    // The call before this one was met and thereby used up today's login for the second challenge,
    // so asking again fails.
    EXPECT_FALSE(walk.IsMet(entries[1], second.Get(), delta));
    EXPECT_TRUE(walk.IsMet(entries[2], first.Get(), delta));
    EXPECT_EQ(delta, 4);
    // The streak changes in the middle of the walk. Both Streak rows name the same condition, so
    // the second gets the 4 already found. A Daily answer cannot be shared like this, because it
    // depends on the challenge that asks.
    AccountPrefs::SetConsecutiveLoginDays(5);
    EXPECT_TRUE(walk.IsMet(entries[3], second.Get(), delta));
    EXPECT_EQ(delta, 4) << "the walk's answer, found once for both rows";
}

// Each test of this suite runs once for a Task owner and once for an Achievement owner, which have
// to send and settle updates alike.
struct ChallengeOwnersTest : ChallengeProgressTest, testing::WithParamInterface<Kind> {};

TEST_P(ChallengeOwnersTest, ADeltaCountedWhileAnUpdateWaitsSurvivesItsReply) {
    const auto owner = MakeOwner(GetParam());
    Kill(3);
    AnswerUpdate(R"({"C":3})", [&] {
        EXPECT_TRUE(owner->Progress().IsWaiting());
        Kill(2);
    });
    ASSERT_TRUE(StepUntil([&] { return !owner->Progress().IsWaiting(); }));
    EXPECT_EQ(Updates().back().At("current_deltas"), Json::Parse(R"({"C":3})"));
    EXPECT_EQ(owner->Challenge("C")->Progress(), 3);
    // Of the 5 kills the reply settles just the 3 that its update carried, and the other 2 stay
    // for the next update.
    EXPECT_EQ(owner->Progress().PendingDelta("C"), 2);

    Answer(R"({"payload":{"current_progress":{"C":5}}})");
    ASSERT_TRUE(StepUntil([&] { return !owner->Progress().HasDirtyChallengeProgress(); }));
    EXPECT_EQ(Updates().back().At("current_deltas"), Json::Parse(R"({"C":2})"));
    EXPECT_FALSE(owner->Progress().IsWaiting());
}

TEST_P(ChallengeOwnersTest, TheFlushAtTheEndOfABattleSendsOnlyWhatNoWaitingUpdateCarries) {
    const auto owner = MakeOwner(GetParam());
    Kill(3);
    AnswerUpdate(R"({"C":3})", [&] {
        Kill(2);
        // A battle ends while the first update waits. What the end of the change claims goes in a batch of its own.
        m_Server.SetHandler(ConfirmingBatchesAndProgress(R"({"C":5})"));
        GameStateMessage::Route(GameStateMessage::Type::OnStateChangeFinish,
                                New<GameStateMessage::StateChange>(GameState::MainMenu, GameState::Battle, nullptr));
        // The 3 that are out still count as pending, so this reads 5 although the flush may send
        // only 2. Sending all 5 would count the 3 twice.
        EXPECT_EQ(owner->Progress().PendingDelta("C"), 5);
    });
    ASSERT_TRUE(StepUntil([&] { return !owner->Progress().IsWaiting(); }));
    // The first update may be settled before the second has gone out, and nothing is waiting in
    // between. The number of updates is therefore part of the condition.
    ASSERT_TRUE(StepUntil([&] { return Updates().size() == 2 && !owner->Progress().IsWaiting(); }));
    const std::vector<Json> updates = Updates();
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[0].At("current_deltas"), Json::Parse(R"({"C":3})"));
    EXPECT_EQ(updates[1].At("current_deltas"), Json::Parse(R"({"C":2})"));
    EXPECT_FALSE(owner->Progress().HasDirtyChallengeProgress());
    EXPECT_EQ(owner->Challenge("C")->Progress(), 5);
}

TEST_P(ChallengeOwnersTest, AProgressSetLowerWhileAnUpdateWaitsLeavesNothingToSendOnceItIsAnswered) {
    const auto owner = MakeOwner(GetParam());
    Kill(5);
    // Set to 2 while the 5 are out: a remainder of -3, which the server would not take back.
    AnswerUpdate(R"({"C":5})", [&] { EXPECT_TRUE(owner->Progress().TrySetChallengeProgress("C", 2)); });
    ASSERT_TRUE(StepUntil([&] { return !owner->Progress().IsWaiting(); }));
    EXPECT_EQ(owner->Progress().PendingDelta("C"), 0);
    EXPECT_FALSE(owner->Progress().HasDirtyChallengeProgress());
    EXPECT_EQ(owner->Challenge("C")->Progress(), 5) << "the server's progress stands";
    // Gives a further update time to go out if one were still due. A remainder of -3 left in place
    // would count as dirty progress.
    StepFor(3);
    EXPECT_EQ(Updates().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(BothOwners, ChallengeOwnersTest, testing::Values(Kind::Task, Kind::Achievement));

TEST_F(ChallengeProgressTest, AFailedUpdateKeepsItsDeltasAndIsRetriedLater) {
    // The tries are timed in stepped seconds, which must not pass while the server works, however busy the machine.
    AwaitAnswers();
    const auto owner = MakeOwner(Kind::Achievement);
    Kill(4);
    Answer(R"({"error":"no","error_code":7})");
    ASSERT_TRUE(StepUntil([&] { return Updates().size() == 1 && !owner->Progress().IsWaiting(); }));
    TakeErrors();
    EXPECT_EQ(owner->Progress().PendingDelta("C"), 4);
    // The refusal ended the session, as any refusal does; the next one begins.
    StartSession();

    // The next try waits a second, the one after that two.
    Answer(R"({"error":"no","error_code":7})");
    // Half a second falls short of the first wait of one second, so no second try may have arrived
    // yet.
    StepFor(0.5f);
    EXPECT_EQ(Updates().size(), 1u);
    ASSERT_TRUE(StepUntil([&] { return Updates().size() == 2 && !owner->Progress().IsWaiting(); }, 2));
    TakeErrors();
    StartSession();
    Answer(R"({"payload":{"current_progress":{"C":4}}})");
    // After 1.5 seconds a wait of one second would be over, but one of two is not. This tells a
    // growing wait from a fixed one.
    StepFor(1.5f);
    EXPECT_EQ(Updates().size(), 2u);
    ASSERT_TRUE(StepUntil([&] { return !owner->Progress().HasDirtyChallengeProgress(); }, 2));
    EXPECT_EQ(Updates().back().At("current_deltas"), Json::Parse(R"({"C":4})"));
    EXPECT_EQ(owner->Challenge("C")->Progress(), 4);
    // Each try was the same batch, which the server may have applied already.
    const std::vector<Json> updates = Updates();
    EXPECT_FALSE(updates[0].At("batch_id").AsString().empty());
    for (const Json& update : updates) EXPECT_EQ(update.At("batch_id"), updates[0].At("batch_id"));
}

TEST_F(ChallengeProgressTest, AnUnconfirmedBatchIsSentAgainUnderItsIDAfterARestoreAndBeforeAnythingNew) {
    const auto owner = MakeOwner(Kind::Task);
    Kill(3);
    Answer(R"({"error":"no","error_code":7})");
    ASSERT_TRUE(StepUntil([&] { return Updates().size() == 1 && !owner->Progress().IsWaiting(); }));
    TakeErrors();
    Kill(2);
    const ChallengeProgressRecord record = owner->Progress().Save();
    // The pending 5 include the 3 of the unconfirmed batch, so the two must not be added together.
    // The unconfirmed part records which deltas went out and under which ID.
    EXPECT_EQ(record.pending, (ChallengeDeltas{{"C", 5}}));
    ASSERT_EQ(record.unconfirmed.size(), 1u);
    EXPECT_EQ(record.unconfirmed.begin()->second, (ChallengeDeltas{{"C", 3}}));
    const std::string batch = record.unconfirmed.begin()->first;
    // Updates() gathers the commands of all owners, so the old one has to fall silent before the
    // new one sends.
    owner->Stop();

    // As after a relaunch: the stored record goes to a new owner, whose first update is the old batch alone.
    StartSession();
    const auto relaunched = MakeOwner(Kind::Task);
    relaunched->Progress().Restore(record);
    m_Server.SetHandler(ConfirmingBatchesAndProgress(R"({"C":3})"));
    ASSERT_TRUE(StepUntil([&] { return Updates().size() == 2 && !relaunched->Progress().IsWaiting(); }));
    EXPECT_EQ(Updates()[1].At("batch_id").AsString(), batch);
    EXPECT_EQ(Updates()[1].At("current_deltas"), Json::Parse(R"({"C":3})"));
    // The restored 5 less the 3 confirmed under the old ID leave 2 to send.
    EXPECT_EQ(relaunched->Progress().PendingDelta("C"), 2);

    // The answer changes before time moves on, because the next step may already send the
    // remaining 2, which bring the confirmed progress to 3 + 2 = 5.
    m_Server.SetHandler(ConfirmingBatchesAndProgress(R"({"C":5})"));
    ASSERT_TRUE(StepUntil([&] { return !relaunched->Progress().HasDirtyChallengeProgress(); }));
    ASSERT_EQ(Updates().size(), 3u);
    // The 2 were not part of the first batch, so they need an ID of their own. Under the old one
    // the server could take them for deltas it has already applied.
    EXPECT_NE(Updates()[2].At("batch_id").AsString(), batch);
    EXPECT_EQ(Updates()[2].At("current_deltas"), Json::Parse(R"({"C":2})"));
    EXPECT_TRUE(relaunched->Progress().Save().IsEmpty());
}

TEST_F(ChallengeProgressTest, ABattleKeepsItsDeltasUntilItEnds) {
    const auto owner = MakeOwner(Kind::Task);
    owner->Add(New<test::TestChallenge>("Task1", "Also", 10),
               New<test::TestChallengeRow>("Always", "", AccountPropertyData::Kills()));
    test::EnterParkedState(GameState::Battle);
    // Each kill moves both challenges, and routes once.
    Kill(2);
    EXPECT_EQ(owner->ProgressChangedRoutes, 2);
    EXPECT_EQ(owner->Progress().PendingDelta("Also"), 2);
    // In the tests above an update goes out by itself as time passes. During a battle a whole
    // second brings none.
    StepFor(1);
    EXPECT_TRUE(Updates().empty());

    // The change of state also claims a token, which goes first in a batch of its own.
    m_Server.SetHandler(ConfirmingBatchesAndProgress(R"({"C":2,"Also":2})"));
    GameStateMessage::Route(GameStateMessage::Type::OnStateChangeFinish,
                            New<GameStateMessage::StateChange>(GameState::MainMenu, GameState::Battle, nullptr));
    ASSERT_TRUE(StepUntil([&] { return !owner->Progress().HasDirtyChallengeProgress(); }));
    // One update carries the deltas of both challenges.
    EXPECT_EQ(Updates().size(), 1u);

    // The 7 is taken as the delta itself, not as a value to reach, so the 2 already confirmed are
    // not subtracted as TrySetChallengeProgress would do.
    owner->Progress().ReplaceDeltas({{"C", 7}});
    EXPECT_EQ(owner->Progress().PendingDelta("C"), 7);
}

} // namespace
