/*
 * Checks how a live event turns its component rows into controllers, and what the UI, store offer
 * and zone control controllers then do. Sheet texts load first, since the event's looks and
 * components are looked up in them by ID. EventWith then builds a server record and turns it into
 * an EventState, and each test on an event asks that state for controllers or opens its primary
 * menu. The menu tests borrow EventWith and add two registered menus, so the same call can be seen
 * to open one there and to raise without them. The last test skips events and reads the validation
 * report of bad rows.
 */
#include <gmock/gmock.h>

#include "core/build_config.h"
#include "core/time/chrono.h"
#include "engine/base/exception.h"
#include "engine/reflect/register.h"
#include "liveops/events/components/event_component_store_offer.h"
#include "liveops/events/components/event_component_ui.h"
#include "liveops/events/components/event_component_zone_control.h"
#include "liveops/events/components/event_small_components.h"
#include "liveops/events/event_commands.h"
#include "liveops/events/event_state.h"
#include "liveops/events/ui/event_base_menu.h"
#include "support/engine_test.h"
#include "support/menu_test.h"
#include "support/tables.h"

using testing::HasSubstr;

// Two event menus, each of its own type as the menu manager keeps one menu a type.
class EventUIMenuProbe : public EventBaseMenu {
    QUOR_TYPE(EventUIMenuProbe);
};
// Derives from the first probe, so the single cast to EventUIMenuProbe in OpenedWith accepts
// whichever of the two menus is on top.
class EventUIMenuProbeB : public EventUIMenuProbe {
    QUOR_TYPE(EventUIMenuProbeB);
};

// The menu markup in SetUp names both types, so both are registered; the empty bodies register no
// fields of their own.
QUOR_REGISTER(EventUIMenuProbe) {}
QUOR_REGISTER(EventUIMenuProbeB) {}

namespace {

// Two required-keys components, a set of the second, UI rows of each looks and filter, an offer and a zone.
const test::SheetTexts ComponentTables = {
    {"EventVisData", "ID\nVis"},
    {"EventKeyData", "ID\nEvKey_A\nEvKey_B"},
    {"EventKeyCatalogData", "ID,Database\nKeys,EventKeyDB"},
    {"EventComponentCatalogData",
     "ID,Database\nRequired,EventComponentRequiredKeysDB\nUI,EventComponentUIDB\nOffers,EventComponentStoreOfferDB\n"
     "Zones,EventComponentZoneControlDB"},
    {"EventComponentRequiredKeysData", "ID,EventKey01\nReq_A,EvKey_A\nReq_B,EvKey_B"},
    {"EventComponentSetData", "ID,SetID,ComponentID\nS1,Set_B,Req_B"},
    {"EventComponentUIData",
     "ID,VisDataType,FilteredComponent01,MainMenuPrefabName\n"
     "UI_Secondary,Secondary,,Menu_Secondary\nUI_Primary,Primary,,Menu_Primary\n"
     "UI_FilterB,Secondary,Set_B,Menu_FilterB"},
    {"StoreItemData", "ID\nShop_A"},
    {"EventComponentStoreOfferData", "ID,StoreItemID,PrefabName,GlobalDisplayPriority\nOffer_A,Shop_A,Card_A,7"},
    {"EventComponentZoneControlData", "ID,ChapterID,EventPointsID\nZone_A,Chapter_Zones,EvKey_A"},
};

// A struct, so that EventWith is public and EventUIMenuTest can call it without deriving from this
// fixture.
struct EventComponentsTest : EngineTest {
    // Runs before each test body, so the rows exist by the time EventWith names "Vis" and the
    // component IDs.
    EventComponentsTest() { test::LoadTables(ComponentTables); }

