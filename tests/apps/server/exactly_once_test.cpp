#include <atomic>
#include <csignal>

#include "account/account_inventory.h"
#include "account/account_message.h"
#include "account/quor_account.h"
#include "engine/base/files.h"
#include "engine/base/format.h"
#include "engine/net/reachability.h"
#include "engine/storage/preferences.h"
#include "network/rpc/service.h"
#include "support/engine_test.h"
#include "support/forked_client.h"
#include "support/local_backend.h"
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

/// One launch of the client, behind a relay that injects the fault.
class Launch : public test::ForkedLaunch {
public:
    Launch(Trial& trial, fs::path folder, std::string backendUrl)
        : ForkedLaunch(std::move(folder), std::move(backendUrl)), m_Trial(trial) {}

    void Play() {
        engine::Preferences::Flushing() += Bind(this, &Launch::OnFlush);
        RPC::Message::RegisterAction(RPC::Message::Type::SessionEnded, Bind(this, &Launch::OnSessionEnded));
        StartAndLogIn();
        while (m_Trial.ClaimsBegun < Claims) {
            AwaitMoment(m_Trial.ClaimsBegun);
            Claim(m_Trial.ClaimsBegun++);
        }
        engine::OverrideReachability({});
        Await(IsSettled);
        Json counts = Json::Array();
        for (int claim = 0; claim < Claims; ++claim)
            counts.Append(QuorAccount::Inventory()->GetKeyQuantity(TokenOf(claim)));
        Report(Json::Object({{"counts", counts}}));
    }

private:
    void Await(const std::function<bool()>& condition) const override {
        ForkedLaunch::Await([&] { return m_SessionEnded || condition(); });
        if (!m_SessionEnded) return;
        // The player reads a popup, and is taken back through the login.
        EngineTest::StepFor(1);
        _exit(MustLogInAgain);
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
        if (m_Claiming && isAfter && StoredCount(TokenOf(*m_Claiming)) > 0) m_Trial.IsStored.at(*m_Claiming) = true;
        const Fault here = isAfter ? Fault::ClientKilledAfterFlush : Fault::ClientKilledBeforeFlush;
        if (m_Trial.Kind == here && m_Trial.Strikes()) raise(SIGKILL);
    }

    void OnSessionEnded(const RPC::RequestBase&) { m_SessionEnded = true; }

    ScriptedServer::Reply Carry(const ScriptedServer::Request& request) override {
        const ScriptedServer::Reply lost{.Failure = ScriptedServer::Fault::Cut};
        const auto relay = [&] { return ForkedLaunch::Carry(request); };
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

    Trial& m_Trial;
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

    /// False when the trial ended before that step.
    bool PlayWithFaultAt(int step) {
        const TempFolder folder;
        Trial& trial = m_Trial.Make(GetParam(), step);
        const int status = test::LaunchUntilDone(
            folder.Path(), [&trial, &folder, this] { New<Launch>(trial, folder.Path(), m_Backend->Url())->Play(); },
            {.Again = [](int status) { return status == MustLogInAgain || test::WasKilled(status); },
             // The test restarts the server whenever its client stops.
             .OnStop =
                 [this] {
                     m_Backend->Stop(SIGKILL);
                     m_Backend->Start();
                 }});
        SCOPED_TRACE(Concat("The fault struck at step ", step, ". ", test::Described(status, folder.Path())));
        EXPECT_EQ(status, 0);
        if (status == 0) ExpectEachClaimOnce(trial, test::ReadReport(folder.Path()));
        return trial.Steps > step;
    }

private:
    void ExpectEachClaimOnce(const Trial& trial, const Json& report) const {
        const Json items = test::ServerItems(*m_Backend, report);
        for (int claim = 0; claim < Claims; ++claim) {
            const int64_t expected = trial.IsStored.at(claim) ? 1 : 0;
            EXPECT_EQ(test::CountIn(items, TokenOf(claim)), expected) << "on the server, of claim " << claim;
            EXPECT_EQ(At(report.At("counts").Items(), claim).AsInt64(), expected)
                << "on the device, of claim " << claim;
        }
    }

    test::Shared<Trial> m_Trial;
    std::optional<LocalBackend> m_Backend;
};

TEST_P(ExactlyOnceTest, WithTheFaultAtEveryStep) {
    const int step = test::ForEveryStep([this](int step) { return PlayWithFaultAt(step); });
    EXPECT_GE(step, 5) << "The trial is too short to show anything";
}

INSTANTIATE_TEST_SUITE_P(, ExactlyOnceTest,
                         testing::Values(Fault::RequestLost, Fault::ReplyLost, Fault::RequestsLost, Fault::RepliesLost,
                                         Fault::ServerRestartedBeforeRequest, Fault::ServerKilledBeforeReply,
                                         Fault::ClientKilledBeforeReply, Fault::ClientKilledBeforeFlush,
                                         Fault::ClientKilledAfterFlush));

} // namespace
