/*
 * Picks units out of a list held by reference, by a combination of filters. The setters store
 * their values and turn on bits in m_Mask; a query then calls BeginQuery, walks the list and lets
 * Passes test the units against the bits that are on. Sight comes last, with rays tried against
 * colliders gathered at the first sight test of a walk from a wider set kept between queries. The
 * queries that return a list append to member lists which Clear empties, so Clear comes first,
 * then the setters, then the query.
 */
#include "combat/space/unit_query.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "act/variables/act_var_behaviour.h"
#include "combat/enemies/targeting_behaviour.h"
#include "combat/space/unit_places.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/unit_data.h"
#include "core/util/vector_util.h"
#include "engine/base/random.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/game_util.h"

using Core::Util::NormalizedCopy;
using Core::Util::NormalizeXZ;
using Core::Util::SqrDistanceXZ;

namespace {

constexpr float EPSILON = 1e-5f;
// Range bounds are widened by this much, so that a unit touching the edge counts as inside.
constexpr float RANGE_SLACK = 0.01f;
// Turns a full opening angle in degrees into half of it in radians: 90 gives about 0.785.
constexpr float HALF_DEGREE_TO_RADIANS = 0.008726646f;
// The area of sight blockers reaches this far past the range or box, for the units' bodies, and this high and low.
constexpr float SIGHT_AREA_MARGIN = 2;
constexpr float SIGHT_AREA_HEIGHT = 100;
// The kept blockers cover this much more on each side than the area of the query that gathered them.
constexpr float KEPT_AREA_MARGIN = 20;

// Both boxes are aligned to the axes, so holding two opposite corners means holding the whole
// inner box.
bool Encloses(const engine::Bounds& outer, const engine::Bounds& inner) {
    return outer.Contains(inner.Min()) && outer.Contains(inner.Max());
}

// The filters treat a unit as a circle on the ground whose radius is its x extent; the z extent
// plays no part.
float Radius(const CombatUnit& unit) {
    return unit.GetExtents().x;
}

} // namespace

// The list is bound by reference and must outlive the query. No filter is on at this point, not
// even the alive one, which Clear turns on.
UnitQuery::UnitQuery(const UnitList& units) : m_Units(units) {
    m_Result.reserve(100);
    m_SortedResult.reserve(100);
    m_SightBlockers.reserve(16);
    m_KeptBlockers.reserve(64);
}

// Only the mask is reset, not the stored radii, positions and pointers, because Passes reads those
// only when their bit is on. SetAlive has to come after the mask is zeroed, or its bit would be
// lost. The kept blockers stay, as they depend on the sight mask and the area rather than on the
// filters.
void UnitQuery::Clear() {
    m_Mask = 0;
    m_CollisionType = CollisionType::Unit;
    m_Result.clear();
    m_SortedResult.clear();
    m_IgnoreIDs.clear();
    m_AllowedIDs.clear();
    m_SightBlockers.clear();
    SetAlive(true, false);
}

void UnitQuery::SetAlive(bool alive, bool intoDeathIsAlive) {
    m_Mask |= DEAD;
    m_Dead = !alive;
    m_IntoDeathIsAlive = intoDeathIsAlive;
}

void UnitQuery::SetTargetable(bool targetable) {
    m_Mask |= TARGETABLE;
    m_Targetable = targetable;
}

void UnitQuery::SetRadius(float radius, Vector3 position) {
    SetRing(0, radius, position);
}

// SetRadius is a ring with an inner radius of 0, so the two share one bit and the later call
// replaces the earlier.
void UnitQuery::SetRing(float innerRadius, float outerRadius, Vector3 position) {
    m_Mask |= RANGE;
    m_InnerRadius = innerRadius;
    m_OuterRadius = outerRadius;
    m_RangePosition = position;
}

void UnitQuery::SetTeam(Team team) {
    if (team == Team::None) return;
    m_Mask |= TEAM;
    m_Team = team;
}

