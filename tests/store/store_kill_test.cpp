#include <array>
#include <atomic>
#include <string>

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "core/services/director.h"
#include "debug/commands/dev_commands.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/storage/preferences.h"
#include "liveops/events/account_events.h"
#include "network/rpc/service.h"
#include "platform/purchases/test_store_controller.h"
#include "store/purchases/account_store.h"
#include "support/content.h"
#include "support/forked_client.h"
#include "support/kill_trial.h"
#include "support/local_backend.h"
#include "support/menu_test.h"
#include "support/pack_purchase.h"
#include "support/ui.h"
#include "ui/popups/system_popup.h"

// A player buys a pack of gems in the test store's sheet, and the client is really killed at one of four points: once
// the sheet has taken the payment, once the store has saved the paid purchase, once the purchase has reached the
// server, and once the server's reply has been taken. The relaunched client ends with the pack granted exactly once,
// on the server and on the device, the payment counted once, and nothing left unfinished; the purchase that it sends
// again finds itself granted, which is no play elsewhere, so the player is not told so.
//
// The same kills strike the purchase of the harvest event's piggy bank, which holds 150 of its coins: the server pays
// at most the bank's 100 into gems and ends the event, once, in the purchase itself; the other 50 go with the event.
namespace {

using engine::Json;
using test::KillPoint;

using Pack = test::GemPack;
/// What the piggy bank of the harvest event pays from a new account's 150 coins, and what it costs.
constexpr int64_t StartingCoins = 150;
constexpr int64_t BankGems = 100;
constexpr double BankPrice = 2.99;

/// What the client logs as it tells the player "Played elsewhere".
constexpr std::string_view ConflictLine = "Account conflict detected by server";

enum class Kill { AfterSheet, AfterSave, AfterSending, AfterReply };

/// What the device has stored of the purchase so far, as its writes end.
struct Trial {
    bool Strikes() {
        if (Struck) return false;
        const bool here = [this]() -> bool {
            switch (When) {
                case Kill::AfterSheet: return Paid && !Saved;
                case Kill::AfterSave: return Saved && !Granted;
                // The first request after the save is the purchase's.
                case Kill::AfterSending: return Saved && !Granted;
                case Kill::AfterReply: return Granted;
            }
            return false;
        }();
        return here && !Struck.exchange(true);
    }

    Kill When;
    /// The harvest event's piggy bank, bought while its event runs, in place of the small pack.
    bool PiggyBank = false;
    KillPoint Kind = When == Kill::AfterSending ? KillPoint::KilledBeforeReply : KillPoint::KilledAfterFlush;
    std::atomic<bool> Scheduled = false;
    std::atomic<bool> Purchasing = false;
    std::atomic<bool> Paid = false;
    std::atomic<bool> Saved = false;
    std::atomic<bool> Granted = false;
    std::atomic<bool> Struck = false;
    /// How often a launch told the player that the account was played on another device.
    std::atomic<int> PlayedElsewhere = 0;
};

size_t UnfinishedPurchases() {
    Json list;
    const std::string text = engine::Preferences::GetString(Harnvik::TestStoreIAPPurchaseController::UnfinishedKey);
    return Json::TryParse(text, list) && list.IsArray() ? list.Items().size() : 0;
}

class PurchaseLaunch : public test::KillingLaunch<Trial> {
public:
    using KillingLaunch::KillingLaunch;

    void Play() {
        // Ahead of the kill's own handler, so that a write is known for what it holds before the kill looks at it.
        engine::Preferences::Flushing() += Bind(this, &PurchaseLaunch::Observe);
        KillAtWrites();
        const auto listener = engine::Log::AddListener([this](engine::LogLevel, std::string_view line) {
            if (line.find(ConflictLine) != std::string_view::npos) ++m_Trial.PlayedElsewhere;
        });
        StartAndLogIn();
        m_Sheet = test::BuildPaymentSheet();
        const Ref<AccountStore> store = Director::Get<AccountStore>();
        Await([&] { return IsSettled() && store->IsAvailable() && !store->HasPendingPurchase(); });
        if (m_Trial.PiggyBank) ScheduleHarvest();
        // The player takes a moment before pressing Buy.
        if (!m_Trial.Purchasing.exchange(true))
            test::BuyInTheSheet(*store, m_Trial.PiggyBank ? "Ev_PiggyHarvest" : Pack::ItemID, m_Sheet, Awaiter(), 0.6f);
        // In session too: a purchase that had been granted before the kill ends the session that sends it again.
        Await([&] {
            return IsSettled() && !store->IsPurchaseInProgress() && !store->HasPendingPurchase() &&
                   RPC::Service::Instance()->IsSessionActive();
        });
        // The bank's purchase ends its event, and the events are fetched again.
        if (m_Trial.PiggyBank)
            Await([&] { return IsSettled() && !Director::Get<AccountEvents>()->UpdateInProgress(); });
        Report(Json::Object({{"Cur_Hard", QuorAccount::Inventory()->GetKeyQuantity("Cur_Hard")},
                             {"unfinished", static_cast<int64_t>(UnfinishedPurchases())}}));
        engine::Log::RemoveListener(listener);
    }

private:
    /// Runs the harvest event from a minute ago, once in the trial.
    void ScheduleHarvest() {
        if (m_Trial.Scheduled) return;
        bool answered = false;
        Director::Get<AccountEvents>()->_CheatScheduleEvent("Cheat_Harvest",
                                                            QuorRPC::Command::EventSchedule(-60, 30, 600, 60),
                                                            [&answered](const auto&) { answered = true; });
        Await([&] { return answered; });
        m_Trial.Scheduled = true;
    }

