/*
 * Drives the exchange popups by taps and compares what they show or pass on. Tests start from an
 * account with 20 Cur_Soft, 100 Cur_Hard and 3 Cur_Energy, and the expected amounts follow from
 * these holdings. No server answers here, so a trade that leaves a popup ends in a logged error or
 * at the test store. Menus need some frames to react, so Settle comes between an action and the
 * check of its result.
 */
#include "engine/ui/graphics/text.h"
#include "items/exchange/exchange_item_popup.h"
#include "items/exchange/exchange_trade_item_popup.h"
#include "items/item_service.h"
#include "items/keys/item_source_data.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/menu_test.h"
#include "support/test_store.h"
#include "support/ui.h"
#include "ui/tooltips/tooltip_overlay_menu.h"

namespace {

class ExchangePopupTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        test::LoadAccountTables();
        test::CreateAccount({{"Cur_Soft", 20}, {"Cur_Hard", 100}, {"Cur_Energy", 3}});
        test::StartContent();
    }

    /// The text of `name` inside the first shown `parent`.
    static std::string TextAt(const Ref<engine::Component>& root, std::string_view parent, std::string_view name) {
        // The null checks turn a missing parent or text into a readable mismatch instead of a
        // crash.
        const auto holder = FindShown(root, parent);
        const auto text = holder ? FindShown(holder->GetTransform(), name) : nullptr;
        return text ? text->GetComponent<engine::Text>()->GetText() : "(not shown)";
    }
};

TEST_F(ExchangePopupTest, ACostButtonShortOfCoinsOffersGemsForThemOnTouch) {
    const Ref<CostButton> button = test::BuildObject(R"({ rect: { size: [400, 150] }, Image: {},
                                                          CostButton: { use: "$buttonPress" } })",
                                                     test::CreateCanvas())
                                       ->GetComponent<CostButton>();
    // The same context serves the mixed cost and the plain one, so the cost alone decides between
    // those two outcomes.
    const auto context = New<CostButton::ExchangeContext>(ItemSourceData::OneClickExchange(), nullptr);

    // Two missing items of which only the coins can be bought with gems: nothing is offered.
    button->Initialize(Inventory{{"Cur_Soft", 500}, {"Cur_Revive", 2}}, context);
    test::Tap(button);
    Settle();
    EXPECT_FALSE(Menus()->IsMenuOpen<ExchangeItemPopUp>());

    // Without a context no exchange is offered either.
    button->Initialize(Inventory{{"Cur_Soft", 500}}, nullptr);
    test::Tap(button);
    Settle();
    EXPECT_FALSE(Menus()->IsMenuOpen<ExchangeItemPopUp>());

    button->Initialize(Inventory{{"Cur_Soft", 500}}, context);
    test::Tap(button);
    Settle();
    const Ref<ExchangeItemPopUp> popup = Menu<ExchangeItemPopUp>();
    ASSERT_TRUE(popup->IsOpen());
    // 480 coins are missing, and a gem buys 10.
    EXPECT_EQ(popup->NeededInQuantity(), 48);
    EXPECT_EQ(TextAt(popup, "Footer", "Quantity"), "480");
    EXPECT_EQ(TextAt(popup, "Ribbon", "Title"), "NOT ENOUGH GOLD");
    Screenshot("exchange-popup");
}

TEST_F(ExchangePopupTest, ATradeCanBeAcceptedOnlyWithTheWholeAmountHeld) {
    const Ref<ExchangeItemData> row = ExchangeItemDB::GetOrDefault("HardToEnergy");
    ASSERT_TRUE(row);
    // The popup's callback refers to this local, so it has to live as long as the callback can be
    // called.
    bool reported = false;
    const auto open = [&](int32_t amount) {
        Menus()->OpenMenu<ExchangeTradeItemPopup>(
            New<ExchangeTradeItemPopUpData>(row, amount, nullptr, [&](bool) { reported = true; }, ""));
        Settle();
        return Menu<ExchangeTradeItemPopup>();
    };

    // One more than the 100 held: the popup still opens and shows the trade, and the refusal comes
    // at Accept.
    const Ref<ExchangeTradeItemPopup> popup = open(101);
    EXPECT_EQ(TextAt(popup, "In", "Amount"), "x101");
    EXPECT_EQ(TextAt(popup, "Out", "Amount"), "x20");
    EXPECT_EQ(TextAt(popup, "Body", "Message"), "Trade your Gems for Energy?");
    TapAndSettle(popup, "Accept");
    // A refused trade leaves the popup open and idle, so that Reject can still be tapped below;
    // the tooltip is closed before that.
    EXPECT_FALSE(popup->IsProcessing());
    EXPECT_TRUE(Menus()->IsMenuOpen<TooltipOverlayMenu>());
    Screenshot("exchange-trade");
    Menus()->CloseMenu<TooltipOverlayMenu>();
    Settle();

    TapAndSettle(popup, "Reject");
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(popup->ActionDone(), "reject");

    // With exactly the amount held the trade leaves for the server, which this test does not have.
    open(100);
    TapAndSettle(popup, "Accept");
    // The reference still comes from the first opening, so this check relies on the second opening
    // using the same menu object. With no reply the popup keeps waiting and the callback stays
    // uncalled.
    EXPECT_TRUE(popup->IsProcessing());
    EXPECT_FALSE(reported);
    EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr("Cannot request RPC")));
}

} // namespace

namespace {

TEST_F(ExchangePopupTest, ShortOfGemsTooTheStoreSellsWhatIsMissingFirst) {
    const auto store = test::TestStore::Install();
    // Replaces the fixture's account, whose 100 Cur_Hard would cover the 48 needed and leave
    // nothing to buy.
    test::CreateAccount({{"Cur_Soft", 20}, {"Cur_Hard", 10}});
    const auto context = New<CostButton::ExchangeContext>(ItemSourceData::OneClickExchange(), nullptr);
    // The 480 is the amount wanted out of the exchange; the popup works out the amount to pay from
    // it.
    Menus()->OpenMenu<ExchangeItemPopUp>(New<ExchangeItemPopUpData>(ExchangeItemDB::Get("HardToSoft"), 480, context));
    Settle();
    const Ref<ExchangeItemPopUp> popup = Menu<ExchangeItemPopUp>();
    ASSERT_EQ(popup->NeededInQuantity(), 48);
    TapAndSettle(popup, "Exchange");
    // 48 gems are needed and 10 held.
    EXPECT_THAT(store->OneClickExchanges, testing::ElementsAre("Cur_Hard 38 DollarPurchase"));
    // The exchange itself has not begun: the store holds a callback for the end of the purchase,
    // and until then the popup is not processing.
    EXPECT_FALSE(popup->IsProcessing());
    ASSERT_TRUE(store->OnOneClickPurchase);
}

} // namespace

namespace {

TEST_F(ExchangePopupTest, AnExchangeWithoutTheSourceItIsForIsRefusedBeforeItIsSent) {
    // The server would trade, and the reply would have no source to be applied with.
    EXPECT_THROW(Director::GetOrCreate<ItemService>()->ExchangeItemAsync(ExchangeItemContext::CreateItemExchangeContext(
                     ExchangeItemDB::Get("HardToSoft"), nullptr, 3, "", "", "OneClickExchange")),
                 engine::InvalidOperationException);
    Settle();
    // A request that was sent would have logged "Cannot request RPC", as the accepted trade does
    // above, so an empty list shows that the exception came first.
    EXPECT_TRUE(TakeErrors().empty()) << "nothing was asked of the server";
}

} // namespace
