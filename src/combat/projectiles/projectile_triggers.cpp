/*
 * Makes triggers pass on flight time, on units inside a carried hit box, or on nearness to one
 * unit. What they find goes out through the context, as units added to its list or as a collision
 * worked out without a ray. None of them waits for the sweep to hit something.
 */
#include "combat/projectiles/projectile_triggers.h"

#include "combat/projectiles/projectile2.h"
#include "combat/space/hit_box.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "core/util/vector_util.h"
#include "engine/reflect/register.h"
#include "engine/scene/transform.h"

QUOR_ENUM(UnitHitboxRadiusTrigger::TargetUnit, ProjectileTarget, Player);
QUOR_REGISTER(TimeTrigger) {}
QUOR_REGISTER(HitboxTrigger) {}
QUOR_REGISTER(UnitHitboxRadiusTrigger) {
    QUOR_FIELDS(m_Target);
}

bool TimeTrigger::Evaluate(Projectile2& projectile, const TriggerValues& values, TriggerContext&) {
    return values.GetFloat(TRIGGER_TIME, projectile.Stats()) <= projectile.LifeTime();
}

bool HitboxTrigger::Evaluate(Projectile2& projectile, const TriggerValues& values, TriggerContext& context) {
    // Built at the first evaluation of a flight, as `OnProjectilePlay` has dropped the last one.
    // Without a hit box asset the trigger never passes.
    if (!m_Hitbox) {
        const Ref<HitBox> hitBox = Cast<HitBox>(values.GetDataAsset(HIT_BOX));
        if (!hitBox) return false;
        m_Hitbox.emplace(hitBox, projectile.HitContext());
    }
    // Repeated at each evaluation, so that the capsule follows a projectile whose size changes in
    // flight.
    if (const Ref<CapsuleHitBox> capsule = Cast<CapsuleHitBox>(m_Hitbox->GetHitBox()))
        capsule->OverrideDimensions(projectile.Radius(), projectile.Length());
    // The list may already hold units from elsewhere, so only growth during this call counts.
    const size_t before = context.m_UnitsHit.size();
    const Ref<engine::Transform>& transform = projectile.GetTransform();
    m_Hitbox->EvaluateNoHits(context.m_UnitsHit, transform->Position(), transform->Forward(), projectile.Target());
    return context.m_UnitsHit.size() > before;
}

bool UnitHitboxRadiusTrigger::Evaluate(Projectile2& projectile, const TriggerValues&, TriggerContext& context) {
    // Starting from -1, evaluations 1, 3 and 5 test and 2 and 4 only count down.
    if (m_TimeSlice >= 1) {
        --m_TimeSlice;
        return false;
    }
    m_TimeSlice = 1;
    Ref<CombatUnit> unit;
    if (m_Target == TargetUnit::Player) {
        if (const Ref<CombatUnitManager> manager = CombatUnitManager::Get()) unit = manager->GetMainPlayer();
    } else {
        unit = projectile.Target();
    }
    if (!unit) return false;
    const float radius = unit->GetExtents().x;
    const Vector3 center = unit->GetCenter();
    const Vector3 position = projectile.GetTransform()->Position();
    if (Core::Util::SqrDistanceXZ(center, position) > radius * radius) return false;
    Vector3 normal = Core::Util::VectorXZ(position - center);
    Core::Util::NormalizeXZ(normal);
    // Pushes the point out to the circle's rim at the projectile's height: 1 along x from the
    // centre of a circle of radius 2 becomes 2 along x.
    const Vector3 point{center.x + radius * normal.x, position.y, center.z + radius * normal.z};
    context.m_Hit = ProjectileCollisionInfo(*unit, point, normal);
    return true;
}
