/*
 * Covers what the game shows or schedules outside play: local notifications, pushes that open
 * menus, the permission prompt and the request for a store review. Time is simulated by setting
 * the engine's UTC clock, so rules that span days run at once. NotificationTest uses the manager
 * with a tiny scheduler of its own, while PlatformPromptTest adds an account, store records and
 * the hub for the game's real rules. Focus and quit events trigger scheduling, and the platform's
 * notification center is then read back as short texts.
 */
#include "account/account_message.h"
#include "account/account_progress.h"
#include "analytics/telemetry/session_analytics.h"
#include "app/startup/game_start.h"
#include "app/states/game_state_manager.h"
#include "app/states/game_state_transition.h"
#include "core/build_config.h"
#include "core/player_prefs.h"
#include "core/stored_date.h"
#include "core/time/chrono.h"
#include "engine/device/notification_services.h"
#include "engine/device/phone_services.h"
#include "engine/reflect/register.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "hub/main_hub_menu.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_source_data.h"
#include "platform/consent/permissions_menu.h"
#include "platform/notifications/notification_permission.h"
#include "platform/notifications/quor_notification_scheduler.h"
#include "platform/notifications/quor_push_notifications.h"
#include "platform/review/rate_app_manager.h"
#include "platform/review/rate_my_app_popup.h"
#include "store/purchases/account_store.h"
#include "store/purchases/store_message.h"
#include "store/tables/store_item_data.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/menu_test.h"
#include "support/parked_state.h"
#include "ui/popups/more_to_come_popup.h"

#include <gmock/gmock.h>

namespace {

using namespace std::chrono_literals;
using engine::Application;
using engine::NotificationCenter;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

void Advance(std::chrono::seconds time) {
    engine::Time::SetUtcNow(engine::Time::UtcNow() + time);
}

/// Moves the clock on to that local time of day, whatever the machine's zone.
void SetLocalTime(std::chrono::minutes time) {
    // The wait is the rest of today plus the wanted time, so the clock lands on the next local day
    // and never moves back. At 15:00, a call with 10h waits 34 - 15 = 19 hours.
    const TimeSpan wait = TimeSpan(time + 24h) - DeviceLocalNow().TimeOfDay();
    engine::Time::SetUtcNow(engine::Time::UtcNow() + wait.ToChrono());
}

/// "id@minutes" for each notification that the platform holds.
std::vector<std::string> Scheduled() {
    std::vector<std::string> texts;
    // Fire times are local, so they are compared with the device's local time. Rounding to whole
    // minutes hides the moments that pass between scheduling and reading.
    for (const auto& [number, sent] : NotificationCenter::Current()->Scheduled)
        texts.push_back(Concat(sent.IntentData, "@", std::lround((sent.FireTime - DeviceLocalNow()).TotalMinutes())));
    return texts;
}

/// Asks for one more notification each time, as the game's scheduler does.
class HourlyScheduler : public BaseScheduler {
public:
    void ScheduleAll() override {
        // The run number goes into both the id and the delay: the first run queues n1 at 60
        // minutes, the second n2 at 120. A test can therefore tell from one entry how often the
        // scheduler ran.
        ++m_Runs;
        Notification wish{.m_Id = Concat("n", m_Runs), .m_Delay = 3600.0 * m_Runs};
        NotificationManager::Instance()->QueueNotification(wish, true);
    }

private:
    int m_Runs = 0;
};

} // namespace

// Names from an unnamed namespace stay visible in the rest of the same source file, which is why
// the registration can stand outside it.
QUOR_REGISTER(HourlyScheduler) {}

namespace {

class NotificationTest : public EngineTest {
protected:
    NotificationTest() {
        // Set before Init and well away from the quiet hours, so that delays of an hour or two are
        // not shifted in tests that are about something else.
        SetLocalTime(10h);
        // The cases below show what the numbers do: 23 and 6 bound the quiet hours, and 15 is the
        // smallest gap in minutes between two queued notifications.
        m_Manager->Init(Color::Blue, 23, 6, 15, "", "",
                        engine::SceneObject::Create("Scheduler")->AddComponent<HourlyScheduler>(), true);
    }

