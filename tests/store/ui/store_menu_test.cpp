/*
 * Opens the store menu and its currency sub store over a made-up catalogue and checks what they
 * show, ask and buy. The fixture loads the catalogue's tables, logs an account in with a server
 * record for each item and starts the store's menus; a test then opens the store and steps time
 * before it reads the widgets. What is shown comes from the table rows and those records together,
 * so a new row needs a record too. The gem balance decides which way a purchase goes: with 5 gems
 * it runs short and leads to the sub store, with 100 it leads to a confirmation dialog.
 */
#include "store/ui/store_menu.h"

#include "account/server/login_response.h"
#include "analytics/model/store_sub_menu_analytics.h"
#include "content/bundles/content_abm.h"
#include "core/localization/loc_util.h"
#include "core/player_prefs.h"
#include "core/states/game_state_message.h"
#include "core/time/chrono.h"
#include "core/time/time_scale_manager.h"
#include "core/util/scene/screen_util.h"
#include "engine/scene/time.h"
#include "engine/text/language_source.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/rect_transform.h"
#include "fx/filters/graphic_filter.h"
#include "items/keys/currency_data.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "liveops/features/feature_manager.h"
#include "platform/purchases/iap_purchase_manager.h"
#include "store/carousel/carousel_presenter.h"
#include "store/purchases/account_store.h"
#include "store/store_menu_utility.h"
#include "store/tables/store_group_data.h"
#include "store/ui/store_item_widget.h"
#include "store/ui/store_menu_parts.h"
#include "store/ui/store_menu_ui_widget.h"
#include "store/ui/store_sub_menu.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/menu_test.h"
#include "support/test_store.h"
#include "support/ui.h"
#include "ui/menus/menu_manager.h"
#include "ui/popups/generic_confirm_menu.h"

