/*
 * Forks client launches that can be killed and started again, and gives the test ways to follow
 * them from outside. Launches of one trial share a folder, which carries the log, profile, clock
 * shift and report from one process to the next. Inside a launch, ForkedLaunch opens the profile,
 * sends game requests through its own relay and steps frames until login is complete; the parent
 * reads the exit status, then the report, and can ask the backend what the account holds.
 */
#include "support/forked_client.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>

#include "account/account_inventory.h"
#include "account/account_record.h"
#include "account/quor_account.h"
#include "account/server/account_offline_rpc_queue.h"
#include "app/config/endpoint_manager.h"
#include "app/login/account_setup_sub_transition.h"
#include "app/login/login_sub_transition.h"
#include "app/states/game_state_manager.h"
#include "core/player_prefs.h"
#include "core/services/director.h"
#include "core/tasks/task_manager.h"
#include "engine/base/files.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/net/web_request.h"
#include "engine/scene/time.h"
#include "engine/storage/profile.h"
#include "engine/storage/settings.h"
#include "network/backend_scenario_command.h"
#include "network/internet_reachability_director.h"
#include "network/rpc/service.h"
#include "support/engine_test.h"
#include "support/local_backend.h"
#include "support/relay.h"

namespace test {

namespace fs = std::filesystem;
using engine::Json;

namespace {

/// The folder of this launch; empty outside a forked client.
fs::path s_LaunchFolder;

/// How far `PassTime` has moved the device's clock in the launches in this folder: a device's clock stays where it
/// was set when the app is launched again.
std::chrono::seconds ClockMoved() {
    // The file holds the total shift in whole seconds; a folder where no time was passed has no
    // file and counts as zero.
    const fs::path file = s_LaunchFolder / "clock-moved";
    return std::chrono::seconds(fs::exists(file) ? std::stoll(engine::ReadTextFile(file)) : 0);
}

} // namespace

pid_t ForkClient(const fs::path& folder, std::chrono::system_clock::time_point launchTime,
                 const std::function<void()>& play) {
    // The parent leaves here with the child's process id; everything below runs in the child
    // alone.
    if (const pid_t process = fork(); process != 0) return process;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Appending keeps the output of earlier launches in the same folder, and turning buffering off
    // lets lines already written survive a SIGKILL.
    freopen((folder / "log").c_str(), "a", stderr);
    setvbuf(stderr, nullptr, _IONBF, 0);
    try {
        s_LaunchFolder = folder;
        engine::Time::SetUtcNow(launchTime + ClockMoved());
        EngineTest::AwaitAnswers();
        play();
        // _exit skips the exit handlers and static destructors that the child inherited from the
        // test process, and the child never returns into the test's own code.
        _exit(EXIT_SUCCESS);
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
        _exit(EXIT_FAILURE);
    }
}

int AwaitClient(pid_t client, const std::function<void()>& onStop) {
    int status = 0;
    // WUNTRACED makes waitpid report stops as well as ends. Each stop is answered with SIGCONT and
    // another wait, so a child may stop itself several times before its final status arrives.
    while (waitpid(client, &status, WUNTRACED) == client && WIFSTOPPED(status)) {
        if (onStop) onStop();
        kill(client, SIGCONT);
    }
    // A child ended by SIGKILL, signal 9, gives 137, which is the value WasKilled looks for.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool WasKilled(int status) {
    return status == 128 + SIGKILL;
}

int LaunchUntilDone(const fs::path& folder, const std::function<void()>& play, const Relaunching& relaunching) {
    const auto launchTime = std::chrono::system_clock::now();
    int status = 0;
    // The limit counts the first launch too: with MaxLaunches at 4, a client that is killed each
    // time is started again three times, and the last kill's status is returned.
    for (int launch = 0; launch < relaunching.MaxLaunches; ++launch) {
        status = AwaitClient(ForkClient(folder, launchTime, play), relaunching.OnStop);
        if (!relaunching.Again(status)) break;
    }
    return status;
}

int ForEveryStep(const std::function<bool(int)>& trial, StepShare share) {
    // Share 1 of 3 plays steps 1, 4 and 7; if the trial at 7 gives false, 7 is returned. A test
    // failure also stops the loop before the step advances, so the result names the trial that
    // failed.
    int step = share.Index;
    while (trial(step) && !testing::Test::HasFailure()) step += share.Count;
    return step;
}

std::string Described(int status, const fs::path& folder) {
    return Concat("The last launch ended with ", status, ". Its log:\n", engine::ReadTextFile(folder / "log"));
}

void* MapSharedMemory(size_t size) {
    // A shared anonymous mapping stays common to parent and child after fork, where ordinary
    // memory would become separate copies. It has to be mapped before the fork to be seen on both
    // sides.
    void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) throw std::bad_alloc();
    return memory;
}

void UnmapSharedMemory(void* memory, size_t size) {
    munmap(memory, size);
}

// Shifts add up: with a stored offset of 60 seconds, passing 30 more writes 90. The offset is read
// back from the control file, not remembered here, so a move made by an earlier launch still
// counts.
void PassTime(std::chrono::seconds by) {
    const fs::path file = engine::Settings::GetString("backendControl");
    int64_t offset = 0;
    if (fs::exists(file)) {
        const Json controls = Json::Parse(engine::ReadTextFile(file), Json::Comments::Allow);
        if (const Json* current = controls.Find("clockOffset")) offset = current->AsInt64();
    }
    SetBackendControl("clockOffset", Json(offset + by.count()));
    engine::Time::SetUtcNow(engine::Time::UtcNow() + by);
    // Only a forked launch has a folder, so elsewhere the move ends with the process. ClockMoved
    // reads the old total before the file is replaced by the new one.
    if (!s_LaunchFolder.empty())
        engine::WriteFileAtomic(s_LaunchFolder / "clock-moved", Concat((ClockMoved() + by).count()));
}

