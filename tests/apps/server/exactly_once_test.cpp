#include <sys/mman.h>

#include <atomic>
#include <fstream>

#include "account/account_inventory.h"
#include "account/account_message.h"
#include "account/account_record.h"
#include "account/quor_account.h"
#include "app/config/endpoint_manager.h"
#include "engine/base/files.h"
#include "engine/base/format.h"
#include "engine/net/reachability.h"
#include "engine/scene/time.h"
#include "engine/storage/preferences.h"
#include "engine/storage/profile.h"
#include "network/account_offline_rpc_queue.h"
#include "network/internet_reachability_director.h"
#include "network/rpc/service.h"
#include "support/engine_test.h"
#include "support/forked_client.h"
#include "support/local_backend.h"
#include "support/relay.h"
#include "support/tables.h"

// A player earns offline commands while one fault strikes at step N, for every N. Each launch of the client is a
// forked process, which the fault may really kill.
namespace {

namespace fs = std::filesystem;
using engine::Json;

enum class Fault {
    RequestLost,
    ReplyLost,
    /// These two outlast the transport's own repeats.
    RequestsLost,
    RepliesLost,
    ServerRestartedBeforeRequest,
    ServerKilledBeforeReply,
    ClientKilledBeforeReply,
    /// The steps of these two are the flushes; those of the others are the messages.
    ClientKilledBeforeFlush,
    ClientKilledAfterFlush,
};

constexpr int Claims = 6;
constexpr int Attempts = 3;
constexpr int MaxLaunches = 4;
constexpr int MustLogInAgain = 3;

std::string TokenOf(int claim) {
    return Concat("TK_Claim", claim);
}

/// What the test and the launches of one trial know together.
struct Trial {
    /// Counts a step, and says whether the fault strikes at it.
    bool Strikes() {
        const int length = Kind == Fault::RequestsLost || Kind == Fault::RepliesLost ? Attempts : 1;
        const int step = Steps++;
        return step >= FaultyStep && step < FaultyStep + length;
    }

    Fault Kind;
    int FaultyStep;
    std::atomic<int> Steps = 0;
    int ClaimsBegun = 0;
    std::array<bool, Claims> IsStored{};
};

/// One launch of the client: its real login, account, transport and storage, behind a relay that injects the fault.
class Launch : public virtual Object {
public:
    Launch(Trial& trial, fs::path folder, std::string backendUrl)
        : m_Trial(trial), m_Folder(std::move(folder)), m_BackendUrl(std::move(backendUrl)) {}

    void Play() {
        m_Relay.SetHandler([this](const ScriptedServer::Request& request) { return Carry(request); });
        engine::Preferences::Flushing() += Bind(this, &Launch::OnFlush);
        RPC::Message::RegisterAction(RPC::Message::Type::SessionEnded, Bind(this, &Launch::OnSessionEnded));
        engine::Profile::Open(m_Folder / "profile");
        Director::GetOrCreate<Core::InternetReachabilityDirector>();
        Await([] { return EndpointManager::Instance()->HasValidEndpoint(); });
        RPC::Service::Initialize(m_Relay.Url("/game"), true);

        test::LogInAsTheLoginStateDoes([this](const std::function<bool()>& condition) { Await(condition); });
        while (m_Trial.ClaimsBegun < Claims) {
            AwaitMoment(m_Trial.ClaimsBegun);
            Claim(m_Trial.ClaimsBegun++);
        }
        engine::OverrideReachability({});
        Await(IsSettled);
        Report();
    }

private:
    void Await(const std::function<bool()>& condition) const {
        if (!EngineTest::StepUntil([&] { return m_SessionEnded || condition(); }, 120))
            throw engine::InvalidOperationException("The client is stuck");
        if (!m_SessionEnded) return;
        // The player reads a popup, and is taken back through the login.
        EngineTest::StepFor(1);
        _exit(MustLogInAgain);
    }

    static bool IsSettled() {
        return !AccountOfflineRPCQueue::OutOfSync() && !RPC::Service::Instance()->ProcessingRequests();
    }

    /// Claims come alone, during a batch, in the frame of a confirmation, and offline.
    void AwaitMoment(int claim) const {
        if (claim == 1) Await([] { return RPC::Service::Instance()->IsBusy() || IsSettled(); });
        if (claim == 2 || claim == 3) Await(IsSettled);
        if (claim == 4) engine::OverrideReachability(engine::NetworkReachability::NotReachable);
        if (claim == 5) EngineTest::StepFor(2);
    }

    void Claim(int claim) {
        m_Claiming = claim;
        AccountMessage::Route(AccountMessage::Type::AccountTokenClaimed,
                              AccountMessage::ClaimData(Inventory{{TokenOf(claim), 1}}));
        m_Trial.IsStored.at(claim) = true;
        m_Claiming.reset();
    }

    void OnFlush(engine::Preferences::FlushStage stage) {
        const bool isAfter = stage == engine::Preferences::FlushStage::After;
        if (m_Claiming && isAfter) m_Trial.IsStored.at(*m_Claiming) = true;
        const Fault here = isAfter ? Fault::ClientKilledAfterFlush : Fault::ClientKilledBeforeFlush;
        if (m_Trial.Kind == here && m_Trial.Strikes()) raise(SIGKILL);
    }

