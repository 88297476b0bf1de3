/*
 * Checks how the room controller leads its participants through a room's hooks: who is called, in
 * what order and how often. Recorders write their calls to one shared list, and the tests compare
 * that list as a whole, so an extra or misplaced call shows up as well as a missing one. The
 * controller is made on first use and stays until it is destroyed, so tests that loop over cases
 * destroy it in between to be rid of the earlier participants.
 */
#include "rooms/room_controller.h"

#include "app/states/game_state_manager.h"
#include "app/states/game_state_transition.h"
#include "core/time/time_scale_manager.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "rooms/base_room_director.h"
#include "rooms/items/room_item_controller.h"
#include "rooms/room_controllable.h"
#include "support/engine_test.h"
#include "support/test_room.h"

namespace room_controller_test {

using testing::ElementsAre;

// One list for all recorders, so that the calls of different participants keep their order among
// each other.
std::vector<std::string> g_Calls;

/// Records each call as "name:Hook", and reports its setup complete after so many checks.
class Recorder : public IRoomControllable {
public:
    explicit Recorder(std::string name, int checksUntilComplete = 0)
        : m_Name(std::move(name)), m_ChecksLeft(checksUntilComplete) {}

    void RoomSetup() override { Record("Setup"); }
    bool IsSetupComplete() const override {
        g_Calls.push_back(m_Name + ":Check");
        // Compares first and counts down afterwards: starting from 3, the checks see 3, 2, 1 and
        // 0, so three fail and the fourth succeeds, as do those after it.
        return m_ChecksLeft-- <= 0;
    }
    void RoomPre() override {
        Record("Pre");
        // Runs after the call is recorded and while the controller is still walking its
        // participants, so a test can change them halfway through.
        if (OnPre) OnPre();
    }
    void RoomActive() override { Record("Active"); }
    void RoomComplete() override { Record("Complete"); }
    void RoomPost() override { Record("Post"); }
    void RoomTeardown() override { Record("Teardown"); }

    std::function<void()> OnPre;

private:
    void Record(std::string_view hook) const { g_Calls.push_back(Concat(m_Name, ":", hook)); }

    std::string m_Name;
    // Mutable because the countdown happens in a const check.
    mutable int m_ChecksLeft;
};

/// A participant that is a component, so that it can be destroyed.
class ComponentRecorder : public engine::Behaviour, public IRoomControllable {
public:
    void RoomSetup() override {}
    bool IsSetupComplete() const override { return true; }
    void RoomPre() override { g_Calls.emplace_back("component:Pre"); }
};

// Adds nothing of its own, so what the test sees it do comes from the base class.
class RoomService : public BaseRoomDirector {};

class SandboxTransition : public GameStateTransition {
public:
    SandboxTransition() : GameStateTransition(GameState::Sandbox) {}

private:
    // Both routines end without waiting, so entering the state depends on no content.
    Routine OnLoad(Ref<Object>) override { co_return; }
    Routine OnFinish(Ref<Object>) override { co_return; }
};

class RoomControllerTest : public EngineTest {
protected:
    RoomControllerTest() { g_Calls.clear(); }

    // Makes a new controller if the last one was destroyed, so a reference from here must not be
    // kept across a Destroy.
    Rooms::RoomController& Controller() { return *Director::GetOrCreate<Rooms::RoomController>(); }

    Ref<Recorder> Add(std::string name, int checksUntilComplete = 0) {
        const auto recorder = New<Recorder>(std::move(name), checksUntilComplete);
        Controller().RegisterControllable(recorder);
        return recorder;
    }

    // Hands over the list and leaves it empty, so each check sees only the calls made since the
    // one before.
    static std::vector<std::string> Calls() { return std::exchange(g_Calls, {}); }
};

} // namespace room_controller_test

using namespace room_controller_test;

QUOR_REGISTER(room_controller_test::ComponentRecorder) {}
QUOR_REGISTER(room_controller_test::RoomService) {}