namespace {

// Four tabs: one of rows of three, one of a single item, one of products, one with nothing to show.
const test::SheetTexts STORE = {
    {"StoreGroupData", R"(ID,Enabled,GroupID,Priority,NameLoc,AllowNewBadges
        Tab_Rows,T,Main,30,Menu_Shop_Tab_Daily,T
        Tab_One,T,Main,20,Menu_Shop_Tab_Chests,T
        Tab_Gems,T,Main,10,Menu_Shop_Tab_Gems,T
        Tab_Empty,T,Main,5,Menu_Shop_Tab_Gold,T
        Tab_Carousel,T,Main,2,Menu_Shop_Tab_Gold,T
        Tab_Cool,T,Main,1,Menu_Shop_Tab_Gold,T
        PersonalOffer,T,PersonalOffer,0,Menu_Shop_Tab_Offers,F)"},
    {"StoreItemData",
     R"(ID,StoreGroupID,ItemLayout,RowLayoutID,ItemGroupPriority,ItemDispenserID,IAPProductID,ExtraVisID,PurchaseLimit,LimitRefreshPeriod,DisplayAtPurchaseLimit,CoolDownDuration
        Row_A,Tab_Rows,StoreItemWidget,Row_Three,1,Shop_Gold,,,,,,
        Row_B,Tab_Rows,StoreItemWidget,Row_Three,3,Shop_FreeCrate,,,,,,
        Row_C,Tab_Rows,StoreItemWidget,Row_Three,2,Shop_HourlyCoins,,,,,,
        Row_D,Tab_Rows,StoreItemWidget,Row_Three,,Shop_Gold,,,,,,
        Row_E,Tab_Rows,StoreItemWidget,Row_Three,,Shop_Gold,,,,,,
        Single,Tab_One,StoreItemWidget,,,Shop_Gold,,,,,,
        OfferWallButton,Tab_One,OfferWallWidget,,,,,,,,,
        Gems_80,Tab_Gems,StoreItemWidget,Row_Three,,Shop_Gems_Small,Prod_Gems_Small,,,,,
        Gems_500,Tab_Gems,StoreItemWidget,Row_Three,,Shop_Gems_Large,Prod_Gems_Large,,,,,
        Gems_300,Tab_Gems,StoreItemWidget,Row_Three,,Shop_Starter,Prod_Starter,,,,,
        Hidden,Tab_Empty,StoreItemWidget,,,Shop_Gold,,,,,,
        Car_A,Tab_Carousel,StoreItemWidget,,1,Shop_Gold,,Vis_Starter,,,,
        Car_B,Tab_Carousel,StoreItemWidget,,2,Shop_FreeCrate,,Vis_Starter,,,,
        Cool,Tab_Cool,StoreCooldownItemWidget,,,Shop_HourlyCoins,,,4,86400,T,60
        Offer,PersonalOffer,StoreItemWidget,,,Shop_Gold,,,,,,)"},
};

// Counts how often a widget raises the event that Count is bound to. It derives from Object so
// that New can make it and Bind can take it as a target.
struct SeenCounter : virtual Object {
    void Count() { ++Seen; }
    int Seen = 0;
};

// Logs in an account that holds 5 gems and 100 of the soft currency, and gives the tests short
// ways to open the store and read its widgets.
class StoreMenuTest : public AccountTest {
protected:
    // The order matters: the tables come first because the login's records refer to their rows by
    // ID, and the menus start once the account is logged in.
    void SetUp() override {
        // STORE is constant and shared by the tests, so the currency sheet is added to a copy.
        test::SheetTexts sheets = STORE;
        sheets["CurrencyData"] = CurrencySheet();
        test::LoadAccountTables(sheets);
        // StartingGems is called from SetUp and not from a constructor, so the value of a derived
        // fixture is the one that counts.
        const auto login = test::MakeLogin({{"Cur_Hard", StartingGems()}, {"Cur_Soft", 100}, {"FtTk_Shop", 1}});
        StoreItemsServer records;
        for (const char* id : {"Row_A", "Row_B", "Row_C", "Row_D", "Row_E", "Single", "Gems_80", "Gems_500", "Gems_300",
                               "Offer", "Car_A", "Car_B", "Cool"})
            records[id] = {.available = true, .reqs_met = true};
        // Hidden is the one item of Tab_Empty, so without it that group has nothing to show: it
        // gets no tab, and the store refuses to open on it.
        records["Hidden"] = {.available = false, .reqs_met = true};
        // Both flags are false, so the offer wall can only appear if its widget is shown without
        // regard to the server's record.
        records["OfferWallButton"] = {.available = false, .reqs_met = false};
        login->store_items = records;
        // Cool was taken 20 s ago.
        login->user.purchase_stats.store_items["Cool"] = {.ts = Chrono::UtcNowTimestamp() - 20, .qty = 1};
        LogIn(login);
        // A fatal failure in SetUp keeps the test's body from running, so no test goes on without
        // the menus.
        ASSERT_TRUE(test::StartStoreMenus());
        FeatureManager::Instance();
        GameStateMessage::Route(GameStateMessage::Type::OnStateChangeStart,
                                New<GameStateMessage::StateChange>(GameState::MainMenu, GameState::Login, nullptr));
        Step();
    }

    // The default lies below the 20 gems that Row_A costs, so a purchase of it is short by 15.
    // Fixtures that need to pay override it.
    virtual int32_t StartingGems() const { return 5; }

    /// The starter currencies, with the hard one sold by the gems tab.
    static std::string CurrencySheet() {
        // Two columns matter on the Cur_Hard row: StoreItemID ties the gems to an item of
        // Tab_Gems, and out_of_gems is the ID that the sub store's analytics are expected to
        // report.
        return R"(ID,NameLoc,PrimaryImage,StoreItemID,OutOfResourcesAnalyticsID
            Cur_Soft,Cur_Soft_Name,Icon_Cur_Soft,,
            Cur_Hard,Cur_Hard_Name,Icon_Cur_Hard,Gems_80,out_of_gems
            Cur_Energy,Cur_Energy_Name,Icon_Cur_Energy,,
            Cur_Revive,Cur_Revive_Name,,,
            Cur_XP,Cur_XP_Name,,,
            Cur_ReviveAds,Cur_ReviveAds_Name,,,
            Cur_Talent,Cur_Talent_Name,,,
            Cur_DailyDash,Cur_DailyDash_Name,,,
            Cur_DailyDashPrev,Cur_DailyDashPrev_Name,,,
            Cur_DailyTasks,Cur_DailyTasks_Name,,,
            Cur_WeeklyTasks,Cur_WeeklyTasks_Name,,,
            Cur_ChestKey,Cur_ChestKey_Name,,,)";
    }

