/*
 * Checks that seen level-up menus and a workshop collection are neither lost nor doubled when the
 * client is killed. The fixture's Play forks up to three launches over one folder and one backend:
 * the first kills itself, and the second should finish and write report.json. Trial lies in shared
 * memory and carries the launch count, the menus shown and the iron count from the killed process
 * to the next one and to the parent. Each test then compares the report, the trial and the
 * server's items.
 */
#include <sys/mman.h>

#include <atomic>
#include <fstream>

#include "account/account_inventory.h"
#include "account/account_record.h"
#include "account/quor_account.h"
#include "account/server/account_offline_rpc_queue.h"
#include "app/config/endpoint_manager.h"
#include "app/states/game_state_manager.h"
#include "core/localization/loc_util.h"
#include "engine/base/files.h"
#include "engine/base/format.h"
#include "engine/storage/profile.h"
#include "engine/text/language_source.h"
#include "liveops/features/feature_manager.h"
#include "meta/level/account_level_service.h"
#include "meta/level/account_level_up_menu.h"
#include "meta/workshop/workshop_commands.h"
#include "meta/workshop/workshop_manager.h"
#include "network/internet_reachability_director.h"
#include "network/rpc/service.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/forked_client.h"
#include "support/local_backend.h"
#include "support/relay.h"
#include "support/tables.h"
#include "support/test_run.h"
#include "ui/menus/menu_manager.h"

// The player is killed in the hub in the middle of something that the server keeps, and launches again. Each launch is
// a forked process.
namespace {

namespace fs = std::filesystem;
using engine::Json;

// Two launches are expected. The third lets an unwanted second kill show up as a wrong launch
// count.
constexpr int MaxLaunches = 3;

/// What the test and the launches know together.
struct Trial {
    std::atomic<int> Launches = 0;
    /// The previous level index of each level-up menu shown, in order.
    std::array<std::atomic<int>, 4> Shown{};
    // Also the index of the next free entry in Shown, which has room for four; a fifth menu would
    // make at() throw.
    std::atomic<int> ShownCount = 0;
    // Stays at -1 until the first launch has read the count, so the parent can tell that the
    // reading never took place.
    std::atomic<int> IronBefore = -1;
    // Armed just before the collection is sent and cleared by the message that it kills.
    std::atomic<bool> KillAtClaim = false;
};

class HubLaunch : public virtual Object {
public:
    HubLaunch(Trial& trial, fs::path folder, LocalBackend& backend)
        : m_Trial(trial), m_Folder(std::move(folder)), m_Backend(backend) {}

    void Play(bool workshop) {
        // The count lives in shared memory, so a killed launch still counts: the first launch gets
        // 0, the relaunch 1.
        const int launch = m_Trial.Launches++;
        m_Relay.SetHandler([this](const ScriptedServer::Request& request) { return Carry(request); });
        engine::Profile::Open(m_Folder / "profile");
        Director::GetOrCreate<Core::InternetReachabilityDirector>();
        Await([] { return EndpointManager::Instance()->HasValidEndpoint(); });
        RPC::Service::Initialize(m_Relay.Url("/game"), true);
        test::LogInAsTheLoginStateDoes(Await);
        LocUtil::UpdateSources(test::LoadStarterAsset<engine::LanguageSource>("Texts"));
        test::OpenStarterMenus();
        // The login state would have made these.
        Director::GetOrCreate<AccountLevelService>();
        FeatureManager::Instance();
        EngineTest::Step();
        GameStateManager::RequestState(GameState::MainMenu);
        // The scenario starts only once the change into the main menu is complete, not merely
        // requested.
        Await([] {
            return GameStateManager::IsStateChangeComplete() && GameStateManager::IsGameState(GameState::MainMenu);
        });
        if (workshop) {
            PlayWorkshop(launch);
        } else {
            PlayLevelUps(launch);
        }
        // Anything still on its way has to arrive before the report, or the device and the server
        // could differ for no real reason.
        Await(IsSettled);
        Report();
    }

private:
    static void Await(const std::function<bool()>& condition) {
        // An exception ends the launch; a GoogleTest failure in a forked child would not reach the
        // parent's result.
        if (!EngineTest::StepUntil(condition, 120)) throw engine::InvalidOperationException("The client is stuck");
    }
    static bool IsSettled() {
        return !AccountOfflineRPCQueue::OutOfSync() && !RPC::Service::Instance()->ProcessingRequests();
    }
    static bool IsLevelUpShown() { return MenuManager::Instance()->IsMenuOpen<AccountLevelUpMenu>(); }

