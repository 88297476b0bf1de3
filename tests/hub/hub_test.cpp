/*
 * Runs the main hub with its top and bottom bars in the starter's menu scene, on an account whose
 * funds the tests change as they go. Changes go through Change into the account's inventory, and
 * the tests then look at what the buttons, readouts and popups made of them. Taps are sent to the
 * shown objects or to points on the screen, so what lies on top matters. The carousel tests add a
 * provider of their own, whose cards are swapped between store messages.
 */
#include "account/account_inventory.h"
#include "account/settings/account_settings_menu.h"
#include "engine/scene/time.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "hub/bottom_overlay_menu.h"
#include "hub/main_hub_menu.h"
#include "hub/top_overlay_menu.h"
#include "items/exchange/cost_button.h"
#include "items/inventory_transaction.h"
#include "items/keys/currency_data.h"
#include "items/keys/item_source_data.h"
#include "items/sets/item_set.h"
#include "run/chapters/campaign_data.h"
#include "store/carousel/carousel_director.h"
#include "store/carousel/carousel_popup.h"
#include "store/carousel/carousel_tab_data.h"
#include "store/purchases/store_message.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/menu_test.h"
#include "support/ui.h"
#include "ui/popups/more_to_come_popup.h"
#include "ui/tooltips/tooltip_overlay_menu.h"

namespace {

class HubTest : public MenuTest {
protected:
    void SetUp() override {
        // One short of the price of 100 used below, so a single coin decides whether the button
        // can be paid.
        test::CreateAccount({{"Cur_Soft", 99}});
        test::StartContent();
        MenuTest::SetUp();
        test::LoadStarterScene("Menu_MainMenu");
        Step();
        m_Hub = Menus()->OpenMenu<MainHubMenu>(New<MainHubMenu::Context>());
        m_Top = Menus()->OpenMenu<TopOverlayMenu>();
        m_Play = m_Hub->GetComponentInChildren<LockingCostButton>();
        Settle();
    }

    // The delta is signed and adds to what is held, so a negative one takes away.
    static void Change(const char* item, int delta) {
        QuorAccount::Inventory()->ApplyTransaction(
            New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed, ItemSourceData::Cheat(), item, delta));
    }

    Ref<MainHubMenu> m_Hub;
    Ref<TopOverlayMenu> m_Top;
    Ref<LockingCostButton> m_Play;
};

TEST_F(HubTest, ACostButtonFollowsTheFundsAndLeavesItsCallersInventoryAlone) {
    const Inventory cost{{"Cur_Soft", 100}};
    m_Play->Initialize([] { return true; }, cost, nullptr);
    EXPECT_FALSE(m_Play->CanPurchase());
    // 99 + 1 = 100: holding exactly the price is enough. The button is not initialized again, so
    // it has to follow the inventory by itself.
    Change("Cur_Soft", 1);
    EXPECT_TRUE(m_Play->CanPurchase());

    // The same button now gets a price from the shared item sets. The quantity read below shows
    // that the new price was not written into the inventory passed in before.
    m_Play->Initialize([] { return true; }, ItemSetDB::GetItemSet("Cost_Chapter"), nullptr);
    EXPECT_FALSE(m_Play->CanPurchase());
    EXPECT_EQ(cost.Quantity("Cur_Soft"), 100);

    // An empty cost counts as free: the price label gives way to the free one, and no funds are
    // needed.
    m_Play->Initialize([] { return true; }, Inventory{}, nullptr);
    EXPECT_TRUE(m_Play->CanPurchase());
    EXPECT_TRUE(FindShown(m_Play, "Free"));
    EXPECT_FALSE(FindShown(m_Play, "Cost"));
}

TEST_F(HubTest, ALockedChapterStaysLockedWhenItBecomesAffordable) {
    EXPECT_EQ(m_Hub->SelectedCampaignData()->ID(), "Campaign01");
    m_Hub->SetChapter(CampaignDB::Get("Campaign02"));
    // The change of funds makes the button work out its state again, which must not lift the lock.
    Change("Cur_Energy", 30);
    EXPECT_FALSE(m_Play->CanPurchase());

    TapAndSettle(m_Hub, "Play");
    // A tap on the locked button is still answered, with a tooltip that says why instead of a
    // popup.
    EXPECT_TRUE(Menus()->IsMenuOpen<TooltipOverlayMenu>());
    EXPECT_FALSE(Menus()->IsMenuOpen<MoreToComePopup>());

    // With the same 30 energy the first chapter can be played, so the button recovers once the
    // lock is gone.
    m_Hub->SetChapter(CampaignDB::Get("Campaign01"));
    EXPECT_TRUE(m_Play->CanPurchase());
}

