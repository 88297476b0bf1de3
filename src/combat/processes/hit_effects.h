#pragma once

#include <optional>

#include "combat/processes/so_hit_effect.h"
#include "combat/stats/applied_stat_mod.h"
#include "combat/stats/stat_value.h"
#include "combat/units/hits/hit_result.h"
#include "engine/base/math.h"

class BaseProcess;
class Projectile2;
class ProjectileContext;
class SOActVar;
class SOHit;
class SOHitProperty;
class SOHPChangeModBase;
class SOProjectileSpawnSource;
class SOStatUnit;

namespace engine {
class SceneObject;
}

/// Raises the taker's armour, to a share of its maximum health or to a fixed amount. Armour never drops here.
class SOHitEffectArmourChange : public SOHitEffect {
    QUOR_TYPE(SOHitEffectArmourChange);

public:
    bool IsHostile() const override { return false; }
    void Apply(HitInstance& hit) override;
    float GetDeltaArmour(HitInstance& hit);

private:
    Ref<SOHPChangeModBase> m_ArmourChangeModifier;
    StatValue::Unit::Float m_ArmourValue{0.4f};
    bool m_ArmourValueIsPercent = true;
};

/// Knocks the taker back, through its knockback component.
class SOHitEffectKnockback : public SOHitEffect {
    QUOR_TYPE(SOHitEffectKnockback);

public:
    bool IsHostile() const override { return false; }
    void Apply(HitInstance& hit) override;
    float Power() const { return m_Power; }
    float Distance() const { return m_Distance; }

private:
    float m_Power = 1;
    float m_Distance = 1;
};

/// Pushes a process onto the taker's scheduler, as often as the giver's count says.
class SOHitEffectPushProcesss : public SOHitEffect {
    QUOR_TYPE(SOHitEffectPushProcesss);

public:
    bool IsHostile() const override;
    void Apply(HitInstance& hit) override;

    void SetProcess(const Ref<BaseProcess>& process) { m_Process = process; }

private:
    Ref<SOHitProperty> m_RequiredProperty;
    Ref<SOHitProperty> m_RestrictedProperty;
    Ref<BaseProcess> m_Process;
    StatValue::Unit::Int m_ProcessCount{1};
    HitResult m_Results = HitResult::None;
};

/// A few strong hits dealt out over many: of every window of tries on takers at full health it strikes a set number
/// of times at random, the first window half as long. The windows are shared by every smite of the game.
class SOHitEffectSmite : public SOHitEffect {
    QUOR_TYPE(SOHitEffectSmite);

public:
    bool IsHostile() const override { return true; }
    void Apply(HitInstance& hit) override;

    static int TryCount() { return s_TryCount; }
    static int HitCount() { return s_HitCount; }
    static void ResetCounters() { s_TryCount = -1, s_HitCount = 0; }

private:
    Ref<SOHit> m_Hit;
    Ref<SOHitProperty> m_RequiredProperty;
    Ref<engine::SceneObject> m_OnHitFX;
    StatValue::Unit::Int m_Hits{2};
    StatValue::Unit::Int m_Tries{20};

    static inline int s_TryCount = -1;
    static inline int s_HitCount = 0;
};

/// The base of the effects that fire projectiles from a landed hit: the delivering projectile's template unless the
/// effect names one, with the delivering projectile's context when there is one.
class SOHitEffectSpawnProjectile : public SOHitEffect {
    QUOR_TYPE(SOHitEffectSpawnProjectile);

public:
    void Apply(HitInstance& hit) override;

protected:
    virtual void OnApply(HitInstance& hit, const Ref<Projectile2>& projectile, int count,
                         const ProjectileContext& context) = 0;

    Ref<SOHitProperty> m_RequiredProperty;
    Ref<Projectile2> m_OverrideProjectile;
    StatValue::Unit::Int m_ProjectileSpawnCount{1};
};

/// A ring of projectiles around the first unit a shot hits, evenly spaced from a start angle.
class SOHitEffectNova : public SOHitEffectSpawnProjectile {
    QUOR_TYPE(SOHitEffectNova);

public:
    bool IsHostile() const override { return true; }
    int Priority() const override { return HitEffectPriority::Nova; }

protected:
    void OnApply(HitInstance& hit, const Ref<Projectile2>& projectile, int count,
                 const ProjectileContext& context) override;

private:
    bool m_OnlySpawnOnDeath = false;
    bool m_InferStartAngle = false;
    StatValue::Unit::Float m_StartAngle{0};
    Ref<SOProjectileSpawnSource> m_SpawnSource;
};

/// Projectiles over an arc around the taker, a frame after the hit: a full circle spaced evenly, a partial arc with
/// its edges included. A single projectile over a partial arc leaves along the arc's middle.
class SOHitEffectNova2 : public SOHitEffectSpawnProjectile {
    QUOR_TYPE(SOHitEffectNova2);

public:
    enum class Angle { WorldNorth = 0, HitDirection = 1 };

    bool IsHostile() const override { return true; }
    int Priority() const override { return HitEffectPriority::Nova; }

protected:
    void OnApply(HitInstance& hit, const Ref<Projectile2>& projectile, int count,
                 const ProjectileContext& context) override;

private:
    int m_RequireResults = 0;
    bool m_RequireInitialHit = true;
    Ref<SOHit> m_OverrideHit;
    Angle m_AngleRelativeTo = Angle::WorldNorth;
    StatValue::Unit::Float m_AngleOffset{0};
    StatValue::Unit::Float m_Arc{360};
    Ref<SOProjectileSpawnSource> m_SpawnSource;
};

/// Hits the giver itself, by default when its hit killed.
class SOHitEffectHitSelf : public SOHitEffect {
    QUOR_TYPE(SOHitEffectHitSelf);

public:
    bool IsHostile() const override { return false; }
    int Priority() const override { return HitEffectPriority::HitSelf; }
    void Apply(HitInstance& hit) override;

private:
    HitResult m_RequiredResult = HitResult::DeathBlow;
    Ref<SOHit> m_Hit;
};

/// A bonus to one of the giver's stats that grows the lower its health is below a share of its maximum.
class SOHitEffectModifyStatBelowHealth : public SOHitEffect {
    QUOR_TYPE(SOHitEffectModifyStatBelowHealth);

public:
    bool IsHostile() const override { return true; }
    int Priority() const override { return HitEffectPriority::Fury; }
    void Apply(HitInstance& hit) override;

private:
    Ref<SOStatUnit> m_StatToModify;
    AppliedStatMod::ModType m_ModType = AppliedStatMod::ModType::MultiplySumIfPositive;
    StatValue::Unit::Float m_ScaleBelowHealthStat{0.2f};
    StatValue::Unit::Float m_ScalePerMissingHealthPercentStat{0.01f};
    std::optional<int> m_ModHandle;
};

/// Sends a projectile from the taker to each of its allies near it, each ally at most once a cooldown.
class SOHitChainProjectile : public SOHitEffect {
    QUOR_TYPE(SOHitChainProjectile);

public:
    bool IsHostile() const override { return true; }
    void Apply(HitInstance& hit) override;

private:
    Ref<SOHitProperty> m_RequiredProperty;
    Ref<Projectile2> m_Projectile;
    Ref<SOHit> m_Hit;
    Ref<SOProjectileSpawnSource> m_SpawnSource;
    StatValue::Unit::Float m_Radius{5};
    Ref<SOActVar> m_TimerVar;
    StatValue::Unit::Float m_Cooldown{2};
};
