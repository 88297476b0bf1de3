#pragma once

#include <string>
#include <vector>

#include "combat/space/hit_box_shapes.h"
#include "rooms/traps/trap_effects.h"

class BaseLocator;
class LocatorTransform;
class Projectile2;
class SOProjectileSpawnSource;
class SORoomEndcapTrigger;

/// A turret that fires one projectile from each of its named muzzles on the timed schedule. A volley may wait for a
/// load and a shoot delay, each with its animation; a new application restarts both.
class TrapEffectShoot : public TrapEffectTimed, public IUpdatable {
    QUOR_TYPE(TrapEffectShoot);

public:
    void OnUpdate(double deltaTime) override;
    void Shoot();
    const std::vector<Ref<engine::Transform>>& ShootTransforms() const { return m_ShootTransforms; }
    void SetShot(const Ref<Projectile2>& projectile, const Ref<SOHit>& hit, std::vector<std::string> locators) {
        m_ProjectilePrefab = projectile;
        m_Hit = hit;
        m_ShootLocators = std::move(locators);
    }
    void SetDelays(float load, float shoot) {
        m_LoadDelay = load;
        m_ShootDelay = shoot;
    }

protected:
    void OnInitialize() override;
    void OnStart() override;
    void OnStop() override { m_PluseController.OnStop(); }
    void ApplyEffect() override;

    Ref<Projectile2> m_ProjectilePrefab;
    std::vector<std::string> m_ShootLocators;
    Ref<SOHit> m_Hit;
    Ref<SOProjectileSpawnSource> m_SpawnSource;
    float m_LoadDelay = -1;
    std::string m_LoadAnimatorTrigger;
    float m_ShootDelay = -1;
    std::string m_ShootAnimatorTrigger;
    TrapEffectAnimatorController m_PluseController;

    std::vector<Ref<engine::Transform>> m_ShootTransforms;
    Ref<engine::Animator> m_Animator;
    float m_LoadTimer = -1;
    float m_ShootTimer = -1;
};

/// A turret that fires one projectile a time at a random unit of a team, or else in a random direction.
class TrapEffectShootRandom : public TrapEffectTimed {
    QUOR_TYPE(TrapEffectShootRandom);

public:
    void SetShot(const Ref<Projectile2>& projectile, const Ref<SOHit>& hit, const Ref<BaseLocator>& locator,
                 Team targetsTeam) {
        m_ProjectilePrefab = projectile;
        m_Hit = hit;
        m_ShootLocator = locator;
        m_TargetsTeam = targetsTeam;
    }

protected:
    void OnInitialize() override;
    void ApplyEffect() override;

    Team m_TargetsTeam = Team::None;
    Ref<Projectile2> m_ProjectilePrefab;
    Ref<BaseLocator> m_ShootLocator;
    Ref<SOHit> m_Hit;
    Ref<SOProjectileSpawnSource> m_SpawnSource;
    Ref<LocatorTransform> m_ShootTransform;
};

/// The random turret with a pulse animation while triggered.
class TrapEffectTesla : public TrapEffectShootRandom {
    QUOR_TYPE(TrapEffectTesla);

protected:
    void OnInitialize() override;
    void OnStart() override;
    void OnStop() override { m_PluseController.OnStop(); }

    TrapEffectAnimatorController m_PluseController;
};

/// A burst on a circle where the trap stood when triggered: a warning, the attack's effect, then one hit.
class TrapEffectFireball : public SOTrapEffect {
    QUOR_TYPE(TrapEffectFireball);

public:
    void SetHit(const Ref<CircleHitBox>& hitBox, const Ref<SOHit>& hit) {
        m_HitBox = hitBox;
        m_Hit = hit;
    }

protected:
    void OnStart() override;
    bool OnUpdateEffect() override;
    void OnDestroy() override;

    Ref<engine::SceneObject> m_TellFXPrefab;
    Ref<engine::SceneObject> m_AttackFXPrefab;
    Ref<CircleHitBox> m_HitBox;
    Ref<SOHit> m_Hit;
    float m_TimeTillHit = 1;
    float m_TimeTillAttackFX = 0.3f;

    float m_HitTimer = 0;
    float m_SpawnTimer = 0;
    bool m_SpawnedAttack = false;
    Vector3 m_TrapPosition{};
    Ref<Core::FXInstance> m_SpawnFX;
    Ref<Core::FXInstance> m_TellFX;
};

/// Shows a child of the trap exactly while the trap is triggered.
class TrapEffectToggleObject : public SOTrapEffect {
    QUOR_TYPE(TrapEffectToggleObject);

protected:
    void OnInitialize() override;
    void OnStart() override;
    void OnStop() override;
    bool OnUpdateEffect() override { return true; }

    std::string m_ObjectName;
    TrapEffectAnimatorController m_AnimatorController;
    Ref<engine::Transform> m_Object;
};

/// Sends its room trigger to every triggerable of the room, and finishes.
class TrapEffectRoomTrigger : public SOTrapEffect {
    QUOR_TYPE(TrapEffectRoomTrigger);

public:
    void SetTrigger(const Ref<SORoomEndcapTrigger>& trigger) { m_Trigger = trigger; }

protected:
    bool OnUpdateEffect() override;

    Ref<SORoomEndcapTrigger> m_Trigger;
};