    /// An event in Main with these components, in this order.
    static Ref<EventState> EventWith(const std::vector<std::string>& componentIDs) {
        EventStateServer record;
        record.event_id = "Ev_Test";
        record.vis_data_id = "Vis";
        record.state = "main phase";
        // All four times hang on one reading of the clock. Pre ran from 60 to 30 seconds ago, Main
        // ends in an hour and Post an hour after that, which agrees with the "main phase" written
        // above.
        const int64_t now = Chrono::UtcNowTimestamp();
        record.pre_ts = static_cast<int32_t>(now - 60);
        record.start_ts = static_cast<int32_t>(now - 30);
        record.end_ts = static_cast<int32_t>(now + 3600);
        record.post_ts = static_cast<int32_t>(now + 7200);
        for (const std::string& id : componentIDs) {
            const Ref<EventComponentStateServer> component = New<EventComponentStateServer>();
            component->component_id = id;
            // The key repeats the component's own ID. The order of insertion matters to the tests,
            // which index the controllers by position.
            record.components.emplace(id, component);
        }
        // The result is returned unchecked, so a test that dereferences the event asserts it
        // first.
        return EventState::TryCreate(record);
    }

    // Gives "none" for a null controller, so a failed lookup shows up as a readable mismatch
    // instead of a crash.
    static std::string ComponentOf(const Ref<EventControllerBase>& controller) {
        return controller ? controller->ComponentData()->ID() : "none";
    }

    /// The message of the error that opening the event's primary menu raises.
    static std::string OpenPrimaryMainMenuError(const Ref<EventState>& event) {
        // Catches the engine's base exception, so an error of any derived type comes back as text
        // to compare. Anything else escapes and fails the test.
        try {
            EventComponentUIController::OpenPrimaryMainMenu(event);
        } catch (const engine::Exception& error) {
            return error.what();
        }
        // Reached when the call returns normally, which includes the case where the problem was
        // merely logged.
        return "no error";
    }
};

// UI_Primary has no filter and searches the whole event, while UI_FilterB searches just the
// components its filter names. Both run the same lookups, so that each difference comes from the
// filter.
TEST_F(EventComponentsTest, AUiComponentFindsTheControllersOfItsFilterOrOfTheWholeEvent) {
    const Ref<EventState> event = EventWith({"Req_A", "Req_B", "UI_Primary", "UI_FilterB"});
    ASSERT_TRUE(event);
    const auto controllers = event->GetControllers<EventComponentUIController>();
    ASSERT_EQ(controllers.size(), 2u);
    // Controllers come in the order of the record: UI_Primary, then UI_FilterB. The two
    // required-keys components are of another type and are left out.
    const Ref<EventComponentUIController>& whole = controllers[0];
    const Ref<EventComponentUIController>& filtered = controllers[1];
    // The row's filter is the set Set_B, not a component. It is expanded through
    // EventComponentSetData, where row S1 puts Req_B in that set.
    EXPECT_EQ(filtered->Data()->FilteredComponents(), std::vector<std::string>{"Req_B"});

    Ref<EventComponentRequiredKeysController> found;
    // Without a filter the first match wins, so Req_A is found although Req_B would fit too. The
    // filtered search passes over Req_A and reaches Req_B.
    ASSERT_TRUE(whole->TryGetController(found));
    EXPECT_EQ(ComponentOf(found), "Req_A");
    ASSERT_TRUE(filtered->TryGetController(found));
    EXPECT_EQ(ComponentOf(found), "Req_B");
    // The filter also hides the UI controllers themselves, which the whole event offers.
    Ref<EventComponentUIController> ui;
    EXPECT_TRUE(whole->TryGetController(ui));
    EXPECT_FALSE(filtered->TryGetController(ui));
    // The variable still held the controller found two lines earlier, so null here shows that a
    // failed lookup clears its output.
    EXPECT_EQ(ui, nullptr);
    // GetController treats a miss as an error where TryGetController returns false. ADD_FAILURE
    // makes the test fail if nothing is raised, and an exception of another type is not caught
    // here.
    try {
        filtered->GetController<EventComponentUIController>();
        ADD_FAILURE() << "no error";
    } catch (const engine::ArgumentException& error) {
        EXPECT_THAT(error.what(), HasSubstr("EventComponentUIController.GetController() Could not find Controller of "
                                            "Type EventComponentUIController"));
    }
    EXPECT_EQ(whole->VisData(), event->PrimaryVisData());
    EXPECT_EQ(whole->EventID(), "Ev_Test");
}

/// The event menus "Menu_Primary" and "Menu_Secondary", registered with the menu manager.
class EventUIMenuTest : public MenuTest {
protected:
    // The tables are loaded before the base SetUp starts the menus. The two menu names below must
    // match MainMenuPrefabName in the UI rows, as that is how a component finds its menu.
    void SetUp() override {
        test::LoadTables(ComponentTables);
        MenuTest::SetUp();
        AddMenus(R"(/Menu_Primary: { template: "PopupFrame", EventUIMenuProbe: { use: "$popupMenu" } },
                    /Menu_Secondary: { template: "PopupFrame", EventUIMenuProbeB: { use: "$popupMenu" } })");
    }