    const Ref<NotificationManager> m_Manager = NotificationManager::Instance();
};

// The quiet time includes 23:00 and excludes 6:00. A delay that ends inside it grows by whole
// hours until it is out, so the minutes are kept: 4:00 plus 40 minutes is 4:40, which becomes 6:40
// and not 6:00. Just outside, nothing changes: 20:00 plus 179 minutes is 22:59.
TEST_F(NotificationTest, QuietHoursAddWholeHours) {
    const struct {
        std::chrono::minutes Now, Delay, Expected;
    } cases[] = {
        {20h, 4h, 10h},          {20h, 1h, 1h},       {1h + 30min, 30min, 4h + 30min},
        {20h, 179min, 179min},   {20h, 3h, 10h},      {23h, 10min, 7h + 10min},
        {4h, 40min, 2h + 40min}, {5h, 59min, 119min}, {5h, 1h, 1h},
        {22h, 50h, 56h},
    };
    for (const auto& row : cases) {
        SetLocalTime(row.Now);
        // The table is in minutes, but CheckRestrictedTime takes and returns seconds, hence the
        // factor of 60 on both sides.
        EXPECT_EQ(m_Manager->CheckRestrictedTime(row.Delay.count() * 60.0), row.Expected.count() * 60.0)
            << row.Now.count() << " + " << row.Delay.count();
    }
}

// Two entries collide when they are less than 900 seconds apart; 2700, 3600 and 4500 fit side by
// side. A movable newcomer that does not outrank the entry goes 900 seconds behind it, as 3000
// does behind 3600 to reach 4500, and a fixed one is dropped. A movable entry that is outranked
// moves 900 seconds on from its own time and loses one priority: 3600/1 becomes 4500/0.
TEST_F(NotificationTest, CollisionsAreSettledByPriority) {
    constexpr bool Moves = true;
    constexpr bool Fixed = false;
    struct Wish {
        double Delay;
        int Priority;
        bool Reschedulable;
    };
    // The wishes are named a, b, c; the queue is written as name, delay and priority.
    const struct {
        // Wishes are queued in this order, and the order matters, because a later wish is checked
        // against the entries already there. A move can cause the next collision: 3500 goes behind
        // 3600 to 4500, meets the entry at 4500 and ends at 5400.
        std::vector<Wish> Wishes;
        // A name that is absent here was dropped. Delays of zero or less are never queued, so the
        // last case leaves an empty text.
        std::string Queue;
    } cases[] = {
        {{{3600, 2, Fixed}, {3000, 1, Moves}}, "a3600/2 b4500/1 "},
        {{{3600, 2, Moves}, {3000, 2, Moves}}, "a3600/2 b4500/2 "},
        {{{3600, 2, Fixed}, {3000, 1, Fixed}}, "a3600/2 "},
        {{{3600, 2, Fixed}, {2700, 1, Fixed}, {4500, 1, Fixed}}, "a3600/2 b2700/1 c4500/1 "},
        {{{3600, 1, Moves}, {3500, 2, Fixed}}, "a4500/0 b3500/2 "},
        {{{3600, 1, Fixed}, {3500, 2, Moves}}, "a3600/1 "},
        {{{3600, 2, Fixed}, {4500, 2, Fixed}, {3500, 1, Moves}}, "a3600/2 b4500/2 c5400/1 "},
        {{{3600, 1, Moves}, {4600, 0, Fixed}, {3500, 2, Moves}}, "b4600/0 c3500/2 "},
        // The nested check changes the queue under the outer one.
        {{{3600, 3, Fixed}, {4600, 1, Moves}, {3500, 2, Moves}}, "a3600/3 b5500/0 c4500/2 "},
        // A wish that the nested check drops stays dropped, though an entry is due within the gap from now.
        {{{3600, 3, Fixed}, {4600, 1, Fixed}, {60, 3, Fixed}, {3500, 2, Moves}}, "a3600/3 b4600/1 c60/3 "},
        {{{0, 1, Moves}, {-5, 1, Moves}}, ""},
    };
    for (const auto& row : cases) {
        // Clears the queue of the previous case, whose entries would otherwise collide with this
        // one's.
        m_Manager->CancelAllNotifications();
        char name = 'a';
        for (const Wish& wish : row.Wishes) {
            Notification notification{.m_Id = std::string(1, name++),
                                      .m_Delay = wish.Delay,
                                      .m_Priority = wish.Priority,
                                      .m_Reschedulable = wish.Reschedulable};
            m_Manager->QueueNotification(notification, true);
        }
        std::string queue;
        // The entries come out by name and not by time: a at 4500 is written before b at 3500.
        for (const auto& [id, entry] : m_Manager->QueuedNotifications())
            queue += Concat(id, entry->delay, "/", entry->priority, " ");
        EXPECT_EQ(queue, row.Queue);
    }
}

// Losing focus runs the scheduler and regaining it removes what was scheduled. The entry must name
// a channel that was registered, so both ids are compared with the same text.
TEST_F(NotificationTest, EachAbsenceSchedulesOnceOnTheRegisteredChannel) {
    Application::NotifyFocus(false);
    EXPECT_THAT(Scheduled(), ElementsAre("n1@60"));
    const auto center = NotificationCenter::Current();
    EXPECT_EQ(center->Channels.at(0).Id, "DefaultChannel");
    EXPECT_EQ(center->Scheduled.at(0).second.ChannelId, "DefaultChannel");

    Application::NotifyFocus(true);
    EXPECT_THAT(Scheduled(), IsEmpty());
    Application::NotifyFocus(false);
    // Quitting after the focus is already lost belongs to the same absence. A second run would
    // show n3 here instead of n2.
    Application::NotifyQuit();
    EXPECT_THAT(Scheduled(), ElementsAre("n2@120"));
}

TEST_F(NotificationTest, QuittingInTheForegroundSchedules) {
    // The reverse order: the quit does the scheduling, and the loss of focus that follows must not
    // run the scheduler again.
    Application::NotifyQuit();
    Application::NotifyFocus(false);
    EXPECT_THAT(Scheduled(), ElementsAre("n1@60"));
}

// The key prefix stands for the profile. A channel with no stored choice counts as on, and so does
// one whose stored JSON cannot be parsed. Switching back and forth shows that the state is taken
// from the current prefix and not remembered from the one before.
TEST_F(NotificationTest, ChannelChoicesBelongToTheProfile) {
    m_Manager->SetChannelState("Dash", false);
    EXPECT_EQ(PlayerPrefs::GetString(NotificationManager::PLAYERPREFS), R"({"Dash":false})");
    PlayerPrefs::SetKeyPrefix("other");
    EXPECT_TRUE(m_Manager->GetChannelState("Dash"));
    PlayerPrefs::SetString(NotificationManager::PLAYERPREFS, "[damaged");
    PlayerPrefs::ClearKeyPrefix();
    EXPECT_FALSE(m_Manager->GetChannelState("Dash"));
    PlayerPrefs::SetKeyPrefix("other");
    EXPECT_TRUE(m_Manager->GetChannelState("Dash"));
}

/// Counts how often the store is asked for its prompt.
class CountingReview : public engine::StoreReview {
public:
    Ref<Operation> RequestReviewFlow() override {
        ++Requests;
        return m_Store->RequestReviewFlow();
    }
    Ref<Operation> LaunchReviewFlow(const Operation& request) override { return m_Store->LaunchReviewFlow(request); }

