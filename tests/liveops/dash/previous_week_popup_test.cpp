/*
 * Taps through the purchase of the previous week's chest in the starter menus, with too few gems
 * held. SetUp scripts the server, signs in with the points and gems, and loads the content, texts
 * and menu scenes before it announces the hub and fetches the dash info. The test then opens the
 * challenges menu, taps the buy button and reads what the sub-store was asked for. It plays the
 * exchange's part itself, by granting a pack and calling the delegate, and finally checks the
 * request sent to the server.
 */
#include "account/account_message.h"
#include "content/bundles/content_abm.h"
#include "core/localization/loc_util.h"
#include "core/states/game_state_message.h"
#include "core/time/time_scale_manager.h"
#include "engine/base/format.h"
#include "engine/text/language_source.h"
#include "fx/filters/graphic_filter.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_source_data.h"
#include "liveops/dash/account_dash.h"
#include "liveops/dash/challenges_menu.h"
#include "liveops/features/feature_manager.h"
#include "store/purchases/store_purchase.h"
#include "store/ui/store_sub_menu.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/test_store.h"
#include "support/ui.h"
#include "ui/menus/menu_manager.h"

// The previous week's chest, 150 of 200 points at two points a gem, costs 25 gems. A player who holds 10 is sent to
// a one-click exchange for the 15 that are missing, and once it has sold them the chest is bought with gems.
namespace {

using engine::Json;

// Gives the target of 200 but no points: the 150 come from the Cur_DailyDashPrev in the login.
constexpr const char* DashInfo =
    R"({"daily":{"selected_days":{"8":"Dash_GroupA"},"current_day":8,"end_timestamp":1700003600,)"
    R"("current_progress":{"Dash_Runs_A":{"progress":0,"target":2,"uuid":"runs"},)"
    R"("Dash_Rooms_A":{"progress":0,"target":5,"uuid":"rooms"},"Dash_Kills_A":{"progress":0,"target":25,"uuid":"kills"}}},)"
    R"("weekly":{"target":100,"uuid":"week-2","week_num":2,"end_timestamp":1700003600},)"
    R"("weekly_prev":{"target":200,"uuid":"week-1","week_num":1}})";

class PreviousWeekPopupTest : public AccountTest {
protected:
    void SetUp() override {
        // The ratio of 2 prices the missing points: (200 - 150) / 2 = 25 Cur_Hard.
        test::LoadAccountTables(
            {{"ExchangeItemData",
              "ID,InItemID,OutItemID,InToOutRatio,MaxInAmount\nHardToDDPrev,Cur_Hard,Cur_DailyDashPrev,2,"}});
        m_Server.SetHandler(&Reply);
        const auto login = test::MakeLogin({{"FtTk_DailyDash", 1},
                                            {"FtTk_Shop", 1},
                                            {"Key_Tutorial_Intro", 1},
                                            {"Cur_DailyDashPrev", 150},
                                            {"Cur_Hard", 10}});
        const StoreItemServer open{.available = true, .reqs_met = true};
        login->store_items = StoreItemsServer{{"Shop_Gems_Small", open}, {"Shop_Gems_Large", open}};
        LogIn(login);
        test::SellProducts();
        test::StartContent();
        ASSERT_TRUE(StepUntil([] { return GraphicFilter::Instance()->IsLoadingDone(); }));
        // The hub's state loads the store's templates.
        const auto bundles = ContentABM::Instance()->LoadBundleList({"store", "items"});
        // The scenes loaded below come after this wait, so the templates are there when the menus
        // need them.
        ASSERT_TRUE(StepUntil([&] { return bundles->IsDone(); }));
        engine::SceneObject::Create("TimeScale")->AddComponent<Core::TimeScaleManager>();
        LocUtil::UpdateSources(test::LoadStarterAsset<engine::LanguageSource>("Texts"));
        test::LoadStarterScene("Menus");
        test::LoadStarterScene("Menu_MainMenu");
        FeatureManager::Instance();
        // Only the message is routed and no hub state is entered here, so what that state would
        // load has been loaded by hand above.
        GameStateMessage::Route(GameStateMessage::Type::OnStateChangeStart,
                                New<GameStateMessage::StateChange>(GameState::MainMenu, GameState::Login, nullptr));
        // The info has to be in place before the test opens the menu, as the price depends on the
        // target in it.
        QuorAccount::Dash()->GetInfo();
        Settle();
    }

