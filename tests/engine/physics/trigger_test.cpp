/*
 * Checks which enter and exit messages trigger listeners get as colliders move, switch off, are
 * destroyed or change kind. Watchers append what they hear to one shared list; a test changes the
 * scene, steps some frames, then takes the list and compares it, order included. Taking the list
 * empties it, so each check covers only what came since the one before. The fixture sets up a
 * trigger box with a Watcher at the origin, and a Watcher is added to another collider where that
 * side's news matters too.
 */
#include "engine/physics/collider.h"

#include "engine/scene/frame_loop.h"
#include "support/physics_test.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Outlives a single test, so news left untaken would show up in the next one.
std::vector<std::string> s_News;

/// Writes down what it hears, as "Listener+Other" and "Listener-Other".
struct Watcher : engine::Behaviour, engine::ITriggerListener {
    void OnTriggerEnter(const Ref<engine::Collider>& other) override {
        s_News.push_back(Name() + "+" + other->Name());
        // Runs after the entry is written, so the record stands whatever the callback does to the
        // scene.
        if (OnEnter) OnEnter();
    }
    void OnTriggerExit(const Ref<engine::Collider>& other) override {
        // The other collider may already be destroyed when the exit is told, and then the
        // reference is empty and there is no name to ask for.
        s_News.push_back(Name() + "-" + (other ? other->Name() : std::string("gone")));
    }
    std::function<void()> OnEnter;
};

class TriggerTest : public PhysicsTest {
protected:
    TriggerTest() {
        // Reaches from -1 to 1 on each axis: a ball of radius 0.5 at x = 5 is well outside, one at
        // x = 0.5 is inside.
        m_Zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
        m_Zone->SetIsTrigger(true);
        m_Watcher = m_Zone->GetSceneObject()->AddComponent<Watcher>();
    }

    static std::vector<std::string> News() { return std::exchange(s_News, {}); }

    Ref<engine::BoxCollider> m_Zone;
    Ref<Watcher> m_Watcher;
};

TEST_F(TriggerTest, TellsBothSidesOnceOfAnEnterAndAnExit) {
    const auto ball = Sphere("Ball", {5, 0, 0}, 0.5f);
    ball->GetSceneObject()->AddComponent<Watcher>();
    std::vector<std::string> events;
    m_Zone->TriggerEntered += engine::Bind(
        m_Watcher.Get(), [&events](const Ref<engine::Collider>& other) { events.push_back("event+" + other->Name()); });
    Step();
    EXPECT_THAT(News(), IsEmpty());

    ball->GetTransform()->SetPosition({0.5f, 0, 0});
    // Three frames rather than one, to show that staying inside brings no second enter.
    Step(3);
    EXPECT_THAT(News(), ElementsAre("Zone+Ball", "Ball+Zone"));
    EXPECT_THAT(events, ElementsAre("event+Ball"));

    ball->GetTransform()->SetPosition({5, 0, 0});
    Step(3);
    EXPECT_THAT(News(), ElementsAre("Zone-Ball", "Ball-Zone"));
}

TEST_F(TriggerTest, InAndOutBetweenTwoFramesIsNoNews) {
    const auto ball = Sphere("Ball", {5, 0, 0}, 0.5f);
    Step();
    ball->GetTransform()->SetPosition({0, 0, 0});
    // Overlaps are judged when a frame is stepped, so the stay at the origin leaves no trace.
    ball->GetTransform()->SetPosition({5, 0, 0});
    Step();
    EXPECT_THAT(News(), IsEmpty());
}

TEST_F(TriggerTest, AnExitComesOnceWhenTheOtherSideIsDisabledOrDestroyed) {
    const auto stone = Box("Stone", {0.5f, 0, 0}, {0.5f, 0.5f, 0.5f});
    const auto ball = Sphere("Ball", {-0.5f, 0, 0}, 0.5f);
    Step();
    // Stone and Ball carry no Watcher, so only the zone's side is written.
    EXPECT_THAT(News(), ElementsAre("Zone+Stone", "Zone+Ball"));

    stone->SetEnabled(false);
    // This object is gone before the step, so the zone hears of "gone"; the disabled stone still
    // exists and keeps its name.
    engine::DestroyImmediate(ball->GetSceneObject());
    Step(3);
    EXPECT_THAT(News(), ElementsAre("Zone-Stone", "Zone-gone"));

    // One that is destroyed at the end of the frame is still there when it hears.
    const auto pebble = Sphere("Pebble", {0, 0, 0}, 0.5f);
    Step();
    engine::Destroy(pebble->GetSceneObject());
    Step(3);
    EXPECT_THAT(News(), ElementsAre("Zone+Pebble", "Zone-Pebble"));
    EXPECT_FALSE(pebble);
}

TEST_F(TriggerTest, AnObjectDestroyedInTheFrameItEntersIsNoNews) {
    const auto ball = Sphere("Ball", {0, 0, 0}, 0.5f);
    engine::Destroy(ball->GetSceneObject());
    Step(2);
    EXPECT_THAT(News(), IsEmpty());
}

TEST_F(TriggerTest, AListenerMayMoveAndDisableCollidersWhileItHears) {
    const auto ball = Sphere("Ball", {0, 0, 0}, 0.5f);
    const auto other = Sphere("Other", {0, 0.5f, 0}, 0.5f);
    // The first enter already moves one ball away and disables the other along with the zone, yet
    // both enters arrive: the frame's meetings are settled before listeners are called. The exits
    // follow in the next frame, even to the disabled zone.
    m_Watcher->OnEnter = [ball, other, this] {
        ball->GetTransform()->SetPosition({9, 0, 0});
        other->SetEnabled(false);
        m_Zone->SetEnabled(false);
    };
    Step();
    EXPECT_THAT(News(), ElementsAre("Zone+Ball", "Zone+Other"));
    Step();
    EXPECT_THAT(News(), ElementsAre("Zone-Ball", "Zone-Other"));
    Step();
    EXPECT_THAT(News(), IsEmpty());
}

TEST_F(TriggerTest, AColliderThatBecomesATriggerOrStopsBeingOneIsSeenAtTheNextFrame) {
    m_Zone->SetIsTrigger(false);
    const auto ball = Sphere("Ball", {0.5f, 0, 0}, 0.5f);
    ball->GetSceneObject()->AddComponent<Watcher>();
    Step(2);
    EXPECT_THAT(News(), IsEmpty()) << "two plain colliders never hear of each other";

    ball->SetIsTrigger(true);
    Step();
    // One trigger of the pair is enough for both sides to hear, and the trigger's own side is told
    // first.
    EXPECT_THAT(News(), ElementsAre("Ball+Zone", "Zone+Ball"));
    ball->SetIsTrigger(false);
    Step();
    EXPECT_THAT(News(), ElementsAre("Ball-Zone", "Zone-Ball"));

    // A trigger that joins the world while the others stand as they were.
    const auto late = Box("Late", {0.5f, 0, 0}, {1, 1, 1});
    late->SetIsTrigger(true);
    Step();
    // Zone and Ball are both plain by now, so they hear only of Late and not of each other.
    EXPECT_THAT(News(), ElementsAre("Zone+Late", "Ball+Late"));
}

TEST_F(TriggerTest, LayersThatDoNotCollideNeverMeet) {
    Sphere("Ghost", {0, 0, 0}, 0.5f, 9);
    // The ghost sits at the zone's centre, so nothing but the layer rule keeps it silent.
    engine::PhysicsSettings::IgnoreLayerCollision(0, 9);
    Step();
    EXPECT_THAT(News(), IsEmpty());
}

} // namespace
