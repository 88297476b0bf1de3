#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>

#include "account/account_inventory.h"
#include "account/account_record.h"
#include "account/quor_account.h"
#include "app/config/endpoint_manager.h"
#include "app/login/account_setup_sub_transition.h"
#include "app/login/login_sub_transition.h"
#include "core/tasks/task_manager.h"
#include "engine/base/files.h"
#include "engine/base/format.h"
#include "engine/storage/profile.h"
#include "items/consumables/consumables_activation.h"
#include "items/exchange/exchange_item_data.h"
#include "items/item_service.h"
#include "items/keys/item_source_data.h"
#include "network/account_offline_rpc_queue.h"
#include "network/internet_reachability_director.h"
#include "network/rpc/service.h"
#include "support/engine_test.h"
#include "support/local_backend.h"
#include "support/relay.h"
#include "support/tables.h"

// A purchase that the server answers is spent there once, whenever the client dies around the reply: the relaunched
// client shows what the server holds. Each launch is a forked process, which is really killed.
namespace {

namespace fs = std::filesystem;
using engine::Json;

enum class Purchase { ConsumableActivation, OneClickExchange };
enum class Kill { BeforeReply, AfterReply };

struct Case {
    Purchase What;
    Kill When;
};

/// The items that each purchase spends and gains, held before it at the start.
constexpr std::array<const char*, 4> WATCHED{"Cons_Whetstone", "Cons_Whetstone_Active", "Cur_Hard", "Cur_Soft"};
constexpr const char* START_ITEMS = R"({"Cons_Whetstone":2,"Key_Tutorial_Intro":1})";

/// One launch of the client: its real login, account, transport and storage, behind a relay that may kill it as the
/// reply to the purchase arrives.
class Launch : public virtual Object {
public:
    Launch(fs::path folder, std::string backendUrl)
        : m_Folder(std::move(folder)), m_BackendUrl(std::move(backendUrl)) {}

    /// Without a purchase, it only logs in and reports what it holds.
    void Play(std::optional<Case> purchase) {
        m_Case = purchase;
        m_Relay.SetHandler([this](const ScriptedServer::Request& request) { return Carry(request); });
        engine::Profile::Open(m_Folder / "profile");
        Director::GetOrCreate<Core::InternetReachabilityDirector>();
        Await([] { return EndpointManager::Instance()->HasValidEndpoint(); });
        RPC::Service::Initialize(m_Relay.Url("/game"), true);
        LogIn();
        Await([] {
            const Ref<RPC::Service> service = RPC::Service::Instance();
            return service->IsSessionActive() && !service->ProcessingRequests() && !AccountOfflineRPCQueue::OutOfSync();
        });
        if (m_Case) {
            Buy();
            // Either kill ends the launch before this.
            Await([this] { return m_Bought; });
        }
        Report();
    }

private:
    static void Await(const std::function<bool()>& condition) {
        if (!EngineTest::StepUntil(condition, 120)) throw engine::InvalidOperationException("The client is stuck");
    }

    void LogIn() const {
        const auto state = New<SuperLoginStateTransition>(GameState::Login);
        for (const Ref<SuperLoginStateTransition::SubTransition>& phase :
             std::initializer_list<Ref<SuperLoginStateTransition::SubTransition>>{
                 New<LoginSubTransition>(*state), New<AccountSetupSubTransition>(*state)}) {
            const auto task =
                Core::TaskManager::Instance()->CreateTask(phase->Load(New<SuperLoginStateTransition::Context>(false)));
            task->Start();
            Await([&] { return task->Complete(); });
        }
    }

    void Buy() {
        // With the login's requests done, the next request is the purchase.
        m_Buying = true;
        if (m_Case->What == Purchase::ConsumableActivation) {
            m_Activation->Start({ConsumableDB::Get("Cons_Whetstone")}, "opened-1", Bind(this, &Launch::OnBought));
            return;
        }
        const Ref<ExchangeItemData> row = ExchangeItemDB::Get("HardToSoft");
        Director::GetOrCreate<ItemService>()->ExchangeItemAsync(
            ExchangeItemContext::CreateItemExchangeContext(row, ItemSourceData::OneClickExchange(), 3, "opened-1",
                                                           "purchase-1", "OneClickExchange"),
            Bind(this, &Launch::OnExchanged));
    }

    void OnExchanged(const Ref<ItemExchangeResult>&) { OnBought(); }

    /// The reply has been applied to the account.
    void OnBought() {
        if (m_Case->When == Kill::AfterReply) raise(SIGKILL);
        m_Bought = true;
    }

