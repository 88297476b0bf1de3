/*
 * Drives the director that owns the current run through its whole life: start, banked loot,
 * finish, interruption, resume and revive. Events reach it as routed messages, just as the rest of
 * the game would send them, and the outcome is read from the run's result, the account's inventory
 * and the stored preferences. No room is really played: a helper starts a run, adds loot and
 * routes the teardown of room 0. Since starting or ending a run asks for a game state, the tests
 * withdraw that request before they go on stepping.
 */
#include "run/account_battle.h"
#include "account/account_progress.h"
#include "account/prefs/account_prefs.h"
#include "app/states/game_state_manager.h"
#include "engine/base/json.h"
#include "engine/reflect/serializer.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_source_data.h"
#include "run/battle_context.h"
#include "run/battle_result.h"
#include "run/battle_timer.h"
#include "run/player_death_director.h"
#include "support/account_test.h"
#include "support/menu_test.h"
#include "support/test_run.h"
#include "ui/popups/generic_confirm_menu.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class AccountBattleTest : public MenuTest {
protected:
    // The tables come first, because the account is created wearing and owning items that they
    // define. The director is fetched last, after the base set-up.
    void SetUp() override {
        test::LoadAccountTables(test::ChapterSheets(3, 3));
        // Later balances are read against these two numbers: a campaign run costs 5 Cur_Energy,
        // which leaves 15, and the helper's loot of 300 makes 310 Cur_Soft.
        test::CreateAccount(test::Wearing({{"Cur_Energy", 20}, {"Cur_Soft", 10}}));
        MenuTest::SetUp();
        m_Battle = Director::Get<AccountBattle>();
    }

    static Ref<BattleContext> Campaign(const char* chapter = "Test") {
        return BattleContext::CreateCampaign(Loadout::CreateForBattle(), chapter, "1", {});
    }
    /// A run that has banked loot in its first room, as the teardown leaves it.
    void PlayFirstRoom(const Ref<BattleContext>& context) {
        AccountBattle::StartNewBattle(context);
        StayOutOfTheStates();
        // The loot goes into the run's result and not into the inventory; the account gets it only
        // when the run is settled.
        m_Battle->Result()->AddTransaction(New<InventoryTransaction>(
            InventoryTransaction::DeltaType::Add, ItemSourceDB::Get(ItemSourceData::RoomEndXPName), "Cur_Soft", 300));
        BattleMessage::Route(
            BattleMessage::Type::RoomStateChanged,
            BattleMessage::RoomStateChangedData{.State = RoomStates::Teardown, .Index = 0, .ID = "Room_0"});
    }
    /// These tests drive the substate alone, so they take back its requests for a game state.
    static void StayOutOfTheStates() { GameStateManager::RequestState(GameState::None); }
    // A finished change to the main menu is the moment at which a run left over from before is
    // either offered again or settled.
    static void EnterHub() {
        GameStateMessage::Route(GameStateMessage::Type::OnStateChangeFinish,
                                New<GameStateMessage::StateChange>(GameState::MainMenu, GameState::Login, nullptr));
    }

    Ref<AccountBattle> m_Battle;
};

TEST_F(AccountBattleTest, AnUnknownChapterIsRefusedAndTheStoredRunStays) {
    PlayFirstRoom(Campaign());
    // The refusal has to come before the current run is replaced, or the first run and its 300
    // would be lost to a start that never happened.
    AccountBattle::StartNewBattle(Campaign("Nowhere"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Chapter Nowhere doesn't exist")));
    EXPECT_EQ(m_Battle->Context()->Chapter(), "Test");
    EXPECT_EQ(m_Battle->Result()->Transactions().Quantity("Cur_Soft"), 300);
}

TEST_F(AccountBattleTest, AFinishAppliesTheRunOnceAndIsRefusedFromItsOwnListeners) {
    PlayFirstRoom(Campaign());
    int completes = 0;
    // The listener calls FinishBattle while the outer call is still routing its message. That
    // inner call is turned away with an error, so it neither recurses nor applies the loot twice.
    BattleMessage::RegisterAction(BattleMessage::Type::BattleComplete, [&](const AccountBattleState& state) {
        ++completes;
        EXPECT_TRUE(state.m_Context) << "listeners still get the run";
        AccountBattle::FinishBattle();
    });
    AccountBattle::FinishBattle();
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Multiple calls to FinishInternal")));
    // By now the first finish has let go of the context, so a further call fails for a different
    // reason than the nested one did. TakeErrors empties the list, so each check sees only its own
    // error.
    AccountBattle::FinishBattle();
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("context is currently null")));
    StayOutOfTheStates();

    EXPECT_EQ(completes, 1);
    // 10 owned plus 300 banked, and 20 less the cost of 5. A second application would show as 610
    // and 10.
    EXPECT_EQ(QuorAccount::Inventory()->GetKeyQuantity("Cur_Soft"), 310);
    EXPECT_EQ(QuorAccount::Inventory()->GetKeyQuantity("Cur_Energy"), 15);
    EXPECT_EQ(QuorAccount::Progress()->GetRoomIndex("Test"), 0);
    EXPECT_EQ(AccountPrefs::CountCompletedBattle(), 1);
}

