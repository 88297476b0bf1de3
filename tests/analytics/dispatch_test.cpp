/*
 * Follows events from sending to the telemetry file, through the wait for consent, the masking of
 * secrets and the shared properties. Until the age gate is answered, the director keeps events in
 * a global preference, from which a restarted director takes them up again. The manager sits above
 * it and adds the global properties, and logged exceptions and popups become events of their own.
 * The popup tests open real menus and compare the reported count, ID and duration with what was
 * done.
 */
#include <gmock/gmock.h>

#include "analytics/dispatch/analytics_director.h"
#include "analytics/events/analytics_manager.h"
#include "core/player_prefs.h"
#include "engine/base/files.h"
#include "engine/device/telemetry.h"
#include "engine/reflect/register.h"
#include "engine/storage/profile.h"
#include "network/rpc/redaction.h"
#include "support/analytics.h"
#include "support/menu_test.h"
#include "ui/popups/generic_confirm_menu.h"

/// A reported popup that opens over another.
class AnalyticsProbePopup : public PopupMenuT<NullMenuData>, public IAnalyticsGameMenu {
    QUOR_TYPE(AnalyticsProbePopup);

public:
    bool CloseOnBackgroundClicked() const override { return false; }
    std::string ID() const override { return "probe"; }
    // Fixed, so that a test can recognise this popup among the reported IDs.
    std::string UUID() const override { return "probe-opening"; }
    std::string Language() const override { return "en"; }
    std::string ActionDone() const override { return "none"; }

protected:
    void OnOpen(const Ref<NullMenuData>&) override {}
};

// Registration makes the type known by name, which the menu text in the covered-popup test relies
// on.
QUOR_REGISTER(AnalyticsProbePopup) {}

namespace {

using engine::Json;
using MasterHarnvik::Analytics::AnalyticsDirector;
using test::SentEvents;
using testing::AnyOf;
using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::PrintToString;

class DispatcherTest : public EngineTest {
protected:
    // A director takes no events before InitControllers, so the tests go through here before they
    // send.
    static Ref<AnalyticsDirector> Start() {
        AnalyticsDirector::Instance()->InitControllers(nullptr);
        return AnalyticsDirector::Instance();
    }
    // Imitates a relaunch: the director is destroyed and the profile opened again from the same
    // folder, so held events survive only if they were stored.
    static Ref<AnalyticsDirector> Restart() {
        Director::Destroy<AnalyticsDirector>();
        engine::Profile::Open(std::filesystem::path(engine::Profile::Folder()));
        return Start();
    }
    static void Send(const std::string& name, AnalyticAttributes args = {}) {
        AnalyticsDirector::Instance()->Send(name, args, true);
    }
    // The raw text of the held events, so that tests can see what was written and not just what is
    // sent later.
    static std::string Stored() { return PlayerPrefs::GetGlobalString("PreGPDRRecords"); }
};

TEST_F(DispatcherTest, EventsWaitForConsentAcrossARestartAndKeepThePropertiesOfTheirTime) {
    EXPECT_THROW(Send("too_early"), engine::InvalidOperationException);
    // Set before the first event and changed after the restart. The held event must come out with
    // "then", which shows that the properties are added when it is sent and not when it is
    // delivered.
    Start()->GameProperties["s__when"] = "then";
    Send("first", {{"i32__n", 1}, {"s__group", u'A'}});
    // Consent alone is not enough: while the gate is not passed, events go on being held.
    AnalyticsDirector::Instance()->SetAgeGatePassed({.Passed = false, .UserConsent = true});
    // An event's own value wins over a game property of the same key.
    Send("second", {{"s__when", "own"}});
    EXPECT_THAT(SentEvents(), IsEmpty());

    Restart()->GameProperties["s__when"] = "now";
    AnalyticsDirector::Instance()->SetAgeGatePassed({.Passed = true, .UserConsent = true});
    // Opening the gate sends nothing by itself. The next Send delivers the held events first and
    // its own last, which keeps them in order.
    EXPECT_THAT(SentEvents(), IsEmpty());
    Send("third");
    EXPECT_EQ(Json::Array(SentEvents()).Dump(),
              R"([{"i32__n":1,"s__group":"A","s__when":"then"},{"s__when":"own"},{"s__when":"now"}])");
    EXPECT_EQ(Stored(), R"({"m_CachedEvents":[]})");
}

TEST_F(DispatcherTest, AFailedAgeGateDropsHeldAndNewEvents) {
    const auto dispatcher = Start();
    Send("held");
    // A passed gate without consent is a final answer, unlike an open one: the held event is
    // removed from the store, and the later one is neither stored nor sent.
    dispatcher->SetAgeGatePassed({.Passed = true, .UserConsent = false});
    Send("dropped");
    EXPECT_EQ(Stored(), R"({"m_CachedEvents":[]})");
    EXPECT_THAT(SentEvents(), IsEmpty());
}

TEST_F(DispatcherTest, AnUnreadableStoreIsReportedAndReplaced) {
    // Valid JSON of the wrong shape: the arguments are a number where a set of attributes is
    // expected.
    PlayerPrefs::SetGlobalString("PreGPDRRecords", R"({"m_CachedEvents":[{"m_Name":"a","m_Args":7}]})");
    Start();
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("Failed to deserialize json")));
    Send("next");
    // The count of 1 is the new event alone, so the unreadable record was not carried along.
    EXPECT_EQ(Json::Parse(Stored()).At("m_CachedEvents").Size(), 1u);
}

