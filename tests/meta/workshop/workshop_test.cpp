/*
 * Runs the workshop's manager and menu in the hub against a scripted server and checks cycle
 * times, refetching, collecting, markers and the texts shown. Serve only changes what the server
 * will say; Fetch makes the device ask for it, and OpenMenu shows the result. Reply answers from
 * m_Info and m_Claim, which the tests write under the same mutex. SetUp has to log in, load the
 * content and scenes and install the handler before a test can use any of this.
 */
#include <atomic>
#include <mutex>

#include "account/account_inventory.h"
#include "account/account_property_data.h"
#include "account/prefs/account_battle_stats.h"
#include "account/prefs/account_prefs.h"
#include "core/localization/loc_util.h"
#include "core/states/game_state_message.h"
#include "core/time/chrono.h"
#include "core/time/time_scale_manager.h"
#include "engine/text/language_source.h"
#include "engine/ui/graphics/text.h"
#include "fx/filters/graphic_filter.h"
#include "items/inventory_transaction.h"
#include "items/rewards/reward_sequence_menu.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "liveops/challenges/challenge_condition_data.h"
#include "liveops/features/feature_manager.h"
#include "meta/workshop/workshop_commands.h"
#include "meta/workshop/workshop_manager.h"
#include "meta/workshop/workshop_menu.h"
#include "meta/workshop/workshop_message.h"
#include "meta/workshop/workshop_widgets.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/pixels.h"
#include "support/ui.h"
#include "ui/menus/menu_manager.h"
#include "ui/tooltips/tooltip_overlay_menu.h"

namespace {

using engine::Json;

// Nodes of the same name that are hidden, themselves or through a parent, are passed over. The
// result is null when none is shown, so it also serves as a check of visibility.
Ref<engine::SceneObject> FindShown(const Ref<engine::Component>& root, std::string_view name) {
    for (const auto& node : root->GetComponentsInChildren<engine::Transform>()) {
        if (node->Name() == name && node->GetSceneObject()->ActiveInHierarchy()) return node->GetSceneObject();
    }
    return nullptr;
}

/// The hub with a workshop that a scripted server runs: it answers each workshop command from the info it is given.
class WorkshopTest : public AccountTest {
protected:
    // The handler is installed after the login because it answers commands it does not know with
    // an empty payload. It is in place before the main menu state is announced, so workshop
    // requests that follow are answered from m_Info.
    void SetUp() override {
        test::LoadAccountTables({{"WorkshopStatusData", "ID,Speed\nOnline,0.5\nTwo,2\nOne,1\nHalf,1.5\nZero,0"},
                                 {"WorkshopLevelData", "ID,BaseCycleTime\n1,3600"}});
        LogIn(test::MakeLogin({{"FtTk_Workshop", 1}, {"Key_Tutorial_Intro", 1}}));
        test::StartContent();
        ASSERT_TRUE(StepUntil([] { return GraphicFilter::Instance()->IsLoadingDone(); }));
        engine::SceneObject::Create("TimeScale")->AddComponent<Core::TimeScaleManager>();
        LocUtil::UpdateSources(test::LoadStarterAsset<engine::LanguageSource>("BuiltinTexts"));
        LocUtil::UpdateSources(test::LoadStarterAsset<engine::LanguageSource>("Texts"));
        test::LoadStarterScene("Menus");
        test::LoadStarterScene("Menu_MainMenu");
        m_Server.SetHandler([this](const ScriptedServer::Request& request) { return Reply(request); });
        FeatureManager::Instance();
        GameStateMessage::Route(GameStateMessage::Type::OnStateChangeStart,
                                New<GameStateMessage::StateChange>(GameState::MainMenu, GameState::Login, nullptr));
        Step();
    }

