/*
 * Tests the layer between the game and the Tavorin plugin. Calls go out through the plugin, and
 * its answers complete futures, while events are queued from whatever thread sends them and reach
 * the receiver during a Step on the main thread. SdkBridgeTest scripts the plugin's side, so that
 * a test decides when and what it answers; SdkTest runs without it, on the desktop, editor or
 * unsupported variants. The receiver has to be registered before events are delivered.
 */
#include "core/build_config.h"
#include "engine/base/strings.h"
#include "engine/base/worker_queue.h"
#include "engine/device/deep_links.h"
#include "engine/device/telemetry.h"
#include "platform/tavorin/sdk/qx_log.h"
#include "platform/tavorin/sdk/sdk_dummy_impl.h"
#include "platform/tavorin/sdk/sdk_events.h"
#include "platform/tavorin/sdk/sdk_provider.h"
#include "platform/tavorin/sdk/tavorin_messaging.h"
#include "support/engine_test.h"
#include "support/scripted_plugin.h"

namespace Tavorin {
namespace {

using namespace testing;
using engine::Ref;
using test::JavaList;
using test::JavaRecord;
using CloudStatus = TavorinCloudSave::CloudSaveStatus;

// Turns each callback into a short text, so that a test can compare the whole order of events at
// once.
struct Receiver : Event::TavorinEventReceiver {
    void OnTavorinUIVisible() override { Note("visible"); }
    void OnTavorinUIHidden() override { Note("hidden"); }
    void OnUserStateChange(const TavorinSdk::TavorinSdkState& state) override {
        const auto id = [](const auto& profile) { return profile ? profile->gamerProfileId : "nobody"; };
        // Written as previous>current, with "nobody" for a missing profile: a login of a reads
        // nobody>a.
        Note(id(state.previousProfile) + ">" + id(state.currentProfile));
    }

    void Note(std::string event) {
        // Checked for every event, so a delivery on a wrong thread fails whichever test it happens
        // in.
        EXPECT_EQ(std::this_thread::get_id(), SdkProvider::GetMainThread());
        Events.push_back(std::move(event));
    }

    std::vector<std::string> Events;
};

class SdkTest : public EngineTest {
protected:
    // Creates the scene object that delivers events and then registers the receiver. Tests that
    // need events to wait without a receiver do these steps themselves.
    void Start() {
        SdkProvider::CreateSceneObject();
        Event::RegisterEventReceiver(*m_Receiver);
    }