// Shares its bit and m_Team with SetTeam, so whichever of the two is called last with a real team
// decides.
void UnitQuery::SetEnemy(Team team) {
    if (team == Team::None) return;
    m_Mask |= TEAM;
    m_Team = GameUtil::GetEnemyTeam(team);
}

void UnitQuery::SetCone(float arcDegrees, const engine::Transform& locator) {
    SetCone(arcDegrees, locator.Position(), locator.Forward());
}

// The half angle is kept twice: its cosine accepts units inside the cone with one comparison, and
// the radians serve the costlier test that allows for the width of the body.
void UnitQuery::SetCone(float arcDegrees, Vector3 position, Vector3 direction) {
    m_Mask |= CONE;
    m_ConeCos = std::cos(arcDegrees * 0.5f * engine::Deg2Rad);
    m_ConeRadians = arcDegrees * HALF_DEGREE_TO_RADIANS;
    m_ConePosition = position;
    NormalizeXZ(direction);
    m_ConeForward = direction;
}

void UnitQuery::SetHealthLessThanPercent(float fraction) {
    m_Mask |= HEALTH;
    m_HealthPercent = fraction;
}

void UnitQuery::SetCapsule(Vector3 position, Vector3 direction, float length, float radius) {
    m_Mask |= CAPSULE;
    NormalizeXZ(direction);
    m_CapsulePosition = position;
    m_CapsuleDirection = direction;
    m_CapsuleLength = length;
    m_CapsuleRadius = radius;
}

// The length is measured on the ground, so a difference in height between the two points does not
// stretch the capsule.
void UnitQuery::SetCapsule(Vector3 p1, Vector3 p2, float radius) {
    Vector3 direction = p2 - p1;
    const float length = NormalizeXZ(direction);
    SetCapsule(p1, direction, length, radius);
}

void UnitQuery::SetMoving(bool moving) {
    m_Mask |= MOVING;
    m_Moving = moving;
}

void UnitQuery::SetMovementStates(const std::vector<MovementStates>& states) {
    m_Mask |= MOVEMENT_STATE;
    m_MovementStates = &states;
}

void UnitQuery::SetUnitIds(const std::unordered_set<std::string>& unitIDs) {
    m_Mask |= UNITIDS;
    m_UnitIDs = &unitIDs;
}

void UnitQuery::SetAABB(float x, float z, float width, float length) {
    SetAABB({x, 0, z}, {width * 0.5f, 0, length * 0.5f});
}

// The box filter compares x and z only. The height matters just for the area in which
// FindSightArea looks for sight blockers.
void UnitQuery::SetAABB(Vector3 center, Vector3 extents) {
    m_Mask |= AABB;
    m_AABBCenter = center;
    m_AABBExtents = extents;
}

void UnitQuery::SetChance(float chance) {
    if (std::abs(chance - 1) < EPSILON) return;
    m_Mask |= CHANCE;
    m_Chance = chance;
}

void UnitQuery::SetProperties(UnitProperty properties, PropertyLogic logic) {
    m_Mask |= PROPERTY;
    m_Properties = properties;
    m_PropertyLogic = logic;
}

void UnitQuery::SetLOS(Vector3 viewerPos, int32_t collisionMask) {
    m_Mask |= LOS;
    m_LOSViewerPos = viewerPos;
    m_LOSMask = collisionMask;
}

void UnitQuery::ValidTarget() {
    SetAlive(true, false);
    SetTargetable(true);
}

// The comparison includes the bound: a unit at 0.99 of its health still passes, one at 0.995 does
// not.
void UnitQuery::CanHeal() {
    SetAlive(true, false);
    SetHealthLessThanPercent(0.99f);
}

void UnitQuery::Query(UnitList& result, int max) {
    BeginQuery();
    // The list must not change during a query; its length is taken once.
    const size_t count = m_Units.size();
    for (size_t i = 0; i < count; ++i) {
        const Ref<CombatUnit>& unit = m_Units[i];
        if (!Passes(unit)) continue;
        result.push_back(unit);
        // The limit counts what the caller's list already held: with 2 units in it and a max of 3,
        // one more is added. The test follows the push, so a list that is already full still gains
        // one unit.
        if (max > 0 && static_cast<int>(result.size()) >= max) return;
    }
}

