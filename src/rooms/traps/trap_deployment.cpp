/*
 * Spreads copies of a trap template over an arc, a line, a scatter or the whole room.
 * RunDeployment fixes the unit, the number of traps, the centre and the direction, and must come
 * before Update, which hands out the traps that are due. Update calls the shape's DeploySingleTrap
 * once for each trap, and the arc and the line read m_Spawned there as the index of the trap being
 * placed. Each shape only works out a ground point; PlaceTrap then creates the trap and gives it
 * to the unit.
 */
#include "rooms/traps/trap_deployment.h"

#include <cmath>

#include "combat/act/lambda.h"
#include "combat/act/unit_params.h"
#include "combat/enemies/move_collision.h"
#include "combat/enemies/movement/move_manager.h"
#include "combat/units/combat_unit.h"
#include "combat/units/locators/locators.h"
#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "core/util/vector_util.h"
#include "engine/base/numeric.h"
#include "engine/base/random.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "rooms/bounds/room_bounds.h"
#include "rooms/traps/trap.h"
#include "run/chapter_director.h"

int CapDeployCount(int count, std::string_view owner) {
    if (count <= MAX_DEPLOY_COUNT) return count;
    Core::DebugUtil::Warning(Concat(owner, " asks for ", count, " at once; ", MAX_DEPLOY_COUNT, " are made"));
    return MAX_DEPLOY_COUNT;
}

std::string SOTrapDeploymentShape::Owner() const {
    return Concat(Name(), " of ", m_Unit ? m_Unit->Name() : std::string("no unit"));
}

Ref<AppliedStats> SOTrapDeploymentShape::UnitStats() const {
    return m_Unit ? m_Unit->Stats() : nullptr;
}

void SOTrapDeploymentShape::RunDeployment(const Ref<Trap>& trapPrefab, const UnitParams& param,
                                          const Ref<BaseUnitLambda>& unitLambda, const Ref<BaseLocator>& locator) {
    // The unit has to be set first: UnitStats and Owner both read it, and the count below needs
    // them.
    m_Unit = Cast<CombatUnit>(param.GetUnit());
    m_FinishedDeployment = false;
    m_Spawned = 0;
    m_ToSpawn = CapDeployCount(m_Count.GetValue(UnitStats()), Owner());
    m_TrapPrefab = trapPrefab;
    // The lambda may name another unit to aim from, but the stats and the ownership of the traps
    // stay with m_Unit. With no locator, the target point and direction keep the values they had.
    Ref<CombatUnit> source = unitLambda ? Cast<CombatUnit>(unitLambda->Evaluate(param)) : nullptr;
    if (!source) source = m_Unit;
    if (source && locator) {
        const Ref<LocatorTransform> at = locator->GetLocator(*source);
        m_TargetPos = at->Position();
        m_TargetDir = at->Forward();
    }
}

// Only a count below 1 is replaced by what the gap allows. With a span of 360 and a gap of 5 that
// is 72, capped at 64, so the gap returned widens to 5.625. A gap of 0 gives no traps, and the
// last line then avoids dividing by zero.
float SOTrapDeploymentShape::SpreadOver(float span, float gap) {
    if (m_Count.GetValue(UnitStats()) < 1)
        m_ToSpawn = CapDeployCount(gap != 0 ? engine::RoundToInt(span / gap) : 0, Owner());
    return m_ToSpawn > 0 ? span / static_cast<float>(m_ToSpawn) : 0;
}

void SOTrapDeploymentShape::Update() {
    const float delay = m_Delay.GetValue(UnitStats());
    if (m_DelayTimer > 0) m_DelayTimer -= engine::Time::DeltaTime();
    if (delay <= 0 || m_DelayTimer <= 0) {
        // Without a delay the loop places every trap in one call. With one it places a single
        // trap, restarts the timer and leaves; the timer begins at 0, so the first trap does not
        // wait.
        while (m_Spawned < m_ToSpawn) {
            DeploySingleTrap();
            ++m_Spawned;
            if (delay > 0) {
                m_DelayTimer = delay;
                break;
            }
        }
    }
    if (m_Spawned == m_ToSpawn) m_FinishedDeployment = true;
}

