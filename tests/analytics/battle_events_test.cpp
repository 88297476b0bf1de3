/*
 * Plays runs through the game's own states and compares the events sent with what happened in
 * them. The fixture logs in against a scripted server, loads the menu scene, starts analytics and
 * joins a room object to every run. Rooms complete by themselves unless a test holds them at Pre
 * and routes the battle messages by hand. The run's ID links the events: it lives in the battle
 * context and in the preferences, and the tests follow it through start, resume, quit and end. The
 * last tests call the value helpers directly, with counts and offers made up for the purpose.
 */
#include <gmock/gmock.h>

#include "account/prefs/account_prefs.h"
#include "analytics/model/analytics_npc_interaction.h"
#include "analytics/model/analytics_util.h"
#include "app/states/game_state_manager.h"
#include "core/localization/loc_util.h"
#include "core/player_prefs.h"
#include "core/time/time_scale_manager.h"
#include "engine/base/json.h"
#include "engine/scene/scene_object.h"
#include "engine/text/language_source.h"
#include "items/resource_analytics_context.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_result.h"
#include "run/ui/battle_complete_menu.h"
#include "support/account_test.h"
#include "support/analytics.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/test_run.h"
#include "ui/menus/menu_manager.h"

namespace {

using engine::Json;

std::string Text(const Json& event, std::string_view key) {
    return event.At(key).AsString();
}

/// Three-room runs of the game's own states, against a server that takes every command, with analytics on.
class BattleEventsTest : public AccountTest {
protected:
    // The order matters: the tables and the server's handler must be there before the login, which
    // brings the 20 Cur_Energy that a run's entry cost is taken from. Analytics starts once the
    // menu scene is loaded, so the tests read events from a game that already stands in its hub.
    void SetUp() override {
        test::LoadAccountTables(test::ChapterSheets(3, 3));
        m_Server.SetHandler([](const ScriptedServer::Request& request) {
            return ScriptedServer::Reply{
                .Body = Json::Object({{"payload", Json::Object({})}, {"last_payload_ts", NewestOffline(request.Body)}})
                            .Dump(),
                .Headers = {{"Date", StartDate}}};
        });
        LogIn(test::MakeLogin(test::Wearing({{"Cur_Energy", 20}})));
        test::StartContent();
        // Loading a scene would otherwise take this object with it, and both the menu scene below
        // and the battles change scenes.
        const auto timeScale = engine::SceneObject::Create("TimeScale");
        timeScale->AddComponent<Core::TimeScaleManager>();
        engine::KeepAcrossScenes(timeScale);
        LocUtil::UpdateSources(test::LoadStarterAsset<engine::LanguageSource>("Texts"));
        test::LoadStarterScene("Menus");
        test::StartAnalytics();
        Step();
        m_Room = test::SelfCompletingRoom::JoinEveryRun();
    }

