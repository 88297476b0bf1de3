/*
 * Implements trap effects that fire projectiles, burst on a spot, toggle a child object or signal
 * the room. The turrets build on TrapEffectTimed, which decides when ApplyEffect runs, and both
 * kinds pass their shots to Fire. TrapEffectShoot can start its delays in ApplyEffect and leave
 * the volley to OnUpdate, while the random turret fires within the call. The other effects work
 * through OnStart, OnStop and OnUpdateEffect, whose false result ends the effect. Transforms and
 * animators found in OnInitialize are reused afterwards, so that call has to come first.
 */
#include "rooms/traps/trap_effects_shoot.h"

#include "combat/projectiles/projectile2.h"
#include "combat/projectiles/projectile_context.h"
#include "combat/projectiles/projectile_so.h"
#include "combat/space/unit_query.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/hits/so_hit.h"
#include "combat/units/locators/locators.h"
#include "engine/anim/animator.h"
#include "engine/base/random.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "fx/effects/fx_manager.h"
#include "rooms/exits/room_endcap.h"
#include "rooms/traps/room_triggerable.h"

namespace {

void Fire(const Trap& trap, const Ref<Projectile2>& prefab, const Ref<SOProjectileSpawnSource>& spawnSource,
          Vector3 position, Vector3 direction, const Ref<SOHit>& hit, const Ref<CombatUnit>& target) {
    // Without a prefab there is no shot. The target may be null, as when the random turret finds
    // no unit.
    if (!prefab) return;
    Projectile2::Create(prefab, ProjectileContext(trap), spawnSource, direction, position, hit, target, 0,
                        Projectile2::SubProjectileType::Original);
}

} // namespace

// Muzzle turret.

void TrapEffectShoot::OnInitialize() {
    // A name without a matching descendant is skipped: three locators of which two are found give
    // two projectiles a volley.
    for (const std::string& name : m_ShootLocators) {
        if (const Ref<engine::Transform> muzzle = GetTransform()->FindDescendant(name))
            m_ShootTransforms.push_back(muzzle);
    }
    m_Animator = m_Trap->GetSceneObject()->GetComponentInChildren<engine::Animator>();
    m_PluseController.OnInitialize(*m_Trap->GetSceneObject());
    // Stopping straight after initialisation puts the controller in its untriggered state until
    // OnStart.
    m_PluseController.OnStop();
}

void TrapEffectShoot::OnStart() {
    TrapEffectTimed::OnStart();
    m_PluseController.OnStart();
}

void TrapEffectShoot::ApplyEffect() {
    m_LoadTimer = m_LoadDelay;
    m_ShootTimer = m_ShootDelay;
    // With both delays at zero or below, as by default, the volley leaves within this call and no
    // animation is requested. One positive delay is enough to hand it to OnUpdate.
    if (m_LoadTimer <= 0 && m_ShootTimer <= 0) return Shoot();
    if (m_Animator) m_Animator->SetTrigger(m_LoadAnimatorTrigger);
}

// Runs the delays one after the other. With a load delay of 0.5 and a shoot delay of 0.2, the end
// of the load timer sets the shoot animation, the shoot timer starts falling on the next update,
// and the volley comes about 0.7 seconds after the application. Once both timers are at zero or
// below, updates do nothing.
void TrapEffectShoot::OnUpdate(double) {
    const float step = engine::Time::DeltaTime();
    if (m_LoadTimer > 0) {
        m_LoadTimer -= step;
        if (m_LoadTimer > 0) return;
        if (m_ShootTimer > 0) {
            if (m_Animator) m_Animator->SetTrigger(m_ShootAnimatorTrigger);
            return;
        }
        Shoot();
    } else if (m_ShootTimer > 0) {
        m_ShootTimer -= step;
        if (m_ShootTimer <= 0) Shoot();
    }
}

void TrapEffectShoot::Shoot() {
    for (const Ref<engine::Transform>& muzzle : m_ShootTransforms) {
        if (muzzle)
            Fire(*m_Trap, m_ProjectilePrefab, m_SpawnSource, muzzle->Position(), muzzle->Forward(), m_Hit, m_Triggerer);
    }
}

// Random turret.

void TrapEffectShootRandom::OnInitialize() {
    if (m_ShootLocator) m_ShootTransform = m_ShootLocator->GetLocator(*m_Trap->GetSceneObject());
}

void TrapEffectShootRandom::ApplyEffect() {
    if (!m_ShootTransform) return;
    // This level direction change is the fallback, kept when no team is set or the query finds no
    // unit.
    const float yaw = engine::Random::Range(0.0f, 360.0f);
    const Vector3 origin = m_ShootTransform->Position();
    Vector3 direction = engine::AngleAxis(yaw, engine::Axis::Up) * m_ShootTransform->Forward();
    Ref<CombatUnit> target;
    if (const auto manager = CombatUnitManager::Get(); manager && m_TargetsTeam != Team::None) {
        UnitQuery& query = manager->GetQuery();
        query.ValidTarget();
        query.SetTeam(m_TargetsTeam);
        // The limit is as high as it can be so that the random pick covers the whole result, not a
        // shortened list.
        const auto& found = query.Query(std::numeric_limits<int>::max());
        if (!found.empty()) {
            target = found[engine::Random::Range(0, static_cast<int32_t>(found.size()))];
            direction = target->GetCenter() - origin;
        }
    }
    Fire(*m_Trap, m_ProjectilePrefab, m_SpawnSource, origin, direction, m_Hit, target);
}