void SOTrapDeploymentShape::PlaceTrap(Vector2 groundPoint) {
    if (!m_TrapPrefab || !m_Unit) return;
    const Ref<Trap> trap = Instantiate(m_TrapPrefab);
    trap->GetTransform()->SetPositionAndRotation({groundPoint.x, 0, groundPoint.y}, Quaternion());
    const Vector3 direction = engine::Normalized(m_TargetDir);
    // A zero direction has no heading to look along, so the trap then gets the identity rotation.
    trap->InitializeFromUnit(*m_Unit, direction == Vector3(0) ? Quaternion() : engine::LookRotation(direction));
}

// Arc.

void TrapArcDeployment::RunDeployment(const Ref<Trap>& trapPrefab, const UnitParams& param,
                                      const Ref<BaseUnitLambda>& unitLambda, const Ref<BaseLocator>& locator) {
    SOTrapDeploymentShape::RunDeployment(trapPrefab, param, unitLambda, locator);
    m_ActualSpawnGap = SpreadOver(m_ArcAngle.GetValue(UnitStats()), m_SpawnGap);
}

void TrapArcDeployment::DeploySingleTrap() {
    // The first trap stands at angle 0 and the end of the arc stays free, so a full circle of 4
    // gives 0, 90, 180 and 270 degrees with no two traps on one spot.
    const float theta = m_ActualSpawnGap * static_cast<float>(m_Spawned) * engine::Deg2Rad;
    const float radius = m_Radius.GetValue(UnitStats());
    PlaceTrap(Center() + radius * Vector2(-std::sin(theta), std::cos(theta)));
}

// Circle.

void TrapCircleDeployment::DeploySingleTrap() {
    const float radius = engine::Random::Range(0.0f, m_PlacementRandomnessRadius.GetValue(UnitStats()));
    const float theta = engine::Random::Range(0.0f, 2 * engine::Pi);
    const Vector2 direction{-std::sin(theta), std::cos(theta)};
    const MoveSearch search{.Position = Center(),
                            .Radius = 0.5f,
                            .IgnoreID = 0,
                            .Team = Team::None,
                            .Mask = MoveCollision::Wall | MoveCollision::Water | MoveCollision::Bounds,
                            .CompareToUnit = UnitRadius::Move};
    Vector2 found = Center();
    // If no free position is found the trap still gets laid, at the centre.
    if (!MoveManager::FindPosition(Center(), direction, 0, radius, 360, false, search, found)) found = Center();
    PlaceTrap(found);
}

// Line.

void TrapLineDeployment::RunDeployment(const Ref<Trap>& trapPrefab, const UnitParams& param,
                                       const Ref<BaseUnitLambda>& unitLambda, const Ref<BaseLocator>& locator) {
    SOTrapDeploymentShape::RunDeployment(trapPrefab, param, unitLambda, locator);
    m_ActualSpawnGap = SpreadOver(m_Range.GetValue(UnitStats()), m_SpawnGap);
}

void TrapLineDeployment::DeploySingleTrap() {
    const Vector2 direction{m_TargetDir.x, m_TargetDir.z};
    // With a range of 3 shared by 3 traps they stand at 0, 1 and 2 along the direction; the far
    // end stays empty.
    PlaceTrap(Center() + direction * (m_ActualSpawnGap * static_cast<float>(m_Spawned)));
}

// Room.

void TrapRoomDeployment::DeploySingleTrap() {
    const auto director = Director::Get<ChapterDirector>();
    const Ref<RoomBounds> bounds = director ? director->Bounds() : nullptr;
    PlaceTrap(bounds ? bounds->GetPosInRoom(0.5f) : Center());
}

QUOR_REGISTER(SOTrapDeploymentShape) {
    QUOR_FIELDS(m_Count, m_Delay);
}

// m_ActualSpawnGap is left out because each run works it out again.
QUOR_REGISTER(TrapArcDeployment) {
    QUOR_FIELDS(m_SpawnGap, m_Radius, m_ArcAngle);
}

QUOR_REGISTER(TrapCircleDeployment) {
    QUOR_FIELDS(m_PlacementRandomnessRadius);
}

QUOR_REGISTER(TrapLineDeployment) {
    QUOR_FIELDS(m_SpawnGap, m_Range);
}

QUOR_REGISTER(TrapRoomDeployment) {}