    // Steps 0.6 s after opening, so that tests look at a menu that has had time to open and lay
    // itself out. That time also counts towards delays that run while the menu is open.
    static Ref<StoreMenu> OpenStore(const Ref<StoreMenuData>& data = StoreMenuData::Empty()) {
        const auto menu = MenuManager::Instance()->OpenMenu<StoreMenu>(data);
        StepFor(0.6f);
        return menu;
    }

    // Keeps the order of the widgets, so a comparison with a list of IDs checks the sorting as
    // well as the content.
    static std::vector<std::string> Shown(const std::vector<Ref<StoreMenuStoreItemWidget>>& widgets) {
        std::vector<std::string> ids;
        for (const auto& widget : widgets) ids.push_back(widget->Data()->ID());
        return ids;
    }

    // The result of the lookup is not looked at: a menu that is not found comes back as a null
    // Ref. One that is found need not be open, so tests ask IsOpen as well.
    static Ref<StoreSubMenu> SubStore() {
        Ref<StoreSubMenu> menu;
        MenuManager::Instance()->TryGetMenu(menu);
        return menu;
    }

    // The path runs from the root's own transform, with a slash between the names. Each step is
    // dereferenced, so the node must exist and carry a Text component.
    static std::string Text(const Ref<engine::Component>& root, std::string_view path) {
        return root->GetTransform()->Find(path)->GetSceneObject()->GetComponent<engine::Text>()->GetText();
    }
};

TEST_F(StoreMenuTest, TabsListTheGroupsWithSomethingToShowAndRowsHoldThreeItemsInPriorityOrder) {
    const auto menu = OpenStore();
    ASSERT_TRUE(menu && menu->IsOpen());
    // The products' tab is empty in the streaming service's build, and so is the tab of an unavailable item.
    std::vector<std::string> tabs;
    // Tabs come in falling Priority: 30, 20, 2, 1. Tab_Gems (10) and Tab_Empty (5) drop out of the
    // sequence, and PersonalOffer is absent because it belongs to another GroupID than Main.
    for (const auto& tab : menu->GetTabs()) tabs.push_back(tab->Data()->ID());
    // A group whose one item cools down keeps its tab while its item is shown under its header: the tabs stay in
    // step with the headers that they scroll to.
    EXPECT_EQ(tabs, (std::vector<std::string>{"Tab_Rows", "Tab_One", "Tab_Carousel", "Tab_Cool"}));
    EXPECT_TRUE(menu->HasHeader(StoreGroupDB::Get("Tab_Cool")));
    EXPECT_FALSE(menu->HasHeader(StoreGroupDB::Get("Tab_Gems")));
    EXPECT_FALSE(menu->HasHeader(StoreGroupDB::Get("Tab_Empty")));

    const auto rows = StoreGroupDB::Get("Tab_Rows");
    // ItemGroupPriority sorts downwards: Row_B has 3, Row_C 2 and Row_A 1. Row_D and Row_E have
    // none, so they come last, in the order of the sheet.
    EXPECT_EQ(Shown(menu->GetItemWidgets(rows)),
              (std::vector<std::string>{"Row_B", "Row_C", "Row_A", "Row_D", "Row_E"}));
    ASSERT_TRUE(menu->GetRows(rows));
    // Five items at three to a row fill one row and leave two for the next.
    ASSERT_EQ(menu->GetRows(rows)->size(), 2u);
    EXPECT_EQ(menu->GetRows(rows)->at(0)->CurrentItemCount(), 3);
    EXPECT_EQ(menu->GetRows(rows)->at(1)->CurrentItemCount(), 2);
    // An item without a row layout stands in the group on its own.
    // The offer wall, which the server does not sell, is shown all the same.
    EXPECT_EQ(Shown(menu->GetItemWidgets(StoreGroupDB::Get("Tab_One"))),
              (std::vector<std::string>{"Single", "OfferWallButton"}));
    EXPECT_FALSE(menu->GetRows(StoreGroupDB::Get("Tab_One")));

    // Outside that build a product is shown when the platform has it.
    menu->CloseMenu();
    StepFor(0.6f);
    // The products go on sale while the store is closed, and the next opening picks them up. Their
    // rows have no priority, so they are expected in sheet order, with Gems_500 ahead of Gems_300.
    test::SellProducts();
    EXPECT_EQ(Shown(OpenStore()->GetItemWidgets(StoreGroupDB::Get("Tab_Gems"))),
              (std::vector<std::string>{"Gems_80", "Gems_500", "Gems_300"}));
}