    // The lock is held while the stored text is copied into the answer, so a test that changes it
    // meanwhile cannot leave a mixed reply. Parsing needs no lock, as it touches the request
    // alone.
    ScriptedServer::Reply Reply(const ScriptedServer::Request& request) {
        const std::string command = Json::Parse(request.Body).At("cmd").AsString();
        std::lock_guard lock(m_Mutex);
        if (command == "workshop.get_info") {
            ++m_InfoRequests;
            return {Concat(R"({"payload":{"workshop_info":)", m_Info, "}}")};
        }
        if (command == "workshop.get_probability") {
            return {R"({"payload":{"workshop_probability":{"Weapon":"12.5","Ring":"87.5"}}})"};
        }
        if (command == "workshop.claim") return {m_Claim};
        return {R"({"payload":{}})"};
    }

    /// What the server says from now on.
    void Serve(std::string_view statuses, int64_t secondsLeft, std::string_view items = "{}", int level = 1,
               int cycle = 1, std::string_view reward = "Iron") {
        // The statuses and items are inserted as raw JSON, so callers pass whole objects. The time
        // of the next item is absolute: a negative number of seconds puts it in the past and makes
        // the cycle an ended one. Doubled braces in the format stand for single ones.
        std::lock_guard lock(m_Mutex);
        m_Info = Format(R"({{"reward_id":"{5}","status_list":{0},"current_cycle":{1},"next_item_ts":{2},)"
                        R"("next_item_id":"Material_Iron","current_item_ids":{3},"level":{4}}})",
                        statuses, cycle, Chrono::UtcNowTimestamp() + secondsLeft, items, level, reward);
    }
    // Settles before it returns, so callers can read the new state from the manager straight away.
    void Fetch() {
        WorkshopManager::Instance()->GetServerInfo();
        Settle();
    }
    // The steps give the menu time to open before a test looks for its nodes or taps them.
    static Ref<WorkshopMenu> OpenMenu() {
        const auto menu = Cast<WorkshopMenu>(MenuManager::Instance()->OpenMenu<WorkshopMenu>());
        StepFor(0.6f);
        return menu;
    }

    std::mutex m_Mutex;
    std::string m_Info;
    std::string m_Claim;
    // Atomic because tests read it without taking the mutex that Reply holds when it counts.
    std::atomic<int> m_InfoRequests = 0;
};

TEST_F(WorkshopTest, TheCycleTimeMultipliesTheOtherStatusesTheOnlineOnesAndTheBase) {
    // Speeds are added up within the online statuses and within the others, and the two sums
    // multiply the base of 3600. Two online ones give 0.5 + 0.5 = 1, so 3600 again; Two and One
    // give 2 + 1 = 3, so 10800; Online with Half gives 0.5 * 1.5 = 0.75, so 2700. A group that is
    // empty, adds up to 0 or has no known status counts as 1.
    const std::pair<const char*, float> cases[] = {
        {"{}", 3600},
        {R"({"a":"Online"})", 1800},
        {R"({"a":"Online","b":"Online"})", 3600},
        {R"({"a":"Two","b":"One"})", 3 * 3600},
        {R"({"a":"Online","b":"Half"})", 2700},
        {R"({"a":"Zero"})", 3600},
        {R"({"a":"Missing"})", 3600},
    };
    for (const auto& [statuses, seconds] : cases) {
        Serve(statuses, 900);
        Fetch();
        EXPECT_FLOAT_EQ(WorkshopManager::Instance()->GetCycleTime(), seconds) << statuses;
    }
    // The last case has a cycle of 3600 seconds with 900 left, so (3600 - 900) / 3600 = 0.75 is
    // done. The tolerance allows for the clock moving on since Serve.
    EXPECT_NEAR(WorkshopManager::Instance()->GetCurrentCycleProgressPercent(), 0.75f, 0.01f);

    // A level that the table lacks has no cycle time, and the bar stands at 0 rather than at a value not finite.
    Serve("{}", 900, "{}", 7);
    Fetch();
    // A cycle time of 0 must not be used as a divisor, which is why the progress is checked beside
    // it. The list of errors below is exact: the missing row is reported once although both values
    // are asked for.
    EXPECT_EQ(WorkshopManager::Instance()->GetCycleTime(), 0);
    EXPECT_EQ(WorkshopManager::Instance()->GetCurrentCycleProgressPercent(), 0);
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("WorkshopLevelData has no row '7' (column ID)")));
}