    static ScriptedServer::Reply Reply(const ScriptedServer::Request& request) {
        const std::string command = Json::Parse(request.Body).At("cmd").AsString();
        if (command == "dash.get_info") return {Concat(R"({"payload":{"dash_info":)", DashInfo, "}}")};
        // The rewards carry the price as negative quantities: the 25 gems paid and the 150 points
        // used up.
        if (command == "dash.purchase_previous_week") {
            return {Concat(R"({"payload":{"dash_info":)", DashInfo,
                           R"(,"rewards":{"items":{"Cur_Hard":-25,"Cur_DailyDashPrev":-150}}}})")};
        }
        return {R"({"payload":{"properties":{},"raw_properties":{}}})"};
    }

    // Returns null both when the menu does not exist and when it is closed, so a test can poll for
    // the open sub-store with one comparison.
    static Ref<StoreSubMenu> SubStore() {
        Ref<StoreSubMenu> menu;
        return MenuManager::Instance()->TryGetMenu(menu) && menu->IsOpen() ? menu : nullptr;
    }
};

TEST_F(PreviousWeekPopupTest, TenGemsOfTwentyFiveOpenAOneClickExchangeForFifteenAndThenBuyTheChest) {
    ASSERT_EQ(QuorAccount::Dash()->GetPreviousWeeklyPurchaseCost(), 25);
    ASSERT_EQ(QuorAccount::Inventory()->GetKeyQuantity("Cur_Hard"), 10);
    const Ref<ChallengesMenu> challenges = MenuManager::Instance()->OpenMenu<ChallengesMenu>();
    StepFor(1);
    // The path follows the object names in the menu, so renaming or moving one of them makes this
    // null and fails the check below.
    const Ref<engine::Transform> buy =
        challenges->GetTransform()->Find("SafeArea/Window/Body/Weekly/Previous/Row/Side/Buy");
    ASSERT_TRUE(buy && buy->GetSceneObject()->ActiveInHierarchy());
    // Tells a button that cannot be reached from a tap that had no effect.
    ASSERT_TRUE(test::CanTap(buy->GetSceneObject()));
    test::Tap(buy->GetSceneObject());
    ASSERT_TRUE(StepUntil([] { return SubStore() != nullptr; }, 5));
    // Kept in a local because the delegate is called after CloseMenu, when SubStore() gives null.
    const Ref<StoreSubMenuData> exchange = SubStore()->MenuData();
    // 25 gems needed less the 10 held.
    EXPECT_EQ(exchange->AmountNeeded, 15);
    ASSERT_TRUE(exchange->OneClickExchangeDelegate) << "it is a one-click exchange";
    EXPECT_TRUE(Sent("dash.purchase_previous_week").empty()) << "nothing is bought before the gems are there";

    // The exchange sells a pack, and the sub-store closes.
    const auto pack = New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed, ItemSourceData::Cheat(),
                                                Inventory{{"Cur_Hard", 80}});
    // The gems must arrive before the delegate runs: 10 + 80 = 90 then covers the 25, where the 10
    // alone would not.
    AccountMessage::Route(AccountMessage::Type::ItemDispenserUsed, pack);
    SubStore()->CloseMenu();
    // No purchase runs in this test, so the result holds only the transaction that granted the
    // pack.
    exchange->OneClickExchangeDelegate(New<StorePurchaseResult>(nullptr, nullptr, pack));
    ASSERT_TRUE(StepUntil([this] { return !Sent("dash.purchase_previous_week").empty(); }, 5));
    const std::vector<Json> bought = Sent("dash.purchase_previous_week");
    // The tap and the finished exchange together must buy the chest once, not twice.
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_TRUE(bought[0].At("payload").At("use_hard_cur").AsBool());
    // Lets the reply to the purchase be handled before the fixture is torn down.
    Settle();
}

} // namespace
