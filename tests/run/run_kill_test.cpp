#include <sys/mman.h>

#include <atomic>
#include <fstream>

#include "account/account_inventory.h"
#include "account/account_record.h"
#include "account/quor_account.h"
#include "app/config/endpoint_manager.h"
#include "app/states/game_state_manager.h"
#include "engine/base/files.h"
#include "engine/base/format.h"
#include "engine/storage/preferences.h"
#include "engine/storage/profile.h"
#include "engine/text/language_source.h"
#include "network/account_offline_rpc_queue.h"
#include "network/internet_reachability_director.h"
#include "network/rpc/service.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/ui/battle_complete_menu.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/forked_client.h"
#include "support/local_backend.h"
#include "support/relay.h"
#include "support/tables.h"
#include "support/test_run.h"
#include "ui/localization/loc_util.h"
#include "ui/menus/menu_manager.h"

// A player finishes a run of three rooms while the client is killed at step N of the finish, for every N: at a write
// of the store, or with a message of the finish on its way. Each launch of the client is a forked process.
namespace {

namespace fs = std::filesystem;
using engine::Json;

enum class Fault {
    /// The steps of these two are the store's flushes; that of the last one the messages to the server.
    KilledBeforeFlush,
    KilledAfterFlush,
    KilledBeforeReply,
};

constexpr int MaxLaunches = 4;
constexpr int Rooms = 3;

/// What the test and the launches of one trial know together.
struct Trial {
    bool Strikes() { return Finishing && Steps++ == FaultyStep; }

    Fault Kind;
    int FaultyStep;
    std::atomic<int> Steps = 0;
    /// From the press of the results' last control on.
    std::atomic<bool> Finishing = false;
    std::atomic<bool> RunStarted = false;
    std::atomic<int> EnergyBefore = -1;
};

/// One launch of the client: its real login, account, game states, transport and storage, behind a relay that lets
/// the fault strike.
class RunLaunch : public virtual Object {
public:
    RunLaunch(Trial& trial, fs::path folder, std::string backendUrl)
        : m_Trial(trial), m_Folder(std::move(folder)), m_BackendUrl(std::move(backendUrl)) {}

    void Play() {
        m_Relay.SetHandler([this](const ScriptedServer::Request& request) { return Carry(request); });
        engine::Preferences::Flushing() += Bind(this, &RunLaunch::OnFlush);
        engine::Profile::Open(m_Folder / "profile");
        Director::GetOrCreate<Core::InternetReachabilityDirector>();
        Await([] { return EndpointManager::Instance()->HasValidEndpoint(); });
        RPC::Service::Initialize(m_Relay.Url("/game"), true);
        test::LogInAsTheLoginStateDoes(Await);
        StartGame();
        if (!m_Trial.RunStarted.exchange(true)) {
            m_Trial.EnergyBefore = QuorAccount::Inventory()->GetKeyQuantity("Cur_Energy");
            PlayRun();
        } else {
            GameStateManager::RequestState(GameState::MainMenu);
        }
        Await([] { return IsIn(GameState::MainMenu); });
        Await(IsSettled);
        Report();
    }

private:
    static void Await(const std::function<bool()>& condition) {
        if (!EngineTest::StepUntil(condition, 120)) throw engine::InvalidOperationException("The client is stuck");
    }
    static bool IsIn(GameState state) {
        return GameStateManager::IsStateChangeComplete() && GameStateManager::GetGameState() == state;
    }
    static bool IsSettled() {
        return !AccountOfflineRPCQueue::OutOfSync() && !RPC::Service::Instance()->ProcessingRequests();
    }

    /// What the game states need beside the account: content, texts, menus and a time scale.
    static void StartGame() {
        LocUtil::UpdateSources(test::LoadStarterAsset<engine::LanguageSource>("Texts"));
        test::OpenStarterMenus();
        test::SelfCompletingRoom::JoinEveryRun();
        EngineTest::Step();
    }

    void PlayRun() {
        AccountBattle::StartNewBattle(BattleContext::CreateCampaign(Loadout::CreateForBattle(), "Test", "1", {}));
        Await([] { return MenuManager::Instance()->IsMenuOpen<BattleCompleteMenu>(); });
        Ref<BattleCompleteMenu> results;
        MenuManager::Instance()->TryGetMenu(results);
        m_Trial.Finishing = true;
        results->OnMainMenuButtonClicked();
    }