namespace room_controller_test {

TEST_F(RoomControllerTest, SetupEndsInTheFrameInWhichEveryoneIsComplete) {
    struct Case {
        int checksUntilComplete;
        int frames;
    };
    for (const Case test : {Case{0, 0}, Case{3, 3}}) {
        SCOPED_TRACE(test.checksUntilComplete);
        // Without this, the recorders of the first case would still take part in the second.
        Director::Destroy<Rooms::RoomController>();
        Add("a", test.checksUntilComplete);
        Add("b");
        test::TestRoom room;
        EXPECT_EQ(room.Setup(), test.frames);
        // With 3, a fails one check in each of three frames; in the next, a and b both succeed.
        // That makes four checks of a but only one of b.
        std::vector<std::string> expected{"a:Setup", "b:Setup"};
        for (int check = 0; check < test.checksUntilComplete; ++check) expected.emplace_back("a:Check");
        expected.insert(expected.end(), {"a:Check", "b:Check"});
        // Those behind one that is not complete yet are not asked.
        EXPECT_EQ(Calls(), expected);
    }
}

TEST_F(RoomControllerTest, TheItemControllerComesFirstAndNobodyTwice) {
    const auto late = New<Recorder>("late");
    Controller().RegisterControllable(late);
    Controller().RegisterControllable(late);
    // The item controller belongs to the room controller from the start, so it stands ahead of
    // whoever registers later.
    EXPECT_EQ(Controller().Controllables().front(), Controller().RoomItems());
    Controller().RoomStatePre();
    EXPECT_THAT(Calls(), ElementsAre("late:Pre"));

    Controller().DeregisterControllable(late);
    // Removing a participant that is already gone must do no harm.
    Controller().DeregisterControllable(late);
    Controller().RoomStatePre();
    EXPECT_THAT(Calls(), ElementsAre());
}

TEST_F(RoomControllerTest, RoomServicesJoinWhenTheyAreMade) {
    // Making the service is enough to enter it in the list; the test never registers it.
    const auto service = Director::GetOrCreate<RoomService>();
    EXPECT_EQ(Controller().Controllables().back(), Ref<IRoomControllable>(service));
    EXPECT_TRUE(service->IsLoadingDone());
}

TEST_F(RoomControllerTest, AWalkGoesOverTheParticipantsAsTheyWereWhenItBegan) {
    const auto first = Add("first");
    Ref<Recorder> newcomer;
    // Adds one participant and removes another in the middle of a walk. That walk still reaches
    // second and leaves newcomer out; the next one leaves first out and ends with newcomer.
    first->OnPre = [&] {
        newcomer = Add("newcomer");
        Controller().DeregisterControllable(first);
    };
    Add("second");
    Controller().RoomStatePre();
    EXPECT_THAT(Calls(), ElementsAre("first:Pre", "second:Pre"));
    Controller().RoomStatePre();
    EXPECT_THAT(Calls(), ElementsAre("second:Pre", "newcomer:Pre"));
}

TEST_F(RoomControllerTest, ADestroyedParticipantIsSkippedAndDropped) {
    const auto component = engine::SceneObject::Create("Ultimate")->AddComponent<ComponentRecorder>();
    Controller().RegisterControllable(component);
    const auto killer = Add("killer");
    killer->OnPre = [&] { DestroyImmediate(component->GetSceneObject()); };
    // The killer comes before the component in the next walk, once the component has moved behind it.
    Controller().DeregisterControllable(component);
    Controller().RegisterControllable(component);
    Controller().RoomStatePre();
    EXPECT_THAT(Calls(), ElementsAre("killer:Pre"));
    EXPECT_THAT(Controller().Controllables(), testing::Not(testing::Contains(Ref<IRoomControllable>(component))));
}

TEST_F(RoomControllerTest, TheSandboxSkipsCompleteAndPost) {
    engine::SceneObject::Create("Time")->AddComponent<Core::TimeScaleManager>();
    // The ordinary state comes first, because nothing here leaves the sandbox once it has been
    // entered.
    for (const bool sandbox : {false, true}) {
        SCOPED_TRACE(sandbox);
        if (sandbox) {
            GameStateManager::Create()->SetTransition(New<SandboxTransition>());
            GameStateManager::RequestState(GameState::Sandbox);
            // The change of state is waited for, since calling the hooks before it has happened
            // would only test the ordinary state a second time.
            ASSERT_TRUE(StepUntil([] { return GameStateManager::GetGameState() == GameState::Sandbox; }));
        }
        Add("p");
        Controller().RoomStatePre();
        Controller().RoomStateActive();
        Controller().RoomStateComplete();
        Controller().RoomStatePost();
        Controller().RoomStateTeardown();
        if (sandbox) {
            EXPECT_THAT(Calls(), ElementsAre("p:Pre", "p:Active", "p:Teardown"));
        } else {
            EXPECT_THAT(Calls(), ElementsAre("p:Pre", "p:Active", "p:Complete", "p:Post", "p:Teardown"));
        }
        Director::Destroy<Rooms::RoomController>();
    }
}

} // namespace room_controller_test