    Ref<Receiver> m_Receiver = New<Receiver>();
};

class SdkBridgeTest : public SdkTest {
protected:
    test::ScriptedPlugin m_Plugin;
};

TEST_F(SdkBridgeTest, EventsFromOtherThreadsArriveInOrderOnTheMainThread) {
    constexpr int Count = 200;
    Start();
    const auto send = [&](const char* prefix) {
        for (int i = 0; i < Count; ++i) m_Plugin.SendUser(Concat(prefix, i), "x");
    };
    {
        // The main thread steps while both senders are still running, so sending and delivery
        // overlap. Leaving the block joins the threads, and the one Step after it has to deliver
        // whatever is left.
        const std::jthread first(send, "a");
        const std::jthread second(send, "b");
        while (m_Receiver->Events.size() < Count) Step();
    }
    Step();

    std::map<char, int> next;
    // In "x>a17" the character at index 2 names the sending thread and the number must be that
    // thread's next one. The two threads may mix freely, but neither may lose, repeat or reorder
    // an event.
    for (const std::string& event : m_Receiver->Events) ASSERT_EQ(event, Concat("x>", event[2], next[event[2]]++));
    EXPECT_THAT(next, ElementsAre(Pair('a', Count), Pair('b', Count)));
}

TEST_F(SdkBridgeTest, ResponsesFromOtherThreadsRunBeforeEvents) {
    struct Response : ResponseDispatcher {
        explicit Response(Receiver* target) : Target(target) {}
        void DispatchResponse() override { Target->Note("response"); }
        Receiver* Target;
    };
    Start();
    std::thread([&, target = m_Receiver.Get()] {
        // The event is sent first and the response added second, yet the response runs first. The
        // order thus comes from the kind of message and not from the time of arrival.
        m_Plugin.Send("onTavorinUiVisible");
        ResponseManager::AddNewResponseFromAnyThread(std::make_unique<Response>(target));
    }).join();
    Step();
    EXPECT_THAT(m_Receiver->Events, ElementsAre("response", "visible"));
}

TEST_F(SdkBridgeTest, EventsWaitForAReceiverAndABadOneCostsOnlyItself) {
    EXPECT_FALSE(TavorinSdk::IsInitialized());
    SdkProvider::CreateSceneObject();
    // Text that cannot be parsed throws at the sender and does not enter the queue.
    EXPECT_THROW(TavorinEventSenderImpl::AddTavorinEvent("[1"), engine::JsonException);
    // The unknown event in the middle is logged and ends the delivery for that Step. "hidden" is
    // not lost; it follows in the next one.
    for (const char* id : {"onTavorinUiVisible", "onSomethingNew", "onTavorinUiHidden"}) m_Plugin.Send(id);
    Step();

    Event::RegisterEventReceiver(*m_Receiver);
    Step();
    EXPECT_THAT(m_Receiver->Events, ElementsAre("visible"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("onSomethingNew")));
    Step();
    EXPECT_THAT(m_Receiver->Events, ElementsAre("visible", "hidden"));
}

TEST_F(SdkBridgeTest, CrashReportsFollowLoginsAndLogoutsAndNoSecretIsLogged) {
    Start();
    EXPECT_THAT(m_Plugin.TakeCalls(), ElementsAre("init", "registerTavorinCallback", "getCrashReporterConfig"));

    // Current id, previous id and the number of plugin calls expected. Logging in and logging out
    // each fetch the crash reporter's configuration again, while a change from a to b, or from
    // nobody to nobody, does not.
    const std::tuple<const char*, const char*, size_t> changes[] = {
        {"", "", 0}, {"a", "", 1}, {"b", "a", 0}, {"", "b", 1}};
    for (const auto& [current, previous, fetches] : changes) {
        m_Plugin.SendUser(current, previous);
        Step();
        EXPECT_EQ(m_Plugin.TakeCalls().size(), fetches) << previous << ">" << current;
    }
    EXPECT_THAT(m_Receiver->Events, ElementsAre("nobody>nobody", "nobody>a", "a>b", "b>nobody"));

    TavorinSdk::LeaveBreadcrumb("opened the door");
    std::thread([] { TavorinSdk::LogHandledException(std::runtime_error("it stuck")); }).join();
    // Start, the login and the logout make three fetches, which agrees with guid-3 as the
    // configuration in use. The breadcrumb left on the main thread must appear beside the
    // exception from the other thread.
    EXPECT_THAT(engine::ReadTextFile(engine::Telemetry::CrashReportsFile()),
                AllOf(HasSubstr("it stuck"), HasSubstr("opened the door"), HasSubstr("guid-3"), HasSubstr("native-1"),
                      HasSubstr("layer-2"), Not(HasSubstr("secret"))));
    EXPECT_THAT(TakeInfos(), Each(Not(HasSubstr("secret"))));
}

TEST(QxLog, MasksTokensAlsoInBrokenMessages) {
    // An escaped quote inside the token, a token within a list, JSON inside a JSON string, and a
    // string that never ends.
    for (const char* message :
         {R"({"tavorinAccessToken": "se\"cret"})", R"([{"tavorinAccessToken": ["cret"]}])",
          R"({"eventMsg": "{\"tavorinAccessToken\":\"secret"})", R"({"tavorinAccessToken":"secret)"}) {
        // Looks for "cret" because the first message splits the word after "se"; a search for
        // "secret" would miss a tail left behind there.
        EXPECT_THAT(QxLog::MaskAccessTokens(message), Not(HasSubstr("cret")));
    }
}

TEST_F(SdkBridgeTest, CloudSaveAnswersAreDecodedOnThePluginsThread) {
    const auto slot = [](const char* stamp, const char* data) {
        return JavaRecord({{"serverTimestamp", stamp}, {"data", data}});
    };
    const auto answer = [](int32_t status, engine::JavaObject local, engine::JavaObject remote) {
        return JavaRecord({{"status", status}, {"description", "why"}, {"local", local}, {"remote", remote}});
    };
    // The future must stay open until the plugin answers, which shows that the call itself does
    // not block or guess a result.
    const auto read = [&](const engine::JavaObject& result) {
        const auto future = TavorinCloudSave::ReadSlot("one");
        EXPECT_FALSE(future.IsDone());
        m_Plugin.Answer({result});
        return future.Result();
    };

    // With status 0 the remote slot becomes the result. Data travels as base64: aGk= is "hi" and
    // eW8= is "yo".
    const auto plain = read(answer(0, {}, slot("t2", "aGk=")));
    EXPECT_EQ(plain.slotInfo.value().GetDataBytes(), engine::ToBytes("hi"));
    EXPECT_EQ(plain.slotInfo->GetServerSyncTimestamp(), "t2");
    EXPECT_FALSE(plain.conflictResolution);

    // With status 1 both sides are handed over for a decision. The slot itself is still present
    // but carries no data, so neither side can be mistaken for the agreed one.
    const auto conflict = read(answer(1, slot("t1", "eW8="), slot("t2", "aGk=")));
    EXPECT_FALSE(conflict.slotInfo.value().GetDataBytes());
    EXPECT_EQ(conflict.conflictResolution.value().local.GetDataBytes(), engine::ToBytes("yo"));
    EXPECT_EQ(conflict.conflictResolution->remote.GetServerSyncTimestamp(), "t2");

    // A null answer becomes ErrorUnknown, a status without a name keeps its number, and data that
    // is not base64 throws to the caller.
    EXPECT_EQ(read({}).status, CloudStatus::ErrorUnknown);
    EXPECT_EQ(read(answer(4242, {}, {})).status, CloudStatus{4242});
    EXPECT_THROW(read(answer(0, {}, slot("t", "not base64!"))), engine::FormatException);

    const auto saved = TavorinCloudSave::SaveSlot("one", TavorinCloudSave::SlotInfo(engine::ToBytes("hi")));
    EXPECT_EQ(m_Plugin.LastArguments().at(1).As<std::string>(), "aGk=");
    // Starts as the main thread's id, so the check below also fails if the continuation never
    // runs.
    std::thread::id continuedOn = std::this_thread::get_id();
    saved.Then([&](const auto&) { continuedOn = std::this_thread::get_id(); });
    m_Plugin.Answer({answer(1, slot("t1", ""), {})});
    // The continuation writes to a local variable from a worker thread, so the queue must be idle
    // before that variable is read.
    engine::WorkerQueue::WaitUntilIdle();
    EXPECT_TRUE(saved.Result().conflictResolution);
    EXPECT_NE(continuedOn, std::this_thread::get_id());

    const auto ids = TavorinCloudSave::GetSlotIds();
    m_Plugin.Answer({0, JavaList({"b", "a"})});
    EXPECT_THAT(ids.Result().slotIds, Optional(ElementsAre("b", "a")));
}

TEST_F(SdkBridgeTest, LeaderboardPagesNeedBothCursorsAndSkipMissingEntries) {
    // The score of 1 << 40 does not fit in 32 bits, so a narrowing on the way would show. Position
    // counts from 0 and rank from 1.
    const auto entry = [](int32_t rank, const char* handle) {
        return JavaRecord({{"position", rank - 1},
                           {"rank", rank},
                           {"score", int64_t{1} << 40},
                           {"playerId", "p"},
                           {"handle", handle}});
    };
    const auto fetch = [&](int32_t status, const engine::JavaValue& endCursor) {
        const auto future = Leaderboards::GetMoreEntries("weekly", 20, "from", FetchDirection::After);
        m_Plugin.Answer({JavaRecord({{"status", status},
                                     {"startCursor", "s"},
                                     {"endCursor", endCursor},
                                     {"hasMoreBeforeStart", true},
                                     {"hasMoreAfterEnd", false},
                                     {"entries", JavaList({entry(1, "Vessa"), nullptr, entry(2, "")})}})});
        return future.Result();
    };

    const LeaderboardEntryPage page = fetch(0, "e").page.value();
    // The plugin takes the cursor before the count, the reverse of GetMoreEntries, and receives
    // FetchDirection::After as 1.
    EXPECT_EQ(m_Plugin.LastArguments().at(1).As<std::string>(), "from");
    EXPECT_EQ(m_Plugin.LastArguments().at(2).As<int32_t>(), 20);
    EXPECT_EQ(m_Plugin.LastArguments().at(3).As<int32_t>(), 1);
    EXPECT_TRUE(page.hasMoreBeforeStart && !page.hasMoreAfterEnd);
    // An empty handle becomes no handle at all, while its entry is kept.
    EXPECT_THAT(page.leaderboardEntries, ElementsAre(FieldsAre(0, 1, int64_t{1} << 40, FieldsAre("p", "Vessa")),
                                                     FieldsAre(1, 2, _, FieldsAre("p", std::nullopt))));
    // Without an end cursor there is no page, even though the status stays Ok. An error status
    // drops the page too, however complete the record is.
    EXPECT_THAT(fetch(0, nullptr), FieldsAre(LeaderboardStatus::Ok, Eq(std::nullopt)));
    EXPECT_THAT(fetch(1001, "e"), FieldsAre(LeaderboardStatus::ErrorUnknownLeaderboard, Eq(std::nullopt)));

    const auto nameless = Leaderboards::GetLeaderboardInfo("weekly");
    m_Plugin.Answer({JavaRecord({{"status", 0}, {"count", 3}, {"name", nullptr}})});
    EXPECT_FALSE(nameless.Result().leaderboardInfo);
}

TEST_F(SdkBridgeTest, StatsAndIdentitiesKeepOnlyWhatSucceeded) {
    // The submitted value is kept for both statuses, but the aggregated one only for 0. A missing
    // aggregate reads as 0 here through the default value.
    for (const int32_t status : {0, 2000}) {
        const auto future = Stats::SubmitStatNow({"kills", 5});
        m_Plugin.Answer({JavaRecord({{"status", status},
                                     {"statName", "kills"},
                                     {"submittedStatValue", int64_t{5}},
                                     {"aggregatedStatValue", int64_t{42}}})});
        EXPECT_THAT(future.Result().submittedStat, Optional(FieldsAre("kills", 5)));
        EXPECT_EQ(future.Result().aggregatedStat.value_or(Stats::AggregatedStat{}).value, status == 0 ? 42 : 0);
    }

    const auto player = [](int32_t status, const engine::JavaValue& id) {
        return JavaRecord({{"status", status}, {"playerId", id}, {"handle", "h"}});
    };
    const auto future = TavorinPlayerIdentity::GetPlayerIdentities({"a", "b"});
    // Five entries give two results. The null and the one without an id are skipped, and the later
    // entry for a does not replace the first. For b the status is kept without an identity, since
    // its lookup did not succeed.
    const auto players = JavaList({player(0, "a"), nullptr, player(1, "b"), player(2, "a"), player(0, nullptr)});
    m_Plugin.Answer({JavaRecord({{"status", 0}, {"description", nullptr}, {"playerIdentities", players}})},
                    "onGetPlayerIdentities");
    EXPECT_THAT(future.Result().identities.value(),
                ElementsAre(Pair("a", FieldsAre(PlayerIdentityStatus::Ok, Optional(FieldsAre("a", "h")))),
                            Pair("b", FieldsAre(PlayerIdentityStatus::NotFound, Eq(std::nullopt)))));
}

TEST_F(SdkTest, TheDesktopPluginSignsInOneLastingProfileAndRefusesTheRest) {
    Start();
    EXPECT_FALSE(TavorinPlayerIdentity::GetCurrentPlayer());
    TavorinSdk::CheckUserAuth();
    TavorinSdk::CheckUserAuth();
    // The first check signs in and the second finds the same profile, so the events read nobody>id
    // and id>id.
    ASSERT_TRUE(StepUntil([&] { return m_Receiver->Events.size() == 2; }));
    const std::string id = TavorinPlayerIdentity::GetCurrentPlayer().value().playerId;
    EXPECT_THAT(m_Receiver->Events, ElementsAre("nobody>" + id, id + ">" + id));

    // The services have separate status types; casting them to StatusCode lets one list cover them
    // all.
    const auto status = [](const auto& future) { return static_cast<StatusCode>(future.Result().status); };
    const StatusCode statuses[] = {
        status(TavorinCloudSave::GetSlotIds()),
        status(TavorinCloudSave::SaveSlot("a", {})),
        status(TavorinCloudSave::DeleteSlot("a")),
        status(TavorinCloudSave::ResolveConflict("a", TavorinCloudSave::CloudSaveResolution::KeepLocal)),
        status(Leaderboards::GetTopEntries("a", 1)),
        status(Leaderboards::GetEntriesAroundCurrentPlayer("a", 1)),
        status(Leaderboards::GetCurrentPlayerEntry("a")),
        status(Stats::SubmitStatNow({"a", 1})),
        status(Stats::GetAggregatedStat("a")),
        status(TavorinPlayerIdentity::GetPlayerIdentities({"a"}))};
    EXPECT_THAT(statuses, Each(StatusCode::ErrorUnavailable));
}

TEST_F(SdkTest, TheEditorReportsWhicheverProfileIsSet) {
    Core::BuildConfig::Current().IsEditor = true;
    Start();
    // An empty text clears the profile. The list ends with one because EditorCurrentProfile is
    // static and would carry the last profile over into later tests.
    for (const char* id : {"", "a", "a", "b", ""}) {
        TavorinSdkDummyImpl::EditorCurrentProfile = *id ? std::optional(TavorinSdk::TavorinProfile{id}) : std::nullopt;
        TavorinSdk::CheckUserAuth();
    }
    // Five checks are delivered in one Step. Each event keeps the profiles of its own check, so
    // the later changes do not alter the earlier ones.
    Step();
    EXPECT_THAT(m_Receiver->Events, ElementsAre("nobody>nobody", "nobody>a", "a>a", "a>b", "b>nobody"));
    EXPECT_EQ(TavorinCloudSave::ReadSlot("a").Result().status, CloudStatus::Ok);
    EXPECT_THROW(Stats::SubmitStat({"a", 1}), NotImplementedException);
}

TEST_F(SdkTest, AnotherPlatformIsUnsupported) {
    // Set before Start, which then logs an error instead of throwing. A direct call such as
    // CheckUserAuth does throw.
    Core::BuildConfig::Current().Platform = Core::BuildPlatform::IOS;
    EXPECT_THROW(TavorinSdk::CheckUserAuth(), engine::NotSupportedException);
    Start();
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("unsupported platform")));
    EXPECT_FALSE(TavorinSdk::IsInitialized());
}

TEST_F(SdkTest, OneHandlerKeepsTheLastDeepLink) {
    Start();
    // A handler already exists after Start. The second one removes itself, so its reference is
    // empty after the Step while Instance still points to the first.
    const auto second = engine::SceneObject::Create("Second")->AddComponent<TavorinDeepLinkHandler>();
    EXPECT_EQ(TavorinDeepLinkHandler::Instance->deeplinkURL, "[none]");
    engine::DeepLinks::Notify("quor://store");
    Step();
    EXPECT_EQ(TavorinDeepLinkHandler::Instance->deeplinkURL, "quor://store");
    EXPECT_FALSE(second);
}

} // namespace
} // namespace Tavorin