const UnitQuery::UnitList& UnitQuery::Query(int max) {
    Query(m_Result, max);
    return m_Result;
}

const UnitQuery::UnitList& UnitQuery::QuerySingle() {
    Query(m_Result, 1);
    return m_Result;
}

const UnitQuery::UnitList& UnitQuery::SortedQuery(Vector3 position, int max) {
    BeginQuery();
    const size_t count = m_Units.size();
    for (size_t i = 0; i < count; ++i) {
        const Ref<CombatUnit>& unit = m_Units[i];
        if (Passes(unit)) m_SortedResult.emplace_back(SqrDistanceXZ(position, unit->GetPosition()), unit);
    }
    std::sort(m_SortedResult.begin(), m_SortedResult.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // The limit is applied after sorting, since the nearest unit may stand last in the list. Units
    // at equal distance come in no fixed order, as std::sort is not stable.
    size_t n = m_SortedResult.size();
    if (max > 0) n = std::min(n, static_cast<size_t>(max));
    for (size_t i = 0; i < n; ++i) m_Result.push_back(m_SortedResult[i].second);
    return m_Result;
}

const UnitQuery::UnitList& UnitQuery::SortByAngle(Vector3 position, Vector3 direction) {
    NormalizeXZ(direction);
    BeginQuery();
    const size_t count = m_Units.size();
    for (size_t i = 0; i < count; ++i) {
        const Ref<CombatUnit>& unit = m_Units[i];
        if (!Passes(unit)) continue;
        Vector3 toUnit = unit->GetRootPosition() - position;
        NormalizeXZ(toUnit);
        // The key is the cosine of the angle to the direction: -1 straight behind, 0 at the side,
        // 1 straight ahead. Sorting it upwards puts the best aligned unit at the end. It is taken
        // from the root position whatever the collision type is.
        m_SortedResult.emplace_back(engine::Dot(toUnit, direction), unit);
    }
    std::sort(m_SortedResult.begin(), m_SortedResult.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, unit] : m_SortedResult) m_Result.push_back(unit);
    return m_Result;
}

Ref<CombatUnit> UnitQuery::Exists() {
    BeginQuery();
    const size_t count = m_Units.size();
    for (size_t i = 0; i < count; ++i) {
        if (Passes(m_Units[i])) return m_Units[i];
    }
    return nullptr;
}

void UnitQuery::QueryAllButCapsule(std::vector<CapsuleCandidate>& result) {
    // The capsule bit is taken off for the walk and put back at the end, so the caller's filters
    // are unchanged afterwards.
    const int32_t mask = std::exchange(m_Mask, m_Mask & ~CAPSULE);
    BeginQuery();
    const size_t count = m_Units.size();
    for (size_t i = 0; i < count; ++i) {
        const Ref<CombatUnit>& unit = m_Units[i];
        Vector3 position;
        float radius = 0;
        if (Passes(unit, position, radius)) result.push_back({position, radius, i});
    }
    m_Mask = mask;
}

