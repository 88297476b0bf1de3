#include <atomic>
#include <csignal>

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "engine/base/format.h"
#include "engine/storage/preferences.h"
#include "meta/talents/talent_manager.h"
#include "support/account_test.h"
#include "support/engine_test.h"
#include "support/forked_client.h"
#include "support/kill_trial.h"
#include "support/local_backend.h"
#include "support/tables.h"

// A player claims a complete relic's reward while the client is killed at step N of the claim, for every N: at a write
// of the store, or as the server's reply is on its way. A launch that finds the reward unclaimed claims it again. Each
// launch of the client is a forked process.
namespace {

namespace fs = std::filesystem;
using engine::Json;

using Fault = test::KillPoint;

/// What a new account holds of them.
constexpr int64_t StartingGems = 100;

struct Trial {
    bool Strikes() { return Claiming && Steps++ == FaultyStep; }

    Fault Kind;
    int FaultyStep;
    std::atomic<int> Steps = 0;
    std::atomic<bool> Claiming = false;
};

class RelicLaunch : public test::KillingLaunch<Trial> {
public:
    using KillingLaunch::KillingLaunch;

    void Play() {
        KillAtWrites();
        StartAndLogIn();
        Await(IsSettled);
        const Ref<TalentManager> talents = Director::GetOrCreate<TalentManager>();
        if (!talents->HasTalentSetCompleteRewardBeenClaimed("Orvane")) {
            m_Trial.Claiming = true;
            talents->ClaimTalentSetCompleteReward("Orvane", nullptr, nullptr);
        }
        Await(IsSettled);
        Json items = Json::Object({});
        for (const auto& [id, count] : QuorAccount::Inventory()->Counts()) items.Set(id, count);
        Report(Json::Object({{"items", items},
                             {"claimed", talents->HasTalentSetCompleteRewardBeenClaimed("Orvane")},
                             {"stats", CountOf(talents->GetAllAppliedStats())}}));
    }
};

class RelicKillTest : public testing::TestWithParam<Fault> {
protected:
    RelicKillTest() {
        test::LoadAccountTables();
        m_Backend.emplace();
        m_Backend->Control(
            R"({"newAccountItems": {"Key_Tutorial_Intro": 1, "Key_Tutorial_Hub": 1, "Orvane01": 1, "Orvane02": 1,
            "Orvane03": 1, "Orvane04": 1, "Orvane05": 1}})");
    }

    /// False when the claim ended before that step.
    bool PlayWithFaultAt(int step) {
        const TempFolder folder;
        Trial& trial = m_Trial.Make(GetParam(), step);
        const int status = test::LaunchUntilDone(folder.Path(), [&trial, &folder, this] {
            New<RelicLaunch>(trial, folder.Path(), m_Backend->Url())->Play();
        });
        SCOPED_TRACE(Concat("Killed at step ", step, ". ", test::Described(status, folder.Path())));
        EXPECT_EQ(status, 0);
        if (status == 0) ExpectOneClaim(test::ReadReport(folder.Path()));
        return trial.Steps > step;
    }

    /// The relic shows claimed on the device after the relaunch, its reward was paid once on the server, the device
    /// holds what the server holds, and the run gets the relic's stats once beside the five pieces'.
    void ExpectOneClaim(const Json& report) const {
        const Json items = test::ServerItems(*m_Backend, report);
        EXPECT_EQ(test::CountIn(items, "TalDspUsed_Orvane"), 1) << "claimed once on the server";
        EXPECT_EQ(test::CountIn(items, "Cur_Hard"), StartingGems + 50) << "paid once on the server";
        for (const auto& [id, count] : report.At("items").Members()) {
            EXPECT_EQ(test::CountIn(items, id), count.AsInt64()) << "of " << id << " on the server and the device";
        }
        EXPECT_TRUE(report.At("claimed").AsBool());
        EXPECT_EQ(report.At("stats").AsInt64(), 6);
    }

    test::Shared<Trial> m_Trial;
    std::optional<LocalBackend> m_Backend;
};

TEST_P(RelicKillTest, ACompletionClaimPaysOnceAndShowsClaimedWhereverItIsKilled) {
    const int step = test::ForEveryStep([this](int step) { return PlayWithFaultAt(step); });
    EXPECT_GE(step, 1) << "The claim is too short to show anything";
}

INSTANTIATE_TEST_SUITE_P(, RelicKillTest,
                         testing::Values(Fault::KilledBeforeFlush, Fault::KilledAfterFlush, Fault::KilledBeforeReply));

} // namespace