    int Requests = 0;

private:
    // Taken from Current() at construction. The object must therefore be created before it is
    // installed as the current store, or it would forward its calls to itself without end.
    const Ref<StoreReview> m_Store = Current();
};

class PlatformPromptTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        SetLocalTime(10h);
        test::LoadStarterTables();
        test::CreateAccount({{"TuTk_FEquipment", 1}});
        // The manager gets this test's own push object before registration, so that the payloads
        // sent by Push arrive where the tests can look at them.
        NotificationManager::Instance()->SetPushNotifications(m_Push);
        m_Push->RegisterForPushNotifications();
    }

    /// Gives the store the server's records of the chests and the hourly coins, each ending that long from now or,
    /// when not named, in 60 days.
    static void OpenStore(const std::map<std::string, std::chrono::seconds>& endsIn) {
        const int64_t now = Chrono::UtcNowTimestamp();
        StoreItemsServer records;
        for (const char* id :
             {StoreItemData::DailyFreeChestID, StoreItemData::DailyAdChestID, StoreItemData::HourlyFreeCoinsID}) {
            const auto named = endsIn.find(id);
            // The default of 60 days lies beyond the times that the tests check, so a record that
            // is not named brings no notification of its own.
            const std::chrono::seconds end = named == endsIn.end() ? 60 * 24h : named->second;
            // A start one minute in the past makes the offer already running at the time of the
            // call.
            records[id] = {.start = now - 60, .end = now + end.count(), .available = true, .reqs_met = true};
        }
        const auto login = test::MakeLogin();
        login->store_items = records;
        Director::Get<AccountStore>()->UpdateFromServer(*login);
    }

    // Requests the main menu state and steps until the parked transition has been entered. The
    // transition has to be in place before the request. ASSERT_TRUE needs a void function and
    // leaves only this helper when it fails, not the calling test.
    void EnterHub() {
        RPC::Service::Initialize(m_Server.Url("/"), false);
        const auto transition = New<test::ParkedTransition>(GameState::MainMenu);
        GameStateManager::Create()->SetTransition(transition);
        GameStateManager::RequestState(GameState::MainMenu);
        ASSERT_TRUE(StepUntil([&] { return transition->Entered; }));
    }

    static void Push(const std::string& payload) { engine::PushService::Current()->LaunchedWithPush(payload); }

    ScriptedServer m_Server;
    const Ref<QuorPushNotifications> m_Push = New<QuorPushNotifications>();
};