TEST_F(WorkshopTest, TheGearTypeIsTheSlotOfTheGroupsCommonGear) {
    Serve("{}", 600);
    Fetch();
    const auto menu = OpenMenu();
    // Iron is no group of gear, so there is no slot to name. The menu stays open through the next
    // fetch, so the checks after it also show that it follows new information.
    EXPECT_EQ(menu->GearType(), "na");
    Serve("{}", 600, "{}", 1, 1, "Rng_Band");
    Fetch();
    EXPECT_EQ(menu->GearType(), "Ring");
    EXPECT_EQ(menu->GearID(), "Rng_Band");
}

TEST_F(WorkshopTest, CyclesComeInSetsOfSix) {
    // Cycles are numbered from 1, so the last of a set is a multiple of six: 6 is still set 1,
    // cycle 6, and 7 starts set 2 at cycle 1.
    const std::tuple<int, int, int> cases[] = {{1, 1, 1}, {6, 1, 6}, {7, 2, 1}, {12, 2, 6}};
    for (const auto& [number, set, cycle] : cases) {
        WorkshopInfo info;
        info.current_cycle = number;
        EXPECT_EQ(WorkshopManager::SetOf(&info), set) << number;
        EXPECT_EQ(WorkshopManager::CycleOf(&info), cycle) << number;
    }
    // Without information both give -1, which no real cycle yields.
    EXPECT_EQ(WorkshopManager::SetOf(nullptr), -1);
    EXPECT_EQ(WorkshopManager::CycleOf(nullptr), -1);
}

TEST_F(WorkshopTest, AnEndedCycleAsksForTheNewStateOnceAndThenBacksOff) {
    // The back-off is counted in stepped seconds, which stand still while the server answers.
    AwaitAnswers();
    // The cycle ends two seconds from now, so it runs out in the stepped time below.
    Serve(R"({"a":"Online"})", 2);
    Fetch();
    OpenMenu();
    // Taken after the first fetch and the opening of the menu, so only the requests that follow
    // the end of the cycle are counted.
    const int before = m_InfoRequests;
    // The server has not moved on: its cycle stays ended for the next 20 seconds.
    Serve(R"({"a":"Online"})", -1);
    StepFor(20);
    Settle();
    // Once for the completion, then after 2, 4 and 8 seconds; never once a second.
    EXPECT_EQ(m_InfoRequests - before, 4);

    // The server moves to cycle 2 with 600 seconds left. The first 20 seconds let a waiting retry
    // find that out; the second 20 must then pass without a request.
    Serve(R"({"a":"Online"})", 600, "{}", 1, 2);
    StepFor(20);
    Settle();
    const int moved = m_InfoRequests;
    StepFor(20);
    EXPECT_EQ(m_InfoRequests, moved);
    EXPECT_EQ(WorkshopManager::Instance()->WorkshopInfo()->current_cycle, 2);
}

