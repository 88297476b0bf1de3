/*
 * Checks that an upgrade happens once or not at all, wherever the client dies. The test raises the
 * step until a trial passes without reaching it; each trial plays up to four forked launches over
 * one fresh folder. Trial lies in shared memory, so its step counter and flags outlive a killed
 * process and steer the next launch. The launch that ends by itself writes report.json, and the
 * parent compares that with what the backend holds for the same account.
 */
#include <sys/mman.h>

#include <atomic>
#include <fstream>

#include "account/account_inventory.h"
#include "account/account_record.h"
#include "account/quor_account.h"
#include "account/server/account_offline_rpc_queue.h"
#include "app/config/endpoint_manager.h"
#include "engine/base/files.h"
#include "engine/base/format.h"
#include "engine/storage/preferences.h"
#include "engine/storage/profile.h"
#include "meta/gear/account_gear.h"
#include "meta/gear/gear_instance.h"
#include "network/internet_reachability_director.h"
#include "network/rpc/service.h"
#include "support/account_test.h"
#include "support/engine_test.h"
#include "support/forked_client.h"
#include "support/local_backend.h"
#include "support/relay.h"
#include "support/tables.h"
#include "support/temp_folder.h"

// A player upgrades the worn pistol while the client is killed at step N of the upgrade, for every N: at a write of
// the store, or as the server's reply is on its way. Each launch of the client is a forked process.
namespace {

namespace fs = std::filesystem;
using engine::Json;

// The two flush faults differ in whether the write has reached the store. With KilledBeforeReply
// the request has already been relayed to the server, but the client never learns the answer.
enum class Fault { KilledBeforeFlush, KilledAfterFlush, KilledBeforeReply };

// Strikes is true for a single count, so the fault kills at most one launch of a trial. The cap
// keeps the loop finite if launches go on dying.
constexpr int MaxLaunches = 4;

// Built in a shared mapping and used by several processes, so it holds plain values and atomics
// and no pointers or owned memory, which would mean nothing in another process.
struct Trial {
    // Steps advances only while Upgrading is set, so events during the first login are not
    // counted. With FaultyStep 2 the calls see 0, 1 and 2; the third strikes and leaves Steps at
    // 3, so no later call can strike again.
    bool Strikes() { return Upgrading && Steps++ == FaultyStep; }

    Fault Kind;
    int FaultyStep;
    std::atomic<int> Steps = 0;
    std::atomic<bool> Upgrading = false;
    std::atomic<bool> Upgraded = false;
};

/// One launch: the real login, account, transport and storage, behind a relay that lets the fault strike.
class GearLaunch : public virtual Object {
public:
    GearLaunch(Trial& trial, fs::path folder, std::string backendUrl)
        : m_Trial(trial), m_Folder(std::move(folder)), m_BackendUrl(std::move(backendUrl)) {}

    void Play() {
        m_Relay.SetHandler([this](const ScriptedServer::Request& request) { return Carry(request); });
        // Hooked before the profile opens. Flushes during startup pass through it too, but do not
        // count until Upgrading is set.
        engine::Preferences::Flushing() += Bind(this, &GearLaunch::OnFlush);
        engine::Profile::Open(m_Folder / "profile");
        Director::GetOrCreate<Core::InternetReachabilityDirector>();
        Await([] { return EndpointManager::Instance()->HasValidEndpoint(); });
        RPC::Service::Initialize(m_Relay.Url("/game"), true);
        test::LogInAsTheLoginStateDoes(Await);
        // The login has to be finished with the server before the upgrade starts, or its late
        // writes and replies would be counted as steps of the upgrade.
        Await(IsSettled);
        // The flag is set before the upgrade is called, so the upgrade's very first write already
        // counts. A relaunch finds it set and does not ask again: whatever completes the upgrade
        // then has to come from what the killed client stored or sent.
        if (!m_Trial.Upgrading.exchange(true)) {
            const Ref<AccountGear> gear = QuorAccount::Gear();
            gear->UpgradeGear(gear->GearRecord().GetInstance(1), nullptr, {}, {});
        }
        Await(IsSettled);
        Report();
    }

private:
    // Throws rather than using a GoogleTest assertion, because a failure recorded in a forked
    // child would not reach the parent's test result.
    static void Await(const std::function<bool()>& condition) {
        if (!EngineTest::StepUntil(condition, 120)) throw engine::InvalidOperationException("The client is stuck");
    }
    static bool IsSettled() {
        return !AccountOfflineRPCQueue::OutOfSync() && !RPC::Service::Instance()->ProcessingRequests();
    }

    void OnFlush(engine::Preferences::FlushStage stage) {
        const bool isAfter = stage == engine::Preferences::FlushStage::After;
        const Fault here = isAfter ? Fault::KilledAfterFlush : Fault::KilledBeforeFlush;
        // The kind is compared first, so only events of the chosen kind advance the counter.
        // SIGKILL cannot be caught: no destructor or exit handler gets to tidy the store.
        if (m_Trial.Kind == here && m_Trial.Strikes()) raise(SIGKILL);
    }

    ScriptedServer::Reply Carry(const ScriptedServer::Request& request) {
        // The request is relayed before the fault may strike, so the server has dealt with it by
        // the time the client dies.
        const ScriptedServer::Reply reply = test::Relay(request, m_BackendUrl);
        if (m_Trial.Kind == Fault::KilledBeforeReply && m_Trial.Strikes()) raise(SIGKILL);
        return reply;
    }