    /// Shows the menus in turn; the first launch is killed once the first has counted as seen.
    void PlayLevelUps(int launch) {
        // Ends when no menu appears within the wait of 3. The first launch records step 0 and
        // dies; the second should find only step 1, close it and then run out of menus, which
        // leaves Shown at 0, 1.
        while (EngineTest::StepUntil(IsLevelUpShown, 3)) {
            Ref<AccountLevelUpMenu> menu;
            MenuManager::Instance()->TryGetMenu(menu);
            m_Trial.Shown.at(static_cast<size_t>(m_Trial.ShownCount++)) = menu->MenuData()->PreviousLevelIndex;
            if (launch == 0) {
                // The seen mark has to reach the server before the kill. Without this wait the
                // relaunch could rightly show the first menu again.
                Await(IsSettled);
                EngineTest::StepFor(1);
                raise(SIGKILL);
            }
            menu->CloseMenu();
            // Waits until the menu is really gone, or the loop would find the same menu open and
            // record it twice.
            Await([] { return !IsLevelUpShown(); });
        }
    }

    /// The first launch is killed with the collection on its way to the server; the next collects again.
    void PlayWorkshop(int launch) {
        const auto workshop = WorkshopManager::Instance();
        if (launch == 0) {
            Await([&] { return workshop->WorkshopInfo() != nullptr; });
            m_Backend.Control(
                R"({"newAccountItems": {"Key_Tutorial_Intro": 1, "Key_Tutorial_Hub": 1, "FtTk_Workshop": 1}, "clockOffset": 400})");
            workshop->GetServerInfo();
            // The information is asked for again after the backend's settings change, and there is
            // something to collect only once this list is filled.
            Await([&] { return !workshop->WorkshopInfo()->current_item_ids.empty(); });
            // Read before the claim, as the base for the parent's sums: one collection is worth
            // one iron.
            m_Trial.IronBefore = QuorAccount::Inventory()->GetKeyQuantity("Material_Iron");
            // Bodies are enciphered: with nothing else on its way, the next message is the collection.
            Await(IsSettled);
            m_Trial.KillAtClaim = true;
            workshop->ClaimRewards();
            // Never true: it keeps the client running until Carry kills it. If the kill does not
            // come, Await throws instead of waiting for ever.
            Await([] { return false; });
        }
        Await([&] { return workshop->WorkshopInfo() != nullptr; });
        // Read before the second claim, so the report shows whether the killed collection had
        // already been credited by the time this launch logged in.
        m_IronAtLaunch = QuorAccount::Inventory()->GetKeyQuantity("Material_Iron");
        workshop->ClaimRewards();
        Await(IsSettled);
    }

    ScriptedServer::Reply Carry(const ScriptedServer::Request& request) {
        const ScriptedServer::Reply reply = test::Relay(request, m_Backend.Url());
        // The server has answered by now, so the collection is done there and only the reply is
        // lost. The exchange clears the flag before the kill; left set in shared memory, it would
        // kill the relaunch too.
        if (m_Trial.KillAtClaim.exchange(false)) raise(SIGKILL);
        return reply;
    }

    // In the level-up scenario ironAtLaunch is still -1, as only the workshop path reads it.
    void Report() const {
        const Ref<IReadonlyQuorAccountRecord> record = AccountRecordDirector::Record();
        std::ofstream(m_Folder / "report.json")
            << Json::Object({{"id", record->AccountID()},
                             {"password", record->Password()},
                             {"ironAtLaunch", m_IronAtLaunch},
                             {"iron", QuorAccount::Inventory()->GetKeyQuantity("Material_Iron")},
                             {"seen", AccountLevelService::GetLastSeenLevelUpSequence()}})
                   .Dump();
    }