TEST_F(StoreMenuTest, ItemsOfAStoreCarouselArePagesOfOneCarouselWhoseMiddlePageIsSeen) {
    const auto menu = OpenStore();
    const auto widgets = menu->GetItemWidgets(StoreGroupDB::Get("Tab_Carousel"));
    // Car_B has the higher priority, so it is page 0 and Car_A is page 1, though the sheet lists
    // them the other way round.
    ASSERT_EQ(Shown(widgets), (std::vector<std::string>{"Car_B", "Car_A"}));
    const auto carousel = widgets[0]->GetComponentInParent<CarouselPresenter>();
    ASSERT_TRUE(carousel);
    EXPECT_EQ(widgets[1]->GetComponentInParent<CarouselPresenter>(), carousel);
    EXPECT_EQ(carousel->ItemsCount(), 2);
    const auto counter = New<SeenCounter>();
    // Bound to the second page while the first is in the middle, so that the count shows the
    // effect of the scroll below.
    widgets[1]->BecameVisible += Bind(counter.Get(), &SeenCounter::Count);
    StepFor(0.5f);
    EXPECT_EQ(carousel->CurrentItemIndex(), 0);

    menu->ScrollToItem(StoreItemDB::Get("Car_A"));
    StepFor(1.0f);
    EXPECT_EQ(carousel->CurrentItemIndex(), 1);
    // At least once, not exactly once: the scroll may raise the event more than one time.
    EXPECT_GE(counter->Seen, 1) << "the page that comes to the middle is seen";
    // There is no page 7. The check comes with the first press of Previous, which must lead to
    // page 0: had 7 been taken as the current index, one step back would give 6.
    carousel->NavigateTo(7);

    // Its arrows step through its pages and stop at the ends.
    menu->ScrollToTab(StoreGroupDB::Get("Tab_Carousel"));
    StepFor(1.0f);
    // The arrow has to be on screen to be tapped, hence the scroll to the tab before it.
    ASSERT_TRUE(test::CanTap(test::FindShown(carousel, "Previous")));
    test::Tap(test::FindShown(carousel, "Previous"));
    StepFor(1.0f);
    EXPECT_EQ(carousel->CurrentItemIndex(), 0);
    // A second press on the first page must change nothing. With two pages, a carousel that
    // wrapped round would land on 1.
    test::Tap(test::FindShown(carousel, "Previous"));
    StepFor(1.0f);
    EXPECT_EQ(carousel->CurrentItemIndex(), 0);
    test::Tap(test::FindShown(carousel, "Next"));
    StepFor(1.0f);
    EXPECT_EQ(carousel->CurrentItemIndex(), 1);
}