TEST_F(WorkshopTest, ACollectionAddsTheItemsTagsThemAndRenewsTheIdentifier) {
    Serve(R"({"a":"Online"})", 600, R"({"Material_Iron":2})");
    Fetch();
    const auto menu = OpenMenu();
    EXPECT_TRUE(Breadcrumb::IsBreadcrumbAvailable(WorkshopManager::WorkshopMenuBreadcrumbID));
    // The identifier stays the same from call to call until a collection uses it. It is kept here
    // to be compared with the one in the transaction.
    const std::string uuid = WorkshopManager::GetUUID();
    EXPECT_EQ(WorkshopManager::GetUUID(), uuid);
    Ref<InventoryTransaction> collected;
    // Holds on to the last inventory transaction, so its source and analytics can be checked when
    // the collection is over.
    auto keep = Bind(menu, [&collected](const Ref<InventoryTransaction>& transaction) { collected = transaction; });
    AccountMessage::RegisterAction(AccountMessage::Type::InventoryUpdated, keep);
    // A challenge counts what the collection brought, as the menu still shows it.
    int32_t counted = -1;
    // The condition is evaluated inside the message, with the menu as its context, because the
    // collected items are read from what the menu shows at that moment. The start value of -1
    // tells a handler that never ran from one that counted 0.
    auto count = Bind(menu, [&counted](const Ref<WorkshopMenu>& collecting) {
        ChallengeConditionDB::Get("Cond_WorkshopCollect")
            ->IsMet(nullptr, AccountPropertyData::WorkshopCollect(), collecting, counted);
    });
    WorkshopMessage::RegisterAction(WorkshopMessage::Type::Collected, count);
    const int iron = QuorAccount::Inventory()->GetKeyQuantity("Material_Iron");
    {
        // The claim's answer brings the rewards and also a new workshop state whose item list is
        // empty, which is what clears the marker at the end.
        std::lock_guard lock(m_Mutex);
        m_Claim = Concat(R"({"payload":{"rewards":{"items":{"Material_Iron":2}},"workshop_info":)",
                         R"({"reward_id":"Iron","status_list":{"a":"Online"},"current_cycle":1,"next_item_ts":)",
                         Chrono::UtcNowTimestamp() + 600,
                         R"(,"next_item_id":"Material_Iron","current_item_ids":{},"level":1}}})");
    }

    // The first steps let the tap take effect, Settle lets the answer arrive, and the last steps
    // let the reward menu open.
    test::Tap(FindShown(menu, "Collect"));
    StepFor(0.6f);
    Settle();
    StepFor(0.6f);
    // Both handlers refer to locals, and a failed ASSERT below returns at once, so they are
    // removed before the checks.
    AccountMessage::DeregisterAction(AccountMessage::Type::InventoryUpdated, keep);
    WorkshopMessage::DeregisterAction(WorkshopMessage::Type::Collected, count);
    EXPECT_EQ(counted, 2);
    EXPECT_EQ(QuorAccount::Inventory()->GetKeyQuantity("Material_Iron"), iron + 2);
    ASSERT_TRUE(collected);
    EXPECT_EQ(collected->SourceOrDispenserID, "Workshop_Collect");
    // The transaction carries the identifier from before the collection, while the next one asked
    // for is already new, so two collections never share one.
    EXPECT_EQ(collected->ResourceAnalyticsContext->UUID(), uuid);
    EXPECT_NE(WorkshopManager::GetUUID(), uuid);
    EXPECT_EQ(AccountBattleStats::GetFloat("WorkshopCollect"), 1);
    EXPECT_TRUE(MenuManager::Instance()->IsMenuOpen<RewardSequenceMenu>());
    EXPECT_FALSE(Breadcrumb::IsBreadcrumbAvailable(WorkshopManager::WorkshopMenuBreadcrumbID));
}

TEST_F(WorkshopTest, TheRewardsConditionRefusesAnotherContextOnce) {
    int32_t delta = -1;
    // The condition expects the menu as its context and is given a plain number instead.
    const auto condition = ChallengeConditionDB::Get("Cond_WorkshopCollect");
    const auto other = New<AccountPropertyContext<int>>(3);
    EXPECT_FALSE(condition->IsMet(nullptr, AccountPropertyData::WorkshopCollect(), other, delta));
    EXPECT_FALSE(condition->IsMet(nullptr, AccountPropertyData::WorkshopCollect(), other, delta));
    // The refusal writes 0 over the -1, so a caller does not read a stale count. Two refusals
    // leave a single error in the list below.
    EXPECT_EQ(delta, 0);
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("expected WorkshopMenu")));
}

TEST_F(WorkshopTest, UnlockingTheWorkshopMarksItNew) {
    // Called for its effect: the manager has to exist before the message is routed, or nothing
    // would be there to set the marker.
    WorkshopManager::Instance();
    FeatureMessage::Route(FeatureMessage::Type::ChangeFeatureStatus,
                          New<FeatureMessageData>("FtTk_Workshop", FeatureTokenData::FeatureStatus::Unlocked));
    EXPECT_TRUE(Breadcrumb::IsBreadcrumbNew(WorkshopManager::WorkshopMenuBreadcrumbID));
}