    void OnFlush(engine::Preferences::FlushStage stage) {
        const bool isAfter = stage == engine::Preferences::FlushStage::After;
        const Fault here = isAfter ? Fault::KilledAfterFlush : Fault::KilledBeforeFlush;
        if (m_Trial.Kind == here && m_Trial.Strikes()) raise(SIGKILL);
    }

    ScriptedServer::Reply Carry(const ScriptedServer::Request& request) {
        const ScriptedServer::Reply reply = test::Relay(request, m_BackendUrl);
        if (m_Trial.Kind == Fault::KilledBeforeReply && m_Trial.Strikes()) raise(SIGKILL);
        return reply;
    }

    void Report() const {
        const Ref<IReadonlyQuorAccountRecord> record = AccountRecordDirector::Record();
        Json items = Json::Object({});
        for (const auto& [id, count] : QuorAccount::Inventory()->Counts()) items.Set(id, count);
        const bool offered = Director::Get<AccountBattle>()->ContextIsValid();
        std::ofstream(m_Folder / "report.json") << Json::Object({{"id", record->AccountID()},
                                                                 {"password", record->Password()},
                                                                 {"items", items},
                                                                 {"runLeft", offered}})
                                                       .Dump();
    }

    Trial& m_Trial;
    fs::path m_Folder;
    std::string m_BackendUrl;
    ScriptedServer m_Relay;
};

class RunKillTest : public testing::TestWithParam<Fault> {
protected:
    RunKillTest() {
        test::LoadAccountTables(test::ChapterSheets(Rooms, Rooms));
        m_Backend.emplace();
    }
    ~RunKillTest() override { munmap(m_SharedMemory, sizeof(Trial)); }

    /// False when the finish ended before that step.
    bool PlayWithFaultAt(int step) {
        const TempFolder folder;
        Trial& trial = *new (m_SharedMemory) Trial{GetParam(), step};
        m_LaunchTime = std::chrono::system_clock::now();
        int status = 0;
        for (int launch = 0; launch < MaxLaunches; ++launch) {
            status = AwaitEnd(Fork(trial, folder.Path()));
            if (status != 128 + SIGKILL) break;
        }
        SCOPED_TRACE(
            Concat("The client was killed at step ", step, ". The log:\n", engine::ReadTextFile(folder / "log")));
        EXPECT_EQ(status, 0);
        if (status == 0) ExpectTheRunOnce(trial, Json::Parse(engine::ReadTextFile(folder / "report.json")));
        return trial.Steps > step;
    }

private:
    pid_t Fork(Trial& trial, const fs::path& folder) const {
        return test::ForkClient(folder, m_LaunchTime,
                                [&trial, &folder, this] { New<RunLaunch>(trial, folder, m_Backend->Url())->Play(); });
    }
    static int AwaitEnd(pid_t client) { return test::AwaitClient(client); }

    /// The run's cost was taken once on both sides, its room is on the server, and no finished run is left to resume.
    void ExpectTheRunOnce(const Trial& trial, const Json& report) const {
        BackendClient inspector(*m_Backend);
        inspector.UserID = report.At("id").AsString();
        inspector.Password = report.At("password").AsString();
        const Json login = inspector.Login();
        const Json& items = login.At("payload").At("user").At("items");
        EXPECT_EQ(items.At("Cur_Energy").AsInt64(), trial.EnergyBefore - 5) << "on the server";
        for (const auto& [id, count] : report.At("items").Members()) {
            const Json* held = items.Find(id);
            EXPECT_EQ(held ? held->AsInt64() : 0, count.AsInt64()) << "of " << id << " on the server and the device";
        }
        EXPECT_FALSE(report.At("runLeft").AsBool()) << "a finished run is offered for resume";
    }

    void* m_SharedMemory = mmap(nullptr, sizeof(Trial), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    std::chrono::system_clock::time_point m_LaunchTime;
    std::optional<LocalBackend> m_Backend;
};

TEST_P(RunKillTest, TheRunIsAppliedOnceWhereverTheFinishIsKilled) {
    int step = 0;
    while (PlayWithFaultAt(step) && !HasFailure()) ++step;
    EXPECT_GE(step, 2) << "The finish is too short to show anything";
}

INSTANTIATE_TEST_SUITE_P(, RunKillTest,
                         testing::Values(Fault::KilledBeforeFlush, Fault::KilledAfterFlush, Fault::KilledBeforeReply));

} // namespace