TEST_F(StoreMenuTest, ACoolingItemCountsDownOnItsPlateUntilItCanBeTakenAgain) {
    const auto menu = OpenStore();
    const auto widgets = menu->GetItemWidgets(StoreGroupDB::Get("Tab_Cool"));
    // One of the four purchases allowed has been used, so it is the cooldown that holds the item
    // back and not its limit.
    ASSERT_EQ(Shown(widgets), std::vector<std::string>{"Cool"}) << "shown while it cools down";
    const auto plate = widgets[0]->GetTransform()->Find("Cooldown")->GetSceneObject();
    EXPECT_TRUE(plate->ActiveSelf());

    // The cooldown lasts 60 s and the item was taken 20 s ago, which leaves 40.
    EXPECT_EQ(Text(widgets[0], "Cooldown/Value"), "40s");
    // Moves the clock to 65 s after the purchase, past the 60. The step of just over a second that
    // follows gives the plate time to notice.
    engine::Time::SetUtcNow(engine::Time::UtcNow() + std::chrono::seconds(45));
    StepFor(1.1f);
    EXPECT_FALSE(plate->ActiveSelf()) << "cooled down";
}

TEST_F(StoreMenuTest, TheStoreRefusesToOpenOnAGroupWithNothingToShowOrWithoutItsRecords) {
    Ref<MenuOpenFail> fail;
    EXPECT_FALSE(
        MenuManager::Instance()->CanOpenMenu<StoreMenu>(New<StoreMenuData>(StoreGroupDB::Get("Tab_Empty")), fail));
    ASSERT_TRUE(fail);
    EXPECT_EQ(fail->Reason(), "store has no item to display for group: Tab_Empty");

    // The next check follows without a step, while the store is still without its records.
    Director::Get<AccountStore>()->RefreshItems(false);
    EXPECT_FALSE(MenuManager::Instance()->CanOpenMenu<StoreMenu>(StoreMenuData::Empty(), fail));
    // The first refusal is still held in fail, so this alone would pass if the second call left it
    // untouched. The comparison of the reason tells the two apart.
    ASSERT_TRUE(fail);
    EXPECT_EQ(fail->Reason(), "store is not available");
}

TEST_F(StoreMenuTest, OnlyAWidgetWhollyInsideTheViewportIsVisibleAndItsNewMarkClearsAfterTheDelay) {
    const auto menu = OpenStore();
    const auto widgets = menu->GetItemWidgets(StoreGroupDB::Get("Tab_Rows"));
    ASSERT_EQ(widgets.size(), 5u);
    // The first row is in view; the last group lies below the list's end.
    EXPECT_TRUE(menu->IsWidgetVisible(widgets[0]));
    EXPECT_FALSE(menu->IsWidgetVisible(menu->GetItemWidgets(StoreGroupDB::Get("Tab_One")).front()));
    EXPECT_TRUE(widgets[0]->GetState("New"));
    StepFor(1.0f);
    EXPECT_TRUE(widgets[0]->GetState("New")) << "the tunable's delay of 2 s has not passed";
    // With the 0.6 s of the opening, the widget had been in view for about 1.6 s at the last
    // check. This step brings it to about 3.1 s, past the delay of 2 s.
    StepFor(1.5f);
    EXPECT_FALSE(widgets[0]->GetState("New"));
    // Below the viewport the delay does not run, so this item keeps its mark although the same
    // time has passed.
    EXPECT_TRUE(menu->GetItemWidgets(StoreGroupDB::Get("Tab_One")).front()->GetState("New"));
}

