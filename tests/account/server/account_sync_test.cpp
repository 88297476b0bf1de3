/*
 * Follows commands such as token claims and finished runs through the offline queue: they are
 * stored together with their effect, sent in batches named by a timestamp, and removed once the
 * server confirms that name. The last_payload_ts in a login reply tells which batch arrived last,
 * and so whether a stored batch is dropped or sent again. Tests queue replies with Answer, Confirm
 * or AnswerLogin and then step with AwaitCommands; a batch that finds no reply fails after its
 * retries, which LoseReplies relies on.
 */
#include "account/account_record.h"
#include "account/account_session.h"
#include "account/server/account_commands.h"
#include "account/server/account_offline_rpc_queue.h"
#include "app/config/endpoint_manager.h"
#include "app/login/data_variant_director.h"
#include "app/login/super_login_state_transition.h"
#include "app/states/game_state_manager.h"
#include "core/player_prefs.h"
#include "core/time/chrono.h"
#include "engine/base/format.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_source_data.h"
#include "network/rpc/util.h"
#include "run/battle_result.h"
#include "support/account_test.h"
#include "tutorial/game/tutorial_token_db.h"

using engine::Json;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace {

/// Takes the place of the login state, and notes how it was asked to log in.
struct LoginWitness : GameStateTransition {
    LoginWitness() : GameStateTransition(GameState::Login) {}

    void OnTransitionStarted(const Ref<Object>& data) override {
        Requested = Cast<SuperLoginStateTransition::Context>(data)->LoginType;
    }
    // Loading and finishing do nothing, so the change of state completes without a real login.
    Routine OnLoad(Ref<Object>) override { co_return; }
    Routine OnFinish(Ref<Object>) override { co_return; }

    // Empty until a transition starts, which tells a login that was never asked for from any login
    // type.
    std::optional<LoginType> Requested;
};

/// A logged-in account whose offline commands go to the scripted server.
class AccountSyncTest : public AccountTest {
protected:
    AccountSyncTest() {
        LogIn(test::MakeLogin({{"Coin", 1}}));
        // A reconnect needs an endpoint document and a variant, and nobody should poll for them.
        EndpointManager::Instance()->TrySetData("{}");
        Chrono::Deregister(EndpointManager::Instance());
        DataVariantDirector::Instance()->SetVariant("Base", "Test", "Everyone", 1);
    }

    // One call has two effects: the token enters the inventory and an item.add_tokens command
    // enters the queue.
    static void Claim(const char* token) {
        AccountMessage::Route(AccountMessage::Type::AccountTokenClaimed, AccountMessage::ClaimData(token, 1));
    }
    // The name of the batch that awaits confirmation, for tests that cannot derive it from
    // StartTime.
    static int64_t Pending() { return QuorAccount::Session()->PendingPayloadTimestamp(); }

    // The count is the total recorded so far, not the number of new commands. Settling and one
    // more step let the last reply take effect before the test looks at the state.
    void AwaitCommands(size_t count) {
        ASSERT_TRUE(StepUntil([&] { return Commands().size() >= count; }));
        Settle();
        Step();
    }
    /// Confirms the next batch, which must be named by that timestamp.
    void Confirm(int64_t timestamp) { Answer(Concat(R"({"payload":{},"last_payload_ts":)", timestamp, "}")); }
    /// Lets a batch go out and all its attempts fail.
    void LoseReplies() { AwaitCommands(Commands().size() + 1 + RPC::Service::MAX_RETRY); }

    /// Forgets all but the preferences, and starts from the device.
    static void Restart() {
        Service().EndSession();
        Director::DestroyMatching(
            [](IDirector& director) { return Is<IAccountSubstate>(&director) || Is<QuorAccount>(&director); });
        // Holds while no account object is alive, so the answer comes from what was stored. It
        // also means that Restart suits only tests with an unconfirmed command.
        EXPECT_TRUE(AccountOfflineRPCQueue::OutOfSync());
        Director::GetOrCreate<QuorAccount>()->InitializeFromDisk(false);
    }
    // The timestamp names the last batch that the server claims to have received. A different
    // userID makes the reply belong to an account other than the one on the device.
    void AnswerLogin(int64_t lastPayloadTimestamp, const char* userID = test::AccountID) {
        const auto login = test::MakeLogin();
        login->user.user_id = userID;
        login->user.last_payload_ts = lastPayloadTimestamp;
        Answer(Json::Object({{"payload", RPC::Util::ToServerJson(*login)}}).Dump());
    }

    Json LastBatch() const { return Commands().back().At("payload"); }
    // Takes the first token of each command in queue order, which is enough because Claim puts one
    // token in each.
    static std::vector<std::string> Tokens(const Json& batch) {
        std::vector<std::string> tokens;
        for (const Json& command : batch.At("cmds").Items())
            tokens.push_back(command.At("payload").At("tokens").Members().front().first);
        return tokens;
    }
};

TEST_F(AccountSyncTest, ACommandIsStoredAtOnceTogetherWithItsEffect) {
    Claim("A");
    // Read without a step in between: the queue and the inventory are both stored within the call,
    // so neither can be saved without the other.
    const Json queue = Json::Parse(PlayerPrefs::GetGlobalString("user-1.AccountOfflineRPCQueue"));
    EXPECT_EQ(queue.At("Count"), Json(1));
    EXPECT_EQ(queue.At("Queue").Items()[0].At("Name"), Json("item.add_tokens"));
    EXPECT_THAT(PlayerPrefs::GetGlobalString("user-1.AccountInventory"), HasSubstr(R"("A":1)"));

    Confirm(StartTime);
    AwaitCommands(1);
    EXPECT_FALSE(AccountOfflineRPCQueue::OutOfSync());
}

TEST_F(AccountSyncTest, AnOfflineGenerationIsAppliedAndReported) {
    const auto made =
        New<InventoryTransaction>(InventoryTransaction::DeltaType::Add, ItemSourceData::Generator(), "Coin", 2);
    AccountMessage::Route(AccountMessage::Type::GenerateItemsOffline,
                          AccountMessage::GenerateItems{{}, 55, DataBin::Create<DataBin>("Mint"), made});
    Confirm(StartTime);
    AwaitCommands(1);

    // The one Coin from the login plus the 2 generated.
    EXPECT_EQ(QuorAccount::Inventory()->GetKeyQuantity("Coin"), 3);
    EXPECT_EQ(LastBatch().At("cmds").Items()[0].At("payload"), Json::Parse(R"({
        "last_period_claimed_ts": 55, "timestamp_id": "Mint", "payload_ts": 1700000000,
        "transaction": {"delta": {"Coin": 2}, "src": "Generator", "ts": 1700000000}})"));
}

TEST_F(AccountSyncTest, TutorialTokensBringTheirMastersOnce) {
    test::LoadAccountTables({{"TutorialTokenData", "ID,TutorialMasterTokenID,StageName\nA,B,One\nB,M,Two"}});
    const auto a = TutorialTokenDB::Get("A");
    // A is given twice, and B comes both directly and as the master of A, yet each is counted
    // once. M is the master of B but has no row of its own, and is not added.
    TutSuite::Message::Route(TutSuite::Message::Type::GiveToken,
                             TutSuite::GiveTokenData({a, a, TutorialTokenDB::Get("B")}, false));
    Confirm(StartTime);
    AwaitCommands(1);

    EXPECT_EQ(QuorAccount::Inventory()->Counts(), Inventory({{"Coin", 1}, {"A", 1}, {"B", 1}}));
    EXPECT_EQ(LastBatch().At("cmds").Items()[0].At("payload").At("tokens"), Json::Parse(R"({"A":1,"B":1})"));
}

TEST_F(AccountSyncTest, ABatchIsNeverNamedLikeTheConfirmedOne) {
    Claim("A");
    Step();
    // A has gone out under StartTime, and B is claimed before the clock has moved on. With the
    // same name, the confirmation of A would seem to cover B as well, so B is named StartTime + 1.
    Claim("B");
    Confirm(StartTime);
    Confirm(StartTime + 1);
    AwaitCommands(2);

    EXPECT_THAT(Tokens(LastBatch()), ElementsAre("B"));
    EXPECT_EQ(LastBatch().At("cmds").Items()[0].At("payload").At("payload_ts"), Json(StartTime + 1));
    EXPECT_FALSE(AccountOfflineRPCQueue::OutOfSync());
}

TEST_F(AccountSyncTest, AnUnansweredBatchGoesAgainUnchangedBeforeNewerCommands) {
    Claim("A");
    LoseReplies();
    const Json lost = Commands().back();
    Claim("B");
    // Taken right after the claim with no step between, so it is the time at which B was queued.
    const int64_t newer = Chrono::UtcNowTimestamp();
    StepFor(3);
    // These are the three attempts for A. Neither A nor B has gone out since, because B has to
    // wait behind the unconfirmed batch.
    EXPECT_EQ(Commands().size(), 3u);

    Confirm(StartTime);
    Confirm(newer);
    AwaitCommands(5);
    // The whole command is compared, so the repeat must keep its name and must not take in B.
    EXPECT_EQ(Commands()[3], lost);
    EXPECT_THAT(Tokens(LastBatch()), ElementsAre("B"));
}

TEST_F(AccountSyncTest, ABatchThatArrivedIsNotSentAgainEvenWhenTheNextIsLostToo) {
    Claim("A");
    LoseReplies();
    Claim("B");
    Restart();
    // The server reports StartTime as received, so A did arrive and only its reply was lost. A
    // leaves the queue unsent, and the next batch holds B alone.
    AnswerLogin(StartTime);
    AwaitCommands(4);
    LoseReplies();
    EXPECT_THAT(Tokens(LastBatch()), ElementsAre("B"));

    Restart();
    // The server still knows only of A, so this time the lost batch with B has to go again.
    AnswerLogin(StartTime);
    // Read after the restart, so the name of the lost batch must have been stored with the
    // account.
    Confirm(Pending());
    ASSERT_TRUE(StepUntil([] { return !AccountOfflineRPCQueue::OutOfSync(); }));
    EXPECT_THAT(Tokens(LastBatch()), ElementsAre("B"));
    EXPECT_EQ(LastBatch().At("last_payload_ts"), Json(StartTime));
}

TEST_F(AccountSyncTest, AWrongMessageNumberKeepsCommandsAndAnyOtherRefusalDropsThem) {
    Claim("A");
    // Code 3 concerns the message number and not the command, so A stays in the queue.
    Answer(R"({"error":"no","error_code":3})");
    AwaitCommands(1);
    EXPECT_TRUE(AccountOfflineRPCQueue::OutOfSync());
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("Invalid message number")));

    StartSession();
    // The new session sends A again; code 7 refuses the command itself, and it is dropped.
    Answer(R"({"error":"no","error_code":7})");
    AwaitCommands(2);
    EXPECT_FALSE(AccountOfflineRPCQueue::OutOfSync());
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("Completed 1 requests with 1 errors")));
}

