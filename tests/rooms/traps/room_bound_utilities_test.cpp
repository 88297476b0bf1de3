/*
 * Checks two helpers that belong to a room: a trigger box derived from another collider, which
 * reports valid visitors by ID, and a component that removes its object when the room reaches a
 * certain state. The trigger tests share a source box, a parent and a recorder, and move spheres
 * in and out while stepping the physics. The last test sends room state messages and runs a frame
 * after each, so that a removal has taken effect before it is checked.
 */
#include <string>
#include <vector>

#include "rooms/traps/destroy_on_room_end_behaviour.h"
#include "rooms/traps/outter_trigger.h"
#include "run/battle_message.h"
#include "support/content.h"
#include "support/physics_test.h"

namespace {

using testing::ElementsAre;

/// Remembers whom the triggers told.
class Reached : public Object {
public:
    void OnReached(const std::string& id) { Ids.push_back(id); }
    // It is static, so it can be handed over as the filter without an instance. A null collider is
    // refused before its name is read.
    static bool OnlyHero(const Ref<engine::Collider>& other) { return other && other->Name() == "Hero"; }

    std::vector<std::string> Ids;
};

class OutterTriggerTest : public PhysicsTest {
protected:
    OutterTriggerData Data(bool disableOnTrigger) {
        OutterTriggerData data;
        data.SourceCollider = m_Npc;
        data.SizeMultiplier = 2;
        data.TargetParent = m_Parent->GetTransform();
        data.OnTriggerAction = Bind(m_Reached.Get(), &Reached::OnReached);
        data.DisableOnTrigger = disableOnTrigger;
        // This ID is what the recorder receives. The trigger's own name is passed apart from it,
        // so "Once" and "Always" both report "Npc_Smith".
        data.NpcId = "Npc_Smith";
        data.IsValidCollider = &Reached::OnlyHero;
        return data;
    }
    /// Walks the collider in and out of the trigger once.
    void Visit(const Ref<engine::Collider>& visitor) {
        // The doubled box reaches from x = 3 to x = 5, so 4 is inside and 10 well outside. The
        // visitor has to leave again, with steps in between, or the next visit would cause no new
        // enter event.
        visitor->GetTransform()->SetPosition({4, 0, 0});
        Step(2);
        visitor->GetTransform()->SetPosition({10, 0, 0});
        Step(2);
    }

    Ref<engine::BoxCollider> m_Npc = Box("Npc", {4, 0, 0}, {1, 2, 1});
    // The parent is away from the origin on purpose of the position check: a trigger at world x =
    // 4 has local x = 3 under it, so mixing up the two would show.
    Ref<engine::SceneObject> m_Parent = Place("Room", {1, 0, 0});
    Ref<Reached> m_Reached = New<Reached>();
};

TEST_F(OutterTriggerTest, TheBoxIsTheSourcesScaledAroundItsCentre) {
    // The centre is off zero to show that only the size is scaled: {1, 2, 1} becomes {2, 4, 2},
    // while the centre stays {0, 1, 0} and does not become {0, 2, 0}.
    m_Npc->SetCenter({0, 1, 0});
    const auto trigger = OutterTriggerCreator::CreateTrigger(Data(true), "Npc_Smith");
    ASSERT_TRUE(trigger);
    EXPECT_EQ(trigger->Name(), "OuterTriggerBehavior[Npc_Smith]");
    EXPECT_EQ(trigger->GetTransform()->Parent(), m_Parent->GetTransform());
    EXPECT_EQ(trigger->GetTransform()->Position(), Vector3(4, 0, 0));
    EXPECT_EQ(trigger->Collider()->Size(), Vector3(2, 4, 2));
    EXPECT_EQ(trigger->Collider()->Center(), Vector3(0, 1, 0));
    EXPECT_TRUE(trigger->Collider()->IsTrigger());
}

TEST_F(OutterTriggerTest, OnlyValidCollidersCountAndADisablingTriggerCountsOnce) {
    const auto hero = Sphere("Hero", {10, 0, 0}, 0.3f);
    const auto mob = Sphere("Mob", {10, 0, 0}, 0.3f);
    for (const bool disable : {true, false}) {
        m_Reached->Ids.clear();
        const auto trigger = OutterTriggerCreator::CreateTrigger(Data(disable), disable ? "Once" : "Always");
        // The invalid visitor comes first, so a disabling trigger must not be used up by it.
        Visit(mob);
        EXPECT_TRUE(m_Reached->Ids.empty());
        EXPECT_TRUE(trigger->Collider()->Enabled()) << "an invalid entry leaves it on";
        Visit(hero);
        Visit(hero);
        EXPECT_EQ(m_Reached->Ids.size(), disable ? 1u : 2u);
        EXPECT_EQ(trigger->Collider()->Enabled(), !disable);
        // The trigger is removed at once; left alive, it could report the hero again in the next
        // pass.
        DestroyImmediate(trigger->GetSceneObject());
    }
    EXPECT_THAT(m_Reached->Ids, ElementsAre("Npc_Smith", "Npc_Smith"));
    EXPECT_THAT(TakeInfos(), testing::Contains("[Outter Trigger OuterTriggerBehavior[Once]] Receives OnTriggerEnter "
                                               "from Hero and dispatch [Reached]"));
}

TEST_F(OutterTriggerTest, ASourceThatIsNoBoxIsADeveloperError) {
    OutterTriggerData data = Data(true);
    data.SourceCollider = Sphere("Round", {0, 0, 0}, 1);
    EXPECT_THROW(OutterTriggerCreator::CreateTrigger(data, "Round"), std::exception);
    // The object is created and put under its parent before the source's type is found to be
    // wrong, so it remains after the exception, without a box.
    const auto left = m_Parent->GetTransform()->Find("OuterTriggerBehavior[Round]");
    ASSERT_TRUE(left) << "the object stays";
    EXPECT_FALSE(left->GetSceneObject()->GetComponent<engine::BoxCollider>());
}

TEST_F(PhysicsTest, ARoomEndRemovalGoesAtPostOrAtTheNextSetup) {
    const auto atEnd = Place("AtEnd", {});
    atEnd->AddComponent<DestroyOnRoomEndBehaviour>();
    // Only this component gets its trigger set. The other keeps the default, which waits for the
    // next setup.
    test::SetField(*atEnd->GetComponent<DestroyOnRoomEndBehaviour>(), "m_Trigger",
                   DestroyOnRoomEndBehaviour::Trigger::OnRoomEnd);
    const auto atNext = Place("AtNext", {});
    atNext->AddComponent<DestroyOnRoomEndBehaviour>();
    const auto enter = [](RoomStates state) {
        BattleMessage::RoomStateChangedData data;
        data.State = state;
        BattleMessage::Route(BattleMessage::Type::RoomStateChanged, data);
        Step();
    };
    enter(RoomStates::Complete);
    EXPECT_TRUE(atEnd);
    enter(RoomStates::Post);
    EXPECT_FALSE(atEnd);
    enter(RoomStates::Teardown);
    EXPECT_TRUE(atNext) << "it outlives the teardown";
    enter(RoomStates::SettingUp);
    EXPECT_FALSE(atNext);
}

} // namespace