TEST_F(StoreMenuTest, TheNewMarkOnAnItemsCornerLeavesItsNameClear) {
    const auto menu = OpenStore();
    const auto widgets = menu->GetItemWidgets(StoreGroupDB::Get("Tab_Rows"));
    ASSERT_FALSE(widgets.empty());
    // An item of a row of three, by the longest name of the starter store's daily row.
    widgets[0]
        ->GetTransform()
        ->Find("Vis/Name")
        ->GetSceneObject()
        ->GetComponent<engine::Text>()
        ->SetText("Pocket change");
    // The mark as the item's breadcrumb puts it, on the item itself.
    const auto mark = test::InstantiateStarter("BreadcrumbNew", widgets[0]->GetTransform());
    // The new text and the added mark need a layout pass before their rectangles can be compared.
    Step(2);
    const auto rect = [](const Ref<engine::Transform>& node) {
        return Core::Util::ScreenRectForUIRect(Cast<engine::RectTransform>(node));
    };
    const Rect name = rect(widgets[0]->GetTransform()->Find("Vis/Name"));
    EXPECT_FALSE(rect(mark->GetTransform()).Overlaps(name));
    // Guards against clearing the overlap by pushing the name aside: its centre may differ from
    // the item's by one unit at most.
    EXPECT_NEAR(name.Center().x, rect(widgets[0]->GetTransform()).Center().x, 1) << "the name stays centred";
}

TEST_F(StoreMenuTest, TheOfferWallIsNewUntilPressedAndAgainAWeekOfDaysAfterThePress) {
    // The login's store records wrote the mark, under the store's tag, before the store was ever opened.
    Ref<Breadcrumb> mark;
    ASSERT_TRUE(Breadcrumb::TryGet(StoreMenuUiWidget::BreadcrumbID, mark));
    EXPECT_TRUE(mark->IsNew() && mark->HasTag(AccountStore::StoreBreadcrumbTag)) << "never pressed";

    const auto menu = OpenStore();
    const auto widgets = menu->GetItemWidgets(StoreGroupDB::Get("Tab_One"));
    ASSERT_EQ(widgets.size(), 2u);
    EXPECT_TRUE(mark->IsNew());
    EXPECT_FALSE(mark->IsAvailable());
    menu->ScrollToItem(StoreItemDB::Get("OfferWallButton"));
    StepFor(1.0f);
    test::Tap(test::FindShown(widgets[1], "Open"));
    StepFor(0.5f);
    // Checked both on the mark held since before the press and by a fresh lookup of its ID.
    EXPECT_FALSE(mark->IsNew());
    EXPECT_FALSE(Breadcrumb::IsBreadcrumbNew(StoreMenuUiWidget::BreadcrumbID));
    // The "d" format keeps the date and drops the hour, which is why only whole days can be
    // counted later.
    EXPECT_EQ(PlayerPrefs::GetString(StoreMenuUiWidget::LastInteractionKey), Chrono::UtcNow().ToString("d"));

    // Whole days count, whatever the hour of the press.
    const DateTime today = Chrono::UtcNow().Date();
    // The boundary lies between 6 and 7 days. At noon, a press at 23:00 seven days before is only
    // 6 days and 13 hours old, yet it counts as 7 and the mark is due.
    for (const auto& [daysAgo, needed] :
         std::vector<std::pair<int, bool>>{{0, false}, {6, false}, {7, true}, {30, true}}) {
        PlayerPrefs::SetString(StoreMenuUiWidget::LastInteractionKey,
                               today.AddDays(-daysAgo).AddHours(23).ToString("d"));
        EXPECT_EQ(StoreMenuUiWidget::IsBreadcrumbNeeded(), needed) << daysAgo << " days ago";
    }
    // A stored value that cannot be read as a date is treated like no press at all, so the mark
    // comes back.
    PlayerPrefs::SetString(StoreMenuUiWidget::LastInteractionKey, "not a date");
    EXPECT_TRUE(StoreMenuUiWidget::IsBreadcrumbNeeded());
}

TEST_F(StoreMenuTest, TheSubStoreOffersTheSmallestPackThatCoversTheNeedOrElseTheSmallest) {
    test::SellProducts();
    OpenStore();
    struct Case {
        int32_t Missing;
        std::vector<std::string> Shown;
        bool NoneFound;
    };
    // A need of 250 gets the next pack up, and 300 is covered by an exact fit. No pack reaches
    // 2000, so the smallest is offered, and a need of 0 lists all three in sheet order.
    for (const Case& c : std::initializer_list<Case>{{250, {"Gems_300"}, false},
                                                     {300, {"Gems_300"}, false},
                                                     {2000, {"Gems_80"}, true},
                                                     {0, {"Gems_80", "Gems_500", "Gems_300"}, false}}) {
        StoreMenuUtility::OpenCurrencySubStore(CurrencyData::HardID, c.Missing);
        StepFor(0.6f);
        const auto sub = SubStore();
        ASSERT_TRUE(sub->IsOpen()) << c.Missing;
        EXPECT_EQ(Shown(sub->GetItemWidgets()), c.Shown) << c.Missing;
        // Closed after each case, because a sub store that is still open keeps its earlier menu
        // data when it is opened again.
        sub->CloseMenu();
        StepFor(0.6f);
    }
}