    /// The newest offline command that the request carries, or 0, as a server confirms it.
    static int64_t NewestOffline(const std::string& body) {
        const Json envelope = Json::Parse(body);
        // A batch carries its commands in a list, and another request is treated as a batch of
        // one, so the loop below serves both. Commands without a stamp are passed over: stamps 5
        // and 9 in one batch give 9.
        const std::vector<Json> commands = envelope.At("cmd").AsString() == "batch.process"
                                               ? envelope.At("payload").At("cmds").Items()
                                               : std::vector<Json>{envelope};
        int64_t newest = 0;
        for (const Json& command : commands) {
            if (const Json* stamp = command.At("payload").Find("payload_ts"))
                newest = std::max(newest, stamp->AsInt64());
        }
        return newest;
    }
    // Asks for a finished change as well as the state itself, so a test doesn't act while a
    // transition is still running.
    static bool IsIn(GameState state) {
        return GameStateManager::IsStateChangeComplete() && GameStateManager::GetGameState() == state;
    }
    // Like the other helpers with an ASSERT, this returns void, because that macro leaves the
    // function with a plain return. The wait ends when the battle state is fully entered, which
    // doesn't mean that the first room has reached Pre; ReachPre waits for that.
    void StartRun() {
        AccountBattle::StartNewBattle(BattleContext::CreateCampaign(Loadout::CreateForBattle(), "Test", "1", {}));
        ASSERT_TRUE(StepUntil([] { return IsIn(GameState::Battle); }, 30));
    }
    /// With the rooms held at `Pre`: waits until the room of that index is there.
    void ReachPre(int32_t index) {
        ASSERT_TRUE(StepUntil(
            [index] {
                // The director is fetched again at each poll and tested first, since it may not
                // exist yet when the wait begins.
                const auto chapter = Director::Get<ChapterDirector>();
                return chapter && chapter->CurrentRoomIndex() == index && chapter->RoomState() == RoomStates::Pre;
            },
            30));
    }
    /// Leaves the results for the hub.
    void LeaveResults() {
        // The menu must be open before TryGetMenu is asked for it, because the result is used
        // below without a null check.
        ASSERT_TRUE(StepUntil([] { return MenuManager::Instance()->IsMenuOpen<BattleCompleteMenu>(); }, 60));
        Ref<BattleCompleteMenu> results;
        MenuManager::Instance()->TryGetMenu(results);
        results->OnMainMenuButtonClicked();
        ASSERT_TRUE(StepUntil([] { return IsIn(GameState::MainMenu); }, 60));
    }