    Trial& m_Trial;
    fs::path m_Folder;
    LocalBackend& m_Backend;
    ScriptedServer m_Relay;
    int m_IronAtLaunch = -1;
};

class HubKillTest : public testing::Test {
protected:
    HubKillTest() {
        test::LoadAccountTables();
        // Made here and not with the members, so that the tables are loaded first.
        m_Backend.emplace();
        test::PrepareGameForRuns();
    }
    ~HubKillTest() override { munmap(m_SharedMemory, sizeof(Trial)); }

    /// Launches until one ends by itself, and gives its report and what the server holds.
    Json Play(bool workshop, Json& serverItems) {
        const TempFolder folder;
        // A fresh Trial for this run, made before the first fork. The pointer is kept so that
        // tests can read it after Play; the mapping lasts until the fixture is destroyed.
        Trial& trial = *new (m_SharedMemory) Trial{};
        m_Trial = &trial;
        const auto launchTime = std::chrono::system_clock::now();
        int status = 0;
        for (int launch = 0; launch < MaxLaunches; ++launch) {
            status = test::AwaitClient(test::ForkClient(folder.Path(), launchTime, [&, this] {
                New<HubLaunch>(trial, folder.Path(), *m_Backend)->Play(workshop);
            }));
            // Only death by SIGKILL (128 + 9 = 137) leads to another launch; a clean end or any
            // other failure stops here.
            if (status != 128 + SIGKILL) break;
        }
        SCOPED_TRACE(Concat("The log:\n", engine::ReadTextFile(folder / "log")));
        EXPECT_EQ(status, 0);
        // One kill and one clean end. A count of 1 would mean that the kill never came, 3 that the
        // relaunch died as well.
        EXPECT_EQ(trial.Launches, 2);
        // Without a clean end there may be no report to read; serverItems is then left as the
        // caller passed it.
        if (status != 0) return Json::Object();
        const Json report = Json::Parse(engine::ReadTextFile(folder / "report.json"));
        BackendClient inspector(*m_Backend);
        inspector.UserID = report.At("id").AsString();
        inspector.Password = report.At("password").AsString();
        serverItems = inspector.Items();
        return report;
    }

    // An item that is not listed counts as none.
    static int64_t Count(const Json& items, std::string_view id) {
        const Json* count = items.Find(id);
        return count ? count->AsInt64() : 0;
    }

    void* m_SharedMemory = mmap(nullptr, sizeof(Trial), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    Trial* m_Trial = nullptr;
    std::optional<LocalBackend> m_Backend;
};

TEST_F(HubKillTest, TwoUnseenLevelUpsShowTwoMenusAndAKillAfterTheFirstLeavesOne) {
    // A level key count of 2 on a new account means two unseen steps, from index 0 to 1 and from 1
    // to 2.
    m_Backend->Control(R"({"newAccountItems": {"Key_Tutorial_Intro": 1, "Key_Tutorial_Hub": 1, "Account_Level": 2}})");
    Json server;
    const Json report = Play(false, server);
    ASSERT_EQ(m_Trial->ShownCount, 2);
    EXPECT_EQ(m_Trial->Shown[0], 0);
    EXPECT_EQ(m_Trial->Shown[1], 1);
    // Both sides must hold two seen steps: the device's own count here and the server's item
    // below.
    EXPECT_EQ(report.At("seen").AsInt64(), 2);
    EXPECT_EQ(Count(server, "TK_LvlUpSeen"), 2);
}

TEST_F(HubKillTest, ACollectionKilledOnItsWayArrivesOnce) {
    m_Backend->Control(R"({"newAccountItems": {"Key_Tutorial_Intro": 1, "Key_Tutorial_Hub": 1, "FtTk_Workshop": 1}})");
    Json server;
    const Json report = Play(true, server);
    // Fails on the initial -1, which would make the sums below meaningless.
    ASSERT_GE(m_Trial->IronBefore, 0);
    // With 0 iron before, all three readings must be 1: the first shows that the killed collection
    // arrived, the other two that collecting again added nothing on the device or the server.
    EXPECT_EQ(report.At("ironAtLaunch").AsInt64(), m_Trial->IronBefore + 1);
    EXPECT_EQ(report.At("iron").AsInt64(), m_Trial->IronBefore + 1);
    EXPECT_EQ(Count(server, "Material_Iron"), m_Trial->IronBefore + 1);
}

} // namespace