    ScriptedServer::Reply Carry(const ScriptedServer::Request& request) {
        ScriptedServer::Reply reply = test::Relay(request, m_BackendUrl);
        if (m_Buying && m_Case->When == Kill::BeforeReply) raise(SIGKILL);
        return reply;
    }

    void Report() const {
        Json counts = Json::Object();
        for (const char* id : WATCHED) counts.Set(id, QuorAccount::Inventory()->GetKeyQuantity(id));
        const Ref<IReadonlyQuorAccountRecord> record = AccountRecordDirector::Record();
        std::ofstream(m_Folder / "report.json")
            << Json::Object({{"id", record->AccountID()}, {"password", record->Password()}, {"counts", counts}}).Dump();
    }

    fs::path m_Folder;
    std::string m_BackendUrl;
    ScriptedServer m_Relay;
    std::optional<Case> m_Case;
    /// The relay runs on a thread of its own.
    std::atomic<bool> m_Buying = false;
    bool m_Bought = false;
    Ref<ConsumablesActivation> m_Activation = New<ConsumablesActivation>();
};

class SpentOnceTest : public testing::TestWithParam<Case> {
protected:
    SpentOnceTest() {
        test::LoadStarterTables();
        m_Backend.emplace();
        m_Backend->Control(Concat(R"({"newAccountItems":)", START_ITEMS, "}"));
    }

    /// The exit status of a launch.
    int RunLaunch(std::optional<Case> purchase) {
        const pid_t process = fork();
        if (process == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            freopen((m_Folder.Path() / "log").c_str(), "a", stderr);
            setvbuf(stderr, nullptr, _IONBF, 0);
            try {
                New<Launch>(m_Folder.Path(), m_Backend->Url())->Play(purchase);
                _exit(EXIT_SUCCESS);
            } catch (const std::exception& error) {
                engine::Log::Exception(error);
                _exit(EXIT_FAILURE);
            }
        }
        int status = 0;
        waitpid(process, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    TempFolder m_Folder;
    std::optional<LocalBackend> m_Backend;
};

TEST_P(SpentOnceTest, TheRelaunchedClientHoldsWhatTheServerSpentOnce) {
    ASSERT_EQ(RunLaunch(std::nullopt), 0) << engine::ReadTextFile(m_Folder.Path() / "log");
    const Json before = Json::Parse(engine::ReadTextFile(m_Folder.Path() / "report.json")).At("counts");
    EXPECT_EQ(RunLaunch(GetParam()), 128 + SIGKILL) << engine::ReadTextFile(m_Folder.Path() / "log");
    ASSERT_EQ(RunLaunch(std::nullopt), 0) << engine::ReadTextFile(m_Folder.Path() / "log");
    const Json report = Json::Parse(engine::ReadTextFile(m_Folder.Path() / "report.json"));

    BackendClient inspector(*m_Backend);
    inspector.UserID = report.At("id").AsString();
    inspector.Password = report.At("password").AsString();
    const Json items = inspector.Items();
    const auto onServer = [&](const char* id) {
        const Json* count = items.Find(id);
        return count ? count->AsInt64() : 0;
    };
    const bool activated = GetParam().What == Purchase::ConsumableActivation;
    // The kill came after the server had taken the request, so the purchase happened, once.
    const std::map<std::string, int64_t> change{
        {"Cons_Whetstone", activated ? -1 : 0},
        {"Cons_Whetstone_Active", activated ? 1 : 0},
        {"Cur_Hard", activated ? 0 : -3},
        {"Cur_Soft", activated ? 0 : 30},
    };
    for (const char* id : WATCHED) {
        const int64_t expected = before.At(id).AsInt64() + change.at(id);
        EXPECT_EQ(onServer(id), expected) << "on the server, of " << id;
        EXPECT_EQ(report.At("counts").At(id).AsInt64(), expected) << "on the device, of " << id;
    }
}

INSTANTIATE_TEST_SUITE_P(, SpentOnceTest,
                         testing::Values(Case{Purchase::ConsumableActivation, Kill::BeforeReply},
                                         Case{Purchase::ConsumableActivation, Kill::AfterReply},
                                         Case{Purchase::OneClickExchange, Kill::BeforeReply},
                                         Case{Purchase::OneClickExchange, Kill::AfterReply}),
                         [](const testing::TestParamInfo<Case>& info) {
                             return Concat(
                                 info.param.What == Purchase::ConsumableActivation ? "Activation" : "Exchange",
                                 info.param.When == Kill::BeforeReply ? "KilledBeforeReply" : "KilledAfterReply");
                         });

} // namespace
