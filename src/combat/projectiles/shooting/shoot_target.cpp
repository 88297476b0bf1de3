/*
 * Works out how far a shot turns away from its locator's forward, as a quaternion that
 * `ShootAtTrack::ShootDirection` multiplies on top of the turns before it. The rules that look at
 * the target measure from the locator's own forward, not from the direction turned so far, and
 * give the identity without a target. The others ignore both arguments and turn about world up by
 * a fixed or random angle.
 */
#include "combat/projectiles/shooting/shoot_target.h"

#include "combat/units/combat_unit.h"
#include "combat/units/locators/locators.h"
#include "core/util/vector_util.h"
#include "engine/base/random.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(SOShootTarget) {
    type.Abstract();
}
QUOR_REGISTER(SOShootTargetDefault) {
    QUOR_FIELDS(m_IgnoreTarget);
}
QUOR_REGISTER(SOShootTargetPanToTarget) {}
QUOR_REGISTER(SOShootTargetPitch) {
    QUOR_FIELDS(m_DistanceOvershoot, m_DistanceUndershoot);
}
QUOR_REGISTER(SOShootTargetPan) {
    QUOR_FIELDS(m_Angle);
}
QUOR_REGISTER(SOShootTargetArc) {
    QUOR_FIELDS(m_ArcAngle);
}
QUOR_REGISTER(SOShootTargetCone) {
    QUOR_FIELDS(m_ArcAngle);
}

using Core::Util::VectorXZ;

namespace {
const Quaternion NONE = engine::Euler(0, 0, 0);

// The arc is the whole opening, centred on no turn: 30 gives an angle from -15 to 15 degrees,
// drawn anew at each call.
Quaternion RandomTurn(float arc) {
    return engine::AngleAxis(engine::Random::Range(-arc / 2, arc / 2), engine::Axis::Up);
}
} // namespace

Quaternion SOShootTargetDefault::GetShootTargetDir(const LocatorTransform& locator, const CombatUnit* target) const {
    if (m_IgnoreTarget || !target) return NONE;
    const Vector3 toTarget = engine::Normalized(VectorXZ(target->GetPosition() - locator.Position()));
    return engine::FromToRotation(locator.Forward(), toTarget);
}

Quaternion SOShootTargetPanToTarget::GetShootTargetDir(const LocatorTransform& locator,
                                                       const CombatUnit* target) const {
    if (!target) return NONE;
    const Vector3 toTarget = engine::Normalized(VectorXZ(target->GetRootPosition() - locator.Position()));
    // Both directions are levelled first, so the turn holds no pitch and a sloping locator keeps
    // its slope; `SOShootTargetDefault` starts from the unlevelled forward and so takes the slope
    // out.
    return engine::FromToRotation(engine::Normalized(VectorXZ(locator.Forward())), toTarget);
}

Quaternion SOShootTargetPitch::GetShootTargetDir(const LocatorTransform& locator, const CombatUnit* target) const {
    if (!target) return NONE;
    Vector3 aim = VectorXZ(target->GetPosition());
    // The shift runs along world z, whichever way the shot flies.
    aim.z += engine::Random::Range(-m_DistanceOvershoot, m_DistanceUndershoot);
    return engine::FromToRotation(locator.Forward(), engine::Normalized(aim - locator.Position()));
}

Quaternion SOShootTargetPan::GetShootTargetDir(const LocatorTransform&, const CombatUnit*) const {
    return engine::AngleAxis(m_Angle, engine::Axis::Up);
}

Quaternion SOShootTargetArc::GetShootTargetDir(const LocatorTransform&, const CombatUnit*) const {
    return RandomTurn(m_ArcAngle);
}

Quaternion SOShootTargetCone::GetShootTargetDir(const LocatorTransform&, const CombatUnit*) const {
    return RandomTurn(m_ArcAngle);
}