TEST_F(StoreMenuTest, APurchaseShortOfGemsOpensTheOneClickSubStoreForWhatIsMissing) {
    test::SellProducts();
    OpenStore();
    // The gold costs 20 gems, and the account holds 5.
    const auto context =
        New<StorePurchaseContext>("", Bind(Director::Get<AccountStore>(), [](const Ref<StorePurchaseResult>&) {}));
    StoreMenuUtility::HandlePurchaseButtonClick(StoreItemDB::Get("Row_A"), context, nullptr, true);
    StepFor(0.6f);
    const auto sub = SubStore();
    ASSERT_TRUE(sub && sub->IsOpen());
    // The price of 20 less the 5 gems held. The smallest pack covers 15, so it is the one offered.
    EXPECT_EQ(sub->MenuData()->AmountNeeded, 15);
    EXPECT_TRUE(sub->MenuData()->OneClickExchangeDelegate);
    EXPECT_TRUE(sub->MenuData()->CloseOnPurchaseSuccess);
    EXPECT_EQ(Shown(sub->GetItemWidgets()), (std::vector<std::string>{"Gems_80"}));
    EXPECT_EQ(Text(sub, "SafeArea/Window/Body/Description/Text"),
              LocUtil::Localize("TXT_SubStore_OORDescription", 15, CurrencyData::Hard()->LocalizedName()));

    // Opened again while it is open, it shows the new need and keeps the record of the purchase that ran short.
    StoreMenuUtility::OpenCurrencySubStore(CurrencyData::HardID, 400);
    StepFor(0.6f);
    EXPECT_EQ(Shown(sub->GetItemWidgets()), (std::vector<std::string>{"Gems_500"}));
    // The widgets follow the new need of 400, while the menu data still describes the purchase
    // that was 15 short.
    EXPECT_EQ(sub->MenuData()->AmountNeeded, 15);

    sub->CloseClicked();
    // Read straight after the click, with no step between, so the action must be recorded by the
    // click itself and not when the closing ends.
    EXPECT_EQ(sub->ActionDone(), "cancel");
}

// Holds 100 gems, enough for Row_A's price of 20, so that a spend reaches its confirmation and not
// the sub store.
class StoreMenuSpendTest : public StoreMenuTest {
protected:
    int32_t StartingGems() const override { return 100; }

    // Finds an open confirmation dialog whoever asked the question, unlike OpenSpendConfirmation,
    // which answers only for the shop's own. Null when none is open.
    static Ref<GenericConfirmMenu> Question() {
        Ref<GenericConfirmMenu> menu;
        return MenuManager::Instance()->TryGetOpenMenu(menu) ? menu : nullptr;
    }
};