    // The handle for steering the rooms of a run. HoldAtPre has to be set before StartRun, or the
    // first room may complete before the test can stop it.
    Ref<test::SelfCompletingRoom> m_Room;
};

// Nothing is held here: the three rooms complete by themselves, and the click on the results menu
// brings the game back to the hub. The events are read after that, when the run's end has been
// reported too.
TEST_F(BattleEventsTest, AWholeRunReportsItsStartEachRoomAndItsEndUnderOneID) {
    StartRun();
    LeaveResults();

    const std::vector<Json> started = test::SentEvents("chapter_started");
    // Stops the test on a wrong count, since the lines below index into the list.
    ASSERT_EQ(started.size(), 1u);
    // The ID from the start event is the reference that the later events are compared with.
    const std::string uuid = Text(started[0], "s__chapter_uuid");
    EXPECT_NE(uuid, "na");
    EXPECT_EQ(Text(started[0], "s__chapter_id"), "Test");
    EXPECT_EQ(Text(started[0], "s__game_mode"), "normal");
    EXPECT_EQ(started[0].At("i32__run_num").AsInt64(), 1);
    EXPECT_EQ(started[0].At("i32__run_per_chapter_num").AsInt64(), 1);
    EXPECT_GT(started[0].At("f__core_max_hp").AsDouble(), 0);

    const std::vector<Json> rooms = test::SentEvents("room_ended");
    ASSERT_EQ(rooms.size(), 3u) << "each room once, and no extra one for a run that reached its last room";
    for (int index = 0; index < 3; ++index) {
        // Rooms are numbered from 0 in the order in which they end, so three rooms give 0, 1 and
        // 2.
        EXPECT_EQ(rooms[index].At("i32__room_number").AsInt64(), index);
        EXPECT_EQ(Text(rooms[index], "s__chapter_uuid"), uuid);
        EXPECT_EQ(Text(rooms[index], "s__room_status"), "cleared_no_revive");
        EXPECT_GE(rooms[index].At("i32__room_duration").AsInt64(), 0);
        EXPECT_GT(rooms[index].At("i32__memory_usage_room_end").AsInt64(), 0);
        // Both wheels are reported side by side.
        EXPECT_EQ(Text(rooms[index], "s__luckywheel_outcome"), AnalyticsUtil::DATA_DEFAULT_EMPTY);
        EXPECT_EQ(Text(rooms[index], "s__ad_luckywheel_outcome"), AnalyticsUtil::DATA_DEFAULT_EMPTY);
    }

    const std::vector<Json> ended = test::SentEvents("chapter_ended");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(Text(ended[0], "s__chapter_uuid"), uuid);
    // Compared with the result's own text and not with a literal, so the event has to agree with
    // the result. This relies on the battle's result still being there in the hub.
    EXPECT_EQ(Text(ended[0], "s__chapter_status"),
              Director::Get<AccountBattle>()->Result()->GetAnalyticsStatusString());
    // A room index and not a count: the last of three rooms is 2.
    EXPECT_EQ(ended[0].At("i32__max_room_level_cleared").AsInt64(), 2);
    EXPECT_TRUE(ended[0].At("b__new_best").AsBool());
    EXPECT_GT(ended[0].At("i32__chapter_duration").AsInt64(), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey(AnalyticsUtil::CHAPTER_UUID_PREFS_KEY)) << "the next run gets an ID of its own";

    // The entry cost is the first room's change, reported under that room once the run is over.
    bool costReported = false;
    // Other resources may change during a run, so they are skipped. The flag makes the test fail
    // when no energy change was reported at all, which the loop alone would let pass.
    for (const Json& change : test::SentEvents("resource_changed")) {
        if (Text(change, "s__resource_name") != "Cur_Energy") continue;
        costReported = true;
        EXPECT_EQ(Text(change, "s__context_uuid"), uuid);
        // The path is chapter, room index and room ID. The ID depends on the room that was picked,
        // so the check ends at the second slash.
        EXPECT_THAT(Text(change, "s__game_subcontext"), testing::StartsWith("Test/0/"));
    }
    EXPECT_TRUE(costReported);
}

TEST_F(BattleEventsTest, ARunQuitInItsSecondRoomReportsThatRoomBeforeItsEnd) {
    // An earlier run was left without an end, and its ID is still stored: a new run takes an ID of its own.
    PlayerPrefs::SetString(AnalyticsUtil::CHAPTER_UUID_PREFS_KEY, "left-run-id");
    // With the rooms held, the test decides when the first one starts and can act while the second
    // is waiting.
    m_Room->HoldAtPre = true;
    StartRun();
    ReachPre(0);
    const std::vector<Json> started = test::SentEvents("chapter_started");
    ASSERT_EQ(started.size(), 1u);
    const std::string uuid = Text(started[0], "s__chapter_uuid");
    EXPECT_NE(uuid, "left-run-id");
    // The new ID has replaced the stored one by the time the first room is at Pre, so a resume
    // from here on would find the right run.
    EXPECT_EQ(PlayerPrefs::GetString(AnalyticsUtil::CHAPTER_UUID_PREFS_KEY), uuid);
    // Lets the held first room go. It completes by itself, and the run moves on to the second
    // room, which is held in turn.
    BattleMessage::Route(BattleMessage::Type::RoomEvent, BattleMessage::RoomEventData{.Event = RoomEvent::StartRoom});
    ReachPre(1);
    // Resumed after a relaunch, the run keeps the ID that it stored, and tells of no second start.
    const Ref<BattleContext> context = Director::Get<AccountBattle>()->Context();
    // With the context's copy cleared, the preferences are the one place left that the ID can come
    // back from. The resumed flag has to be set before BattleStart is routed, because that message
    // is where a resumed run is told from a new one.
    context->AnalyticsUUID.clear();
    AccountPrefs::SetResumed(true);
    BattleMessage::Route(BattleMessage::Type::BattleStart, context);
    EXPECT_EQ(context->AnalyticsUUID, uuid);
    EXPECT_EQ(test::SentEvents("chapter_started").size(), 1u);
    // The room index is 1 at this point, and the death events below must carry it. The StartRoom
    // sent earlier was a room event as well and must not count as a death.
    BattleMessage::Route(BattleMessage::Type::RoomEvent, BattleMessage::RoomEventData{.Event = RoomEvent::PlayerDeath});
    // The quit is told before the battle is finished, so the open room and the run are closed as
    // quit and not as completed.
    BattleMessage::Route(BattleMessage::Type::Quit, NullMessageData::Empty);
    AccountBattle::FinishBattle();
    ASSERT_TRUE(StepUntil([] { return IsIn(GameState::MainMenu); }, 60));

    const std::vector<Json> deaths = test::SentEvents("player_died");
    ASSERT_EQ(deaths.size(), 1u) << "only a death is reported";
    EXPECT_EQ(deaths[0].At("i32__room_number").AsInt64(), 1);
    EXPECT_EQ(deaths[0].At("i32__death_count").AsInt64(), 1);
    EXPECT_EQ(Text(deaths[0], "s__chapter_uuid"), uuid);

    const std::vector<Json> rooms = test::SentEvents("room_ended");
    // One for the completed room and one for the room that was quit. The third room was never
    // entered and gets no event.
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(rooms[1].At("i32__room_number").AsInt64(), 1);
    // Quitting decides the status even though a death was reported in this room.
    EXPECT_EQ(Text(rooms[1], "s__room_status"), "quit");
    EXPECT_EQ(Text(rooms[1], "s__chapter_uuid"), uuid);
    const std::vector<Json> ended = test::SentEvents("chapter_ended");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(Text(ended[0], "s__chapter_uuid"), uuid);
    EXPECT_EQ(ended[0].At("i32__death_count").AsInt64(), 1);
}

// The counterpart of the resume above. There a stored ID meant that the start had been told, and
// here its absence makes the resumed run tell it again.
TEST_F(BattleEventsTest, ARunResumedBeforeItsStartWasToldTellsItThen) {
    m_Room->HoldAtPre = true;
    StartRun();
    ReachPre(0);
    ASSERT_EQ(test::SentEvents("chapter_started").size(), 1u);
    // The client was killed after Play and before the start was told, so no ID is stored; the run is resumed.
    PlayerPrefs::DeleteKey(AnalyticsUtil::CHAPTER_UUID_PREFS_KEY);
    const Ref<BattleContext> context = Director::Get<AccountBattle>()->Context();
    AccountPrefs::SetResumed(true);
    BattleMessage::Route(BattleMessage::Type::BattleStart, context);
    const std::vector<Json> started = test::SentEvents("chapter_started");
    // The first event was sent before the key was deleted, and the second comes from the resumed
    // BattleStart.
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(Text(started[1], "s__chapter_uuid"), context->AnalyticsUUID);
    // Telling the start also stores the ID again, so a further resume would find it.
    EXPECT_EQ(PlayerPrefs::GetString(AnalyticsUtil::CHAPTER_UUID_PREFS_KEY), context->AnalyticsUUID);
    BattleMessage::Route(BattleMessage::Type::Quit, NullMessageData::Empty);
    AccountBattle::FinishBattle();
    ASSERT_TRUE(StepUntil([] { return IsIn(GameState::MainMenu); }, 60));
    const std::vector<Json> ended = test::SentEvents("chapter_ended");
    ASSERT_EQ(ended.size(), 1u);
    // The end must follow the ID of the resumed start, which the context holds.
    EXPECT_EQ(Text(ended[0], "s__chapter_uuid"), context->AnalyticsUUID);
}

using BattleValuesTest = BattleEventsTest;

TEST_F(BattleValuesTest, RoomStatusFollowsTheRoomsDeathsAndRevives) {
    m_Room->HoldAtPre = true;
    StartRun();
    ReachPre(0);
    // GetRoomStatus takes no arguments and reads the running battle, so the cases are written into
    // the live result through this reference. The held room keeps the game from going on
    // meanwhile.
    BattleResult& result = *Director::Get<AccountBattle>()->Result();
    const struct {
        int32_t Deaths, Revives;
        bool Quit;
        const char* Status;
    } cases[] = {
        {0, 0, false, "cleared_no_revive"}, {1, 0, false, "died_no_revive"},   {1, 1, false, "cleared_with_revive"},
        {2, 2, false, "died_with_revive"},  {2, 1, false, "died_with_revive"}, {0, 0, true, "quit"},
    };
    for (const auto& [deaths, revives, quit, status] : cases) {
        result.RoomDeathCount = deaths;
        result.RoomReviveCount = revives;
        result.Quit = quit;
        EXPECT_EQ(AnalyticsUtil::GetRoomStatus(), status) << deaths << " deaths, " << revives << " revives";
    }
    // The last case leaves the run marked as quit, and the checks below need a battle that is
    // still running.
    result.Quit = false;

    // A payment made during the run is placed in its current room.
    const Ref<IResourceAnalyticsSpecialContext> context = AnalyticsUtil::GetBattleContext();
    ASSERT_TRUE(context);
    EXPECT_THAT(context->SubContext(), testing::StartsWith("Test/0/"));
}

// An offer's Source decides which wheel it belongs to. The same LuckyWheel offer therefore fills
// the first attribute and leaves the ad wheel's at the empty default.
TEST_F(BattleValuesTest, WheelsAndNpcOffersAreListedWithTheirSources) {
    const auto offer = [](std::string source, std::string id, float amount, bool selected) {
        const auto interaction = New<AnalyticsNpcInteraction>();
        interaction->NpcName = "Npc_Angel";
        interaction->Source = std::move(source);
        interaction->ID = std::move(id);
        interaction->Amount = amount;
        interaction->Currency = "na";
        interaction->IsSelected = selected;
        interaction->HpBeforeChoice = 50;
        interaction->MaxHP = 120;
        interaction->Gem = 7;
        return interaction;
    };
    AnalyticAttributes attributes;
    const auto lucky = offer("LuckyWheel", "Cur_Soft", 40, true);
    AnalyticsUtil::GetLuckyWheelOutcome(lucky.Get(), "s__lucky", attributes);
    EXPECT_EQ(attributes.at("s__lucky").ToString(), R"({"data":[{"npcid":"Npc_Angel","id":"Cur_Soft","am":40.0}]})");
    AnalyticsUtil::GetAdLuckyWheelOutcome(lucky.Get(), "s__ad", attributes);
    EXPECT_EQ(attributes.at("s__ad").ToString(), AnalyticsUtil::DATA_DEFAULT_EMPTY) << "a wheel of the other kind";
    AnalyticsUtil::GetAdLuckyWheelOutcome(nullptr, "s__ad", attributes);
    EXPECT_EQ(attributes.at("s__ad").ToString(), AnalyticsUtil::DATA_DEFAULT_EMPTY);

    OrderedMap<std::string, std::vector<Ref<AnalyticsNpcInteraction>>> choices;
    // The NPC in the output comes from the offers and not from the map's key: "Angel_1" appears
    // nowhere in it. Health and gems are written once for the NPC, while each offer gets its own
    // entry under "meta", with "se" at 1 for the chosen one. The amount 0.25 is exact in binary,
    // so it prints without rounding digits.
    choices["Angel_1"] = {offer("Angel", "Heal", 1, false), offer("Angel", "HPBoost", 0.25f, true)};
    // A key without offers adds no entry to the list.
    choices["Empty"] = {};
    EXPECT_EQ(
        AnalyticsUtil::GetNpcOutcome(choices),
        R"({"data":[{"npcid":"Npc_Angel","ci":"none","hp":50.0,"max":120.0,"gem":7,"meta":[)"
        R"({"id":"Heal","am":1.0,"cr":"na","ca":0.0,"se":0},{"id":"HPBoost","am":0.25,"cr":"na","ca":0.0,"se":1}]}]})");
    EXPECT_EQ(AnalyticsUtil::GetNpcOutcome({}), AnalyticsUtil::DATA_DEFAULT_EMPTY);
}

} // namespace