void UnitQuery::QueryAllButCapsule(std::vector<CapsuleCandidate>& result, UnitPlaces& places) {
    // The records can stand in for the units only if nothing but the alive and capsule filters is
    // on. After Clear and SetCapsule the mask is 1 + 64 = 65, which leaves 0 here. Allowed ids,
    // root positions, units counted alive while coming into death, or a record count that differs
    // from the list all send the work to the plain overload.
    const int32_t others = m_Mask & ~(CAPSULE | DEAD);
    const bool deathIntoKept = (m_Mask & DEAD) && m_IntoDeathIsAlive;
    if (others != 0 || deathIntoKept || !m_AllowedIDs.empty() || m_CollisionType == CollisionType::Root ||
        places.Count() != m_Units.size()) {
        QueryAllButCapsule(result);
        return;
    }
    const bool testDead = (m_Mask & DEAD) != 0;
    const bool headed = m_CollisionType == CollisionType::Move;
    BeginQuery();
    const size_t count = m_Units.size();
    for (size_t i = 0; i < count; ++i) {
        const Ref<CombatUnit>& unit = m_Units[i];
        if (!unit || IsIgnored(places.ID(i))) continue;
        if (!places.HasColliders(i)) {
            // Its radius is not kept: asked of the unit as the other queries do.
            Vector3 position;
            float radius = 0;
            // Passes would apply the capsule filter, so its bit is off for this one call and
            // restored at once, before the next unit or a return can see the changed mask.
            const int32_t mask = std::exchange(m_Mask, m_Mask & ~CAPSULE);
            const bool passes = Passes(unit, position, radius);
            m_Mask = mask;
            if (passes) result.push_back({position, radius, i});
            continue;
        }
        // Alive as `IsAlive` reads it when a unit coming into its death is not counted alive.
        if (testDead && places.Dead(i) != m_Dead) continue;
        // Mirrors the choice in GetCollisionTestPos for Move and Unit; Root was already sent to
        // the plain overload.
        const Vector3 position = headed ? places.Headed(i) : places.Standing(i);
        result.push_back({position, places.ModelRadius(i), i});
    }
}

Vector3 UnitQuery::GetCollisionTestPos(const CombatUnit& unit) const {
    switch (m_CollisionType) {
        case CollisionType::Root: return unit.GetRootPosition();
        case CollisionType::Move: return unit.GetDesitination();
        case CollisionType::Unit: break;
    }
    return unit.GetPosition();
}

// A unit without a health behaviour counts as alive. For a dead one the variable is rounded before
// the test, so 0.5 or more counts as coming into death and 0.4 does not.
bool UnitQuery::IsAlive(CombatUnit& unit) const {
    const Ref<HealthBehaviour>& health = unit.GetHealth();
    if (!health || !health->IsDead()) return true;
    if (!m_IntoDeathIsAlive) return false;
    const Ref<ActVarBehaviour> vars = ActVarBehaviour::Get(*unit.GetSceneObject());
    return std::lround(vars->GetVarFloat(SOActVar::DEATH_INTO)) != 0;
}

// Bounds takes a full size, hence the doubling: an outer radius of 5 gives a half width of 5 +
// 0.01 + 2 = 7.01 and a size of 14.02. The viewer is included because the rays start there.
// Without a range or box filter there is no area, and IsClear then asks the physics world for each
// ray.
bool UnitQuery::FindSightArea(engine::Bounds& area) const {
    if (m_Mask & RANGE) {
        const float outer = m_OuterRadius + RANGE_SLACK + SIGHT_AREA_MARGIN;
        area = engine::Bounds(m_RangePosition, Vector3{outer, SIGHT_AREA_HEIGHT, outer} * 2.0f);
    } else if (m_Mask & AABB) {
        const Vector3 extents = m_AABBExtents + Vector3{SIGHT_AREA_MARGIN, SIGHT_AREA_HEIGHT, SIGHT_AREA_MARGIN};
        area = engine::Bounds(m_AABBCenter, extents * 2.0f);
    } else {
        return false;
    }
    area.Encapsulate(m_LOSViewerPos);
    return true;
}