/// An offer's card that may show in the popup until its end.
class TimedCard : public ICarouselInfo {
public:
    // The end is fixed as a point in UTC when the card is made, to the millisecond, so the time
    // left shrinks as the clock moves.
    explicit TimedCard(float seconds)
        : m_End(engine::Time::UtcNow() + std::chrono::milliseconds(int(seconds * 1000))) {}
    Ref<CarouselTabData> CarouselTab() const override { return CarouselTabData::Offers(); }
    // Hands out a reference, so the text has to live in the card and not in a temporary.
    const std::string& ID() const override { return m_ID; }
    std::string ProviderName() const override { return "personal_offers"; }
    std::string PrefabName() const override { return "Offer_Gold"; }
    int32_t GlobalDisplayPriority() const override { return 0; }
    std::string TargetID() const override { return {}; }
    int32_t SecondsRemainingTieBreakerDisplayPriority() const override { return 0; }
    // Goes below zero once the end has passed; CanShowInCarouselPopup relies on that.
    float GetSecondsRemaining() const override {
        return std::chrono::duration<float>(m_End - engine::Time::UtcNow()).count();
    }
    bool CanShowInCarouselPopup() const override { return GetSecondsRemaining() > 0; }

private:
    std::chrono::system_clock::time_point m_End;
    std::string m_ID = "Timed";
};

struct TestCards : ICarouselInfoProvider {
    // Returns whatever the test has put in Cards at that moment, and no message goes out when
    // Cards changes. A test can so let the button and the offers disagree.
    std::vector<Ref<ICarouselInfo>> GetInfo(const Ref<CarouselInfoContext>&) override { return Cards; }
    std::vector<Ref<ICarouselInfo>> Cards;
};

TEST_F(HubTest, TheCarouselButtonFollowsTheCardsWhileTheHubIsUp) {
    const auto shown = [this] { return static_cast<bool>(FindShown(m_Hub, "Carousel")); };
    // The cards read the UTC clock, which is set by hand, while the hub needs frames to run; both
    // have to move by the same time.
    const auto advance = [](float seconds) {
        engine::Time::SetUtcNow(engine::Time::UtcNow() + std::chrono::milliseconds(int(seconds * 1000)));
        StepFor(seconds);
    };
    EXPECT_FALSE(shown()) << "a new account has no offer";
    const Ref<TestCards> cards = New<TestCards>();
    Director::Get<CarouselDirector>()->AddProvider(cards);

    // An offer that comes with a store refresh shows the button; one that runs out takes it away by itself.
    cards->Cards = {New<TimedCard>(2.0f)};
    StoreMessage::Route(StoreMessage::Type::RefreshComplete, StoreMessage::Refresh{});
    EXPECT_TRUE(shown());
    // Three seconds outlast the card's two. No store message is sent, so the hub has to notice the
    // end on its own.
    advance(3.0f);
    EXPECT_FALSE(shown()) << "the offer's time is over";

    // A purchase that sells the last offer takes the button away.
    cards->Cards = {New<TimedCard>(600.0f)};
    StoreMessage::Route(StoreMessage::Type::RefreshComplete, StoreMessage::Refresh{});
    ASSERT_TRUE(shown());
    cards->Cards.clear();
    // The empty list is only seen because this message makes the hub ask its providers again.
    StoreMessage::Route(StoreMessage::Type::ItemPurchase, StoreMessage::ItemPurchase{});
    EXPECT_FALSE(shown());

    // A button that is still up when its last card has gone opens no empty popup; it goes.
    cards->Cards = {New<TimedCard>(600.0f)};
    StoreMessage::Route(StoreMessage::Type::RefreshComplete, StoreMessage::Refresh{});
    ASSERT_TRUE(shown());
    // No message follows, so the button is still up for the tap and the check has to happen on the
    // tap itself.
    cards->Cards.clear();
    TapAndSettle(m_Hub, "Carousel");
    EXPECT_FALSE(Menus()->IsMenuOpen<CarouselPopup>());
    EXPECT_FALSE(shown());
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
    Director::Get<CarouselDirector>()->RemoveProvider(cards);
}