    /// The UI component that the open event menu was given.
    Ref<EventComponentUIController> OpenedWith() {
        // Opening takes some steps to finish, so the menu on top is read after settling.
        Settle();
        const Ref<GameMenu> top = Menus()->TopMenu();
        const auto probe = Cast<EventUIMenuProbe>(top);
        // Null covers both no menu at all and a menu of another type; the tests assert the result
        // before using it.
        if (!probe) return nullptr;
        const auto controller = Cast<EventComponentUIController>(probe->MenuData());
        // The controller is taken before the menu closes. Closing and settling again leaves
        // nothing on top, so a second call can't pick up the menu of the first.
        probe->CloseMenu();
        Settle();
        return controller;
    }
};

// In the first event UI_Primary comes second, so opening it proves that the looks count for more
// than the order. The second event has no component with primary looks, and its first UI component
// is used.
TEST_F(EventUIMenuTest, ThePrimaryMenuIsThatOfThePrimaryLooksElseOfTheFirstUiComponent) {
    const Ref<EventState> both = EventComponentsTest::EventWith({"UI_Secondary", "UI_Primary"});
    EventComponentUIController::OpenPrimaryMainMenu(both);
    const Ref<EventComponentUIController> primary = OpenedWith();
    ASSERT_TRUE(primary);
    EXPECT_EQ(primary->Data()->ID(), "UI_Primary");
    EXPECT_EQ(Menus()->TopMenu(), nullptr);

    const Ref<EventState> secondary = EventComponentsTest::EventWith({"UI_Secondary", "Req_A"});
    EventComponentUIController::OpenPrimaryMainMenu(secondary);
    const Ref<EventComponentUIController> first = OpenedWith();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Data()->ID(), "UI_Secondary");
}

// This fixture registers no event menus, so the same call that opens Menu_Primary in the menu
// tests fails here after the component has been chosen.
TEST_F(EventComponentsTest, AUiComponentWithoutItsMenuRaisesAndOneWithoutUiOnlyLogs) {
    EXPECT_THAT(OpenPrimaryMainMenuError(EventWith({"UI_Secondary", "UI_Primary"})),
                HasSubstr("EventComponentUIController.OpenMenu() Event Ev_Test could not find any event menu named "
                          "Menu_Primary"));
    // Without a UI component the error is only logged.
    TakeErrors();
    EXPECT_EQ(OpenPrimaryMainMenuError(EventWith({"Req_A"})), "no error");
    // The log was emptied just before the call, so ElementsAre holds it to exactly one error.
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(HasSubstr("EventBaseMenu.OpenMenu() Event Ev_Test has no "
                                                             "EventComponentListWidgetController")));
}

