/*
 * Takes a room with two mobs outside its walls through its states and checks when the director
 * puts a unit back. Enforcement begins with Pre, passes over the dead and is over after Teardown.
 */
#include "rooms/bounds/room_bounds_enforcement_director.h"

#include "combat/space/collider_state_behaviour.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "core/util/vector_util.h"
#include "rooms/bounds/room_bounds.h"
#include "rooms/building/room_builder.h"
#include "support/combat_arena.h"
#include "support/test_room.h"

namespace {

/// Mobs of the arena in the starter room, 11 wide and 21 long.
class RoomBoundsEnforcementTest : public test::CombatArenaTest {
protected:
    RoomBoundsEnforcementTest() : m_Director(Director::GetOrCreate<RoomBoundsEnforcementDirector>()) {}

    // The pathfinding radius counts too: a unit whose centre is inside but whose edge crosses the
    // wall is not inside.
    bool IsInside(CombatUnit& unit) const {
        return m_Room.Builder().Bounds()->IsPointInRoom(Core::Util::Vector3To2(unit.GetPosition()),
                                                        UnitRadiusExtensions::GetRadius(UnitRadius::Pathfinding, unit));
    }

    Ref<RoomBoundsEnforcementDirector> m_Director;
    test::TestRoom m_Room;
};

TEST_F(RoomBoundsEnforcementTest, AUnitThatLeftTheRoomIsPutBackNearByOnlyWhileTheRoomIsUnderWay) {
    ASSERT_TRUE(m_Room.Build(test::TestRoom::Layout("RoomLayout_11x21")));
    m_Room.Setup();
    // The side walls are at x = 5.5 and -5.5, so both mobs start 2.5 units outside.
    const Ref<CombatUnit> stray = m_Arena.SpawnMob("Brute", {8, 0, 2});
    const Ref<CombatUnit> fallen = m_Arena.SpawnMob("Brute", {-8, 0, -3});
    float delta = 0;
    fallen->GetHealth()->HealthChanged(-10000, true, delta, nullptr);
    Step(4);
    EXPECT_EQ(stray->GetPosition(), Vector3(8, 0, 2)) << "nothing is enforced before Pre";

    m_Room.Pre();
    EXPECT_TRUE(m_Director->IsActive());
    StepFor(0.1f);
    EXPECT_TRUE(IsInside(*stray));
    EXPECT_EQ(stray->GetPosition().y, 0);
    // The 2.5 units to the wall and the mob's radius must fit below 4, while a jump to the centre,
    // more than 8 units away, would fail.
    EXPECT_LT(Core::Util::DistanceXZ(stray->GetPosition(), {8, 0, 2}), 4) << "the nearest free spot towards the centre";
    EXPECT_EQ(fallen->GetPosition(), Vector3(-8, 0, -3)) << "the dead stay where they fell";

    m_Room.Active();
    m_Room.Complete();
    m_Room.Post();
    m_Room.Teardown();
    EXPECT_FALSE(m_Director->IsActive());
    stray->GetTransform()->SetPosition({0, 0, 30});
    StepFor(0.2f);
    EXPECT_EQ(stray->GetPosition(), Vector3(0, 0, 30)) << "nor after the teardown";
}

} // namespace
