#include <gmock/gmock.h>

#include "account/account_inventory.h"
#include "account/account_message.h"
#include "account/account_record.h"
#include "account/quor_account.h"
#include "account/server/login_response.h"
#include "app/states/game_state_manager.h"
#include "core/time/chrono.h"
#include "engine/device/notification_services.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "items/generators/item_generation_query.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_source_data.h"
#include "items/loot/item_table_requirement.h"
#include "liveops/events/account_events.h"
#include "liveops/events/components/event_component_challenges.h"
#include "liveops/events/components/event_component_item_generator.h"
#include "liveops/events/ui/event_outro_popup.h"
#include "liveops/features/feature_manager.h"
#include "liveops/features/feature_token_data.h"
#include "network/rpc/service.h"
#include "platform/notifications/notification_data.h"
#include "platform/notifications/quor_notification_scheduler.h"
#include "support/engine_test.h"
#include "support/local_backend.h"
#include "support/parked_state.h"
#include "support/tables.h"
#include "tutorial/game/game_conditions.h"

// The events substate against the real server, with the starter event "Cheat_Harvest" scheduled for the account:
// its challenge EvC_Harvest_Rooms (target 10), its generator of "Cur_EvEnergy01" (5 at the start of Main) and its
// shop, whose "Cur_EvCoins01" is converted into "Cur_Soft" when the event ends.
namespace {

using engine::Json;

class LiveEventsAccountTest : public EngineTest {
protected:
    LiveEventsAccountTest() {
        test::LoadStarterTables();
        m_Backend.emplace();
        m_Backend->Control(R"({"newAccountItems": {"FtTk_Events": 1, "Cur_EvCoins01": 20, "EvKey_StarterDone": 1}})");
        m_Player.emplace(*m_Backend);
        m_Player->Create();
    }

    /// Schedules the cheat event, its moments this many seconds from the server's now.
    void Schedule(int64_t pre, int64_t start, int64_t end, int64_t post) {
        m_Player->Send(
            "dev.cheat_add_event",
            Json::Object(
                {{"event_id", "Cheat_Harvest"}, {"pre_date", pre}, {"sdt", start}, {"edt", end}, {"post_date", post}}));
    }

    /// Signs the device in with the server's login reply.
    Ref<AccountEvents> SignIn() {
        const auto login = m_Player->SignInGame();
        FeatureManager::Instance()->UpdateForceStatus(FeatureTokenData::EventsName,
                                                      FeatureManager::FeatureStatus::Unlocked);
        m_Login = login;
        return Director::Get<AccountEvents>();
    }

    /// Gives the device a new session, as its login state would after the server ended the last one.
    void ResumeSession() {
        const auto login =
            engine::FromJson<Ref<LoginResponse>>(m_Player->Login().At("payload"), engine::ReadOptions::Tolerant());
        RPC::Service::Instance()->StartSession(login->session.session_id, login->session.encryption_key,
                                               m_Player->LastPayloadTimestamp);
    }

    /// Signs in anew, which ends the device's session: only for the end of a test.
    Json ServerEvent() {
        m_Player->Login();
        return m_Player->Send("event.get_state").At("payload").At("events").At("Cheat_Harvest");
    }
    int32_t Held(std::string_view item) { return QuorAccount::Inventory()->GetKeyQuantity(item); }
    static bool Fetched(const Ref<AccountEvents>& events) {
        events->TryUpdateEventState();
        return StepUntil([&] { return !events->UpdateInProgress(); });
    }

