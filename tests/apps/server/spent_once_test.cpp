#include <atomic>
#include <csignal>

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "engine/base/files.h"
#include "engine/base/format.h"
#include "items/consumables/consumables_activation.h"
#include "items/exchange/exchange_item_data.h"
#include "items/item_service.h"
#include "items/keys/item_source_data.h"
#include "network/rpc/service.h"
#include "support/engine_test.h"
#include "support/forked_client.h"
#include "support/local_backend.h"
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
constexpr const char* START_ITEMS = R"({"Cons_Whetstone":2,"Key_Tutorial_Intro":1,"Key_Tutorial_Hub":1})";

/// One launch of the client, behind a relay that may kill it as the reply to the purchase arrives.
class Launch : public test::ForkedLaunch {
public:
    using ForkedLaunch::ForkedLaunch;

    /// Without a purchase, it only logs in and reports what it holds.
    void Play(std::optional<Case> purchase) {
        m_Case = purchase;
        StartAndLogIn();
        Await([] { return RPC::Service::Instance()->IsSessionActive() && IsSettled(); });
        if (m_Case) {
            Buy();
            // Either kill ends the launch before this.
            Await([this] { return m_Bought; });
        }
        Json counts = Json::Object();
        for (const char* id : WATCHED) counts.Set(id, QuorAccount::Inventory()->GetKeyQuantity(id));
        Report(Json::Object({{"counts", counts}}));
    }

private:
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

    ScriptedServer::Reply Carry(const ScriptedServer::Request& request) override {
        ScriptedServer::Reply reply = ForkedLaunch::Carry(request);
        if (m_Buying && m_Case->When == Kill::BeforeReply) raise(SIGKILL);
        return reply;
    }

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
        return test::LaunchUntilDone(
            m_Folder.Path(), [purchase, this] { New<Launch>(m_Folder.Path(), m_Backend->Url())->Play(purchase); },
            {.MaxLaunches = 1});
    }

    TempFolder m_Folder;
    std::optional<LocalBackend> m_Backend;
};

TEST_P(SpentOnceTest, TheRelaunchedClientHoldsWhatTheServerSpentOnce) {
    ASSERT_EQ(RunLaunch(std::nullopt), 0) << engine::ReadTextFile(m_Folder.Path() / "log");
    const Json before = test::ReadReport(m_Folder.Path()).At("counts");
    EXPECT_EQ(RunLaunch(GetParam()), 128 + SIGKILL) << engine::ReadTextFile(m_Folder.Path() / "log");
    ASSERT_EQ(RunLaunch(std::nullopt), 0) << engine::ReadTextFile(m_Folder.Path() / "log");
    const Json report = test::ReadReport(m_Folder.Path());

    const Json items = test::ServerItems(*m_Backend, report);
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
        EXPECT_EQ(test::CountIn(items, id), expected) << "on the server, of " << id;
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