TEST_F(AccountBattleTest, AnInterruptedRunIsOfferedAndADeclineChargesOnlyItsCost) {
    PlayFirstRoom(Campaign());
    EnterHub();
    Settle();
    const auto popup = Menu<GenericConfirmMenu>();
    ASSERT_TRUE(Menus()->IsMenuOpen<GenericConfirmMenu>());
    // Declining closes the run like a finish does, but with the loot dropped: Cur_Soft stays at 10
    // while the 5 Cur_Energy are still paid.
    popup->OnRejectButtonClicked();
    Settle();
    StayOutOfTheStates();

    EXPECT_FALSE(m_Battle->ContextIsValid());
    EXPECT_EQ(QuorAccount::Inventory()->GetKeyQuantity("Cur_Soft"), 10);
    EXPECT_EQ(QuorAccount::Inventory()->GetKeyQuantity("Cur_Energy"), 15);
}

TEST_F(AccountBattleTest, RunsThatCannotGoOnAreSettledAtTheHubWithoutAsking) {
    // PickedRooms is how many rooms the chapter drew, and Banked is the index, counted from 0, of
    // the last completed room. A run has somewhere to go on only while Banked + 1 is less than
    // PickedRooms.
    struct Case {
        const char* Name;
        Ref<BattleContext> Context;
        int32_t PickedRooms;
        int32_t Banked;
    };
    // With index 1 banked of 3 rooms the event run does have a room left, so it is its kind that
    // rules out the offer. The second case ends at index 1 of 2 rooms, the third at index 2 of 3.
    const auto event = BattleContext::CreateEvent(Loadout::CreateForBattle(), "Test", "Event1", {}, {});
    // A chapter of three rows whose set offered two rooms ends after its second room.
    for (const Case& c : {Case{"an event run", event, 3, 1}, Case{"a run of fewer rooms than rows", Campaign(), 2, 1},
                          Case{"a run past its last room", Campaign(), 3, 2}}) {
        SCOPED_TRACE(c.Name);
        // One account serves all three cases and its balance keeps growing, so the gain is
        // measured from the balance before each run.
        const int before = QuorAccount::Inventory()->GetKeyQuantity("Cur_Soft");
        PlayFirstRoom(c.Context);
        // Set only after the run has started, because the start replaces the run that the count
        // belongs to.
        m_Battle->SetPickedRoomCount(c.PickedRooms);
        m_Battle->Result()->CompleteRoom(c.Banked, "Room_1", 0);
        EnterHub();
        Settle();
        EXPECT_FALSE(Menus()->IsMenuOpen<GenericConfirmMenu>());
        EXPECT_FALSE(m_Battle->ContextIsValid());
        EXPECT_EQ(QuorAccount::Inventory()->GetKeyQuantity("Cur_Soft"), before + 300);
    }
}

TEST_F(AccountBattleTest, TheRunTimerCountsOnlyWhileTheAppIsInFront) {
    BattleTimer timer;
    timer.Start();
    // 90.0004 seconds are 90000.4 milliseconds, and the part below a whole millisecond is not
    // reported.
    timer.ElapsedSeconds = 90.0004;
    EXPECT_EQ(timer.ElapsedMilliseconds(), 90000);

    timer.ElapsedSeconds = 0;
    StepFor(1);
    const double counted = timer.ElapsedSeconds;
    EXPECT_NEAR(counted, 1, 0.05);
    GameStateMessage::Route(GameStateMessage::Type::OnAppPause, New<GameStateMessage::Pause>(true));
    StepFor(1);
    // Compared exactly and without a tolerance, so that even a single frame counted during the
    // pause would show.
    EXPECT_EQ(timer.ElapsedSeconds, counted);
    GameStateMessage::Route(GameStateMessage::Type::OnAppPause, New<GameStateMessage::Pause>(false));
    StepFor(1);
    EXPECT_GT(timer.ElapsedSeconds, counted);

    timer.Stop();
    const double stopped = timer.ElapsedSeconds;
    StepFor(1);
    EXPECT_EQ(timer.ElapsedSeconds, stopped);
}

