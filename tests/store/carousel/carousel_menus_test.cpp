/*
 * Runs the full-screen carousel menu and the carousel popup on real offer cards, from opening to
 * closing. The fixture logs in with records for two offers, builds both menus and registers a
 * listener for closed cards. The tests then act as the cards' buttons do, by handing a response to
 * the menu's OnCallToAction, and compare the widgets, the shown counts and the reports that
 * result. Opening, closing and swiping take time, so the tests step the frames before they look at
 * the outcome.
 */
#include "store/carousel/carousel_menu.h"

#include "core/states/game_state_message.h"
#include "engine/scene/time.h"
#include "store/carousel/carousel_popup.h"
#include "store/carousel/carousel_presenter.h"
#include "store/carousel/carousel_tab_data.h"
#include "store/offers/personal_offer.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/menu_test.h"
#include "ui/menus/menu_manager.h"

using Response = CarouselWidgetCallToActionInfo::CallToActionResponse;

namespace {

/// Notes every card that the carousel reports closed.
struct Reports : virtual Object {
    // Keeps a copy of each report in order of arrival, so that a test can look at both the number
    // of closings and the details of the latest one.
    void OnClosed(const CarouselMessage::Data& data) { Closed.push_back(data); }
    std::vector<CarouselMessage::Data> Closed;
};

// The starter's two welcome offers, gold (priority 10) and energy (5), on the starter's card template.
class CarouselMenusTest : public AccountTest {
protected:
    // The store records have to be in the login data before LogIn, and the menu objects have to
    // exist before a test opens a menu.
    void SetUp() override {
        const auto login = test::MakeLogin({{"Cur_Hard", 5}});
        StoreItemsServer records;
        // Both offers are marked available with their requirements met; the tests count on getting
        // exactly these two cards.
        for (const char* id : {"Shop_Offer_Gold", "Shop_Offer_Energy"})
            records[id] = {.available = true, .reqs_met = true};
        login->store_items = records;
        LogIn(login);
        ASSERT_TRUE(test::StartStoreMenus());
        test::BuildObject(R"({ template: "MenuLoader",
            /CarouselMenu: { template: "CarouselMenu" }, /CarouselPopup: { template: "CarouselPopup" } })");
        Step();
        CarouselMessage::RegisterAction(CarouselMessage::Type::OnItemClosed, Bind(m_Reports.Get(), &Reports::OnClosed));
    }

    static Ref<CarouselDirector> Carousel() { return Director::Get<CarouselDirector>(); }
    // Builds a new set on each call and returns it sorted, so gold with priority 10 stands before
    // energy with 5.
    static std::vector<Ref<ICarouselInfo>> Cards(CarouselInfoSource source) {
        return Carousel()->GetCarouselSet(source).GetInfo();
    }
    // Moves the clock itself, so a long time on screen costs one step instead of that many seconds
    // of frames.
    static void Advance(int64_t seconds) {
        engine::Time::SetUtcNow(engine::Time::UtcNow() + std::chrono::seconds(seconds));
        Step();
    }

    const Ref<Reports> m_Reports = New<Reports>();
};

/// A card that names a template the content does not have.
class MissingCard : public ICarouselInfo {
public:
    // Borrows the tab of a real card, which leaves the prefab name as the part that cannot be
    // resolved.
    explicit MissingCard(Ref<ICarouselInfo> like) : m_Like(std::move(like)) {}
    Ref<CarouselTabData> CarouselTab() const override { return m_Like->CarouselTab(); }
    const std::string& ID() const override { return m_ID; }
    std::string ProviderName() const override { return "test"; }
    std::string PrefabName() const override { return "NoSuchCard"; }
    int32_t GlobalDisplayPriority() const override { return 0; }
    std::string TargetID() const override { return {}; }
    int32_t SecondsRemainingTieBreakerDisplayPriority() const override { return 0; }
    float GetSecondsRemaining() const override { return 0; }
    bool CanShowInCarouselPopup() const override { return true; }

private:
    Ref<ICarouselInfo> m_Like;
    // ID() returns a reference, so the string has to live as long as the card.
    std::string m_ID = "Missing";
};

