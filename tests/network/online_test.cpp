/*
 * Tests the layers above the plain request: a queue that holds online requests, a helper that
 * repeats a request until it succeeds, a director that runs a task on a timer and caches its data,
 * and the reachability state. Scripted replies and stepped frames drive them, so results depend on
 * the order in which replies are queued and time is advanced.
 */
#include "account/server/account_commands.h"
#include "core/player_prefs.h"
#include "core/tasks/task_manager.h"
#include "engine/reflect/register.h"
#include "network/internet_reachability_director.h"
#include "network/online_retry_task.h"
#include "network/online_rpc_queue.h"
#include "network/quor_rpc_helper.h"
#include "support/rpc_test.h"

namespace {

// Stands in for a store of offline commands. It starts with unsent ones, so the queue holds
// requests until a test clears the flag.
struct UnsentResults : IDirector, IOfflineCommandSource {
    bool HasUnsentCommands() const override { return Unsent; }
    bool Unsent = true;
};

struct PropertiesPoller : OnlineRetryTaskDirectorWithCache<GetPropertiesResponse> {
    bool IsComplete() const override { return Complete; }
    float RetryTime() const override { return 60; }
    bool CanTry() const override { return Willing; }
    Routine TryTask() override {
        // Counted before the first wait, so a run that throws a frame later still counts.
        ++Runs;
        co_await NextFrame();
        if (Throws) throw engine::Exception("broken run");
    }

    bool Complete = false;
    bool Willing = true;
    bool Throws = false;
    int Runs = 0;
};

} // namespace

QUOR_REGISTER(UnsentResults) {}
QUOR_REGISTER(PropertiesPoller) {}

namespace {

using engine::NetworkReachability;
using engine::OverrideReachability;
using RPC::ErrorSubType;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;

class OnlineQueue : public RpcTest {
protected:
    OnlineQueue() { StartSession(); }

    static Ref<RPC::RequestBase> Ask(std::string name) {
        return New<QuorRPC::Command::Online>(std::move(name), QuorRPC::CommandType::Read)->Request();
    }

    // Created with the fixture, before a test asks for anything, so the first request is already
    // held.
    Ref<UnsentResults> m_Offline = Director::GetOrCreate<UnsentResults>();
};

TEST_F(OnlineQueue, HoldsRequestsInOrderUntilOfflineCommandsAreSent) {
    Answer();
    Answer();
    Ask("first");
    StepFor(2);
    // Two seconds pass with replies ready, which shows that the queue waits for the flag and not
    // for a timeout.
    EXPECT_FALSE(Service().ProcessingRequests());

    m_Offline->Unsent = false;
    const auto second = Ask("second");
    ASSERT_TRUE(StepUntil([&] { return second->IsDone(); }));
    EXPECT_THAT(Bodies(), ElementsAre(HasSubstr("first"), HasSubstr("second")));
}

TEST_F(OnlineQueue, HeldRequestsFailWithTheInternetOrTheSession) {
    const auto cutOff = Ask("a");
    OverrideReachability(NetworkReachability::NotReachable);
    StepFor(0.3f);
    EXPECT_EQ(cutOff->GetErrorSubType(), ErrorSubType::Network_LostConnection);

    OverrideReachability(std::nullopt);
    const auto orphaned = Ask("b");
    m_Server.Enqueue({.Status = 500});
    // Goes straight to the service, past the queue that still holds "b". Its status 500 ends the
    // session, and the held request must fail with it.
    Service().Request(New<RPC::RequestBase>(New<QuorRPC::Command::ClaimTokens>("Key", 1)));
    Settle();
    EXPECT_EQ(orphaned->GetErrorSubType(), ErrorSubType::NoSession);
    // Checked without a step: with no session the request fails at once and is not queued.
    EXPECT_EQ(Ask("c")->GetErrorSubType(), ErrorSubType::NoSession);
    EXPECT_FALSE(Director::Get<OnlineRPCQueue>()->ProcessingRequests());
}

using RequiredRequest = RpcTest;

TEST_F(RequiredRequest, SendsAgainUntilItSucceeds) {
    using Request = RPC::RequestResponse<ABTestResponse>;
    // One request gives up after a send and two repeats, so three 404 replies use up the first
    // request. The good reply is reached only if the helper calls send again for a new one.
    for (int i = 0; i < 3; ++i) m_Server.Enqueue({.Status = 404});
    Answer(R"({"payload":{"abtest":{"variant":"B"}}})");
    const auto required = New<QuorRPCHelper::RequiredRequest<Request>>();
    const auto send = [] { return New<QuorRPC::Command::GetABTest>("u")->RequestResponse<ABTestResponse>(); };
    Core::TaskManager::Instance()->CreateTask(required->DoRequest(send, "[Test]"))->Start();

    ASSERT_TRUE(StepUntil([&] { return required->IsDone(); }));
    EXPECT_EQ(required->Value()->Response()->abtest->variant, "B");
}

using RetryTask = RpcTest;

TEST_F(RetryTask, RunsWhenItMayAndWaitsAfterEveryRun) {
    OverrideReachability(NetworkReachability::NotReachable);
    const auto poller = Director::GetOrCreate<PropertiesPoller>();
    Step(3);
    // Being offline counts as tried although nothing ran; the run count is still 0 below.
    EXPECT_TRUE(poller->Tried());
    OverrideReachability(std::nullopt);
    poller->Willing = false;
    Step(3);
    EXPECT_EQ(poller->Runs, 0);

    poller->Willing = poller->Throws = true;
    // RetryTime is 60, so 58 one-second frames allow one run. The next 7 bring the total to 65 and
    // allow the second, which shows that a throwing run waits like any other.
    Step(58, 1);
    EXPECT_EQ(poller->Runs, 1);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("broken run")));
    poller->Throws = false;
    Step(7, 1);
    EXPECT_EQ(poller->Runs, 2);

    poller->ResetTimer();
    Step();
    // The timer reset and the forced run together must add one run, not two.
    poller->ForceRun();
    EXPECT_EQ(poller->Runs, 3);
    poller->Complete = true;
    // 100 seconds exceed the retry time, so only Complete can be holding back a fourth run.
    Step(100, 1);
    EXPECT_EQ(poller->Runs, 3);
}

TEST_F(RetryTask, KeepsTheLastGoodAnswerForTheNextStart) {
    const auto first = Director::GetOrCreate<PropertiesPoller>();
    EXPECT_FALSE(first->Initialized());
    EXPECT_TRUE(first->TrySetData(R"({"properties":{"a":2}})"));
    // Broken text is refused with two errors and must not overwrite the good answer, which the new
    // instance below reads back as 2.
    EXPECT_FALSE(first->TrySetData("{"));
    EXPECT_THAT(TakeErrors(), SizeIs(2));
    EXPECT_TRUE(PlayerPrefs::HasKey("PropertiesPoller"));

    Director::Destroy<PropertiesPoller>();
    EXPECT_EQ(Director::GetOrCreate<PropertiesPoller>()->Data()->properties->at("a"), 2);
}

using Reachability = RpcTest;

TEST_F(Reachability, ChangesOnlyBetweenFrames) {
    EXPECT_TRUE(Core::InternetReachabilityDirector::IsReachable());
    OverrideReachability(NetworkReachability::NotReachable);
    // The override shows only after a step, so code within one frame sees a single answer.
    EXPECT_TRUE(Core::InternetReachabilityDirector::IsReachable());
    Step();
    EXPECT_FALSE(Core::InternetReachabilityDirector::IsReachable());
}

} // namespace