    std::optional<LocalBackend> m_Backend;
    std::optional<BackendClient> m_Player;
    Ref<LoginResponse> m_Login;
};

TEST_F(LiveEventsAccountTest, AnUpdateConfirmsOnlyWhatItSentAndAFailedOneIsTriedAgain) {
    Schedule(-10, 0, 3600, 7200);
    GameStateManager::Create();
    const Ref<AccountEvents> events = SignIn();
    events->UpdateState(m_Login->events);
    Ref<EventComponentChallengesController> challenges;
    ASSERT_TRUE(events->TryGetController(EventPhase::Main, challenges));
    Ref<EventChallengeInfo> rooms;
    ASSERT_TRUE(challenges->TryGetChallengeInfo("EvC_Harvest_Rooms", rooms));

    // A value raised while the update is under way stays unconfirmed, and goes with the next one.
    ASSERT_TRUE(challenges->TrySetChallengeProgress(rooms, 4, false));
    challenges->SendProgress();
    ASSERT_TRUE(challenges->TrySetChallengeProgress(rooms, 6, false));
    ASSERT_TRUE(StepUntil([&] { return !challenges->IsWaitingForServer(); }));
    EXPECT_EQ(challenges->DirtyChallengeProgress(), (OrderedMap<std::string, int32_t>{{"EvC_Harvest_Rooms", 6}}));
    // The battle summary's toast runs from the confirmed 4 to 6, of 10.
    const EventChallengeToastData toast(*EventChallengeDB::Get("EvC_Harvest_Rooms"), *rooms, 0.6f);
    EXPECT_EQ(std::tuple(toast.StartingValue(), toast.EndingValue(), toast.TargetValue()), std::tuple(4, 6, 10));
    challenges->SendProgress();
    ASSERT_TRUE(StepUntil([&] { return !challenges->HasDirtyChallengeProgress(); }));

    // A failed update leaves the controller free to try again, which it does by itself once the server takes it.
    // Here the server refuses it while its clock is past the event's end.
    m_Backend->Control(R"({"clockOffset": 7300})");
    ASSERT_TRUE(challenges->TrySetChallengeProgress(rooms, 8, false));
    challenges->SendProgress();
    ASSERT_TRUE(StepUntil([&] { return !challenges->IsWaitingForServer(); }));
    EXPECT_TRUE(challenges->HasDirtyChallengeProgress());
    TakeErrors();
    m_Backend->Control(R"({"clockOffset": 0})");
    ResumeSession();
    ASSERT_TRUE(StepUntil([&] { return !challenges->HasDirtyChallengeProgress(); }, 120));
    EXPECT_EQ(ServerEvent()
                  .At("components")
                  .At("EvCh_Harvest")
                  .At("state_json")
                  .At("current_progress")
                  .At("EvC_Harvest_Rooms")
                  .AsInt64(),
              8);
}

TEST_F(LiveEventsAccountTest, TheServersOneTimeGrantsReachTheInventoryOnce) {
    Schedule(-10, 0, 3600, 7200);
    const Ref<AccountEvents> events = SignIn();
    // The login reply's inventory holds the generator's first items already; its events are applied in the hub.
    ASSERT_EQ(Held("Cur_EvEnergy01"), 5);
    test::EnterParkedState(GameState::MainMenu);
    events->StartLoading(GameState::MainMenu, nullptr);
    Ref<EventState> state;
    ASSERT_TRUE(events->TryGetEvent("Cheat_Harvest", state));
    // The hub's readout of the energy finds the event's generator.
    const Ref<IItemGenerationQuery> query = GenerationQueryFinder::FindGeneratorByItemID("Cur_EvEnergy01");
    ASSERT_TRUE(query);
    EXPECT_TRUE(query->IsActive());
    EXPECT_EQ(query->Max(), 10);
    ASSERT_TRUE(Fetched(events));
    EXPECT_EQ(Held("Cur_EvEnergy01"), 5);
    // Spending them does not bring them back.
    AccountMessage::Route(AccountMessage::Type::ItemDispenserUsed,
                          New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed, ItemSourceData::Cheat(),
                                                    "Cur_EvEnergy01", -3));
    ASSERT_TRUE(Fetched(events));
    EXPECT_EQ(Held("Cur_EvEnergy01"), 2);
}

