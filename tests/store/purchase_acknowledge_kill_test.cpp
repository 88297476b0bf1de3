#include <array>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "core/services/director.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/storage/database.h"
#include "engine/storage/settings.h"
#include "network/online_rpc_queue.h"
#include "network/rpc/cipher.h"
#include "store/purchases/account_store.h"
#include "support/content.h"
#include "support/forked_client.h"
#include "support/kill_trial.h"
#include "support/local_backend.h"
#include "support/menu_test.h"
#include "support/pack_purchase.h"
#include "support/ui.h"
#include "ui/popups/system_popup.h"

// A player buys a pack of gems in the test store, and the client is really killed at each step that the test store's
// own record has to carry: as the payment is about to be asked for, as the paid receipt is on its way back (the store
// has charged, and the device knows nothing of it), and as the game's acknowledgement of the granted purchase is about
// to leave. The relaunched client (which buys again only when nothing was paid) ends with the store having charged
// once, the pack granted once and nothing left unacknowledged.
namespace {

using engine::Json;
using test::KillPoint;

enum class Kill { BeforePay, AfterPayBeforeGrant, AfterGrantBeforeAcknowledge };

struct Trial {
    /// The name of the command that the relay carries now; set on the relay's thread before each request.
    void Carry(std::string_view command) {
        const size_t size = std::min(command.size(), sizeof(Carrying) - 1);
        std::memcpy(Carrying, command.data(), size);
        Carrying[size] = '\0';
    }

    bool Strikes() {
        const std::string_view carried = Carrying;
        const bool here = When == Kill::AfterGrantBeforeAcknowledge ? carried == "teststore.acknowledge"
                                                                    : carried == "teststore.purchase";
        return here && !Struck.exchange(true);
    }

    Kill When;
    KillPoint Kind = When == Kill::AfterPayBeforeGrant ? KillPoint::KilledBeforeReply : KillPoint::KilledBeforeRequest;
    char Carrying[64] = {};
    /// The payment request has reached the store, so the player does not buy again.
    std::atomic<bool> PaymentAsked = false;
    std::atomic<bool> Struck = false;
};

class PurchaseLaunch : public test::KillingLaunch<Trial> {
public:
    using KillingLaunch::KillingLaunch;

    void Play() {
        StartAndLogIn();
        m_Sheet = test::BuildPaymentSheet();
        const Ref<AccountStore> store = Director::Get<AccountStore>();
        Await([&] { return IsSettled() && store->IsAvailable() && !store->HasPendingPurchase(); });
        if (!m_Trial.PaymentAsked) test::BuyInTheSheet(*store, test::GemPack::ItemID, m_Sheet, Awaiter());
        // The acknowledgement is an online request, which waits behind the offline ones of the purchase.
        const Ref<OnlineRPCQueue> online = Director::Get<OnlineRPCQueue>();
        Await([&] {
            return IsSettled() && !store->IsPurchaseInProgress() && !store->HasPendingPurchase() &&
                   !(online && online->ProcessingRequests());
        });
        Report(Json::Object({{"Cur_Hard", QuorAccount::Inventory()->GetKeyQuantity("Cur_Hard")}}));
    }

protected:
    // The messages are enciphered: the plain ones with the pre-session key, the others with their session's key,
    // which the reply of the login gave.
    ScriptedServer::Reply Carry(const ScriptedServer::Request& request) override {
        const auto session = request.Headers.find("sessionid");
        const std::string command = CommandOf(request.Body, session == request.Headers.end() ? "" : session->second);
        m_Trial.Carry(command);
        // Unless the kill strikes it on its way out, the payment reaches the store.
        if (command == "teststore.purchase" && !(m_Trial.When == Kill::BeforePay && !m_Trial.Struck))
            m_Trial.PaymentAsked = true;
        ScriptedServer::Reply reply = KillingLaunch::Carry(request);
        if (session == request.Headers.end() && !request.Body.empty()) RememberSession(reply.Body);
        return reply;
    }

private:
    std::string CommandOf(const std::string& body, const std::string& sessionID) {
        if (body.empty()) return {};
        const std::scoped_lock lock(m_Mutex);
        const auto key = sessionID.empty() ? m_PreSessionKey : m_Keys[sessionID];
        try {
            const Json envelope = Json::Parse(RPC::Cipher::Decrypt(body, key));
            const Json* command = envelope.IsObject() ? envelope.Find("cmd") : nullptr;
            return command && command->IsString() ? command->AsString() : std::string();
        } catch (const std::exception&) {
            return {};
        }
    }