void LogInAsTheLoginStateDoes(const Await& await) {
    const auto state = New<SuperLoginStateTransition>(GameState::Login);
    // The phases run strictly in turn: account setup is started only once the login task is
    // complete. Each gets a fresh context, while both refer to the one state object, which
    // outlives them.
    for (const Ref<SuperLoginStateTransition::SubTransition>& phase :
         {Ref<SuperLoginStateTransition::SubTransition>(New<LoginSubTransition>(*state)),
          Ref<SuperLoginStateTransition::SubTransition>(New<AccountSetupSubTransition>(*state))}) {
        const auto context = New<SuperLoginStateTransition::Context>(false);
        const auto task = Core::TaskManager::Instance()->CreateTask(phase->Load(context));
        task->Start();
        await([&] { return task->Complete(); });
    }
}

namespace {

/// What the client was doing when a wait of a launch ran out, for its message.
std::string DescribeWait() {
    std::string state =
        Concat("two minutes of frames passed in the game state ", engine::EnumName(GameStateManager::GetGameState()),
               GameStateManager::IsStateChangeComplete() ? "" : " (changing)");
    // A wait may run out before the service exists, so the ref is checked before each question.
    const Ref<RPC::Service> rpc = Director::Get<RPC::Service>();
    if (rpc && rpc->IsBusy()) state += ", with a request waiting for the server";
    if (rpc && rpc->ProcessingRequests()) state += ", with requests queued";
    if (AccountOfflineRPCQueue::OutOfSync()) state += ", with offline commands unconfirmed";
    if (engine::Transfers::AnyInFlight()) state += ", with transfers in flight";
    return state;
}

} // namespace

ForkedLaunch::ForkedLaunch(fs::path folder, std::string backendUrl)
    : m_Folder(std::move(folder)), m_BackendUrl(std::move(backendUrl)) {}

void ForkedLaunch::StartAndLogIn() {
    // The handler is set before the service learns the relay's address, so the first game request
    // already passes through Carry.
    m_Relay.SetHandler([this](const ScriptedServer::Request& request) { return Carry(request); });
    engine::Profile::Open(m_Folder / "profile");
    Director::GetOrCreate<Core::InternetReachabilityDirector>();
    // The endpoint turns valid while frames step. The service is then pointed at the relay
    // instead, with the real backend's address used only when Carry forwards a request.
    Await([] { return EndpointManager::Instance()->HasValidEndpoint(); });
    RPC::Service::Initialize(m_Relay.Url("/game"), true);
    LogInAsTheLoginStateDoes(Awaiter());
}

void ForkedLaunch::Await(const std::function<bool()>& condition) const {
    // The frames wait on nothing but the server's answers, so only a real hang uses up two minutes of them.
    if (!EngineTest::StepUntil(condition, 120))
        throw engine::InvalidOperationException("The client is stuck: " + DescribeWait());
}

ScriptedServer::Reply ForkedLaunch::Carry(const ScriptedServer::Request& request) {
    return Relay(request, m_BackendUrl);
}

// Both parts matter: offline commands can be unconfirmed while the service has nothing to process.
// The service is dereferenced, so it must have been initialised.
bool ForkedLaunch::IsSettled() {
    return !AccountOfflineRPCQueue::OutOfSync() && !RPC::Service::Instance()->ProcessingRequests();
}

void ForkedLaunch::Report(Json fields) const {
    const Ref<IReadonlyQuorAccountRecord> record = AccountRecordDirector::Record();
    // These are set last, so they replace fields of the same name from the caller; ServerItems
    // needs both to query as this account.
    fields.Set("id", record->AccountID());
    fields.Set("password", record->Password());
    // The temporary stream closes at the end of the statement, so the report is written out before
    // this returns.
    std::ofstream(m_Folder / "report.json") << fields.Dump();
}

Json ReadReport(const fs::path& folder) {
    return Json::Parse(engine::ReadTextFile(folder / "report.json"));
}

Json ServerItems(const LocalBackend& backend, const Json& report) {
    BackendClient inspector(backend);
    inspector.UserID = report.At("id").AsString();
    inspector.Password = report.At("password").AsString();
    return inspector.Items();
}

// Reads the saved text instead of the live inventory, under a key made from the account's ID and
// the inventory's type. With no account loaded, nothing saved yet or no "Inventory" entry, the
// count is 0.
int64_t ForkedLaunch::StoredCount(const std::string& id) {
    const Ref<QuorAccount> account = Director::Get<QuorAccount>();
    if (!account || !account->UserData()) return 0;
    const std::string text = PlayerPrefs::GetGlobalString(
        AccountSubstateBase::KeyFor(account->UserData()->ID(), TypeOf<AccountInventory>()));
    if (text.empty()) return 0;
    const Json stored = Json::Parse(text);
    const Json* inventory = stored.Find("Inventory");
    return inventory ? CountIn(*inventory, id) : 0;
}

int64_t CountIn(const Json& items, const std::string& id) {
    const Json* count = items.Find(id);
    return count ? count->AsInt64() : 0;
}

} // namespace test