TEST_F(LiveEventsAccountTest, AnEndedEventsConversionIsAppliedOnceOverThreeFetches) {
    Schedule(-10, 0, 3600, 7200);
    GameStateManager::Create();
    const Ref<AccountEvents> events = SignIn();
    events->UpdateState(m_Login->events);
    const int32_t soft = Held("Cur_Soft");
    ASSERT_EQ(Held("Cur_EvCoins01"), 20);
    m_Backend->Control(R"({"clockOffset": 7300})");
    for (int fetch = 0; fetch < 3; ++fetch) {
        SCOPED_TRACE(fetch);
        ASSERT_TRUE(Fetched(events));
        EXPECT_EQ(Held("Cur_EvCoins01"), 0);
        EXPECT_EQ(Held("Cur_Soft"), soft + 20);
    }
    Ref<EventState> state;
    EXPECT_FALSE(events->TryGetEvent("Cheat_Harvest", state)) << "an ended event is not held";
}

TEST_F(LiveEventsAccountTest, TheTutorialsEventConditionHoldsForAnEventInMainWithMoreThanItsSecondsLeft) {
    // The starter looks are of the type "Event"; the condition asks for more than 600 seconds before Post.
    Schedule(-10, 0, 900, 1800);
    const Ref<AccountEvents> events = SignIn();
    events->UpdateState(m_Login->events);
    const auto condition = engine::FromJson<Ref<EventIsActiveTutorialCondition>>(
        Json::Parse(R"({"EventIsActiveTutorialCondition": {}})"), engine::ReadOptions::Authored());
    EXPECT_TRUE(condition->Evaluate());
    // The same event as later replies give it.
    EventStateServer& record = *m_Login->events.at("Cheat_Harvest");
    const auto now = static_cast<int32_t>(Chrono::UtcNowTimestamp());
    for (const auto& [end, holds] : {std::pair{600, false}, {700, true}}) {
        record.end_ts = now + end;
        events->UpdateState(m_Login->events);
        EXPECT_EQ(condition->Evaluate(), holds) << end << " seconds before Post";
    }
    record.state = "pre phase";
    record.pre_ts = now - 10;
    record.start_ts = now + 10;
    events->UpdateState(m_Login->events);
    EXPECT_FALSE(condition->Evaluate()) << "in Pre";
}

TEST_F(LiveEventsAccountTest, ANewPlayerHearsOfTheDailyDiscoveriesWhileAnEventInMainHasAChallengeGoing) {
    Schedule(-10, 0, 3600, 7200);
    const Ref<AccountEvents> events = SignIn();
    QuorNotificationScheduler::Install();
    const auto scheduler = engine::SceneObject::Create("Rules")->AddComponent<QuorNotificationScheduler>();
    // Leaving the app hands the queue to the device, which a return clears.
    const auto scheduled = [&](bool isNewPlayer) {
        scheduler->ScheduleDailyDiscoveryNotification(isNewPlayer);
        engine::Application::NotifyFocus(false);
        std::vector<std::string> ids;
        for (const auto& [number, sent] : engine::NotificationCenter::Current()->Scheduled) {
            ids.push_back(sent.IntentData);
        }
        engine::Application::NotifyFocus(true);
        return ids;
    };
    EXPECT_THAT(scheduled(true), testing::IsEmpty()) << "before the events arrive";
    events->UpdateState(m_Login->events);
    EXPECT_THAT(scheduled(false), testing::IsEmpty()) << "a returning player";
    // The starter event's one challenge, at 0 of 10, is in progress.
    EXPECT_THAT(scheduled(true), testing::ElementsAre(testing::StartsWith(NotificationDB::DailyDiscoveryID)));
}

TEST_F(LiveEventsAccountTest, ALootRowThatNeedsAnEventKeyPassesWhileAnEventInMainDependsOnIt) {
    Schedule(-10, 0, 3600, 7200);
    const Ref<AccountEvents> events = SignIn();
    const auto requirement = [](const char* key) {
        return engine::FromJson<Ref<ItemTableRequirementEventKeyRequired>>(Json::Object({{"m_ItemID", key}}),
                                                                           engine::ReadOptions::Tolerant());
    };
    const ItemTablePullContext pull;
    EXPECT_FALSE(requirement("Cur_EvCoins01")->Evaluate(pull)) << "before the events arrive";
    events->UpdateState(m_Login->events);
    // The starter event's shop takes its coins; nothing of it needs gold.
    EXPECT_TRUE(requirement("Cur_EvCoins01")->Evaluate(pull));
    EXPECT_FALSE(requirement("Cur_Soft")->Evaluate(pull));
    EventStateServer& record = *m_Login->events.at("Cheat_Harvest");
    record.state = "post phase";
    record.end_ts = static_cast<int32_t>(Chrono::UtcNowTimestamp() - 1);
    events->UpdateState(m_Login->events);
    EXPECT_FALSE(requirement("Cur_EvCoins01")->Evaluate(pull)) << "in Post";
}