TEST_F(WorkshopTest, WithNothingMadeTheCollectButtonOnlySaysSo) {
    Serve(R"({"a":"Online"})", 600);
    Fetch();
    const auto menu = OpenMenu();
    EXPECT_TRUE(FindShown(menu, "Empty"));
    test::Tap(FindShown(menu, "Collect"));
    StepFor(0.6f);
    Settle();
    EXPECT_TRUE(MenuManager::Instance()->IsMenuOpen<TooltipOverlayMenu>());
    // Goes through the bodies of the requests to see that no claim was sent: with nothing to
    // collect, the tap ends in a tooltip on the device.
    for (const auto& body : Bodies()) EXPECT_THAT(body, testing::Not(testing::HasSubstr("workshop.claim")));
}

TEST_F(WorkshopTest, TheCardsOfANewCycleOpenOnceAndTheTimerReadsTheLastMinuteAsOne) {
    // 3690 seconds are 1 hour, 1 minute and 30 seconds. The timer leaves out the seconds beside
    // hours, and the spare 30 keep the text steady while the test steps.
    Serve(R"({"a":"Online","b":"Two"})", 3690);
    Fetch();
    EXPECT_FALSE(AccountPrefs::DidSeeWorkshopLogin());
    const auto menu = OpenMenu();
    EXPECT_TRUE(AccountPrefs::DidSeeWorkshopLogin());
    EXPECT_EQ(FindShown(menu, "Timer")->GetComponent<engine::Text>()->GetText(), "1h 1m");
    test::SaveScreenshot("workshop_menu");

    // The same cycle again leaves the flag alone; a new one clears it.
    Fetch();
    EXPECT_TRUE(AccountPrefs::DidSeeWorkshopLogin());
    // The cycle number goes from 1 to 2, which counts as new. The flag is read once before the
    // steps, when it has just been cleared, and once after, when the open menu has shown the new
    // cards and set it again.
    Serve(R"({"a":"Online"})", 45, "{}", 1, 2);
    WorkshopManager::Instance()->GetServerInfo();
    Settle();
    EXPECT_FALSE(AccountPrefs::DidSeeWorkshopLogin());
    StepFor(0.5f);
    EXPECT_TRUE(AccountPrefs::DidSeeWorkshopLogin());
    // Anything under a minute is raised to a full one, so 45 seconds read as 1 minute; 61 seconds
    // keep their remainder of 1.
    EXPECT_EQ(WorkshopMenu::SecondsToTimerTextData(45), TimerTextData{.Minutes = 1});
    EXPECT_EQ(WorkshopMenu::SecondsToTimerTextData(61), (TimerTextData{.Minutes = 1, .Seconds = 1}));
}

TEST_F(WorkshopTest, TheOddsPanelListsEachGearTypeWithItsPercentage) {
    Serve("{}", 600);
    Fetch();
    const auto menu = OpenMenu();
    // The odds come from the server's answer to workshop.get_probability, so the panel needs the
    // steps and the settling before its texts are read.
    test::Tap(FindShown(menu, "Odds"));
    StepFor(0.6f);
    Settle();
    std::vector<std::string> chances;
    for (const auto& text : menu->GearSelectionInfoPopup()->GetComponentsInChildren<engine::Text>()) {
        // Hidden nodes are left out, so the list holds just the rows that the player sees.
        if (text->GetSceneObject()->ActiveInHierarchy() && text->GetSceneObject()->Name() == "Chance")
            chances.push_back(text->GetText());
    }
    // The rows follow the order of the server's answer, and each number is shown as it was sent
    // with a percent sign added.
    EXPECT_EQ(chances, (std::vector<std::string>{"12.5%", "87.5%"}));
    test::SaveScreenshot("workshop_odds");
}

} // namespace