TEST_F(AccountBattleTest, APaidReviveIsStoredAtOnceSoThatAResumedRunStartsAliveAndIsNotChargedAgain) {
    PlayFirstRoom(Campaign());
    // The hero died, and the app went to the background over the offer: the saved vitals are those of the dead hero.
    AccountPrefs::ForceSetAntiExploitBattlePrefs(0, 0, 0);
    ASSERT_EQ(AccountPrefs::GetAntiExploitBattlePrefs().HpPercent, 0) << "a fallen hero's vitals are kept";
    m_Battle->RecordPaidRevive();
    EXPECT_EQ(m_Battle->Result()->ReviveCount, 1);
    // A percentage below zero stands for no stored vitals, because 0 is a real value, that of a
    // fallen hero. Were the 0 kept, the resumed run would start with a dead hero although the
    // revive was paid for.
    EXPECT_LT(AccountPrefs::GetAntiExploitBattlePrefs().HpPercent, 0) << "the dead hero's vitals are gone";

    // Killed here, and resumed: the run starts alive, with the paid revive counted.
    m_Battle->ResumeBattle();
    StayOutOfTheStates();
    // Health is a fraction here, so 1 is full health.
    EXPECT_EQ(m_Battle->Result()->PlayerHpPercent, 1);
    EXPECT_EQ(m_Battle->Result()->ReviveCount, 1);
    EXPECT_FALSE(PlayerShouldBeDead().Evaluate(nullptr));

    // Not killed: the revive that follows the payment is not counted a second time, but the next one is.
    BattleMessage::Route(BattleMessage::Type::ReviveTriggered, NullMessageData::Empty);
    EXPECT_EQ(m_Battle->Result()->ReviveCount, 1);
    BattleMessage::Route(BattleMessage::Type::ReviveTriggered, NullMessageData::Empty);
    EXPECT_EQ(m_Battle->Result()->ReviveCount, 2);
}

TEST_F(AccountBattleTest, TheRunKeepsTheLatestChallengeProgressOfEachOwnerAndStoresIt) {
    ChallengeDeltas data;
    EXPECT_FALSE(m_Battle->TryGetChallengeEventComponentData("Ev_A", data)) << "no run";
    AccountBattle::StartNewBattle(Campaign());
    StayOutOfTheStates();
    ChallengeDeltas first{{"Ch_1", 2}};
    // It holds more than the first map and a higher count for Ch_1. A message from the same owner
    // replaces what was kept; adding the two up would give Ch_1 a 5.
    const ChallengeDeltas later{{"Ch_1", 3}, {"Ch_2", 1}};
    EventMessage::Route(EventMessage::Type::ChallengesComponentProgressChanged,
                        EventMessage::EventValueChange{.EventID = "Ev_A", .Context = &first});
    EventMessage::Route(EventMessage::Type::ChallengesComponentProgressChanged,
                        EventMessage::EventValueChange{.EventID = "Ev_A", .Context = &later});
    TaskMessage::Route(TaskMessage::Type::ChallengesComponentProgressChanged,
                       TaskMessage::TaskValueChange{.TaskID = "Task_D", .Context = &first});
    // Event and task progress do not leak into the achievements, which have a place of their own
    // without an owner's ID.
    EXPECT_FALSE(m_Battle->TryGetChallengeAchievementData(data));
    AchievementMessage::Route(AchievementMessage::Type::ChallengeProgressChanged,
                              AchievementMessage::AchievementValueChange{.Context = &later});
    // What was kept is a copy: the owner's map goes on changing.
    first["Ch_1"] = 9;

    // The result is written and read back, and the same checks then run on the live object and on
    // its copy, so a map left out of the stored form fails here.
    const auto stored = engine::FromJson<Ref<BattleResult>>(engine::ToJson(*m_Battle->Result()));
    for (const Ref<BattleResult>& result : {m_Battle->Result(), stored}) {
        ASSERT_TRUE(result->TryGetChallengeEventComponentData("Ev_A", data));
        EXPECT_EQ(data, later);
        EXPECT_FALSE(result->TryGetChallengeEventComponentData("Ev_B", data));
        ASSERT_TRUE(result->TryGetChallengeTaskComponentData("Task_D", data));
        // Still 2, although the map that was sent has since been changed to 9.
        EXPECT_EQ(data, (ChallengeDeltas{{"Ch_1", 2}}));
        ASSERT_TRUE(result->TryGetChallengeAchievementData(data));
        EXPECT_EQ(data, later);
    }
    EXPECT_TRUE(m_Battle->TryGetChallengeTaskComponentData("Task_D", data));
}

} // namespace
