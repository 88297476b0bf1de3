/*
 * Follows the game state manager through its transitions by writing each phase, message and
 * director call into one shared list and comparing the order. Tests request a state, let frames
 * run with Settle and check what was written since the last call. Transitions can be held in their
 * load phase, which keeps a change running while another is requested. The two director structs
 * take part through the marks registered at the end of the file.
 */
#include "app/states/game_state_manager.h"

#include "app/states/game_state_transition.h"
#include "core/services/director_marks.h"
#include "core/time/time_scale_manager.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"
#include "support/engine_test.h"

namespace game_state_test {

using testing::ElementsAre;

// Shared by transitions, directors and message handlers, because only a single list shows their
// order relative to each other.
std::vector<std::string> g_Events;

/// Records its phases, and stays in `Load` while it is held.
class RecordingTransition : public GameStateTransition {
public:
    explicit RecordingTransition(GameState state) : GameStateTransition(state) {}

    bool Held = false;

private:
    // Run by the transition being entered, with the state being left as its argument, so the very
    // first change records "unload None".
    Routine OnUnload(Ref<Object>, GameState previous) override {
        g_Events.push_back(Concat("unload ", previous));
        co_return;
    }
    Routine OnLoad(Ref<Object>) override {
        g_Events.push_back(Concat("load ", State()));
        co_await WaitWhile([this] { return Held; });
    }
    Routine OnFinish(Ref<Object>) override {
        g_Events.push_back(Concat("finish ", State()));
        co_return;
    }
};

struct Visitor : IDirector, IPreDestroyDirector, IPostCreateDirector, ILoadingDirector {
    void OnCreate() override { g_Events.emplace_back("create"); }
    void OnPostCreate() override { g_Events.emplace_back("post-create"); }
    void OnPreDestroy() override { g_Events.emplace_back("pre-destroy"); }
    void OnDestroy() override { g_Events.emplace_back("destroy"); }
    void StartLoading(GameState, const Ref<Object>&) override { g_Events.emplace_back("start loading"); }
    // Reports done from the third poll on, so loading has to wait some rounds. The event is
    // written only at exactly three, which keeps further polls out of the list.
    bool IsLoadingDone() override {
        if (++Polls == 3) g_Events.emplace_back("loaded");
        return Polls >= 3;
    }

    int Polls = 0;
};

struct Lodger : IDirector {};

class GameStateManagerTest : public EngineTest {
protected:
    // The transitions are members and therefore exist before this body runs. States other than
    // these three have no transition, which one of the tests relies on.
    GameStateManagerTest() {
        engine::SceneObject::Create("Time")->AddComponent<Core::TimeScaleManager>();
        for (const auto& transition : {m_Login, m_Link, m_Profiling})
            GameStateManager::Create()->SetTransition(transition);
        using enum GameStateMessage::Type;
        Record(OnStateChangeStart, "Start ");
        Record(OnStateChangeContinue, "Continue ");
        Record(OnStateChangeFinish, "Finish ");
    }

    static void Record(GameStateMessage::Type phase, const char* name) {
        GameStateMessage::RegisterAction(phase, [name](const GameStateMessage::StateChange& change) {
            g_Events.push_back(Concat(name, change.PreviousState, ">", change.State));
        });
    }

    // Empties the list as it returns it, so each expectation sees only what happened since the
    // previous call.
    static std::vector<std::string> Settle() {
        Step(20);
        return std::exchange(g_Events, {});
    }