TEST_F(PlatformPromptTest, TheScheduleFollowsTheAccountAndItsChannels) {
    // One full absence: regaining focus clears the old schedule and losing it builds a new one.
    // The number at the end of an id keeps counting across absences, so the names below go on from
    // 1 and 2 to 3 and 4.
    const auto leave = [] {
        Application::NotifyFocus(true);
        Application::NotifyFocus(false);
        return Scheduled();
    };
    QuorNotificationScheduler::Install();
    // Outside the hub nothing is scheduled.
    EXPECT_THAT(leave(), IsEmpty());
    EnterHub();
    OpenStore({});
    // Six days are still too early for the reminders; after the further day below they appear.
    Advance(6 * 24h);
    EXPECT_THAT(leave(), IsEmpty());
    Advance(24h);
    SetLocalTime(10h);
    // Counted from 10:00, 480 minutes is 18:00 on the same day and 5760 is 10:00 four days later.
    EXPECT_THAT(leave(), ElementsAre("Note_ComeBack1@5760", "Note_EnergyMax2@480"));

    // A channel that is switched off removes its reminder from the next schedule. The run in
    // Chapter01 brings the reminder of the next chapter, and the run in Chapter02 takes it away
    // again.
    NotificationManager::Instance()->SetChannelState("Energy", false);
    QuorAccount::Progress()->RecordRun("Chapter01", 8);
    EXPECT_THAT(leave(), ElementsAre("Note_ComeBack3@5760", "Note_NextChapter4@4320"));
    QuorAccount::Progress()->RecordRun("Chapter02", 2);
    EXPECT_THAT(leave(), ElementsAre("Note_ComeBack5@5760"));
}

TEST_F(PlatformPromptTest, TheStoreRulesTakeTheFirstChestOrTheCoinsThatIsDueInsteadOfTheEnergy) {
    const auto leave = [] {
        Application::NotifyFocus(true);
        Application::NotifyFocus(false);
        return Scheduled();
    };
    QuorNotificationScheduler::Install();
    EnterHub();
    // A new player hears of the ad chest only when the free chest is not due within two days.
    OpenStore({{StoreItemData::DailyFreeChestID, 72h}, {StoreItemData::DailyAdChestID, 2h}});
    // The free chest ends in 72 hours, past the two days, so the ad chest is announced; 2880
    // minutes are those two days.
    EXPECT_THAT(leave(), ElementsAre("Note_FreeChest1@2880"));
    OpenStore({{StoreItemData::HourlyFreeCoinsID, 47h}});
    EXPECT_THAT(leave(), ElementsAre("Note_HourlyCoins2@2880"));

    Advance(7 * 24h);
    SetLocalTime(10h);
    OpenStore({{StoreItemData::DailyAdChestID, 2h}, {StoreItemData::HourlyFreeCoinsID, 40h}});
    // The ad chest is due after 2 hours and is announced at 480 minutes, 18:00. The coins are due
    // after 40 hours, and their reminders at 3120 and 4560 minutes are 52 and 76 hours away, both
    // at 14:00.
    EXPECT_THAT(leave(), ElementsAre("Note_ComeBack3@5760", "Note_FreeChest4@480", "Note_HourlyCoins5@3120",
                                     "Note_HourlyCoins6@4560"))
        << "coins only where they come later than the coins' own time, and no energy";
    OpenStore({{StoreItemData::HourlyFreeCoinsID, 5h}});
    // Here the coins are due after 5 hours, before the 18:00 reminder, so they take that place
    // themselves.
    EXPECT_THAT(leave(), ElementsAre("Note_ComeBack7@5760", "Note_HourlyCoins8@480"));
}