    // Gives the parent the account's credentials along with the device's view, so that it can log
    // in as the same player and compare.
    void Report() const {
        const Ref<IReadonlyQuorAccountRecord> record = AccountRecordDirector::Record();
        Json items = Json::Object({});
        for (const auto& [id, count] : QuorAccount::Inventory()->Counts()) items.Set(id, count);
        Json pieces = Json::Array();
        for (const Ref<GearInstance>& piece : QuorAccount::Gear()->GetGearInstances()) {
            pieces.Append(Json::Object(
                {{"id", piece->InstanceID()}, {"level", piece->Level()}, {"slot", piece->EquippedSlotID()}}));
        }
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement.
        std::ofstream(m_Folder / "report.json") << Json::Object({{"id", record->AccountID()},
                                                                 {"password", record->Password()},
                                                                 {"items", items},
                                                                 {"pieces", pieces}})
                                                       .Dump();
    }

    Trial& m_Trial;
    fs::path m_Folder;
    std::string m_BackendUrl;
    ScriptedServer m_Relay;
};

class GearKillTest : public testing::TestWithParam<Fault> {
protected:
    GearKillTest() {
        test::LoadAccountTables();
        // Held in an optional so that the backend is made here, after the tables are loaded, and
        // not with the other members.
        m_Backend.emplace();
        m_Backend->Control(
            R"({"newAccountItems": {"Key_Tutorial_Intro": 1, "Key_Tutorial_Hub": 1, "Material_Iron": 10}})");
    }
    ~GearKillTest() override { munmap(m_SharedMemory, sizeof(Trial)); }

    /// False when the upgrade ended before that step.
    bool PlayWithFaultAt(int step) {
        const TempFolder folder;
        // Builds a fresh Trial over the last one, which resets the counters. This must come before
        // the fork, and it is not repeated between launches of the same trial.
        Trial& trial = *new (m_SharedMemory) Trial{GetParam(), step};
        m_LaunchTime = std::chrono::system_clock::now();
        int status = 0;
        for (int launch = 0; launch < MaxLaunches; ++launch) {
            status = test::AwaitClient(test::ForkClient(folder.Path(), m_LaunchTime, [&trial, &folder, this] {
                New<GearLaunch>(trial, folder.Path(), m_Backend->Url())->Play();
            }));
            // A status of 128 plus the signal number, 128 + 9 = 137, means that the launch was
            // killed, so another follows in the same folder. Any other status, good or bad, ends
            // the trial.
            if (status != 128 + SIGKILL) break;
        }
        SCOPED_TRACE(Concat("Killed at step ", step, ". The log:\n", engine::ReadTextFile(folder / "log")));
        EXPECT_EQ(status, 0);
        if (status == 0) ExpectOneUpgrade(Json::Parse(engine::ReadTextFile(folder / "report.json")));
        // An upgrade of five steps counts 0 to 4: a trial at step 4 leaves Steps at 5 or more and
        // gives true, while one at step 5 leaves it at 5 and gives false.
        return trial.Steps > step;
    }

    /// The pistol is one level up and still worn, paid once, and the device holds what the server holds; or, when the
    /// kill came before the request left, nothing happened on either side.
    void ExpectOneUpgrade(const Json& report) const {
        BackendClient inspector(*m_Backend);
        inspector.UserID = report.At("id").AsString();
        inspector.Password = report.At("password").AsString();
        const Json login = inspector.Login();
        const Json& items = login.At("payload").At("user").At("items");
        const Json* upgrade = items.Find("GrUpWpn_Pistol_Default_02");
        // The expected level follows from the server: one upgrade item means level 2 and a balance
        // of 500 - 80 = 420, no item means level 1 and 500 untouched. Both outcomes are accepted,
        // but the device has to agree.
        const int level = upgrade && upgrade->AsInt64() == 1 ? 2 : 1;
        EXPECT_FALSE(upgrade && upgrade->AsInt64() != 1) << "more than one upgrade item on the server";
        EXPECT_EQ(items.At("Cur_Soft").AsInt64(), level == 2 ? 500 - 80 : 500) << "paid once on the server";
        for (const auto& [id, count] : report.At("items").Members()) {
            const Json* held = items.Find(id);
            // An id that the server does not list counts as 0, so a device entry of 0 still
            // agrees.
            EXPECT_EQ(held ? held->AsInt64() : 0, count.AsInt64()) << "of " << id << " on the server and the device";
        }
        // Compares the whole list, so a second piece, a lost slot or a wrong level fails. The
        // doubled braces are literal ones for Format.
        EXPECT_EQ(report.At("pieces"), Json::Parse(Format(R"([{{"id": 1, "level": {0}, "slot": "Weapon"}}])", level)));
    }

    // A shared anonymous mapping is inherited across fork as the same memory, so a child's writes
    // are seen by the parent and by later children.
    void* m_SharedMemory = mmap(nullptr, sizeof(Trial), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    std::chrono::system_clock::time_point m_LaunchTime;
    std::optional<LocalBackend> m_Backend;
};

TEST_P(GearKillTest, AnUpgradeIsAppliedOnceAndThePieceStaysWornWhereverItIsKilled) {
    int step = 0;
    while (PlayWithFaultAt(step) && !HasFailure()) ++step;
    // If not even step 0 is reached, the fault never struck and the trial proves nothing, so that
    // counts as a failure.
    EXPECT_GE(step, 1) << "The upgrade is too short to show anything";
}

INSTANTIATE_TEST_SUITE_P(, GearKillTest,
                         testing::Values(Fault::KilledBeforeFlush, Fault::KilledAfterFlush, Fault::KilledBeforeReply));

} // namespace