    const Ref<RecordingTransition> m_Login = New<RecordingTransition>(GameState::Login);
    const Ref<RecordingTransition> m_Link = New<RecordingTransition>(GameState::AccountLink);
    const Ref<RecordingTransition> m_Profiling = New<RecordingTransition>(GameState::Profiling);
};

TEST_F(GameStateManagerTest, ServicesFollowTheirMarksThroughThePhases) {
    GameStateManager::RequestState(GameState::AccountLink);
    // Requested before a frame has run, this replaces the first request, and AccountLink is not
    // entered at all.
    GameStateManager::RequestState(GameState::Profiling);
    EXPECT_THAT(Settle(), ElementsAre("Start None>Profiling", "unload None", "load Profiling", "create", "post-create",
                                      "start loading", "loaded", "finish Profiling", "Finish None>Profiling"));
    EXPECT_TRUE(GameStateManager::IsStateChangeComplete());

    Director::Create<Lodger>();
    GameStateManager::RequestState(GameState::AccountLink);
    // Directors of the old state are destroyed before the unload phase. Lodger goes as well, since
    // its mark keeps it only on the way to the login.
    EXPECT_THAT(Settle(), ElementsAre("Start Profiling>AccountLink", "pre-destroy", "destroy", "unload Profiling",
                                      "load AccountLink", "finish AccountLink", "Finish Profiling>AccountLink"));
    EXPECT_FALSE(Director::Exists<Lodger>());

    Director::Create<Lodger>();
    // Holding the login in its load phase shows that Lodger is still there while the login is
    // running.
    m_Login->Held = true;
    GameStateManager::RequestState(GameState::Login);
    Settle();
    EXPECT_TRUE(Director::Exists<Lodger>());
}

TEST_F(GameStateManagerTest, ARequestWaitsForTheRunningTransition) {
    m_Link->Held = m_Profiling->Held = true;
    GameStateManager::RequestState(GameState::AccountLink);
    Settle();
    GameStateManager::RequestState(GameState::Profiling);
    EXPECT_THAT(Settle(), ElementsAre());

    m_Link->Held = false;
    // The held change finishes first, but with another request waiting it sends Continue instead
    // of Finish, and the next change starts from the state just reached.
    EXPECT_THAT(Settle(), ElementsAre("finish AccountLink", "Continue None>AccountLink", "Start AccountLink>Profiling",
                                      "unload AccountLink", "load Profiling"));
    // Profiling is still held in its load phase, and behaviours may not update during a change.
    EXPECT_FALSE(GameStateManager::CanUpdateGameStateBehaviours());
}

TEST_F(GameStateManagerTest, ALoginStopsTheRunningTransition) {
    m_Link->Held = m_Login->Held = true;
    GameStateManager::RequestState(GameState::AccountLink);
    Settle();
    GameStateManager::RequestState(GameState::Login);
    // Released only after the login was requested: the stopped transition must not go on to its
    // finish phase, and neither Finish nor Continue is sent for it.
    m_Link->Held = false;
    EXPECT_THAT(Settle(), ElementsAre("Start AccountLink>Login", "unload AccountLink", "load Login"));
}

TEST_F(GameStateManagerTest, AStateWithoutATransitionDoesNothingAndBlocksNothing) {
    // No transition is set for this state, so not even a Start message is sent, and the next
    // request must go through as usual.
    GameStateManager::RequestState(GameState::BattleOrSandbox);
    EXPECT_THAT(Settle(), ElementsAre());
    GameStateManager::RequestState(GameState::AccountLink);
    EXPECT_THAT(Settle(), testing::Contains("finish AccountLink"));
}

TEST_F(GameStateManagerTest, PreGameStatesFillOneBarTogether) {
    const auto progressAfter = [](GameState state) {
        GameStateManager::RequestState(state);
        for (int frame = 0; frame < 150; ++frame) {
            Step();
            const float progress = GameStateManager::GetUpdatedDisplayProgress();
            // Reading the progress twice in one frame must not move the bar twice.
            EXPECT_EQ(GameStateManager::GetUpdatedDisplayProgress(), progress);
        }
        return GameStateManager::GetUpdatedDisplayProgress();
    };
    EXPECT_FALSE(GameStateManager::HasProgressToDisplay());
    EXPECT_NEAR(progressAfter(GameState::AccountLink), 0.33f, 1e-4f);
    // Each state fills a third of what is left, taken as 0.33: 0.33 + 0.33 * 0.67 = 0.5511. The
    // result builds on the state entered above, so the two lines cannot be swapped.
    EXPECT_NEAR(progressAfter(GameState::Profiling), 0.5511f, 1e-4f);
}

TEST_F(GameStateManagerTest, LosingFocusCountsAsAPause) {
    GameStateMessage::RegisterAction(GameStateMessage::Type::OnAppPause, [](const GameStateMessage::Pause& pause) {
        g_Events.emplace_back(pause.Paused ? "paused" : "resumed");
    });
    engine::Application::NotifyFocus(false);
    engine::Application::NotifyPause(true);
    engine::Application::NotifyFocus(true);
    // Focus and pause notifications are passed on one by one without being merged, so losing focus
    // and then pausing gives two "paused" events.
    EXPECT_THAT(g_Events, ElementsAre("paused", "paused", "resumed"));
}

} // namespace game_state_test

QUOR_REGISTER(game_state_test::Visitor) {
    // Ties Visitor to Profiling: it is created after that state's load phase and destroyed when
    // the state is left, without a call from the tests.
    type.Mark(GameStateDirectorCreate{GameState::Profiling});
}

QUOR_REGISTER(game_state_test::Lodger) {
    type.Mark(LoginGameStateDirectorPersist{});
}