TEST_F(PlatformPromptTest, ADayTakesTwoNotificationsNoSoonerThanTheMinimum) {
    QuorNotificationScheduler::Install();
    const auto scheduler = engine::SceneObject::Create("Rules")->AddComponent<QuorNotificationScheduler>();
    // Called directly with chosen delays. 120 minutes is raised to the minimum of 240, 300 stays,
    // and 400, still on the same day at 16:40, is one too many and is left out.
    for (const int minutes : {120, 300, 400}) scheduler->ScheduleNotification("Note_ComeBack", minutes);
    Application::NotifyFocus(false);
    EXPECT_THAT(Scheduled(), ElementsAre("Note_ComeBack1@240", "Note_ComeBack2@300"));
}

TEST_F(PlatformPromptTest, PushesOpenNothingButMarkedMenus) {
    EnterHub();
    Director::Create<RateAppManager>();
    // Broken JSON, a payload that is no object, a menu name that is no text, and arguments that
    // parse to a list. Each is refused with a warning and leaves no data behind.
    for (const char* malformed :
         {"{", "[]", R"({"menuToOpen": 3})", R"({"menuToOpen": "RateMyAppPopup", "args": "[1]"})"}) {
        Push(malformed);
        EXPECT_THAT(TakeWarnings(), Contains(HasSubstr("malformed"))) << malformed;
        EXPECT_FALSE(m_Push->GetPushNotificationData());
    }
    // These payloads are well formed, but their names must not open anything: an empty one, an
    // unknown one, a class that is no menu, and menus that are not marked for pushes.
    for (const char* name : {"", "Nothing", "QuorAccount", "GDPRMenu", "QueueCallbackPopup"}) {
        Push(Concat(R"({"menuToOpen": ")", name, R"("})"));
        EXPECT_FALSE(Menus()->TopMenu()) << name;
    }

    // The arguments are JSON inside a JSON string. A PopupType that is no text gives the id
    // "undefined", and a GUID in the payload does not replace the popup's own.
    Push(R"({"menuToOpen": "RateMyAppPopup", "args": "{\"PopupType\": [], \"GUID\": \"mine\"}"})");
    const auto popup = Menu<RateMyAppPopup>();
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_EQ(popup->ID(), "undefined");
    EXPECT_NE(popup->UUID(), "mine");

    engine::PushService::Current()->Registered("secret-token");
    EXPECT_THAT(TakeInfos(), Not(Contains(HasSubstr("secret-token"))));
}

TEST_F(PlatformPromptTest, ALaunchingPushNamesTheSessionAndOpensItsMenuOnce) {
    const auto session = SessionAnalyticsDirector::Instance();
    // A local notification that opened the game names the session by its IntentData. The push
    // below comes later and takes precedence with its campaign name.
    NotificationCenter::Current()->Opener = {.Title = "Come back", .IntentData = "Note_ComeBack1"};
    session->StartGameSession(SessionTrigger::Launch);
    EXPECT_EQ(session->SessionTriggerID(), "Note_ComeBack1");

    // The capital letters in MENUTOOPEN and CAMPAIGNNAME show that keys are matched without regard
    // to case.
    Push(R"({"MENUTOOPEN": "RateMyAppPopup", "_ddLaunch": true, "alert": "Hello",
             "args": "{\"PopupType\": \"Rate_App\", \"CAMPAIGNNAME\": \"spring\"}"})");
    session->StartGameSession(SessionTrigger::Launch);
    EXPECT_EQ(session->SessionTriggerID(), "spring");
    EXPECT_EQ(session->SessionTriggerMessage(), "Hello");
    // The menu stays closed until CheckDeepLink asks for it.
    EXPECT_FALSE(Menus()->TopMenu());

    Director::Create<RateAppManager>();
    m_Push->CheckDeepLink();
    Settle();
    Screenshot("rate-app");
    const auto popup = Menu<RateMyAppPopup>();
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_EQ(popup->ID(), "rate_app");

    // Opening another popup removes the rating popup without an answer, which counts as a
    // rejection. The second CheckDeepLink finds the link used up, so the display count stays at 1.
    MoreToComePopup::OpenItSelf();
    Settle();
    m_Push->CheckDeepLink();
    EXPECT_FALSE(Menus()->IsMenuInStack<RateMyAppPopup>());
    EXPECT_EQ(PlayerPrefs::GetInt(RateAppManager::CountDisplayKey), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(RateAppManager::CountRejectKey), 1);
}

