/*
 * Fires a unit's shots from the tracks of an act. Initialization turns away a track that lacks a
 * template or a hit, so the code that shoots uses both unchecked. A start then resolves the
 * locator and the target and either calls `Shooting::Shoot` directly or hands everything to the
 * track's own shape copy, which later updates drive. `ShootEveryoneTrack` instead counts down a
 * timer and queries the enemies afresh for each volley.
 */
#include "combat/projectiles/shooting/shoot_tracks.h"

#include "combat/act/lambda.h"
#include "combat/projectiles/projectile2.h"
#include "combat/projectiles/shooting/shoot_shapes.h"
#include "combat/projectiles/shooting/shoot_target.h"
#include "combat/space/unit_query.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/hits/so_hit.h"
#include "combat/units/locators/locators.h"
#include "core/logging/debug_util.h"
#include "engine/base/random.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"

QUOR_REGISTER(BaseShootTrack) {
    type.Abstract();
    QUOR_FIELDS(m_Locator, m_Hit, m_SpawnSource, m_Projectile);
}
QUOR_REGISTER(ShootTrack) {}
QUOR_REGISTER(ShootAtTrack) {
    QUOR_FIELDS(m_Target, m_Shape, m_Instant, m_Targeting);
}
QUOR_REGISTER(ShootEveryoneTrack) {
    QUOR_FIELDS(m_Volleys, m_MinProjectiles);
}

bool BaseShootTrack::OnInitialize(const Ref<ActParams>& defaultParams) {
    if (!m_Projectile || !m_Hit) {
        Core::DebugUtil::Error(TypeName(), ".OnInitialize() ", Name(), " has no ", m_Projectile ? "hit" : "projectile",
                               ", so it does not shoot");
        return false;
    }
    return UnitTrack::OnInitialize(defaultParams);
}

Ref<LocatorTransform> BaseShootTrack::ResolveLocator() const {
    if (m_Locator) return m_Locator->GetLocator(*m_Unit);
    return New<LocatorTransform>(nullptr, m_Transform);
}

Ref<CombatUnit> BaseShootTrack::ParamsTarget() const {
    return m_Params ? Cast<CombatUnit>(m_Params->GetTarget()) : nullptr;
}

// The target is passed along with the shot but does not aim it: the direction is the locator's
// forward.
void ShootTrack::OnStart() {
    const Ref<LocatorTransform> locator = ResolveLocator();
    Shooting::Shoot(*m_Unit, m_Projectile, m_Hit, m_SpawnSource, locator->Forward(), locator->Position(),
                    ParamsTarget());
}

Act::EndEventType ShootAtTrack::GetEndEventType() const {
    return Is<ShootShapeOverTime>(m_Shape) && !m_Instant ? EndEventType::PositiveEndTime : EndEventType::NoEndEvent;
}

void ShootAtTrack::_EditorAddSubTimes(std::vector<float>& times) const {
    if (m_Shape && !m_Instant) m_Shape->_EditorAddSubTimes(GetFixedDuration(), times);
}

bool ShootAtTrack::OnInitialize(const Ref<ActParams>& defaultParams) {
    if (!BaseShootTrack::OnInitialize(defaultParams)) return false;
    // The shape holds the counters of a run, so the track plays a copy and leaves the asset alone;
    // a copy already made is kept.
    if (m_Shape && !m_ShapeInstance) m_ShapeInstance = Instantiate(m_Shape);
    return true;
}

Vector3 ShootAtTrack::ShootDirection(const LocatorTransform& locator, const CombatUnit* target) const {
    Quaternion rotation = engine::LookRotation(locator.Forward());
    for (const Ref<SOShootTarget>& rule : m_Targeting) {
        // The new turn goes on the left, so it acts about world axes after the earlier ones. Pans
        // of 30 and 15 degrees add up to 45, while a pan of 30 followed by a level turn to the
        // target ends 30 degrees off it. Empty entries are skipped, and without rules the
        // locator's forward remains.
        if (rule) rotation = rule->GetShootTargetDir(locator, target) * rotation;
    }
    return rotation * engine::Axis::Forward;
}

void ShootAtTrack::FireAtTarget() {
    Ref<CombatUnit> target = m_Target && m_Params ? Cast<CombatUnit>(m_Target->Evaluate(*m_Params)) : nullptr;
    // Reached when there is no lambda or params, or when the lambda's result is not a combat unit.
    // The target may still be null afterwards, which the rules have to accept.
    if (!target) target = ParamsTarget();
    const Ref<LocatorTransform> locator = ResolveLocator();
    const Vector3 direction = ShootDirection(*locator, target.Get());
    if (m_ShapeInstance) {
        m_ShapeInstance->OnStart(*this, m_Projectile, m_Hit, m_SpawnSource, locator, direction, m_Unit, target,
                                 GetFixedDuration());
        return;
    }
    Shooting::Shoot(*m_Unit, m_Projectile, m_Hit, m_SpawnSource, direction, locator->Position(), target);
}

bool ShootAtTrack::OnUpdate(float time) {
    if (!m_ShapeInstance || m_Instant) return true;
    // The shape is updated before it is asked, so the update that releases the last shot also ends
    // the track.
    m_ShapeInstance->UpdateShape(time, DeltaTime());
    return !m_ShapeInstance->FinishedShooting();
}

void ShootAtTrack::OnEnd() {
    if (m_ShapeInstance && !m_Instant) m_ShapeInstance->OnEnd();
}

void ShootEveryoneTrack::OnStart() {
    // Below 0 already, so the first update fires whatever its time step.
    m_Timer = -1;
    const int volleys = m_Volleys.GetValue(m_Unit->Stats());
    // A single volley leaves on the first update and is the only one the track's time holds.
    m_Period = volleys > 1 ? GetScaledDuration() / static_cast<float>(volleys - 1) : GetScaledDuration() + 1;
}

bool ShootEveryoneTrack::OnUpdate(float) {
    m_Timer -= engine::Time::DeltaTime();
    if (m_Timer < 0) {
        m_Timer = m_Period;
        Shoot();
    }
    return true;
}

void ShootEveryoneTrack::Shoot() {
    const Ref<LocatorTransform> locator = ResolveLocator();
    // Read once, so that the whole volley leaves from one point.
    const Vector3 from = locator->Position();
    UnitQuery::UnitList enemies;
    if (const Ref<CombatUnitManager> manager = CombatUnitManager::Get()) {
        UnitQuery& query = manager->GetQuery();
        query.SetEnemy(m_Unit->GetTeam());
        query.ValidTarget();
        query.Query(enemies, 0);
    }
    for (const Ref<CombatUnit>& enemy : enemies)
        Shooting::Shoot(*m_Unit, m_Projectile, m_Hit, m_SpawnSource, enemy->GetCenter() - from, from, enemy);
    const int least = m_MinProjectiles.GetValue(m_Unit->Stats());
    // Counting starts at the enemies already shot at: with 2 enemies and a least number of 3 one
    // random shot follows, with 5 enemies none. Without a manager the list is empty and the whole
    // number is random.
    for (int i = static_cast<int>(enemies.size()); i < least; ++i) {
        // Turning about world up changes the heading only; the slope of the locator's forward
        // stays.
        const Vector3 direction =
            engine::AngleAxis(engine::Random::Range(0.0f, 360.0f), engine::Axis::Up) * locator->Forward();
        Shooting::Shoot(*m_Unit, m_Projectile, m_Hit, m_SpawnSource, direction, from, nullptr);
    }
}
