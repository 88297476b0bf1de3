/*
 * Rotates the unit's transform a step each frame towards a target or a fixed direction. SetAllowed
 * chooses which of the two and how long the turn may take, and Update reads that state until the
 * next call. For a target with a locator, CorrectForLocator first adjusts the direction.
 */
#include "combat/player/rotate_character_behaviour.h"

#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "core/util/util.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

QUOR_REGISTER(RotateCharacterBehaviour) {
    QUOR_FIELDS(m_DegreesPerSecond, m_AllowedByDefault);
}

namespace {

constexpr float RadToDeg = 180 / static_cast<float>(M_PI);
const Vector3 Up{0, 1, 0};

Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}

Quaternion LookAlong(Vector3 direction) {
    // A zero vector has no direction to look along, so it gives the identity rotation.
    return engine::Dot(direction, direction) <= 0 ? Quaternion(1, 0, 0, 0) : engine::LookRotation(direction, Up);
}

} // namespace

void RotateCharacterBehaviour::OnInitializeUnit(CombatUnit& unit) {
    m_Transform = unit.GetTransform();
    m_Unit = &unit;
    m_Allowed = m_AllowedByDefault;
}

void RotateCharacterBehaviour::SetAllowed(bool allowed, float duration, const Ref<engine::Transform>& locator,
                                          const Ref<engine::Transform>& target) {
    m_TimeLeft = duration;
    m_Allowed = allowed;
    m_Locator = locator;
    m_Target = target;
    m_TargetDir.reset();
}

void RotateCharacterBehaviour::SetAllowed(bool allowed, Vector3 targetDir, float duration,
                                          const Ref<engine::Transform>& locator) {
    m_TimeLeft = duration;
    m_Allowed = allowed;
    m_Locator = locator;
    // Update prefers a target to a direction, so an old one must be cleared for the direction to
    // count.
    m_Target = nullptr;
    m_TargetDir = targetDir;
}

Vector3 RotateCharacterBehaviour::CorrectForLocator(Vector3 toTarget, Vector3 forward, Vector3 locatorOffset,
                                                    Vector3 locatorForward) {
    const Vector3 d = Flat(toTarget);
    const Vector3 o = Flat(locatorOffset);
    const float a = engine::Magnitude(d);
    const float b = engine::Magnitude(o);
    // Both lengths divide below: a target on the unit or a locator at its centre would turn it by NaN.
    if (a < Core::Util::EPSILON || b < Core::Util::EPSILON) return toTarget;
    const Vector3 n = d / a;
    const Vector3 oHat = o / b;
    const Vector3 g = engine::Normalized(Flat(locatorForward));
    // Solves the flat triangle of unit centre, locator and target: L is the angle at the locator,
    // T the one at the target by the law of sines, U the rest at the centre. A locator 1 to the
    // right facing ahead, with the target 2 ahead, gives 90, 30 and 60, and a unit turned 30
    // degrees away from the locator's side.
    const float L = engine::Angle(g, -oHat);
    // When the target is too close for the locator's line to reach it, the ratio passes 1 and asin
    // would give NaN without the clamp.
    const float T = std::asin(std::clamp(b * std::sin(L / RadToDeg) / a, -1.0f, 1.0f)) * RadToDeg;
    float U = 180 - T - L;
    const float A = engine::SignedAngle(oHat, Flat(forward), Up);
    if (engine::SignedAngle(oHat, g, Up) > 0) U = -U;
    return engine::AngleAxis(A + U, Up) * n;
}

void RotateCharacterBehaviour::Update() {
    if (!m_Allowed || !m_Transform || (!m_Target && !m_TargetDir)) return;
    Vector3 f = m_Transform->Forward();
    Vector3 d;
    if (m_Target) {
        f = engine::Normalized(Flat(f));
        d = Flat(m_Target->Position() - m_Transform->Position());
        if (m_Locator) {
            d = CorrectForLocator(d, f, m_Locator->Position() - m_Transform->Position(), m_Locator->Forward());
        }
    } else {
        d = *m_TargetDir;
    }
    const float seconds = engine::Time::DeltaTime();
    float speed = m_OverrideDegreesPerSecond > 0 ? m_OverrideDegreesPerSecond : m_DegreesPerSecond;
    if (m_TimeLeft > 0) {
        // Worked out anew each frame from the angle and time left, so a moving target is still met
        // on time: 90 degrees with 0.5 seconds left gives 180 degrees per second. After that the
        // turn goes on at the normal speed.
        speed = engine::Angle(f, d) / m_TimeLeft;
        m_TimeLeft -= seconds;
    } else if (m_Unit) {
        speed *= m_Unit->Stats()->GetFloat(CoreUnitStat::AnimationSpeedScale);
    }
    m_Transform->SetRotation(engine::RotateTowards(LookAlong(f), LookAlong(d), speed * seconds));
}