TEST_F(AccountSyncTest, ARefusedRunStaysQueuedAndGoesAgain) {
    const auto run = New<BattleResult>("Chapter01");
    const auto command = New<QuorRPC::Command::BattleComplete>(engine::Value::Of(*run));
    Director::Get<AccountOfflineRPCQueue>()->Enqueue(command, "test");
    // The code that drops a token claim in the test above does not drop a finished run.
    Answer(R"({"error":"no","error_code":7})");
    AwaitCommands(1);
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("kept to try again")));
    EXPECT_TRUE(AccountOfflineRPCQueue::OutOfSync());

    // The retry needs an active session, and a second one is started only if the refusal ended the
    // first.
    if (!Service().IsSessionActive()) StartSession();
    // The repeated run is still named by the command's own timestamp.
    Confirm(command->Timestamp);
    // A refused run waits for RETRY_DELAY before it goes again, so the clock is moved just past
    // it.
    StepFor(AccountOfflineRPCQueue::RETRY_DELAY + 1);
    AwaitCommands(2);
    EXPECT_FALSE(AccountOfflineRPCQueue::OutOfSync());
}

TEST_F(AccountSyncTest, ARunThatTheServersRulesRefuseLeavesTheQueue) {
    const auto run = New<BattleResult>("Chapter01");
    Director::Get<AccountOfflineRPCQueue>()->Enqueue(New<QuorRPC::Command::BattleComplete>(engine::Value::Of(*run)),
                                                     "test");
    // The same command as in the test above, but with code 5 it is dropped instead of being kept
    // for another try.
    Answer(R"({"error":"A run of 'Chapter01' cannot change 'Cur_Hard'","error_code":5})");
    AwaitCommands(1);
    const auto errors = TakeErrors();
    EXPECT_THAT(errors, Contains(HasSubstr("battle.complete ERROR")));
    EXPECT_THAT(errors, Not(Contains(HasSubstr("kept to try again"))));
    EXPECT_FALSE(AccountOfflineRPCQueue::OutOfSync()) << "sent again, it would be refused and counted again";
}

