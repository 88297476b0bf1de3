/*
 * Runs a forked client that grants a currency through the cheat route and kills itself at a chosen
 * flush, relaunches it until it finishes, and compares its reported count with the items on the
 * development backend. The trial's record is shared between the processes, so what one launch
 * notes outlives its death and steers the next. The flush number rises until a run ends without
 * reaching it, once for kills before a flush and once for kills after.
 */
#include <atomic>
#include <csignal>

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "debug/commands/cheat_message.h"
#include "engine/base/format.h"
#include "engine/storage/preferences.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_source_data.h"
#include "support/engine_test.h"
#include "support/forked_client.h"
#include "support/local_backend.h"
#include "support/tables.h"

// A cheat grant while the client is killed just before or just after one of its flushes, for every flush: the
// device and the development server end up holding it exactly once, or not at all if it never reached storage.
namespace {

namespace fs = std::filesystem;
using engine::Json;

constexpr const char* Granted = "Cur_Talent";
constexpr int32_t Amount = 5;

enum class Kill { BeforeFlush, AfterFlush };

struct Trial {
    Kill When;
    int FaultyStep;
    // Counts the flushes of the chosen stage over all launches of a trial and is not reset on a
    // relaunch, so the kill strikes at most once.
    std::atomic<int> Steps = 0;
    bool GrantBegun = false;
    bool IsStored = false;
};

class Launch : public test::ForkedLaunch {
public:
    Launch(Trial& trial, fs::path folder, std::string backendUrl)
        : ForkedLaunch(std::move(folder), std::move(backendUrl)), m_Trial(trial) {}

    void Play() {
        // Hooked up before the login, so the flushes of starting and logging in are struck too.
        engine::Preferences::Flushing() += Bind(this, &Launch::OnFlush);
        StartAndLogIn();
        // The flag is set before the grant is routed, so a relaunch never grants again, even if
        // the kill came before anything was stored.
        if (!std::exchange(m_Trial.GrantBegun, true)) {
            m_Granting = true;
            CheatMessage::Route(CheatMessage::Type::Transaction,
                                New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed,
                                                          ItemSourceData::Cheat(), Granted, Amount));
            Await([this] { return m_Trial.IsStored; });
            m_Granting = false;
        }
        // The count is reported only after the client has settled, whether this launch made the
        // grant or merely recovered from a kill.
        Await(IsSettled);
        Report(Json::Object({{"count", QuorAccount::Inventory()->GetKeyQuantity(Granted)}}));
    }

private:
    void OnFlush(engine::Preferences::FlushStage stage) {
        const bool isAfter = stage == engine::Preferences::FlushStage::After;
        // This must come before the kill below. Otherwise a kill right after the storing flush
        // would leave the flag false, and the test would expect 0 where 5 are held.
        if (m_Granting && isAfter && StoredCount(Granted) >= Amount) m_Trial.IsStored = true;
        // With FaultyStep 2 the third matching flush kills. Steps is 3 by then, so the next launch
        // counts on from 3 and gets through.
        if ((isAfter ? Kill::AfterFlush : Kill::BeforeFlush) == m_Trial.When && m_Trial.Steps++ == m_Trial.FaultyStep)
            raise(SIGKILL);
    }

    Trial& m_Trial;
    bool m_Granting = false;
};

class CheatGrantOnceTest : public testing::TestWithParam<Kill> {
protected:
    CheatGrantOnceTest() {
        test::LoadStarterTables();
        m_Backend.emplace(LocalBackend::Mode::Development);
    }

    bool PlayWithKillAt(int step) {
        const TempFolder folder;
        Trial& trial = m_Trial.Make(GetParam(), step);
        const int status = test::LaunchUntilDone(
            folder.Path(), [&trial, &folder, this] { New<Launch>(trial, folder.Path(), m_Backend->Url())->Play(); });
        SCOPED_TRACE(Concat("The kill struck at flush ", step, ". ", test::Described(status, folder.Path())));
        EXPECT_EQ(status, 0);
        if (status != 0) return false;
        const Json report = test::ReadReport(folder.Path());
        const int64_t expected = trial.IsStored ? Amount : 0;
        EXPECT_EQ(test::CountIn(test::ServerItems(*m_Backend, report), Granted), expected) << "on the server";
        EXPECT_EQ(report.At("count").AsInt64(), expected) << "on the device";
        // True means that the flush was reached and the kill took place. False means that the run
        // had fewer flushes than that, which ends the series.
        return trial.Steps > step;
    }

    test::Shared<Trial> m_Trial;
    // Optional so that the backend starts only after the constructor has loaded the tables.
    std::optional<LocalBackend> m_Backend;
};

TEST_P(CheatGrantOnceTest, AtEveryFlush) {
    const int step = test::ForEveryStep([this](int step) { return PlayWithKillAt(step); });
    EXPECT_GE(step, 2) << "The trial is too short to show anything";
}

INSTANTIATE_TEST_SUITE_P(, CheatGrantOnceTest, testing::Values(Kill::BeforeFlush, Kill::AfterFlush));

} // namespace