TEST_F(HubTest, TwoQuickTapsOnTheGearOpenTheSettingsOnce) {
    test::InstantiateStarter("AudioManager");
    // The point is taken once, before anything covers the gear, so both taps hit the same spot
    // whatever lies over it by then.
    const Vector2 gear = test::ScreenPointOf(FindShown(m_Hub, "Settings"));
    test::TapAt(gear);
    // Short enough that the menu is still opening when the second tap comes.
    StepFor(0.15f);
    test::TapAt(gear);
    Settle();
    EXPECT_TRUE(Menus()->IsMenuOpen<AccountSettingsMenu>()) << "the second tap fell on the shade while it opened";

    // A corner of the screen outside the menu's panel, where only the shade takes the tap.
    test::TapAt({20, 20});
    Settle();
    EXPECT_FALSE(Menus()->IsMenuOpen<AccountSettingsMenu>()) << "once open, a tap on the shade closes it";
}

TEST_F(HubTest, ATapThatClosesATooltipAlsoReachesWhatItLandsOn) {
    test::InstantiateStarter("AudioManager");
    m_Hub->SetChapter(CampaignDB::Get("Campaign02"));
    TapAndSettle(m_Hub, "Play");
    ASSERT_TRUE(Menus()->IsMenuOpen<TooltipOverlayMenu>());
    Screenshot("hub_tooltip");
    TapAndSettle(Menu<TooltipOverlayMenu>(), "Bubble");
    EXPECT_FALSE(Menus()->IsMenuOpen<TooltipOverlayMenu>()) << "a tap on the tooltip itself closes it";

    TapAndSettle(m_Hub, "Play");
    // The tooltip is still open here, and one tap has to do two things: close it and press the
    // gear beneath.
    TapAndSettle(m_Hub, "Settings");
    EXPECT_FALSE(Menus()->IsMenuOpen<TooltipOverlayMenu>());
    EXPECT_TRUE(Menus()->IsMenuOpen<AccountSettingsMenu>());
}

TEST_F(HubTest, TheBarsFollowTheMenuOnTopAndCountToTheLatestAmount) {
    EXPECT_TRUE(Menus()->IsMenuOpen<BottomOverlayMenu>());
    const auto amount = FindShown(m_Top, "Readout(SoftCurrency)")->GetComponentInChildren<engine::Text>();
    EXPECT_EQ(amount->GetText(), "99");
    Change("Cur_Soft", 50);
    Step();
    // Comes one frame after the first change, while the readout is still counting up. It must end
    // at 99 + 50 - 20 = 129, not at the older goal of 149.
    Change("Cur_Soft", -20);
    Settle();
    EXPECT_EQ(amount->GetText(), "129");

    Ref<engine::Transform> target;
    EXPECT_TRUE(m_Top->ExistsOnHUD(*CurrencyData::Soft(), target));
    MoreToComePopup::OpenItSelf();
    // With a popup on top the readout no longer counts as being on screen, and the target found by
    // the call before is cleared, not left stale.
    EXPECT_FALSE(m_Top->ExistsOnHUD(*CurrencyData::Soft(), target));
    EXPECT_FALSE(target);

    // Paid in while the popup covers the hub. The readout has to catch up after the popup closes:
    // 129 + 1 = 130.
    Change("Cur_Soft", 1);
    Menus()->CloseMenu<MoreToComePopup>();
    Settle();
    Settle();
    EXPECT_EQ(amount->GetText(), "130");
}

TEST_F(HubTest, TheLevelRingShowsTheWayToTheNextLevelAndIsFullAtTheLast) {
    const auto ring = FindShown(m_Top, "Progress")->GetComponent<engine::Image>();
    const auto level = FindShown(m_Top, "Level")->GetComponent<engine::Text>();
    Change("Account_Level", 1);
    // The second level needs 100 experience and the third 200: 150 is half the way.
    Change("Cur_XP", 150);
    m_Top->ForceUpdate(*m_Hub);
    EXPECT_EQ(level->GetText(), "2");
    // Experience is a running total, so the ring counts from where the level began: (150 - 100) /
    // (200 - 100) = 0.5, and not 150 / 200.
    EXPECT_FLOAT_EQ(ring->FillAmount(), 0.5f);

    Change("Account_Level", 3);
    m_Top->ForceUpdate(*m_Hub);
    // The last level has no next one to measure against, so the ring is full although the
    // experience is still 150.
    EXPECT_FLOAT_EQ(ring->FillAmount(), 1);
}

} // namespace
