#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "combat/enemies/movement_state_behaviour.h"
#include "combat/units/team.h"
#include "combat/units/unit_property.h"
#include "core/util/vector_util.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/physics/physics.h"

class CombatUnit;
class UnitPlaces;

namespace engine {
class Transform;
}

/// Which live units of a kind are here. Filters are switched on one by one and then run over the registry's list of
/// live units, in its order. The registry owns the one query of a battle and hands it out cleared; its result lists
/// are reused by the next question, so read or copy them first, and never ask for the query while using it.
class UnitQuery {
public:
    /// Which position of a unit the range, box, cone and capsule filters test.
    enum class CollisionType { Unit = 0, Root = 1, Move = 2 };
    enum class PropertyLogic { Any = 0, All = 1 };

    static constexpr int32_t DEAD = 1;
    static constexpr int32_t TARGETABLE = 2;
    static constexpr int32_t RANGE = 4;
    static constexpr int32_t TEAM = 8;
    static constexpr int32_t CONE = 16;
    static constexpr int32_t HEALTH = 32;
    static constexpr int32_t CAPSULE = 64;
    static constexpr int32_t MOVING = 128;
    static constexpr int32_t MOVEMENT_STATE = 256;
    static constexpr int32_t UNITIDS = 512;
    static constexpr int32_t AABB = 1024;
    static constexpr int32_t CHANCE = 2048;
    static constexpr int32_t PROPERTY = 4096;
    static constexpr int32_t LOS = 8192;

    using MovementStates = MovementStateBehaviour::MovementStates;
    using UnitList = std::vector<Ref<CombatUnit>>;

    /// Over the registry's list, which it reads and never changes.
    explicit UnitQuery(const UnitList& units);

    /// Leaves only the alive filter on.
    void Clear();
    void SetCollisionType(CollisionType type) { m_CollisionType = type; }
    void AddIgnoreID(int unitID) {
        if (!IsIgnored(unitID)) m_IgnoreIDs.push_back(unitID);
    }
    /// Once one id is allowed, no other passes.
    void AddAllowedID(int unitID) {
        if (std::ranges::find(m_AllowedIDs, unitID) == m_AllowedIDs.end()) m_AllowedIDs.push_back(unitID);
    }
    /// A unit in its death sequence counts as alive with `intoDeathIsAlive`.
    void SetAlive(bool alive, bool intoDeathIsAlive);
    void SetTargetable(bool targetable);
    void SetRadius(float radius, Vector3 position);
    void SetRing(float innerRadius, float outerRadius, Vector3 position);
    /// `None` leaves the team alone.
    void SetTeam(Team team);
    /// The opposing team of `team`; `None` leaves the team alone.
    void SetEnemy(Team team);
    /// `arcDegrees` is the full opening angle.
    void SetCone(float arcDegrees, const engine::Transform& locator);
    void SetCone(float arcDegrees, Vector3 position, Vector3 direction);
    /// Health at most this fraction of the maximum.
    void SetHealthLessThanPercent(float fraction);
    void SetCapsule(Vector3 position, Vector3 direction, float length, float radius);
    void SetCapsule(Vector3 p1, Vector3 p2, float radius);
    void SetMoving(bool moving);
    /// The list is held, not copied: it must outlive the query's use.
    void SetMovementStates(const std::vector<MovementStates>& states);
    /// The set is held, not copied. A unit whose row id is in it passes whatever the cone, capsule, movement-state and
    /// sight filters say.
    void SetUnitIds(const std::unordered_set<std::string>& unitIDs);
    /// Centre (x, 0, z), half extents (width / 2, 0, length / 2).
    void SetAABB(float x, float z, float width, float length);
    void SetAABB(Vector3 center, Vector3 extents);
    /// A chance of 1 leaves the filter off.
    void SetChance(float chance);
    /// Only the flags of the unit's row are matched.
    void SetProperties(UnitProperty properties, PropertyLogic logic);
    void SetLOS(Vector3 viewerPos, int32_t collisionMask);
    /// Alive and targetable.
    void ValidTarget();
    /// Alive and below full health.
    void CanHeal();

    /// Appends the passing units to `result`; stops once `result` holds `max` when `max` is above 0.
    void Query(UnitList& result, int max);
    const UnitList& Query(int max);
    /// None or the first passing unit.
    const UnitList& QuerySingle();
    /// Nearest first, by ground distance to the units' positions; all of them when `max` is 0 or less.
    const UnitList& SortedQuery(Vector3 position, int max);
    /// By alignment with the direction as seen from `position`: the best aligned comes last.
    const UnitList& SortByAngle(Vector3 position, Vector3 direction);
    /// The first passing unit, or null; the result lists stay as they are.
    Ref<CombatUnit> Exists();