TEST_F(DispatcherTest, SecretsAreMaskedButTheGameSessionAndATokensDigestAreNot) {
    // Two kinds of masking are tested. This value has to be found inside free text, because no key
    // marks it, while the password, the receipt and the purchase tokens are known by their keys in
    // the JSON texts below.
    RPC::RememberSecret("quoted-secret");
    const auto dispatcher = Start();
    // A purchase request carries the store's receipt, and a platform may name its purchase token.
    const AnalyticAttributes args{
        {"s__request", R"({"password":"open-sesame"})"},
        {"s__error", "bad key quoted-secret"},
        {"s__function_parameter", R"({"store_item_id":"Shop_Gems_Large","receipt":"receipt-body.sig"})"},
        {"s__platform", R"({"purchaseToken":"token-body-1","purchase_token":"token-body-2"})"},
        {"s__game_session_id", "game-session-1"},
        {"s__Purchase_Token", "digest-of-token"}};
    Send("held", args);
    // Taken before the gate opens, because delivery empties the store. The stored text, the events
    // file and the log are then searched together.
    std::string everything = Stored();
    dispatcher->SetAgeGatePassed({.Passed = true, .UserConsent = true});
    Send("sent", args);
    everything += engine::ReadTextFile(engine::Telemetry::EventsFile()) + PrintToString(TakeInfos());
    EXPECT_THAT(everything, Not(AnyOf(HasSubstr("open-sesame"), HasSubstr("quoted-secret"), HasSubstr("receipt-body"),
                                      HasSubstr("token-body"))));
    const Json sent = SentEvents("sent").at(0);
    EXPECT_EQ(sent.At("s__game_session_id"), "game-session-1");
    // This attribute's own name resembles a masked key, yet its digest must arrive unchanged.
    EXPECT_EQ(sent.At("s__Purchase_Token"), "digest-of-token");
    // Masking takes out single values, so the rest of the same JSON text stays readable.
    EXPECT_THAT(sent.At("s__function_parameter").AsString(), HasSubstr("Shop_Gems_Large"));
}

using AnalyticsManagerTest = EngineTest;

TEST_F(AnalyticsManagerTest, EveryEventCarriesTheGlobalPropertiesAndAnIdentityOfItsOwn) {
    test::StartAnalytics();
    AnalyticsManager::Instance()->SendEvent("one");
    AnalyticsManager::Instance()->SendEvent("narrative_scene_started");
    const auto events = SentEvents();
    ASSERT_EQ(events.size(), 2u);
    // Counts the attributes of an event that adds none of its own, so a property added to or
    // removed from the global ones changes this number.
    EXPECT_EQ(events[0].Size(), 35u);
    EXPECT_EQ(events[0].At("s__Name"), "one");
    EXPECT_EQ(events[0].At("i32__player_level"), 0);
    EXPECT_EQ(events[0].At("s__install_uuid"), PlayerPrefs::GetString("InstallUUID"));
    EXPECT_NE(events[0].At("s__UUID"), events[1].At("s__UUID"));
    EXPECT_FALSE(events[1].Find("b__tester_account"));
}