TEST_F(EventComponentsTest, AnEventOfferIsACarouselCardOfTheOffersTabExceptInTheRestrictedFlavour) {
    // The flavour is global to the build configuration, so it is set explicitly instead of relying
    // on what was current. It decides whether offers are given out at all.
    Core::BuildConfig::Current().Flavour = Core::BuildFlavour::Publisher;
    const Ref<EventState> event = EventWith({"Offer_A", "Zone_A"});
    ASSERT_TRUE(event);
    const auto offers = event->GetControllers<EventComponentStoreOfferController>();
    ASSERT_EQ(offers.size(), 1u);
    const Ref<EventComponentStoreOfferController>& offer = offers[0];
    EXPECT_EQ(offer->ID(), "Offer_A");
    EXPECT_EQ(offer->GetUniqueID(), "Ev_Test");
    EXPECT_EQ(offer->ProviderName(), "event_offers");
    EXPECT_EQ(offer->PrefabName(), "Card_A");
    EXPECT_EQ(offer->GlobalDisplayPriority(), 7);
    EXPECT_EQ(offer->Type(), StoreOfferType::Normal);
    EXPECT_FALSE(offer->HasSaleData());
    // The offer ends with the event's Main, 3600 seconds after the record was made. The tolerance
    // of 5 covers the time the test itself takes.
    EXPECT_NEAR(offer->GetSecondsRemaining(), 3600.0f, 5.0f);
    // Asking for a discount is an error for an offer without sale data, so callers check
    // HasSaleData first.
    EXPECT_THROW(offer->GetDiscount(), engine::InvalidOperationException);

    const Ref<EventComponentZoneControlController> zone = event->GetController<EventComponentZoneControlController>();
    EXPECT_EQ(zone->AnalyticsCallToAction(), "go_to_zone_event");
    // The sheet has no column for starting points, so 1 is the default of the field. KeyIDs is
    // likewise derived, from the row's EventPointsID.
    EXPECT_EQ(zone->Data()->DefaultStartingPoints(), 1);
    EXPECT_EQ(zone->Data()->KeyIDs(), std::vector<std::string>{"EvKey_A"});
    EXPECT_TRUE(EventComponentZoneControlDB::IsChapterEvent("Chapter_Zones"));
    EXPECT_FALSE(EventComponentZoneControlDB::IsChapterEvent("Chapter01"));

    // The event is the one built under the other flavour. Its offer controllers vanish at once, so
    // the flavour is consulted when controllers are asked for; the zone controller stays.
    Core::BuildConfig::Current().Flavour = Core::BuildFlavour::Tavorin;
    EXPECT_TRUE(event->GetControllers<EventComponentStoreOfferController>().empty());
    EXPECT_FALSE(event->GetControllers<EventComponentZoneControlController>().empty());
}

TEST_F(EventComponentsTest, BadOfferAndUiRowsAreReportedByName) {
    // Works on a copy, so the shared tables stay as they are for the other tests.
    test::SheetTexts sheets = ComponentTables;
    sheets["StoreItemData"] = "ID\nShop_A\nShop_B";
    // Offer_1 and Offer_2 share Shop_A, the next three share Shop_B, and Offer_Lost names a store
    // item that doesn't exist.
    sheets["EventComponentStoreOfferData"] =
        "ID,StoreItemID\nOffer_1,Shop_A\nOffer_2,Shop_A\nOffer_3,Shop_B\nOffer_4,Shop_B\nOffer_5,Shop_B\n"
        "Offer_Lost,Shop_None";
    // UI_NoWidget is to be listed but names no widget. UI_Listed has both a widget and a valid
    // filter, so it must stay out of the report. UI_BadFilter has one valid filter and one
    // unknown, and the message names the second column.
    sheets["EventComponentUIData"] =
        "ID,ShowInEventList,ListWidgetPrefabName,FilteredComponent01,FilteredComponent02\n"
        "UI_NoWidget,T,,,\nUI_Listed,T,Widget,Req_A,\nUI_BadFilter,F,,Req_A,Nothing";
    const std::string report = test::ValidateTables(sheets);
    EXPECT_THAT(report, HasSubstr("Offer_Lost"));
    EXPECT_THAT(report, HasSubstr("StoreItemID 'Shop_None' does not exist in StoreItemData"));
    // One line for each store item that several offers sell, all in one report.
    EXPECT_EQ(EventComponentStoreOfferDB::Instance()->OnDataValidate(),
              "Multiple StoreOffers reference the same StoreItemData. This is not allowed. Shop_A: Offer_1,Offer_2 \n"
              "Multiple StoreOffers reference the same StoreItemData. This is not allowed. Shop_B: "
              "Offer_3,Offer_4,Offer_5 \n");
    EXPECT_THAT(report, HasSubstr("UI_NoWidget"));
    EXPECT_THAT(report, HasSubstr("ListWidgetPrefabName is empty"));
    EXPECT_THAT(report, HasSubstr("m_FilteredComponent02 Nothing doesn't reference a valid EventComponentData or "
                                  "EventComponentSetData"));
    EXPECT_THAT(report, testing::Not(HasSubstr("UI_Listed")));
}

} // namespace
