/*
 * Checks which game state a boot leads to, given the tokens and stored run of an account or the
 * development options. Each boot gets a fresh state manager, passes through a state that ends at
 * once, and is then caught by a transition that notes where it arrived and never finishes. The
 * arrival is kept in static fields, which the tests read once the manager is gone.
 */
#include "app/login/super_login_state_transition.h"

#include "account/prefs/account_prefs.h"
#include "app/states/game_state_manager.h"
#include "app/states/game_state_transition.h"
#include "core/options/quor_debug_options.h"
#include "core/time/time_scale_manager.h"
#include "engine/scene/scene_object.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_message.h"
#include "run/battle_result.h"
#include "support/account_test.h"
#include "support/test_run.h"

namespace {

/// Notes the state that is entered and what it was given, and goes no further, before any bundle is asked for.
class Arrival : public GameStateTransition {
public:
    explicit Arrival(GameState state) : GameStateTransition(state) {}

    // Static because the transitions are handed to a manager that is destroyed before the tests
    // look at the result. Both values stay until the next boot resets them.
    static inline GameState s_State = GameState::None;
    static inline Ref<Object> s_Context;

private:
    Routine OnUnload(Ref<Object> context, GameState) override {
        // State and context are both set before the first wait, so whoever sees a state other than
        // None can read the context of the same arrival.
        s_State = State();
        s_Context = context;
        co_await WaitWhile([] { return true; });
    }
    Routine OnLoad(Ref<Object>) override { co_return; }
    Routine OnFinish(Ref<Object>) override { co_return; }
};

/// Stands for the login that a boot follows.
class Passing : public GameStateTransition {
public:
    explicit Passing(GameState state) : GameStateTransition(state) {}

private:
    // All three steps end at once, so the change to this state can complete, which BootAndArrive
    // waits for before it boots.
    Routine OnUnload(Ref<Object>, GameState) override { co_return; }
    Routine OnLoad(Ref<Object>) override { co_return; }
    Routine OnFinish(Ref<Object>) override { co_return; }
};

class BootTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        test::SheetTexts sheets = test::ChapterSheets(3, 3);
        // Move names Boss as its ForceBootToBattleID. An account with Move but without Boss is
        // therefore in the held stretch, and one with both tokens is past it.
        sheets["TutorialTokenData"] =
            "ID,TutorialMasterTokenID,StageName,AnalyticsID,ForceBootToBattleID\nMove,,Moving,move,Boss\n"
            "Boss,,Beating,boss,";
        test::LoadAccountTables(sheets);
        engine::SceneObject::Create("Time")->AddComponent<Core::TimeScaleManager>();
    }

    /// A campaign run that has finished its first room, as a run killed in the second leaves it.
    static Ref<BattleContext> StoreRun() {
        const auto context = BattleContext::CreateCampaign(Loadout::CreateForBattle(), "Test", "1", {});
        // The battle is started before the room message is sent, so that there is a run for the
        // message to apply to.
        AccountBattle::StartNewBattle(context);
        BattleMessage::Route(
            BattleMessage::Type::RoomStateChanged,
            BattleMessage::RoomStateChangedData{.State = RoomStates::Teardown, .Index = 0, .ID = "Room_0"});
        return context;
    }

    /// Each boot has a manager of its own, since an arrival never ends its transition.
    static GameState BootAndArrive() {
        const auto manager = GameStateManager::Create();
        for (const GameState state : {GameState::Battle, GameState::MainMenu, GameState::Sandbox})
            manager->SetTransition(New<Arrival>(state));
        // A boot comes after a state outside the game, as a login is.
        manager->SetTransition(New<Passing>(GameState::AccountLink));
        // The manager has to rest in this state before Boot is called, so the wait checks both the
        // state and that the change is complete.
        GameStateManager::RequestState(GameState::AccountLink);
        EXPECT_TRUE(StepUntil(
            [] {
                return GameStateManager::IsGameState(GameState::AccountLink) &&
                       GameStateManager::IsStateChangeComplete();
            },
            5));
        // Without this reset a second boot would find the state of the first one, and the wait
        // below would end before anything had arrived.
        Arrival::s_State = GameState::None;
        Arrival::s_Context = nullptr;
        SuperLoginStateTransition::Boot();
        EXPECT_TRUE(StepUntil([] { return Arrival::s_State != GameState::None; }, 5));
        // The arrival is still waiting inside its unload step, so the manager is destroyed with
        // its transition unfinished. The next call can then create its own.
        DestroyImmediate(manager->GetSceneObject());
        return Arrival::s_State;
    }
};

TEST_F(BootTest, EachChoiceLeadsToItsState) {
    struct Case {
        const char* Name;
        Inventory Tokens;
        bool HasRun;
        GameState State;
        bool Resumes;
    };
    // Cases with a stored run come last: it stays with the account.
    for (const Case& c : {
             // Move alone does not send a player to battle, as there must also be a run to resume.
             // With Move and a run the stored run goes on. With no tokens the run is passed over
             // and a new battle begins.
             Case{"with nothing to go on with, the hub", {{"Move", 1}}, false, GameState::MainMenu, false},
             Case{"a player past the held stretch goes to the hub",
                  {{"Move", 1}, {"Boss", 1}},
                  false,
                  GameState::MainMenu,
                  false},
             Case{"a player held in battle goes on with the stored run", {{"Move", 1}}, true, GameState::Battle, true},
             Case{"a new player goes to the first battle, past a stored run", {}, true, GameState::Battle, false},
         }) {
        SCOPED_TRACE(c.Name);
        Inventory items = c.Tokens;
        items["Cur_Energy"] = 20;
        test::CreateAccount(test::Wearing(items));
        const Ref<BattleContext> stored = c.HasRun ? StoreRun() : nullptr;
        EXPECT_EQ(BootAndArrive(), c.State);
        // Only a battle arrives with a BattleContext to look at.
        if (c.State != GameState::Battle) continue;
        const auto context = Cast<BattleContext>(Arrival::s_Context);
        ASSERT_TRUE(context);
        EXPECT_EQ(context->Chapter(), "Test");
        // Both kinds of battle are in chapter "Test", so the chapter cannot tell them apart.
        // Whether it is the very object that was stored can.
        EXPECT_EQ(context == stored, c.Resumes);
        EXPECT_EQ(AccountPrefs::Resumed(), c.Resumes);
    }
}

TEST_F(BootTest, DevelopmentOptionsComeFirstAndTheSandboxBeforeTheTestBattle) {
    test::CreateAccount(test::Wearing({{"Cur_Energy", 20}}));
    QuorDebugOptions::SkipToBattle.Set();
    QuorDebugOptions::BattleTestChapter.SetString("Test");
    EXPECT_EQ(BootAndArrive(), GameState::Battle);
    const auto context = Cast<BattleContext>(Arrival::s_Context);
    ASSERT_TRUE(context);
    EXPECT_EQ(context->Chapter(), "Test");

    // The two battle options are still set here, so arriving in the sandbox shows that it takes
    // precedence over them.
    QuorDebugOptions::SkipToSandbox.Set();
    EXPECT_EQ(BootAndArrive(), GameState::Sandbox);
}

} // namespace