TEST_F(PlatformPromptTest, ThePermissionPromptCoolsDownUntilItIsAccepted) {
    Core::BuildConfig::Current().IsEditor = true;
    const auto manager = NotificationPermissionManager::Instance();
    const auto popup = Menu<NotificationPermissionPopup>();
    // Reports a free purchase and tells whether the popup is open afterwards.
    const auto prompts = [&] {
        manager->OnFreeItemPurchased("Crate");
        Settle();
        return popup->IsOpen();
    };
    ASSERT_TRUE(prompts());
    Screenshot("notification-permission");
    EXPECT_EQ(manager->PopupTrigger(), "Crate");
    TapAndSettle(popup, "Later");
    EXPECT_FALSE(prompts());

    // "Later" only postpones: the prompt is refused at once but returns after 73 hours. After
    // "Accept" the same wait brings nothing, so two openings are counted.
    Advance(73h);
    ASSERT_TRUE(prompts());
    TapAndSettle(popup, "Accept");
    Advance(73h);
    EXPECT_FALSE(prompts());
    EXPECT_EQ(manager->PopupOpenCount(), 2);
}

TEST_F(PlatformPromptTest, OnlyAPurchaseThatCostNeitherMoneyNorCurrencyAsksForThePermission) {
    Core::BuildConfig::Current().IsEditor = true;
    const auto manager = NotificationPermissionManager::Instance();
    const auto popup = Menu<NotificationPermissionPopup>();
    struct Case {
        Inventory Delta;
        float Spent;
        bool Prompts;
    };
    // Spending Cur_Hard or real money rules the prompt out, while spending an ad key does not. The
    // prompting case stands last because its popup stays open and would make IsOpen true for a
    // case after it.
    for (const Case& c : std::initializer_list<Case>{{{{"Cur_Hard", -20}, {"Cur_Soft", 1000}}, 0, false},
                                                     {{{"Cur_Hard", 80}}, 0.99f, false},
                                                     {{{"AdKey_StoreCrate", -1}, {"Cur_Soft", 400}}, 0, true}}) {
        StoreMessage::ItemPurchase purchase;
        purchase.Data = StoreItemDB::Get("Shop_OrdinaryCrate_Ad");
        purchase.Transaction =
            New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed, purchase.Data->ItemDispenser(), c.Delta);
        purchase.TotalSpent = c.Spent;
        StoreMessage::Route(StoreMessage::Type::ItemPurchase, purchase);
        Settle();
        EXPECT_EQ(popup->IsOpen(), c.Prompts) << c.Spent;
    }
    EXPECT_EQ(manager->PopupTrigger(), "Shop_OrdinaryCrate_Ad");
}

TEST_F(PlatformPromptTest, TheStorageMenuStoresItsConfirmation) {
    GameStart::OpenStoragePermission();
    Settle();
    Screenshot("storage-permission");
    const auto menu = Menu<PermissionsMenu>();
    EXPECT_EQ(menu->ID(), "permissions");
    TapAndSettle(menu, "Confirm");
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_EQ(PlayerPrefs::GetInt(PermissionsMenu::PERMISSION_KEY), 1);
}