TEST_F(AccountSyncTest, ReconnectsAfterAFailureButSendsNothingToAnotherAccount) {
    Claim("A");
    Restart();
    // Two login attempts are answered: the first fails as busy and is tried again after a pause,
    // and the second succeeds, but for user-2.
    Answer(R"({"error":"busy","error_code":1})");
    AnswerLogin(SessionTimestamp, "user-2");
    AwaitCommands(1);
    TakeErrors();
    StepFor(3);
    EXPECT_EQ(Commands().size(), 1u);
    // Has to be in place before the second reply arrives, since that reply sends the game to the
    // login state.
    const auto login = New<LoginWitness>();
    GameStateManager::Create()->SetTransition(login);
    AwaitCommands(2);
    StepFor(10);
    // A change of state complains of the scenes and services that a started game would have.
    TakeErrors();

    // The account in the reply is not the one on the device, so a full login of this type is
    // requested instead of carrying on.
    EXPECT_EQ(login->Requested, LoginType::Stomp);
    // Still the two logins after further waiting: the command queued for user-1 was not sent to
    // user-2.
    ASSERT_EQ(Commands().size(), 2u);
    EXPECT_EQ(Commands()[1].At("cmd"), Json("user.login"));
    EXPECT_EQ(Commands()[1].At("payload").At("password"), Json("a-password"));
    EXPECT_FALSE(Service().IsSessionActive());
    EXPECT_EQ(QuorAccount::User()->ID(), "user-1");
}

} // namespace
