/*
 * Builds the harvest event's offer card, drives its close and buy handlers, and reads back the
 * analytics of an offer popup. The fixture makes an account and a running event and takes the
 * event's offer controller. Card gives that controller to a widget together with a callback bound
 * to a recorder, so that tests can see what the card asks of its carousel. The popup test builds
 * no card: it routes event messages and looks at the events sent.
 */
#include <gmock/gmock.h>

#include "core/build_config.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/text.h"
#include "liveops/events/components/event_component_store_offer.h"
#include "liveops/events/event_message.h"
#include "liveops/events/event_state.h"
#include "liveops/events/ui/event_store_offer_director.h"
#include "liveops/events/ui/event_store_offer_widget.h"
#include "platform/purchases/iap_purchase_manager.h"
#include "platform/purchases/test_store_controller.h"
#include "support/account_test.h"
#include "support/analytics.h"
#include "support/content.h"
#include "support/menu_test.h"
#include "support/running_event.h"
#include "ui/buttons/uber_button.h"

// The harvest event's offer EvSo_Harvest sells "Ev_OfferHarvest" on the card "EventStoreOfferCard". Event offers exist
// in the publisher's flavour only.
namespace {

using engine::Json;

/// Keeps what a card asks of its carousel.
struct CallRecorder : public virtual Object {
    // The info arrives by reference, so a copy is kept for the test to read after the call has
    // returned.
    void On(const CarouselWidgetCallToActionInfo& info) { Calls.push_back(info); }
    std::vector<CarouselWidgetCallToActionInfo> Calls;
};

class EventStoreOfferWidgetTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set before the event is made, as its offer controller is fetched from it below.
        Core::BuildConfig::Current().Flavour = Core::BuildFlavour::Publisher;
        // A failure here ends SetUp with the event and offer still null; the test framework then
        // skips the test body.
        ASSERT_TRUE(test::StartStoreMenus());
        test::CreateAccount();
        m_Event = test::MakeRunningEvent("Cheat_Harvest", {{"EvSo_Harvest", ""}});
        m_Offer = m_Event->GetController<EventComponentStoreOfferController>();
    }
    // Sets a new card up as a carousel would for that source, and lets one step pass before the
    // caller reads its texts and objects.
    Ref<EventStoreOfferWidget> Card(CarouselInfoSource source) {
        const auto card =
            test::BuildObject(R"({ template: "EventStoreOfferCard" })")->GetComponent<EventStoreOfferWidget>();
        card->Setup(CarouselWidgetInfo(nullptr, New<CarouselInfoContext>(source, "carousel-uuid"), m_Offer,
                                       Bind(m_Recorder, &CallRecorder::On)));
        Step();
        return card;
    }

    Ref<EventState> m_Event;
    Ref<EventComponentStoreOfferController> m_Offer;
    Ref<CallRecorder> m_Recorder = New<CallRecorder>();
    // Refers into the recorder, so it must stay declared after m_Recorder: members are initialised
    // in the order of their declaration.
    std::vector<CarouselWidgetCallToActionInfo>& m_Calls = m_Recorder->Calls;
};

TEST_F(EventStoreOfferWidgetTest, ACardShowsItsEventAndClosesOnlyWhenItCameByItself) {
    for (const auto& [source, closable] :
         {std::pair{CarouselInfoSource::OnLogin, true}, std::pair{CarouselInfoSource::OnPostBattle, true},
          std::pair{CarouselInfoSource::OnButtonClick, false}}) {
        SCOPED_TRACE(static_cast<int>(source));
        const auto card = Card(source);
        EXPECT_EQ(card->Controller().Get(), m_Offer.Get());
        EXPECT_EQ(card->GetTransform()->Find("Close")->GetSceneObject()->ActiveSelf(), closable);
        EXPECT_EQ(card->GetTransform()->Find("Banner/Top/Name")->GetComponent<engine::Text>()->GetText(),
                  "Harvest Festival");
        // The event's Post phase ends in 2000 seconds, less what the test's set-up took of the real clock.
        EXPECT_THAT(card->GetTransform()->Find("EndsIn/Value")->GetComponent<engine::Text>()->GetText(),
                    testing::StartsWith("33m "));
    }
}

TEST_F(EventStoreOfferWidgetTest, ClosingRejectsAndBuyingAcceptsWithANewPurchaseUUID) {
    const auto card = Card(CarouselInfoSource::OnLogin);
    // The handlers are called directly, without a click passing through the button.
    card->OnCloseButtonClicked();
    ASSERT_EQ(m_Calls.size(), 1u);
    EXPECT_EQ(card->Action(), CarouselAction::reject);
    EXPECT_EQ(m_Calls[0].Response, CarouselWidgetCallToActionInfo::CallToActionResponse::CloseWindow);
    EXPECT_TRUE(m_Calls[0].OverrideAnalyticsItemUUID.empty());
    // The card still answers after its close request. The recorder isn't cleared, so this request
    // is the second entry, and the action changes from reject to accept.
    card->OnStoreItemClicked(nullptr);
    ASSERT_EQ(m_Calls.size(), 2u);
    EXPECT_EQ(card->Action(), CarouselAction::accept);
    EXPECT_EQ(card->PurchaseCount(), 1);
    // A UUID in text form has 32 hexadecimal digits and four hyphens, 36 characters in all.
    // Closing left this field empty.
    EXPECT_EQ(m_Calls[1].OverrideAnalyticsItemUUID.size(), 36u);
    TakeErrors(); // the store sheet of a test account without a server
}

TEST_F(EventStoreOfferWidgetTest, APostBattleOfferPopupReportsItsShowingAndItsClosing) {
    test::StartAnalytics();
    // The offer's discount needs the platform's prices.
    Director::GetOrCreate<Harnvik::IAPPurchaseManager>()->SetController(New<Harnvik::TestStoreIAPPurchaseController>());
    // This context is also handed to the closing one below, which is how both events come to carry
    // the same UUID, battle and trigger.
    const auto displayed = New<EventStoreOfferPopupDisplayedContext>(m_Offer, "battle-uuid", "3_plays");
    EventMessage::Route(EventMessage::Type::StoreOfferDisplayed, displayed);
    // The 1 and the 4.5 are the values expected back as the number purchased and the duration.
    EventMessage::Route(EventMessage::Type::StoreOfferClosed,
                        New<EventStoreOfferPopupClosedContext>(displayed, 1, 4.5f));
    const std::vector<Json> shown = test::SentEvents("po_displayed");
    const std::vector<Json> closed = test::SentEvents("po_closed");
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(closed.size(), 1u);
    for (const Json& sent : {shown[0], closed[0]}) {
        EXPECT_EQ(sent.At("s__po_id").AsString(), "EvSo_Harvest");
        EXPECT_EQ(sent.At("s__po_uuid").AsString(), displayed->UUID);
        EXPECT_EQ(sent.At("s__context_uuid").AsString(), "battle-uuid");
        EXPECT_EQ(sent.At("s__po_trigger").AsString(), "3_plays");
        EXPECT_EQ(sent.At("i32__po_id_num").AsInt64(), 1);
        EXPECT_TRUE(sent.Find("s__offer_info"));
    }
    // The number purchased belongs to the closing event alone. Find gives null for a field that is
    // absent, so it can be used to check that.
    EXPECT_EQ(shown[0].Find("i32__po_num_purchased"), nullptr);
    EXPECT_EQ(closed[0].At("i32__po_num_purchased").AsInt64(), 1);
    EXPECT_DOUBLE_EQ(closed[0].At("f__po_duration").AsDouble(), 4.5);
}

} // namespace
