#pragma once

#include <vector>

#include "act/variables/act_var_behaviour.h"
#include "combat/abilities/projectile_filter.h"
#include "combat/processes/base_process.h"
#include "combat/processes/process_kinds.h"
#include "combat/projectiles/projectile2.h"
#include "combat/stats/applied_stat_mod.h"
#include "combat/stats/stat_value.h"
#include "combat/units/hits/hit_hooks.h"
#include "data/values/so_value.h"

class SOHit;
class SOHitEffect;
class SOStatUnit;

/// The work of an affix on an elite mob: a passive process that promotion pushes onto the unit, whose own clone then
/// runs. The asset says whether it harms its carrier and whether it may start by itself.
class SOAffixPassive : public PassiveProcess {
    QUOR_TYPE(SOAffixPassive);

public:
    bool IsHostile() const override { return m_IsHostile; }
    bool AllowedByDefault() const override { return m_AllowedByDefault; }

private:
    bool m_IsHostile = false;
    bool m_AllowedByDefault = false;
};

/// Adds an effect to the hits that the mob gives, to enemies, allies or both.
class SOAffixHitEffect : public SOAffixPassive, public IHitModifier {
    QUOR_TYPE(SOAffixHitEffect);

public:
    enum class TakerTeam { Enemy = 0, Ally = 1, Both = 2 };

    void OnModifyHit(HitInstance& hit) override;

private:
    Ref<SOHitEffect> m_HitEffect;
    TakerTeam m_OnTakerTeam = TakerTeam::Enemy;
};

/// Acts after a first delay and then every interval of game time; a late frame catches up on every interval missed.
class SOAffixInterval : public SOAffixPassive {
    QUOR_TYPE(SOAffixInterval);

public:
    /// An interval at or below this runs once a frame.
    static constexpr float MIN_INTERVAL = 1e-5f;

    double NextIntervalTime() const { return m_NextIntervalTime; }

protected:
    void OnActivate() override;
    bool OnUpdateActive() override;
    virtual void OnInterval() = 0;

private:
    StatValue::Unit::Float m_InitalDelay{10};
    StatValue::Unit::Float m_Interval{10};
    double m_NextIntervalTime = 0;
    bool m_WarnedInterval = false;
};

/// The mob hits itself every interval while it lives.
class SOAffixIntervalHit : public SOAffixInterval {
    QUOR_TYPE(SOAffixIntervalHit);

protected:
    void OnInterval() override;

private:
    Ref<SOHit> m_Hit;
};

/// Pushes a process onto the mob every interval until one is taken, then starts that one again each time.
class SOAffixIntervalProcess : public SOAffixInterval {
    QUOR_TYPE(SOAffixIntervalProcess);

protected:
    void OnInterval() override;

private:
    Ref<BaseProcess> m_Process;
    Ref<BaseProcess> m_ActiveProcess;
};

/// Adds one stat modifier each time it starts.
class SOAffixModifyStat : public SOAffixPassive {
    QUOR_TYPE(SOAffixModifyStat);

public:
    void Apply(AppliedStats& stats) const;

protected:
    void OnActivate() override;

private:
    StatValue::Unit::Float m_ModifierValue{0.2f};
    AppliedStatMod::ModType m_Modifier{};
    Ref<SOStatUnit> m_Stat;
};

/// A stat change that moves the maximum health, which follows at once.
class SOAffixModifyHP : public SOAffixModifyStat {
    QUOR_TYPE(SOAffixModifyHP);

protected:
    void OnActivate() override;
};

/// Several affix passives as one: each is pushed onto the mob when this one is made. Empty entries are passed over.
class SOAffixSet : public SOAffixPassive {
    QUOR_TYPE(SOAffixSet);

protected:
    void OnInitialize() override;

private:
    std::vector<Ref<SOAffixPassive>> m_Affixes;
};

/// Gives the mob an act graph of its own when it is made; the affix itself then never runs.
class SOAffixActTree : public SOAffixPassive {
    QUOR_TYPE(SOAffixActTree);

public:
    bool CanActivate() override { return false; }

protected:
    void OnInitialize() override;

private:
    Ref<SOAdditiveActTree> m_ActTree;
};

/// Moves one of the mob's act variables when it is made.
class SOAffixActVar : public SOAffixPassive {
    QUOR_TYPE(SOAffixActVar);

protected:
    void OnInitialize() override;

private:
    Ref<SOActVar> m_Var;
    SOActVar::Operator m_Operator = SOActVar::Operator::Add;
    SOInt m_Value{1};
};

/// Adds its triggers to the mob's projectiles whose kind and tags pass its tests, once per projectile.
class SOAffixProjectileTrigger : public SOAffixPassive, public IProjectileTriggerSource {
    QUOR_TYPE(SOAffixProjectileTrigger);

public:
    using Operator = ProjectileRequirement;

    int TriggerPriority() const override { return m_TriggerPriority; }
    void AddTriggers(Projectile2& projectile, std::vector<Entry>& list) override;
    std::vector<ProjectileTrigger::TriggerForList> GetTriggers() const override { return m_Triggers; }
    int GetInstanceID() const override { return InstanceId(); }
    bool EvaluateProperties(const Projectile2& projectile) const;

private:
    Operator m_RequireProperties = Operator::All;
    SOProjectileProperties m_ProjectileProperties;
    Projectile2::SubProjectileType m_AllowSubProjectile =
        Projectile2::SubProjectileType::Original | Projectile2::SubProjectileType::OriginalCopy;
    int m_TriggerPriority = 0;
    std::vector<ProjectileTrigger::TriggerForList> m_Triggers{1};
};

/// One more mine in every cluster of the mob's mine layer; the first such affix brings the layer.
class SOAffixProximityMine : public SOAffixPassive, public MinesPassive::IMine {
    QUOR_TYPE(SOAffixProximityMine);

public:
    Ref<engine::SceneObject> TrapPrefab() const override { return m_TrapPrefab; }

protected:
    void OnInitialize() override;

private:
    Ref<engine::SceneObject> m_TrapPrefab;
    Ref<MinesPassive> m_MinesPassive;
};