// The kept set is reused while the mask and the change stamp are the same and the new area lies
// inside the kept one. Otherwise it is gathered again with 20 more on each side in x and z, so
// that later queries nearby can share it. The matches are appended, so InSight clears
// m_SightBlockers first.
void UnitQuery::GatherSightBlockers(const engine::Bounds& area) {
    const uint64_t stamp = engine::Physics::ChangeStamp(m_LOSMask);
    if (!m_HasKept || m_KeptMask != m_LOSMask || m_KeptStamp != stamp || !Encloses(m_KeptArea, area)) {
        m_KeptArea = engine::Bounds(area.Center, area.Size() + Vector3{KEPT_AREA_MARGIN, 0, KEPT_AREA_MARGIN} * 2.0f);
        engine::Physics::OverlapBounds(m_KeptArea, engine::QueryFilter{.LayerMask = m_LOSMask}, m_KeptBlockers);
        m_KeptMask = m_LOSMask;
        m_KeptStamp = stamp;
        m_HasKept = true;
    }
    // A ray that lies in the area cannot reach a collider whose bounds stay out of it.
    for (const engine::ColliderBounds& blocker : m_KeptBlockers) {
        if (blocker.Box.Intersects(area)) m_SightBlockers.push_back(blocker);
    }
}

bool UnitQuery::IsClear(Vector3 target, Vector3 direction, float length) const {
    // The ray stops just short of the target point.
    const float reach = length - EPSILON;
    // The area is a convex box holding the viewer, so a target inside it keeps the whole ray
    // inside. A target outside it, possible when the filters test where a unit is headed rather
    // than where it is, needs a ray through the whole world.
    if (!m_HasSightArea || !m_SightArea.Contains(target))
        return !engine::Physics::Raycast(m_LOSViewerPos, direction, reach, m_LOSMask);
    // The whole ray lies in the area, so only the gathered colliders can stop it.
    const engine::Ray ray(m_LOSViewerPos, direction);
    engine::RaycastHit hit;
    float distance = 0;
    for (const engine::ColliderBounds& blocker : m_SightBlockers) {
        // The cheap box test comes first; only a blocker whose box is met within the ray's length
        // is tried with its real shape.
        if (!blocker.Box.IntersectRay(ray, distance) || distance > length) continue;
        if (engine::Physics::RaycastCollider(*blocker.Collider, m_LOSViewerPos, direction, reach, hit)) return false;
    }
    return true;
}

// Tries the centre and a point one radius to either side of it, and one clear ray is enough, so a
// unit half hidden by a pillar is still seen.
bool UnitQuery::InSight(const CombatUnit& unit, float radius) {
    // Gathers at the first sight test of a walk only. BeginQuery resets the flag, so a new path
    // into Passes must call it first, or it would use blockers from an earlier area.
    if (!std::exchange(m_SightBlockersKnown, true)) {
        m_HasSightArea = FindSightArea(m_SightArea);
        m_SightBlockers.clear();
        if (m_HasSightArea) GatherSightBlockers(m_SightArea);
    }
    const Vector3 center = unit.GetCenter();
    // Across the line of sight on the ground: up crossed with the direction to the centre.
    const Vector3 toCenter = center - m_LOSViewerPos;
    const Vector3 side = NormalizedCopy({toCenter.z, 0, -toCenter.x});
    const Vector3 targets[] = {center, center + side * radius, center - side * radius};
    for (const Vector3& target : targets) {
        Vector3 direction = target - m_LOSViewerPos;
        const float length = engine::Magnitude(direction);
        // A viewer standing on the target would give a division by zero.
        if (length >= EPSILON) direction /= length;
        if (IsClear(target, direction, length)) return true;
    }
    return false;
}

bool UnitQuery::Filter(const Ref<CombatUnit>& unit) {
    BeginQuery();
    return Passes(unit);
}

bool UnitQuery::Passes(const Ref<CombatUnit>& unit) {
    Vector3 position;
    float radius = 0;
    return Passes(unit, position, radius);
}

