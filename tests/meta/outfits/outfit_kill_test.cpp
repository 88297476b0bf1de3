#include <atomic>
#include <csignal>

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "engine/base/format.h"
#include "engine/storage/preferences.h"
#include "items/item_service.h"
#include "meta/outfits/account_outfits.h"
#include "meta/outfits/outfit_data.h"
#include "support/forked_client.h"
#include "support/kill_trial.h"

// A player ranks the worn outfit up, and the client is really killed around the rank-up: before its request leaves,
// after the server took it but before the reply came, or at the write of the store that follows the reply. The rank
// that the relaunched client shows is the server's, paid once.
namespace {

namespace fs = std::filesystem;
using engine::Json;

enum class Kill { BeforeRequest, BeforeReply, AfterReply };

struct Trial {
    Kill When;
    std::atomic<bool> Sent = false;
    std::atomic<bool> RankingUp = false;
    std::atomic<bool> Replied = false;
};

class RankUpLaunch : public test::ForkedLaunch {
public:
    RankUpLaunch(Trial& trial, fs::path folder, std::string backendUrl)
        : ForkedLaunch(std::move(folder), std::move(backendUrl)), m_Trial(trial) {}

    void Play() {
        // The kill strikes in the first launch only.
        m_Trial.RankingUp = false;
        m_Trial.Replied = false;
        engine::Preferences::Flushing() += Bind(this, &RankUpLaunch::OnFlush);
        StartAndLogIn();
        Director::GetOrCreate<ItemService>();
        Await(IsSettled);
        if (!m_Trial.Sent.exchange(true)) {
            m_Trial.RankingUp = true;
            QuorAccount::Outfits()->RankUpOutfit(OutfitData::Default(), nullptr, {});
            Await(IsSettled);
        }
        const Ref<OutfitInstance> outfit = QuorAccount::Outfits()->Equipped();
        Report(Json::Object({{"rank", outfit->Rank()},
                             {"level", outfit->Level()},
                             {"Material_Toon", QuorAccount::Inventory()->GetKeyQuantity("Material_Toon")}}));
    }

private:
    ScriptedServer::Reply Carry(const ScriptedServer::Request& request) override {
        // The account is settled before the rank-up, so the request that follows it is the rank-up's.
        const bool rankUp = m_Trial.RankingUp;
        if (rankUp && m_Trial.When == Kill::BeforeRequest) raise(SIGKILL);
        const ScriptedServer::Reply reply = ForkedLaunch::Carry(request);
        if (rankUp && m_Trial.When == Kill::BeforeReply) raise(SIGKILL);
        if (rankUp) m_Trial.Replied = true;
        return reply;
    }

    void OnFlush(engine::Preferences::FlushStage stage) {
        if (stage == engine::Preferences::FlushStage::After && m_Trial.Replied && m_Trial.When == Kill::AfterReply)
            raise(SIGKILL);
    }

    Trial& m_Trial;
};

class OutfitKillTest : public test::KillTrialTest<Trial, RankUpLaunch, testing::TestWithParam<Kill>> {
protected:
    OutfitKillTest() : KillTrialTest({}) {
        // The default outfit at level 2, with what its rank 2 costs.
        Backend().Control(
            R"({"newAccountItems":{"Key_Tutorial_Intro":1,"Key_Tutorial_Hub":1,"Fit_Default_Up02":1,"Material_Toon":10}})");
    }
};

TEST_P(OutfitKillTest, TheRankShownAfterTheRelaunchIsTheServers) {
    Trial& trial = MakeTrial(GetParam());
    Json report;
    ASSERT_TRUE(PlayTrial(trial, report));
    const Json items = test::ServerItems(Backend(), report);
    const int64_t keys = test::CountIn(items, "Fit_Default_rankKey");
    EXPECT_EQ(report.At("rank").AsInt64(), keys);
    EXPECT_EQ(keys, GetParam() == Kill::BeforeRequest ? 1 : 2);
    EXPECT_EQ(test::CountIn(items, "Material_Toon"), keys == 2 ? 5 : 10) << "paid once";
    EXPECT_EQ(report.At("Material_Toon").AsInt64(), test::CountIn(items, "Material_Toon"));
    EXPECT_EQ(report.At("level").AsInt64(), 2);
}

INSTANTIATE_TEST_SUITE_P(, OutfitKillTest, testing::Values(Kill::BeforeRequest, Kill::BeforeReply, Kill::AfterReply));

} // namespace
