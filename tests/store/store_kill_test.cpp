#include <array>
#include <atomic>
#include <string>

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "core/services/director.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/storage/preferences.h"
#include "platform/purchases/test_store_controller.h"
#include "store/purchases/account_store.h"
#include "support/content.h"
#include "support/forked_client.h"
#include "support/kill_trial.h"
#include "support/local_backend.h"
#include "support/menu_test.h"
#include "support/ui.h"
#include "ui/popups/system_popup.h"

// A player buys a pack of gems in the test store's sheet, and the client is really killed at one of four points: once
// the sheet has taken the payment, once the store has saved the paid purchase, once the purchase has reached the
// server, and once the server's reply has been taken. The relaunched client ends with the pack granted exactly once,
// on the server and on the device, the payment counted once, and nothing left unfinished.
namespace {

using engine::Json;
using test::KillPoint;

/// What a new account holds of them.
constexpr int64_t StartingGems = 100;
/// What the small pack gives, and what it costs in US dollars.
constexpr int64_t PackGems = 80;
constexpr double PackPrice = 0.99;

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
    KillPoint Kind = When == Kill::AfterSending ? KillPoint::KilledBeforeReply : KillPoint::KilledAfterFlush;
    std::atomic<bool> Purchasing = false;
    std::atomic<bool> Paid = false;
    std::atomic<bool> Saved = false;
    std::atomic<bool> Granted = false;
    std::atomic<bool> Struck = false;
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
        StartAndLogIn();
        m_Sheet = test::BuildObject(R"({ template: "SystemPopup" })")->GetComponent<SystemPopup>();
        const Ref<AccountStore> store = Director::Get<AccountStore>();
        Await([&] { return IsSettled() && store->IsAvailable() && !store->HasPendingPurchase(); });
        if (!m_Trial.Purchasing.exchange(true)) Buy(*store);
        Await([&] { return IsSettled() && !store->IsPurchaseInProgress() && !store->HasPendingPurchase(); });
        Report(Json::Object({{"Cur_Hard", QuorAccount::Inventory()->GetKeyQuantity("Cur_Hard")},
                             {"unfinished", static_cast<int64_t>(UnfinishedPurchases())}}));
    }

private:
    void Buy(AccountStore& store) {
        Ref<StoreItemData> item;
        if (!store.TryGetStoreItem("Shop_Gems_Small", item))
            throw engine::InvalidOperationException("The store sells no small pack of gems");
        store.PurchaseItem(item, New<StorePurchaseContext>("kill test"), nullptr);
        Await([] { return SystemPopup::IsMenuOpen(); });
        // The player takes a moment before pressing Buy.
        EngineTest::StepFor(0.6f);
        test::Tap(test::FindShown(m_Sheet, "Accept"));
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

class StoreKillTest : public test::KillTrialTest<Trial, PurchaseLaunch, MenuTest>,
                      public testing::WithParamInterface<Kill> {
protected:
    StoreKillTest() : KillTrialTest({}) { Backend().Control(R"({"newAccountItems":{"Key_Tutorial_Intro":1}})"); }
};

TEST_P(StoreKillTest, APaidPackIsGrantedOnceAndCountedOnceWhereverTheClientIsKilled) {
    Trial& trial = MakeTrial(GetParam());
    Json report;
    ASSERT_TRUE(PlayTrial(trial, report));
    EXPECT_TRUE(trial.Struck) << "the kill never struck";

    BackendClient inspector(Backend());
    inspector.UserID = report.At("id").AsString();
    inspector.Password = report.At("password").AsString();
    const Json user = inspector.Login().At("payload").At("user");
    EXPECT_EQ(test::CountIn(user.At("items"), "Cur_Hard"), StartingGems + PackGems) << "granted once on the server";
    EXPECT_EQ(report.At("Cur_Hard").AsInt64(), StartingGems + PackGems) << "the device holds what the server holds";
    EXPECT_NEAR(user.At("purchase_stats").At("cash_spent").AsDouble(), PackPrice, 1e-6) << "paid for once";
    EXPECT_EQ(report.At("unfinished").AsInt64(), 0) << "the test store still holds the purchase";
}

std::string NameOf(const testing::TestParamInfo<Kill>& info) {
    constexpr std::array<const char*, 4> names = {"AfterSheet", "AfterSave", "AfterSending", "AfterReply"};
    return names.at(static_cast<size_t>(info.param));
}

INSTANTIATE_TEST_SUITE_P(, StoreKillTest,
                         testing::Values(Kill::AfterSheet, Kill::AfterSave, Kill::AfterSending, Kill::AfterReply),
                         NameOf);

} // namespace