// Position and radius are meaningful to the caller only when this returns true, since the early
// tests return before they are set.
bool UnitQuery::Passes(const Ref<CombatUnit>& unitRef, Vector3& position, float& radius) {
    if (!unitRef) return false;
    CombatUnit& unit = *unitRef;
    const int id = unit.GetID();
    if (IsIgnored(id)) return false;
    if (!m_AllowedIDs.empty() && std::ranges::find(m_AllowedIDs, id) == m_AllowedIDs.end()) return false;
    // The draw happens before the team and place tests, so units that fail those also use up a
    // random number; moving this line changes the random sequence. With a chance of 0.3, a draw
    // above 0.3 drops the unit.
    if ((m_Mask & CHANCE) && engine::Random::Value() > m_Chance) return false;
    // The cheap tests on the unit itself come first, then where it stands, and only then its parts.
    if ((m_Mask & TEAM) && unit.GetTeam() != m_Team) return false;
    if ((m_Mask & MOVING) && unit.IsMoving() != m_Moving) return false;

    radius = Radius(unit);
    position = GetCollisionTestPos(unit);
    if (m_Mask & RANGE) {
        const float sqrDistance = SqrDistanceXZ(m_RangePosition, position);
        // The unit's own radius widens the ring: an outer radius of 5 and a unit of 0.5 reach
        // 5.51, compared as squares to spare a root.
        const float outer = m_OuterRadius + radius + RANGE_SLACK;
        if (sqrDistance > outer * outer) return false;
        if (m_InnerRadius > EPSILON) {
            const float inner = m_InnerRadius - radius - RANGE_SLACK;
            if (sqrDistance < inner * inner) return false;
        }
    }
    if (m_Mask & AABB) {
        // The box grows by the radius with square corners: with half extents of 2 and a radius of
        // 0.5, a unit 2.4 away on both axes passes.
        if (std::abs(position.z - m_AABBCenter.z) > m_AABBExtents.z + radius) return false;
        if (std::abs(position.x - m_AABBCenter.x) > m_AABBExtents.x + radius) return false;
    }

    if ((m_Mask & DEAD) && IsAlive(unit) == m_Dead) return false;
    if (m_Mask & TARGETABLE) {
        const Ref<TargetingBehaviour>& targeting = unit.GetTargeting();
        // A unit without a targeting behaviour counts as not targetable, so it passes when
        // untargetable units are asked for.
        const bool targetable = targeting && targeting->IsTargetable();
        if (targetable != m_Targetable) return false;
    }
    if (m_Mask & PROPERTY) {
        const UnitProperty properties = unit.Data() ? unit.Data()->Properties() : UnitProperty::None;
        if (m_PropertyLogic == PropertyLogic::Any ? !HasAnyProperty(properties, m_Properties)
                                                  : !HasEveryProperty(properties, m_Properties)) {
            return false;
        }
    }
    if (m_Mask & HEALTH) {
        const Ref<HealthBehaviour>& health = unit.GetHealth();
        // Without a health behaviour a unit fails here, although IsAlive counts it as alive.
        if (!health || health->GetPercent() > m_HealthPercent) return false;
    }
    if (m_Mask & UNITIDS) return m_UnitIDs && m_UnitIDs->contains(unit.GetUnitName());
    if (m_Mask & CONE) {
        Vector3 toUnit = position - m_ConePosition;
        const float distance = NormalizeXZ(toUnit);
        const float cos = engine::Dot(toUnit, m_ConeForward);
        // A unit whose body pokes into the cone passes as well as one whose position is inside.
        if (cos < m_ConeCos && std::acos(std::clamp(cos, -1.0f, 1.0f)) > std::atan(radius / distance) + m_ConeRadians) {
            return false;
        }
    }
    if ((m_Mask & CAPSULE) &&
        !InCapsule(position, radius, m_CapsulePosition, m_CapsuleDirection, m_CapsuleLength, m_CapsuleRadius)) {
        return false;
    }
    if (m_Mask & MOVEMENT_STATE) {
        const Ref<MovementStateBehaviour>& state = unit.MoveState();
        if (!state || !m_MovementStates ||
            std::find(m_MovementStates->begin(), m_MovementStates->end(), state->CurrentState()) ==
                m_MovementStates->end()) {
            return false;
        }
    }
    // Sight comes last because it may cast up to three rays, which is worth doing only for units
    // that passed the rest.
    if ((m_Mask & LOS) && !InSight(unit, radius)) return false;
    return true;
}
