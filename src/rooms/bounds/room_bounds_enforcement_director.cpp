/*
 * Puts living units that have left the room back inside it. `RoomPre` switches the check on and
 * takes the current bounds, `RoomTeardown` switches it off, and the late updates in between test
 * each unit. A unit outside is moved straight to the spot that `PlaceInside` finds.
 */
#include "rooms/bounds/room_bounds_enforcement_director.h"

#include "combat/enemies/move_collision.h"
#include "combat/enemies/movement/move_manager.h"
#include "combat/space/collider_state_behaviour.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/health_behaviour.h"
#include "core/time/chrono.h"
#include "core/util/util.h"
#include "core/util/vector_util.h"
#include "engine/reflect/register.h"
#include "rooms/bounds/room_bounds.h"
#include "rooms/current_room.h"

namespace {

constexpr MoveCollision EnforcementMask =
    MoveCollision::Unit | MoveCollision::Wall | MoveCollision::Water | MoveCollision::Bounds;
constexpr float SearchArc = 180;

// A unit without a health component counts as present, so it is kept in bounds as well.
bool IsGone(const Ref<CombatUnit>& unit) {
    if (!unit) return true;
    const Ref<HealthBehaviour>& health = unit->GetHealth();
    return health && health->IsDead();
}

/// The nearest free spot from where the unit stands towards the room's centre, at height 0; the centre itself when
/// there is none, even if it is taken.
Vector3 PlaceInside(CombatUnit& unit, const RoomBounds& bounds) {
    // The room is centred on the origin, so the negated position points at its centre: from (7, 3)
    // the search heads along (-7, -3). It reaches at most the room's length.
    const MoveSearch search = MoveSearch::Of(unit, EnforcementMask, UnitRadius::Pathfinding, UnitRadius::Move);
    Vector2 found{0};
    if (!MoveManager::FindPosition(search.Position, -search.Position, 0, static_cast<float>(bounds.Length()), SearchArc,
                                   true, search, found))
        return Vector3{0};
    return {found.x, 0, found.y};
}

} // namespace

void RoomBoundsEnforcementDirector::OnCreate() {
    // The base call registers this with the room controller, and the line after it adds the late
    // updates.
    BaseRoomDirector::OnCreate();
    Chrono::RegisterLate(this, 0);
}

void RoomBoundsEnforcementDirector::OnDestroy() {
    // Undoes the registration in `OnCreate`, so that `Chrono` does not keep a destroyed director.
    Chrono::DeregisterLate(this);
}

double RoomBoundsEnforcementDirector::DeltaTime() const {
    return Core::Util::SPF15;
}

void RoomBoundsEnforcementDirector::RoomPre() {
    m_Active = true;
    // Fetched anew for each room, before which `OnLateUpdate` has no bounds to check against.
    m_Bounds = Rooms::CurrentRoom::Bounds();
}

void RoomBoundsEnforcementDirector::RoomTeardown() {
    m_Active = false;
}

void RoomBoundsEnforcementDirector::OnLateUpdate(double) {
    const Ref<CombatUnitManager> units = CombatUnitManager::Get();
    if (!m_Active || !m_Bounds || !units) return;
    for (const Ref<CombatUnit>& unit : units->GetUnitList()) {
        if (IsGone(unit)) continue;
        const float radius = UnitRadiusExtensions::GetRadius(UnitRadius::Pathfinding, *unit);
        // Touching the edge is still inside: with a half width of 5 and a radius of 0.5, a unit at
        // x = 4.5 stays and one at 4.6 is moved.
        if (m_Bounds->IsPointInRoom(Core::Util::Vector3To2(unit->GetPosition()), radius)) continue;
        unit->GetTransform()->SetPosition(PlaceInside(*unit, *m_Bounds));
    }
}

QUOR_REGISTER(RoomBoundsEnforcementDirector) {}