    void OnSessionEnded(const RPC::RequestBase&) { m_SessionEnded = true; }

    ScriptedServer::Reply Carry(const ScriptedServer::Request& request) {
        const ScriptedServer::Reply lost{.Failure = ScriptedServer::Fault::Cut};
        const auto relay = [&] { return test::Relay(request, m_BackendUrl); };
        if (m_Trial.Kind >= Fault::ClientKilledBeforeFlush || !m_Trial.Strikes()) return relay();

        if (m_Trial.Kind == Fault::RequestLost || m_Trial.Kind == Fault::RequestsLost) return lost;
        if (m_Trial.Kind == Fault::ServerRestartedBeforeRequest) {
            HaveServerRestarted();
            return relay();
        }
        relay();
        if (m_Trial.Kind == Fault::ServerKilledBeforeReply) HaveServerRestarted();
        if (m_Trial.Kind == Fault::ClientKilledBeforeReply) raise(SIGKILL);
        return lost;
    }

    /// The test restarts the server whenever its client stops.
    static void HaveServerRestarted() { raise(SIGSTOP); }

    void Report() const {
        const Ref<IReadonlyQuorAccountRecord> record = AccountRecordDirector::Record();
        Json counts = Json::Array();
        for (int claim = 0; claim < Claims; ++claim)
            counts.Append(QuorAccount::Inventory()->GetKeyQuantity(TokenOf(claim)));
        std::ofstream(m_Folder / "report.json")
            << Json::Object({{"id", record->AccountID()}, {"password", record->Password()}, {"counts", counts}}).Dump();
    }

    Trial& m_Trial;
    fs::path m_Folder;
    std::string m_BackendUrl;
    ScriptedServer m_Relay;
    std::optional<int> m_Claiming;
    bool m_SessionEnded = false;
};

class ExactlyOnceTest : public testing::TestWithParam<Fault> {
protected:
    ExactlyOnceTest() {
        // The server applies only the tokens of its catalog.
        std::string tokens = "ID,ReportAnalytics\n";
        for (int claim = 0; claim < Claims; ++claim) tokens += TokenOf(claim) + ",F\n";
        test::LoadStarterTables({{"AccountTokenData", tokens}});
        m_Backend.emplace();
    }
    ~ExactlyOnceTest() override { munmap(m_SharedMemory, sizeof(Trial)); }

    /// False when the trial ended before that step.
    bool PlayWithFaultAt(int step) {
        const TempFolder folder;
        Trial& trial = *new (m_SharedMemory) Trial{GetParam(), step};
        m_LaunchTime = std::chrono::system_clock::now();
        int status = 0;
        for (int launch = 0; launch < MaxLaunches; ++launch) {
            status = AwaitEnd(Fork(trial, folder.Path()));
            if (status != MustLogInAgain && status != 128 + SIGKILL) break;
        }
        SCOPED_TRACE(Concat("The fault struck at step ", step, ". The log:\n", engine::ReadTextFile(folder / "log")));
        EXPECT_EQ(status, 0);
        if (status == 0) ExpectEachClaimOnce(trial, Json::Parse(engine::ReadTextFile(folder / "report.json")));
        return trial.Steps > step;
    }

private:
    pid_t Fork(Trial& trial, const fs::path& folder) const {
        return test::ForkClient(folder, m_LaunchTime,
                                [&trial, &folder, this] { New<Launch>(trial, folder, m_Backend->Url())->Play(); });
    }

    /// The test restarts the server whenever its client stops.
    int AwaitEnd(pid_t client) {
        return test::AwaitClient(client, [this] {
            m_Backend->Stop(SIGKILL);
            m_Backend->Start();
        });
    }

    void ExpectEachClaimOnce(const Trial& trial, const Json& report) const {
        BackendClient inspector(*m_Backend);
        inspector.UserID = report.At("id").AsString();
        inspector.Password = report.At("password").AsString();
        const Json items = inspector.Items();
        for (int claim = 0; claim < Claims; ++claim) {
            const int64_t expected = trial.IsStored.at(claim) ? 1 : 0;
            const Json* applied = items.Find(TokenOf(claim));
            EXPECT_EQ(applied ? applied->AsInt64() : 0, expected) << "on the server, of claim " << claim;
            EXPECT_EQ(At(report.At("counts").Items(), claim).AsInt64(), expected)
                << "on the device, of claim " << claim;
        }
    }

    void* m_SharedMemory = mmap(nullptr, sizeof(Trial), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    std::chrono::system_clock::time_point m_LaunchTime;
    std::optional<LocalBackend> m_Backend;
};

TEST_P(ExactlyOnceTest, WithTheFaultAtEveryStep) {
    int step = 0;
    while (PlayWithFaultAt(step) && !HasFailure()) ++step;
    EXPECT_GE(step, 5) << "The trial is too short to show anything";
}

INSTANTIATE_TEST_SUITE_P(, ExactlyOnceTest,
                         testing::Values(Fault::RequestLost, Fault::ReplyLost, Fault::RequestsLost, Fault::RepliesLost,
                                         Fault::ServerRestartedBeforeRequest, Fault::ServerKilledBeforeReply,
                                         Fault::ClientKilledBeforeReply, Fault::ClientKilledBeforeFlush,
                                         Fault::ClientKilledAfterFlush));

} // namespace