    /// Where a unit that passed the other filters stands for the capsule filter, and how wide it is.
    struct CapsuleCandidate {
        Vector3 Position;
        float Radius;
        /// Where the unit stands in the registry's list.
        size_t Index;
    };
    /// The units that pass every filter but the capsule, in the list's order, for a caller that then tries many
    /// capsules with `InCapsule` while nothing changes: one walk of the list rather than one per capsule. A chance
    /// filter is drawn once for all of them.
    void QueryAllButCapsule(std::vector<CapsuleCandidate>& result);
    /// The same, reading each unit's record in `places` (the records of this query's list) instead of the unit where
    /// the filters ask only what the records keep: whether it is alive, its id, where it stands or is headed.
    void QueryAllButCapsule(std::vector<CapsuleCandidate>& result, UnitPlaces& places);
    /// The capsule filter: a unit at `position` of that radius touches the capsule from `start` along the ground
    /// direction `forward` (of length 1, with no height), as `SetCapsule` sets them. In place, as a search tries it
    /// for every unit of every lane.
    static bool InCapsule(Vector3 position, float radius, Vector3 start, Vector3 forward, float length,
                          float capsuleRadius) {
        const float reach = std::max(capsuleRadius + radius, 0.0f);
        const float along = (position.x - start.x) * forward.x + (position.z - start.z) * forward.z;
        if (along < -reach || along > length + reach) return false;
        const Vector3 closest = start + forward * along;
        return Core::Util::SqrDistanceXZ(position, closest) <= reach * reach;
    }

    Vector3 GetCollisionTestPos(const CombatUnit& unit) const;
    bool Filter(const Ref<CombatUnit>& unit);

    int32_t GetMask() const { return m_Mask; }

private:
    bool IsAlive(CombatUnit& unit) const;
    bool IsIgnored(int unitID) const { return std::ranges::find(m_IgnoreIDs, unitID) != m_IgnoreIDs.end(); }
    /// The filters over one unit; the public `Filter` is this as a query of its own.
    bool Passes(const Ref<CombatUnit>& unit);
    /// As `Passes`, giving the unit's place and radius for the query as it read them when it passes.
    bool Passes(const Ref<CombatUnit>& unit, Vector3& position, float& radius);
    /// Each run over the list gathers afresh what may block sight.
    void BeginQuery() { m_SightBlockersKnown = false; }
    bool InSight(const CombatUnit& unit, float radius);
    /// Where the sight rays of this query can end, when the range or box filter bounds them.
    bool FindSightArea(engine::Bounds& area) const;
    /// The colliders of the sight mask that meet the area, from those kept of a wider area while nothing on the
    /// mask's layers has changed.
    void GatherSightBlockers(const engine::Bounds& area);
    /// Whether a sight ray of that length reaches `target`.
    bool IsClear(Vector3 target, Vector3 direction, float length) const;

    int32_t m_Mask = 0;
    CollisionType m_CollisionType = CollisionType::Unit;
    const UnitList& m_Units;
    UnitList m_Result;
    std::vector<std::pair<float, Ref<CombatUnit>>> m_SortedResult;
    /// A few ids at most; lists that keep their room between queries, so that a query allocates nothing.
    std::vector<int> m_IgnoreIDs;
    std::vector<int> m_AllowedIDs;
    bool m_Dead = false;
    bool m_IntoDeathIsAlive = false;
    bool m_Targetable = false;
    float m_InnerRadius = 0;
    float m_OuterRadius = 1;
    Vector3 m_RangePosition{};
    Team m_Team = Team::None;
    float m_ConeCos = 0;
    float m_ConeRadians = 0;
    Vector3 m_ConePosition{};
    Vector3 m_ConeForward = engine::Axis::Forward;
    float m_HealthPercent = 0;
    Vector3 m_CapsulePosition{};
    Vector3 m_CapsuleDirection = engine::Axis::Forward;
    float m_CapsuleLength = 1;
    float m_CapsuleRadius = 1;
    bool m_Moving = true;
    const std::vector<MovementStates>* m_MovementStates = nullptr;
    const std::unordered_set<std::string>* m_UnitIDs = nullptr;
    Vector3 m_AABBExtents{1, 1, 1};
    Vector3 m_AABBCenter{};
    float m_Chance = 1;
    UnitProperty m_Properties{};
    PropertyLogic m_PropertyLogic = PropertyLogic::Any;
    Vector3 m_LOSViewerPos{};
    int32_t m_LOSMask = 0;
    /// The colliders that may block sight within `m_SightArea`, gathered at a query's first sight test: most rays miss
    /// all their bounds, and the rest are tried against the few they meet rather than the whole collision world.
    std::vector<engine::ColliderBounds> m_SightBlockers;
    engine::Bounds m_SightArea;
    bool m_SightBlockersKnown = false;
    bool m_HasSightArea = false;
    /// What blocks sight in a wider area, kept from query to query: walls and pillars stand still while units move,
    /// and queries of one battle ask from all over the room.
    std::vector<engine::ColliderBounds> m_KeptBlockers;
    engine::Bounds m_KeptArea;
    int32_t m_KeptMask = 0;
    uint64_t m_KeptStamp = 0;
    bool m_HasKept = false;
};