TEST_F(PlatformPromptTest, AReviewIsAskedForOnceAMomentAndThreeTimesInAll) {
    using Moment = RateAppManager::CheckConditionType;
    // The editor is in a country that the starter tables enable by its region.
    Core::BuildConfig::Current().IsEditor = true;
    const auto store = New<CountingReview>();
    engine::StoreReview::Current() = store;
    const auto manager = Director::GetOrCreate<RateAppManager>();
    // Reports a finished change between battle and hub, then returns the total of requests so far,
    // not those of this one visit.
    const auto returnToHub = [&] {
        GameStateMessage::Route(GameStateMessage::Type::OnStateChangeFinish,
                                New<GameStateMessage::StateChange>(GameState::MainMenu, GameState::Battle, nullptr));
        Settle();
        return store->Requests;
    };
    const auto complete = [](const char* chapter) {
        AccountMessage::Route(AccountMessage::Type::ChapterComplete, AccountMessage::ChapterComplete{{}, chapter});
    };

    complete("Chapter01");
    EXPECT_EQ(returnToHub(), 0);
    complete("Chapter02");
    EXPECT_EQ(returnToHub(), 1);
    // The same chapter does not count twice: a second return without a new moment asks for
    // nothing.
    EXPECT_EQ(returnToHub(), 1);
    Advance(30 * 24h);
    manager->DoProcess(Moment::OpenCrateWeeklyDash);
    EXPECT_EQ(returnToHub(), 1);
    // The moment 30 days after the first request was too early. Steps of 32 days are long enough,
    // so the total goes to 2 and then 3, where it stays however much time passes.
    for (const int expected : {2, 3, 3}) {
        Advance(32 * 24h);
        manager->DoProcess(Moment::OpenCrateWeeklyDash);
        EXPECT_EQ(returnToHub(), expected);
    }
    // The store refuses on this machine, yet a refused request still uses up one of the three.
    EXPECT_THAT(TakeErrors(), testing::Each(HasSubstr("error requesting review Unavailable")));
}

TEST_F(PlatformPromptTest, GearMomentsComeFromAnEpicFusionOrAnEpicPieceCollected) {
    Director::GetOrCreate<RateAppManager>();
    struct Case {
        const char* context;
        Inventory delta;
        bool moment;
    };
    // In a fusion, gaining Wpn_Blaster_E or Wpn_Blaster_L counts and gaining Wpn_Blaster_R does
    // not. The other contexts have their own rules: MailReward counts the E piece but not the L
    // piece, Battle counts neither change of gear, and OneClickExchange counts even when just
    // currency changes.
    const Case cases[] = {
        {"GearFusion", {{"Wpn_Blaster_E", 1}, {"Wpn_Blaster_R", -3}}, true},
        {"GearFusion", {{"Wpn_Blaster_L", 1}}, true},
        {"GearFusion", {{"Wpn_Blaster_R", 1}, {"Wpn_Blaster_E", -1}}, false},
        {"MailReward", {{"Wpn_Blaster_E", 1}}, true},
        {"StorePurchase", {{"Wpn_Blaster_E", -1}}, true},
        {"MailReward", {{"Wpn_Blaster_L", 1}}, false},
        {"Battle", {{"Wpn_Blaster_E", 1}}, false},
        {"OneClickExchange", {{"Cur_Soft", 5}}, true},
    };
    for (const Case& c : cases) {
        // The stored time of the last moment would hold back the next one and also spoil the check
        // below, so it is removed before each case.
        PlayerPrefs::DeleteKey(RateAppManager::LastRecurringTriggerTsKey);
        AccountMessage::Route(
            AccountMessage::Type::InventoryUpdated,
            New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed, ItemSourceDB::Get(c.context), c.delta));
        EXPECT_EQ(!StoredDate::IsNever(RateAppManager::LastRecurringTriggerTsKey), c.moment)
            << c.context << " " << c.delta.ToString();
    }
}

TEST_F(PlatformPromptTest, TheHubOpensAPendingLinkAndAReviewWaitsForAQuietMoment) {
    const auto store = New<CountingReview>();
    engine::StoreReview::Current() = store;
    // The push arrives before the hub exists. Its link has to wait and is opened once the hub menu
    // is up.
    Push(R"({"menuToOpen": "NotificationPermissionPopup"})");
    EnterHub();
    test::StartContent();
    Core::BuildConfig::Current().IsEditor = true;
    test::LoadStarterScene("Menu_MainMenu");
    Step();
    Menus()->OpenMenu<MainHubMenu>(New<MainHubMenu::Context>());
    Settle();
    const auto popup = Menu<NotificationPermissionPopup>();
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_TRUE(FindShown(Menus(), "Blackground"));

    // The moment is reported while the popup is open. Two seconds pass without a request; it is
    // made only after the popup has been closed.
    Director::GetOrCreate<RateAppManager>()->DoProcess(RateAppManager::CheckConditionType::FirstOutfitUnlocked);
    StepFor(2);
    EXPECT_EQ(store->Requests, 0);
    TapAndSettle(popup, "Later");
    StepFor(2);
    EXPECT_EQ(store->Requests, 1);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("error requesting review Unavailable")));
}

} // namespace