    void RememberSession(const std::string& body) {
        const std::scoped_lock lock(m_Mutex);
        try {
            const Json reply = Json::Parse(RPC::Cipher::Decrypt(body, m_PreSessionKey));
            const Json* payload = reply.Find("payload");
            const Json* session = payload && payload->IsObject() ? payload->Find("session") : nullptr;
            if (session) {
                m_Keys[session->At("session_id").AsString()] =
                    session->At("encryption_key").AsString().substr(0, RPC::Cipher::KeySize);
            }
        } catch (const std::exception&) {
            // Not a message of the game, such as a bundle.
        }
    }

    Ref<SystemPopup> m_Sheet;
    std::mutex m_Mutex;
    std::string m_PreSessionKey = engine::Settings::GetString("preSessionKey");
    std::map<std::string, std::string> m_Keys;
};

class PurchaseAcknowledgeKillTest : public test::KillTrialTest<Trial, PurchaseLaunch, MenuTest>,
                                    public testing::WithParamInterface<Kill> {
protected:
    PurchaseAcknowledgeKillTest() : KillTrialTest({}) {
        Backend().Control(R"({"newAccountItems":{"Key_Tutorial_Intro":1}})");
    }

    /// How many payments the test store has taken from the account.
    int64_t Charges(const std::string& accountID) {
        engine::Database database(Backend().DataFolder() / "server.db");
        const auto rows = database.Run("SELECT COUNT(*) FROM receipts WHERE account = ?", {accountID});
        return std::get<int64_t>(rows.at(0).at(0));
    }
};

TEST_P(PurchaseAcknowledgeKillTest, ThePackIsChargedOnceAndGrantedOnceWhereverTheClientIsKilled) {
    Trial& trial = MakeTrial(GetParam());
    Json report;
    ASSERT_TRUE(PlayTrial(trial, report));
    EXPECT_TRUE(trial.Struck) << "the kill never struck";

    BackendClient inspector(Backend());
    const Json user = test::LogInAsReported(inspector, report);
    using Pack = test::GemPack;
    EXPECT_EQ(Charges(inspector.UserID), 1) << "charged once";
    EXPECT_EQ(test::CountIn(user.At("items"), "Cur_Hard"), Pack::StartingGems + Pack::Gems)
        << "granted once on the server";
    EXPECT_EQ(report.At("Cur_Hard").AsInt64(), Pack::StartingGems + Pack::Gems)
        << "the device holds what the server holds";
    EXPECT_NEAR(user.At("purchase_stats").At("cash_spent").AsDouble(), Pack::Price, 1e-6) << "counted once";
    EXPECT_EQ(inspector.Send("teststore.unfinished").At("payload").At("purchases").Items().size(), 0u)
        << "the test store still holds the purchase as unacknowledged";
}

std::string NameOf(const testing::TestParamInfo<Kill>& info) {
    constexpr std::array<const char*, 3> names = {"BeforePay", "AfterPayBeforeGrant", "AfterGrantBeforeAcknowledge"};
    return names.at(static_cast<size_t>(info.param));
}

INSTANTIATE_TEST_SUITE_P(, PurchaseAcknowledgeKillTest,
                         testing::Values(Kill::BeforePay, Kill::AfterPayBeforeGrant, Kill::AfterGrantBeforeAcknowledge),
                         NameOf);

} // namespace
