/*
 * Checks that the player spawner carries one hero from room to room and puts a new one in place of
 * a fallen hero. EnterRoom builds a layout and sets it up, after which the main player is read
 * from the arena's registry, which outlives the rooms. The revive is driven by battle messages
 * alone; a registered action and a component on the hero's template show who was told of it.
 * Comparing unit IDs tells the same hero from a new one.
 */
#include "rooms/spawners/room_item_spawner_player.h"

#include <vector>

#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/unit_hooks.h"
#include "content/bundles/content_abm.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "rooms/building/room_builder.h"
#include "run/battle_message.h"
#include "run/bundle_unit_handle.h"
#include "support/combat_arena.h"
#include "support/test_room.h"

namespace room_item_spawner_player_test {

/// Counts the revives that its unit hears.
class ReviveRecorder : public engine::Behaviour, public IOnRevive {
    QUOR_TYPE(ReviveRecorder);

public:
    void OnRevive() override { ++g_Revives; }
    // The counter is static because the component that hears the revive sits on a hero made from
    // the template, not on one that the test created itself.
    static inline int g_Revives = 0;
};

} // namespace room_item_spawner_player_test

QUOR_REGISTER(room_item_spawner_player_test::ReviveRecorder) {}

namespace {

using room_item_spawner_player_test::ReviveRecorder;

// The hero may be turned away from the spawner's forward direction by up to this angle. The check
// adds 0.01 for rounding.
constexpr float MAX_TURN_DEGREES = 20;

class RoomItemSpawnerPlayerTest : public test::CombatArenaTest {
protected:
    // In a run the unit registry lives beside the rooms, out of reach of the clutter that each room leaves.
    RoomItemSpawnerPlayerTest() { m_Arena.Manager()->GetSceneObject()->SetTag(std::string(RoomBuilder::PERSIST_TAG)); }

    /// Builds the room and sets it up, which brings the hero in.
    Ref<CombatUnit> EnterRoom(std::string_view layout) {
        EXPECT_TRUE(m_Room.Build(test::TestRoom::Layout(layout)));
        // A negative result means that the setup did not finish within the given limit. The
        // failure is only recorded here, since this method returns a value; callers then assert on
        // the hero.
        EXPECT_GE(m_Room.Setup(120), 0) << "the room's setup never ended";
        return m_Arena.Manager()->GetMainPlayer();
    }

    test::TestRoom m_Room;
};

TEST_F(RoomItemSpawnerPlayerTest, TheSameHeroEntersEachRoomAtTheSpawnerTurnedALittle) {
    std::vector<int> ids;
    // The layout stays the same, so any change in the hero between rounds comes from changing
    // rooms and not from the layout.
    for (const std::string_view layout : {"RoomLayout_11x21", "RoomLayout_11x21", "RoomLayout_11x21"}) {
        const Ref<CombatUnit> hero = EnterRoom(layout);
        ASSERT_TRUE(hero);
        // The spawner belongs to the room just built, so it has to be fetched again in each round.
        const auto spawner = m_Room.Builder().PlayerSpawner()->GetTransform();
        EXPECT_EQ(hero->GetTransform()->Position(), spawner->Position());
        EXPECT_LE(engine::Angle(hero->GetTransform()->Forward(), spawner->Forward()), MAX_TURN_DEGREES + 0.01f);
        ids.push_back(hero->GetID());
        // Wander off, so that the next room has to bring the hero back.
        hero->GetTransform()->SetPosition({3, 0, 4});
        m_Room.Pre();
        m_Room.Active();
        m_Room.Complete();
        m_Room.Post();
        m_Room.Teardown();
    }
    // All three IDs must equal the first one, so the hero is the same unit and not a fresh copy at
    // the right place.
    EXPECT_EQ(ids, std::vector<int>(3, ids.front()));
    EXPECT_EQ(m_Arena.Manager()->GetUnitList().size(), 1u) << "one hero, never a second";
}

TEST_F(RoomItemSpawnerPlayerTest, TwoRevivesInAFrameBringOneNewHeroWhereTheOldOneFell) {
    const Ref<CombatUnit> fallen = EnterRoom("RoomLayout_11x21");
    ASSERT_TRUE(fallen);
    m_Room.Pre();
    m_Room.Active();
    // A place and a facing of the test's own, so that a revive at the spawner would not pass by
    // accident.
    const Vector3 where{2, 0, 3};
    const Quaternion facing = engine::Euler(0, 75, 0);
    fallen->GetTransform()->SetPositionAndRotation(where, facing);
    // The ID is kept now, because the fallen unit is destroyed by the revive and cannot be asked
    // afterwards.
    const int fallenID = fallen->GetID();
    // The hero's template is the one the run loaded; what is added to it comes with the revived hero.
    const Ref<BundleUnitHandle> loaded = ContentABM::LoadUnitAsync(fallen->Data(), nullptr);
    ASSERT_TRUE(StepUntil([&] { return loaded->IsDone(); }));
    // The hero already in the room was made before this and does not get the component; only a
    // hero made from the template later carries it.
    loaded->UnitAsset()->AddComponent<ReviveRecorder>();

    std::vector<int> revived;
    BattleMessage::RegisterAction(BattleMessage::Type::Revived,
                                  [&](const CombatUnit& unit) { revived.push_back(unit.GetID()); });
    // No frame runs between the two messages, so the second arrives before the first has been
    // worked through. Together they must give one new hero, one Revived message and one call to
    // the listener.
    BattleMessage::Route(BattleMessage::Type::ReviveTriggered, NullMessageData::Empty);
    BattleMessage::Route(BattleMessage::Type::ReviveTriggered, NullMessageData::Empty);
    Step(2);

    const Ref<CombatUnit> hero = m_Arena.Manager()->GetMainPlayer();
    ASSERT_TRUE(hero);
    EXPECT_FALSE(fallen);
    EXPECT_NE(hero->GetID(), fallenID);
    EXPECT_EQ(revived, std::vector<int>{hero->GetID()});
    EXPECT_EQ(ReviveRecorder::g_Revives, 1) << "the revived hero's revive listeners hear it once";
    EXPECT_EQ(hero->GetTransform()->Position(), where);
    // Unlike on entering a room, no turn is added here: the new hero takes over the old facing,
    // with 0.01 degrees left for rounding.
    EXPECT_LE(engine::Angle(hero->GetTransform()->Forward(), facing * engine::Axis::Forward), 0.01f);
}

} // namespace