void TrapEffectTesla::OnInitialize() {
    TrapEffectShootRandom::OnInitialize();
    m_PluseController.OnInitialize(*m_Trap->GetSceneObject());
    m_PluseController.OnStop();
}

void TrapEffectTesla::OnStart() {
    TrapEffectShootRandom::OnStart();
    m_PluseController.OnStart();
}

// Fireball.

void TrapEffectFireball::OnStart() {
    // The position is stored once, so the warning, the attack effect and the hit share one spot
    // even if the trap moves meanwhile.
    m_TrapPosition = GetTransform()->Position();
    if (m_TellFXPrefab) {
        m_TellFX =
            Core::FXManager::Spawn(m_TellFXPrefab, m_TrapPosition, Quaternion(), nullptr, false, Ref<Object>(m_Trap));
        if (m_TellFX) m_TellFX->Scale(FXScaleSource::HitBox, m_HitBox->GetExtents(TrapHitContext()));
    }
    m_SpawnedAttack = false;
    m_HitTimer = m_TimeTillHit;
    m_SpawnTimer = m_TimeTillAttackFX;
}

bool TrapEffectFireball::OnUpdateEffect() {
    const float step = engine::Time::DeltaTime();
    m_HitTimer -= step;
    m_SpawnTimer -= step;
    // Both timers run from the start: by default the attack effect appears after 0.3 seconds and
    // the hit lands after 1. The flag limits the effect to one spawn, since its timer stays below
    // zero afterwards.
    if (m_SpawnTimer <= 0 && !m_SpawnedAttack) {
        m_SpawnFX =
            Core::FXManager::Spawn(m_AttackFXPrefab, m_TrapPosition, Quaternion(), nullptr, true, Ref<Object>(m_Trap));
        if (m_SpawnFX) m_SpawnFX->Scale(FXScaleSource::HitBox, m_HitBox->GetExtents(TrapHitContext()));
        m_SpawnedAttack = true;
    }
    if (m_HitTimer > 0) return true;
    if (m_HitBox) m_HitBox->Evaluate(m_TrapPosition, engine::Axis::Forward, m_Hit, TrapHitContext(), nullptr, nullptr);
    if (m_TellFX) m_TellFX->Stop(true);
    m_TellFX = nullptr;
    return false;
}

void TrapEffectFireball::OnDestroy() {
    // Covers a trap destroyed before the hit; after a hit the reference is already null.
    if (m_TellFX) m_TellFX->Stop(true);
    m_TellFX = nullptr;
}

// Toggled object.

void TrapEffectToggleObject::OnInitialize() {
    if (!m_ObjectName.empty()) m_Object = GetTransform()->FindDescendant(m_ObjectName);
    m_AnimatorController.OnInitialize(*m_Trap->GetSceneObject());
    // Has to follow the lookup, as it hides the child until the first start.
    OnStop();
}

void TrapEffectToggleObject::OnStart() {
    if (m_Object) m_Object->GetSceneObject()->SetActive(true);
    m_AnimatorController.OnStart();
}

void TrapEffectToggleObject::OnStop() {
    if (m_Object) m_Object->GetSceneObject()->SetActive(false);
    m_AnimatorController.OnStop();
}

// Room signal.

bool TrapEffectRoomTrigger::OnUpdateEffect() {
    if (m_Trigger) RoomTriggerable::Trigger(m_Trigger->Name());
    return false;
}

QUOR_REGISTER(TrapEffectShoot) {
    QUOR_FIELDS(m_ProjectilePrefab, m_ShootLocators, m_Hit, m_SpawnSource, m_LoadDelay, m_LoadAnimatorTrigger,
                m_ShootDelay, m_ShootAnimatorTrigger, m_PluseController);
}

QUOR_REGISTER(TrapEffectShootRandom) {
    QUOR_FIELDS(m_TargetsTeam, m_ProjectilePrefab, m_ShootLocator, m_Hit, m_SpawnSource);
}

QUOR_REGISTER(TrapEffectTesla) {
    QUOR_FIELDS(m_PluseController);
}

QUOR_REGISTER(TrapEffectFireball) {
    QUOR_FIELDS(m_TellFXPrefab, m_AttackFXPrefab, m_HitBox, m_Hit, m_TimeTillHit, m_TimeTillAttackFX);
}

QUOR_REGISTER(TrapEffectToggleObject) {
    QUOR_FIELDS(m_ObjectName, m_AnimatorController);
}

QUOR_REGISTER(TrapEffectRoomTrigger) {
    QUOR_FIELDS(m_Trigger);
}