TEST_F(LiveEventsAccountTest, SkippingTheTutorialEventsGivesEachMissingCompletionKeyOnce) {
    SignIn();
    // The starter personal events: one with the completion key "EvKey_HarvestDone", the cheat event without one.
    AccountEvents::_CheatClaimEveryCompleteKey();
    EXPECT_EQ(Held("EvKey_HarvestDone"), 1);
    AccountEvents::_CheatClaimEveryCompleteKey();
    EXPECT_EQ(Held("EvKey_HarvestDone"), 1) << "a held key is not given again";
}

TEST_F(LiveEventsAccountTest, AConversionThatWaitsOutsideTheHubIsAppliedOnceOnArrival) {
    Schedule(-10, 0, 3600, 7200);
    GameStateManager::Create();
    const Ref<AccountEvents> events = SignIn();
    events->UpdateState(m_Login->events);
    const Ref<EventOutroPopupDirector> outro = Director::GetOrCreate<EventOutroPopupDirector>();
    const int32_t soft = Held("Cur_Soft");
    m_Backend->Control(R"({"clockOffset": 7300})");
    // Away from the hub the conversion waits for its popup, however many fetches report it.
    for (int fetch = 0; fetch < 3; ++fetch) ASSERT_TRUE(Fetched(events));
    EXPECT_EQ(Held("Cur_EvCoins01"), 20);
    EXPECT_EQ(Held("Cur_Soft"), soft);

    // A second copy of the same event's conversion takes the place of the waiting one.
    const auto record = New<EventStateServer>();
    record->event_id = "Cheat_Harvest";
    record->vis_data_id = "EvVis_Harvest";
    record->is_exchanged = true;
    record->expiration_exchanges = Inventory{{"Cur_EvCoins01", -20}, {"Cur_Soft", 20}};
    Ref<EventOutroPopupData> first;
    Ref<EventOutroPopupData> second;
    ASSERT_TRUE(outro->TryEnqueueMenu(record, record->expiration_exchanges, first));
    ASSERT_TRUE(outro->TryEnqueueMenu(record, record->expiration_exchanges, second));
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->Rewards, (Inventory{{"Cur_EvCoins01", -20}, {"Cur_Soft", 20}})) << "replaced, not summed";

    // The hub has no outro popup here, so the arrival applies it as it stands; a later arrival applies nothing.
    for (int arrival = 0; arrival < 2; ++arrival) {
        GameStateMessage::Route(GameStateMessage::Type::OnStateChangeFinish,
                                New<GameStateMessage::StateChange>(GameState::MainMenu, GameState::Battle, nullptr));
        EXPECT_EQ(Held("Cur_EvCoins01"), 0);
        EXPECT_EQ(Held("Cur_Soft"), soft + 20);
    }
    ASSERT_TRUE(Fetched(events));
    EXPECT_EQ(Held("Cur_Soft"), soft + 20);
}

} // namespace

namespace {

TEST_F(LiveEventsAccountTest, AnExpiredEventLeavesTheAccountAtTheNextFetch) {
    Schedule(-10, 0, 3600, 7200);
    GameStateManager::Create();
    const Ref<AccountEvents> events = SignIn();
    events->UpdateState(m_Login->events);
    Ref<EventState> state;
    ASSERT_TRUE(events->TryGetEvent("Cheat_Harvest", state));
    events->_CheatExpireEvent("Cheat_Harvest");
    EXPECT_TRUE(StepUntil([&] { return !events->TryGetEvent("Cheat_Harvest", state) && !events->UpdateInProgress(); }));
}

} // namespace