TEST_F(CarouselMenusTest, TheFullScreenMenuCountsEachShowingAndReportsTheCardWithItsTimeOnScreen) {
    const auto cards = Cards(CarouselInfoSource::OnLogin);
    ASSERT_EQ(cards.size(), 2u);
    // The context carries the UUID "run-1", which must come back in the report when the card is
    // closed.
    const auto menu = MenuManager::Instance()->OpenMenu<CarouselMenu>(
        New<CarouselMenuData>(New<CarouselInfoContext>(CarouselInfoSource::OnLogin, "run-1"), cards[0]));
    StepFor(0.6f);
    ASSERT_TRUE(menu->Widget());
    EXPECT_EQ(menu->Widget()->GetSceneObject()->Name(), "Offer_Gold");
    EXPECT_EQ(Carousel()->GetShownCount(cards[0]), 1);
    EXPECT_TRUE(menu->Widget()->GetSceneObject()->GetTransform()->Find("Close")->GetSceneObject()->ActiveSelf())
        << "a card that came by itself can be closed";

    // A rebuild ends one showing and starts another: it sends a close report for the first and
    // raises the count from 1 to 2, while the menu stays open.
    menu->OnCallToAction({.Widget = menu->Widget(), .Response = Response::Rebuild});
    EXPECT_EQ(Carousel()->GetShownCount(cards[0]), 2) << "the same card, shown anew";
    ASSERT_EQ(m_Reports->Closed.size(), 1u);

    // Nothing but these ninety seconds lies between the rebuild and the close, so the second
    // report must carry a duration of 90.
    Advance(90);
    menu->OnCallToAction(
        {.Widget = menu->Widget(), .Response = Response::CloseWindow, .OverrideAnalyticsItemUUID = "p-1"});
    ASSERT_EQ(m_Reports->Closed.size(), 2u);
    const CarouselMessage::Data& closed = m_Reports->Closed.back();
    EXPECT_EQ(closed.Info, cards[0]);
    EXPECT_EQ(closed.Duration, 90.0f);
    EXPECT_EQ(closed.OverrideAnalyticsItemUUID, "p-1");
    EXPECT_EQ(closed.Context->UUID(), "run-1");
    StepFor(0.6f);
    EXPECT_FALSE(menu->IsOpen());
    // A response outside the known ones must throw rather than be ignored, even on a menu that has
    // already closed.
    EXPECT_THROW(menu->OnCallToAction({.Response = static_cast<Response>(9)}), engine::InvalidOperationException);
}

TEST_F(CarouselMenusTest, ThePopupShowsOneTabWithoutARowReportsASwipeAndClosesWhenItsLastCardIsBought) {
    const auto popup = MenuManager::Instance()->OpenMenu<CarouselPopup>(
        New<CarouselPopupData>(New<CarouselInfoContext>(CarouselInfoSource::OnButtonClick, "na"),
                               Carousel()->GetCarouselSet(CarouselInfoSource::OnButtonClick)));
    StepFor(1.0f);
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_FALSE(popup->IsTabContainerActive()) << "every card is an offer";
    ASSERT_EQ(popup->TabWidgets().size(), 1u);
    EXPECT_EQ(popup->ActiveTab()->ID(), "Offers");
    const auto presenter = popup->Presenter();
    ASSERT_EQ(presenter->ItemsCount(), 2);
    EXPECT_EQ(presenter->CurrentItemIndex(), 0);
    const auto first = presenter->GetCurrentItem()->GetComponent<ICarouselWidget>();
    // In the popup the card's own close button is hidden, unlike on the full-screen menu.
    EXPECT_FALSE(first->GetSceneObject()->GetTransform()->Find("Close")->GetSceneObject()->ActiveSelf());

    // Moving from index 0 to 1 reports the card that was left, gold, and not the one that came
    // into view. The wait lets the move finish before the index is read.
    presenter->NavigateTo(1);
    StepFor(1.5f);
    ASSERT_EQ(presenter->CurrentItemIndex(), 1);
    ASSERT_EQ(m_Reports->Closed.size(), 1u);
    EXPECT_EQ(m_Reports->Closed[0].Info->ID(), "Offer_Gold");
    EXPECT_EQ(m_Reports->Closed[0].Action, CarouselAction::swipe);

    // A purchase from the popup's card asks for a rebuild: the card goes, and with the last one the popup.
    const auto second = presenter->GetCurrentItem()->GetComponent<ICarouselWidget>();
    // The widget passed in decides which card goes. Energy is current after the swipe, so gold
    // must remain and the count falls from 2 to 1.
    popup->OnCallToAction({.Widget = second, .Response = Response::Rebuild});
    StepFor(1.0f);
    ASSERT_TRUE(popup->IsOpen());
    ASSERT_EQ(presenter->ItemsCount(), 1);
    EXPECT_EQ(presenter->GetCurrentItem()->Name(), "Offer_Gold");
    // The widget is fetched again from the presenter because the rebuild changed which item is
    // current.
    popup->OnCallToAction(
        {.Widget = presenter->GetCurrentItem()->GetComponent<ICarouselWidget>(), .Response = Response::Rebuild});
    StepFor(1.0f);
    EXPECT_FALSE(popup->IsOpen());
}

// A null card, or one whose template is missing, is reported and left out; a full-screen card that cannot be shown
// closes its menu rather than leave an empty screen.
TEST_F(CarouselMenusTest, ACardThatCannotBeShownIsReportedAndLeftOut) {
    const auto cards = Cards(CarouselInfoSource::OnButtonClick);
    // The set is built from a function, which lets the test slip a null in beside a real card.
    const auto set = CarouselInfoSet([&] { return std::vector<Ref<ICarouselInfo>>{cards[0], nullptr}; });
    const auto data = New<CarouselPopupData>(New<CarouselInfoContext>(CarouselInfoSource::OnButtonClick, "na"), set);
    // Two entries went in and one is counted: the null is dropped when the popup's data is made,
    // before any menu opens.
    EXPECT_EQ(data->InfoCount(), 1);
    EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr("set contains a null element")));

    const auto unknown = New<MissingCard>(cards[0]);
    const auto menu = MenuManager::Instance()->OpenMenu<CarouselMenu>(
        New<CarouselMenuData>(New<CarouselInfoContext>(CarouselInfoSource::OnLogin, "na"), unknown));
    // The menu needs these frames to find that the template is missing and to close itself again.
    StepFor(0.6f);
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr("found no prefab with name: NoSuchCard")));
}

} // namespace