TEST_F(StoreMenuSpendTest, AGemSpendAsksFirstAndBuysOnlyOnAccepting) {
    OpenStore();
    const auto store = Director::Get<AccountStore>();
    // The gold costs 20 gems. Cancelling spends nothing; the dialog names the item and the price.
    EXPECT_TRUE(StoreMenuUtility::HandleShopPurchaseButtonClick(StoreItemDB::Get("Row_A")));
    StepFor(0.6f);
    Ref<GenericConfirmMenu> ask = StoreMenuUtility::OpenSpendConfirmation();
    ASSERT_TRUE(ask);
    // Row_A has no ExtraVisID, and the message is expected to name it by its ID.
    EXPECT_EQ(ask->MenuData()->LocalizedMessage, LocUtil::Localize("Menu_Shop_Spend_Message", "Row_A", 20));
    ask->OnRejectButtonClicked();
    StepFor(0.6f);
    EXPECT_FALSE(StoreMenuUtility::OpenSpendConfirmation());
    EXPECT_FALSE(store->IsPurchaseInProgress());

    EXPECT_TRUE(StoreMenuUtility::HandleShopPurchaseButtonClick(StoreItemDB::Get("Row_A")));
    StepFor(0.6f);
    ask = StoreMenuUtility::OpenSpendConfirmation();
    ASSERT_TRUE(ask);
    ask->OnAcceptButtonClicked();
    // Checked before any step, while the purchase that accepting has started is still under way.
    EXPECT_TRUE(store->IsPurchaseInProgress());

    // Another question in the same dialog is not the shop's.
    StepFor(0.6f);
    const auto other = New<ConfirmationData>();
    other->ShowAcceptButton = true;
    MenuManager::Instance()->OpenMenu<GenericConfirmMenu>(other);
    StepFor(0.6f);
    // Proves that a dialog is open, so the null of the next line comes from whose question it is
    // and not from an absent dialog.
    ASSERT_TRUE(Question());
    EXPECT_FALSE(StoreMenuUtility::OpenSpendConfirmation());
}

TEST_F(StoreMenuSpendTest, WhatCostsNoGemsIsBoughtWithoutAQuestion) {
    OpenStore();
    // The return value tells whether a question was asked, not whether the purchase went ahead:
    // here it is false and the purchase is already running.
    EXPECT_FALSE(StoreMenuUtility::HandleShopPurchaseButtonClick(StoreItemDB::Get("Row_B")));
    EXPECT_TRUE(Director::Get<AccountStore>()->IsPurchaseInProgress());
    StepFor(0.6f);
    EXPECT_FALSE(Question());
}

TEST_F(StoreMenuTest, AGemSpendShortOfGemsOpensTheSubStoreWithoutAQuestion) {
    test::SellProducts();
    OpenStore();
    // False again, this time because the account's 5 gems do not cover the 20: the sub store opens
    // in place of the question.
    EXPECT_FALSE(StoreMenuUtility::HandleShopPurchaseButtonClick(StoreItemDB::Get("Row_A")));
    StepFor(0.6f);
    EXPECT_TRUE(SubStore() && SubStore()->IsOpen());
    EXPECT_FALSE(StoreMenuUtility::OpenSpendConfirmation());
}

TEST_F(StoreMenuTest, EachOpeningOfTheSubStoreHasAUUIDThatItsPurchasesCarry) {
    test::SellProducts();
    OpenStore();
    std::vector<std::string> uuids;
    // Declared outside the loop, so that after it the analytics are those of the second opening.
    Ref<StoreSubMenuAnalytics> analytics;
    for (int opening = 0; opening < 2; ++opening) {
        StoreMenuUtility::OpenCurrencySubStore(CurrencyData::HardID, 0);
        StepFor(0.6f);
        analytics = SubStore()->GetComponent<StoreSubMenuAnalytics>();
        ASSERT_TRUE(analytics);
        uuids.push_back(analytics->UUID());
        // Only the first opening is closed; the second stays open for the purchase context that is
        // asked of it below.
        if (opening == 0) SubStore()->CloseMenu();
        StepFor(0.6f);
    }
    EXPECT_NE(uuids[0], uuids[1]);
    EXPECT_EQ(analytics->ID(), "out_of_gems");
    const Ref<StorePurchaseContext> context = analytics->MenuOnPurchaseButtonClicked(StoreItemDB::Get("Gems_80"));
    // The context must carry the UUID of the opening it was made in, which is the second one.
    EXPECT_EQ(context->ContextUUID, uuids[1]);
    EXPECT_EQ(context->Subcontext, "na");
    EXPECT_TRUE(context->OverrideTransactionID.empty());
}

} // namespace