TEST_F(AnalyticsManagerTest, OnlyLoggedExceptionsAreReportedAlsoWhileTheLogIsOff) {
    test::StartAnalytics();
    engine::Log::SetEnabled(false);
    engine::Log::Error("plain");
    engine::Log::Exception(engine::IOException("disk"));
    // Both calls are still recorded with the log off, but only the exception becomes an event.
    EXPECT_EQ(TakeErrors().size(), 2u);
    ASSERT_EQ(SentEvents().size(), 1u);
    EXPECT_EQ(SentEvents("exception_reported").at(0).At("s__Exc_Error_Message"), "IOException: disk");
}

using PopupAnalyticsTest = MenuTest;

TEST_F(PopupAnalyticsTest, APopupIsReportedWithItsCountItsDurationAndItsOwnAttributes) {
    test::StartAnalytics();
    for (int opening = 1; opening <= 2; ++opening) {
        const auto data = New<ConfirmationData>();
        data->PopupType = PopupMenuType::Permissions;
        data->CustomAttributes()["s__extra"] = "mine";
        // A custom attribute may add a key but not replace one of the popup's own, so the data's
        // GUID must win below.
        data->CustomAttributes()["s__pp_uuid"] = "not mine to set";
        Menus()->OpenMenu<GenericConfirmMenu>(data);
        StepFor(2);
        Menus()->CloseMenu<GenericConfirmMenu>();
        Settle();
        // The list grows by one with each closing, so the newest event is at opening - 1, and at()
        // throws if it is missing.
        const Json closed = SentEvents("popup_closed").at(opening - 1);
        EXPECT_EQ(closed.At("i32__pp_id_number"), opening);
        EXPECT_EQ(closed.At("s__extra"), "mine");
        EXPECT_EQ(closed.At("s__pp_uuid"), data->GUID);
        // The two seconds that were stepped plus some time for opening and closing: from 1.90 to
        // 2.60 passes.
        EXPECT_NEAR(closed.At("f__pp_duration").AsDouble(), 2.25, 0.35);
    }
    EXPECT_EQ(SentEvents("popup_displayed").size(), 2u);
}

TEST_F(PopupAnalyticsTest, APopupCoveredByAnotherIsReportedOnceForItsWholeStay) {
    test::StartAnalytics();
    AddMenus(R"(/Probe: { template: "PopupFrame", AnalyticsProbePopup: { use: "$popupMenu" } })");
    const auto data = New<ConfirmationData>();
    data->PopupType = PopupMenuType::Permissions;
    Menus()->OpenMenu<GenericConfirmMenu>(data);
    StepFor(1);
    Menus()->OpenMenu<AnalyticsProbePopup>();
    StepFor(1);
    Menus()->CloseMenu<AnalyticsProbePopup>();
    Settle();
    StepFor(1);
    Menus()->CloseMenu<GenericConfirmMenu>();
    Settle();

    std::vector<std::string> displayed;
    for (const Json& event : SentEvents("popup_displayed")) displayed.push_back(event.At("s__pp_uuid").AsString());
    // One event for each opening. Uncovering the first popup again must not report it a second
    // time.
    EXPECT_THAT(displayed, testing::ElementsAre(data->GUID, "probe-opening"));
    const std::vector<Json> closed = SentEvents("popup_closed");
    ASSERT_EQ(closed.size(), 2u);
    // The probe closed first, so the popup beneath it is the second entry.
    EXPECT_EQ(closed[1].At("s__pp_uuid"), data->GUID);
    EXPECT_EQ(closed[1].At("i32__pp_id_number"), 1);
    // From its opening, under the other popup too, to its close.
    EXPECT_GT(closed[1].At("f__pp_duration").AsDouble(), 3.0);

    // Opened again, it is a new opening.
    Menus()->OpenMenu<AnalyticsProbePopup>();
    Settle();
    // Two from before and one for the new opening, although the probe's UUID is the same both
    // times.
    EXPECT_EQ(SentEvents("popup_displayed").size(), 3u);
}

} // namespace