    void Observe(engine::Preferences::FlushStage stage) {
        if (stage != engine::Preferences::FlushStage::After || !m_Trial.Purchasing) return;
        const Ref<AccountStore> store = Director::Get<AccountStore>();
        if (!store) return;
        if (UnfinishedPurchases() > 0) m_Trial.Paid = true;
        if (store->HasPendingPurchase()) m_Trial.Saved = true;
        if (m_Trial.Saved && !store->HasPendingPurchase()) m_Trial.Granted = true;
    }

    Ref<SystemPopup> m_Sheet;
};

/// Plays the trial of the test's kill, then logs in to the server as the account that the client made.
class PurchaseKillTest : public test::KillTrialTest<Trial, PurchaseLaunch, MenuTest>,
                         public testing::WithParamInterface<Kill> {
protected:
    PurchaseKillTest() : KillTrialTest({}) {}

    /// The relaunched client's report, and the server's record of its account.
    bool PlayKilled(bool piggyBank, Json& report, BackendClient& inspector, Json& user) {
        Trial& trial = MakeTrial(GetParam(), piggyBank);
        if (!PlayTrial(trial, report)) return false;
        EXPECT_TRUE(trial.Struck) << "the kill never struck";
        // Whatever the kill lost, the relaunch finds only this device's own play on the server.
        EXPECT_EQ(trial.PlayedElsewhere, 0) << "a single device was told that it was played elsewhere";
        user = test::LogInAsReported(inspector, report);
        return true;
    }
};

class StoreKillTest : public PurchaseKillTest {
protected:
    StoreKillTest() { Backend().Control(R"({"newAccountItems":{"Key_Tutorial_Intro":1}})"); }
};

TEST_P(StoreKillTest, APaidPackIsGrantedOnceAndCountedOnceWhereverTheClientIsKilled) {
    BackendClient inspector(Backend());
    Json report, user;
    ASSERT_TRUE(PlayKilled(false, report, inspector, user));
    EXPECT_EQ(test::CountIn(user.At("items"), "Cur_Hard"), Pack::StartingGems + Pack::Gems)
        << "granted once on the server";
    EXPECT_EQ(report.At("Cur_Hard").AsInt64(), Pack::StartingGems + Pack::Gems)
        << "the device holds what the server holds";
    EXPECT_NEAR(user.At("purchase_stats").At("cash_spent").AsDouble(), Pack::Price, 1e-6) << "paid for once";
    EXPECT_EQ(report.At("unfinished").AsInt64(), 0) << "the test store still holds the purchase";
}

std::string NameOf(const testing::TestParamInfo<Kill>& info) {
    constexpr std::array<const char*, 4> names = {"AfterSheet", "AfterSave", "AfterSending", "AfterReply"};
    return names.at(static_cast<size_t>(info.param));
}

INSTANTIATE_TEST_SUITE_P(, StoreKillTest,
                         testing::Values(Kill::AfterSheet, Kill::AfterSave, Kill::AfterSending, Kill::AfterReply),
                         NameOf);

class PiggyBankKillTest : public PurchaseKillTest {
protected:
    PiggyBankKillTest() {
        Backend().Control(Concat(R"({"newAccountItems":{"Key_Tutorial_Intro":1,"FtTk_Events":1,"Cur_EvCoins01":)",
                                 StartingCoins, "}}"));
    }
};

TEST_P(PiggyBankKillTest, APaidBankPaysOutOnceAndEndsItsEventWhereverTheClientIsKilled) {
    BackendClient inspector(Backend());
    Json report, user;
    ASSERT_TRUE(PlayKilled(true, report, inspector, user));
    EXPECT_EQ(test::CountIn(user.At("items"), "Cur_Hard"), Pack::StartingGems + BankGems)
        << "paid out once on the server";
    // The coins beyond the bank's capacity are left over when the event ends, and converted with it.
    EXPECT_EQ(test::CountIn(user.At("items"), "Cur_EvCoins01"), 0);
    // The device's coins follow once the ended event's conversion is applied in the hub.
    EXPECT_EQ(report.At("Cur_Hard").AsInt64(), Pack::StartingGems + BankGems)
        << "the device holds what the server holds";
    EXPECT_NEAR(user.At("purchase_stats").At("cash_spent").AsDouble(), BankPrice, 1e-6) << "paid for once";
    const Json event = inspector.Send("event.get_state").At("payload").At("events").At("Cheat_Harvest");
    EXPECT_EQ(event.At("state").AsString(), "ends") << "the purchase ended the event";
    EXPECT_EQ(report.At("unfinished").AsInt64(), 0);
}

INSTANTIATE_TEST_SUITE_P(, PiggyBankKillTest,
                         testing::Values(Kill::AfterSheet, Kill::AfterSave, Kill::AfterSending, Kill::AfterReply),
                         NameOf);

} // namespace
