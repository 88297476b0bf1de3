#pragma once

#include "combat/processes/so_hit_effect.h"
#include "combat/stats/stat_value.h"

class SOActVar;
class SOHPChangeModBase;

/// The base of the effects that change the taker's health: only a landed hit changes it, through the effect's own
/// health-change modifier when it has one, and a change that kills adds the death blow.
class SOHitEffectHPChange : public SOHitEffect {
    QUOR_TYPE(SOHitEffectHPChange);

public:
    void Apply(HitInstance& hit) override;
    virtual bool CanBeFatal() const = 0;
    /// Positive heals, negative harms.
    virtual float GetDeltaHealth(HitInstance& hit) = 0;

    void SetHPChangeModifier(const Ref<SOHPChangeModBase>& modifier) { m_HPChangeModifier = modifier; }

protected:
    Ref<SOHPChangeModBase> m_HPChangeModifier;
};

/// Damage read from the giver's stats, which a roll may turn into a critical hit.
class SOHitEffectDamage : public SOHitEffectHPChange {
    QUOR_TYPE(SOHitEffectDamage);

public:
    SOHitEffectDamage() { m_EffectType = HitEffectType::Damage; }

    bool IsHostile() const override { return true; }
    int Priority() const override;
    bool CanBeFatal() const override { return true; }
    float GetDeltaHealth(HitInstance& hit) override;
    /// For a hit's private copy only.
    void ModifyDamage(StatValue::Unit::FloatMod mod) { m_Damage.AddMod(std::move(mod)); }

    StatValue::Unit::Float& Damage() { return m_Damage; }
    StatValue::Unit::Float& CritChance() { return m_CritChance; }
    StatValue::Unit::Float& CritDamage() { return m_CritDamage; }

private:
    StatValue::Unit::Float m_Damage{10};
    StatValue::Unit::Float m_CritChance{0};
    StatValue::Unit::Float m_CritDamage{0};
};

/// A share of the taker's maximum health, read from the taker's own stats.
class SOHitEffectDamagePercent : public SOHitEffectHPChange {
    QUOR_TYPE(SOHitEffectDamagePercent);

public:
    bool IsHostile() const override { return true; }
    bool CanBeFatal() const override { return true; }
    float GetDeltaHealth(HitInstance& hit) override;

private:
    StatValue::Unit::Float m_PercentHp{0.4f};
};

/// A share of the taker's maximum or current health, read from the giver's stats.
class SOHitEffectPercentHealthDamage : public SOHitEffectHPChange {
    QUOR_TYPE(SOHitEffectPercentHealthDamage);

public:
    bool IsHostile() const override { return true; }
    int Priority() const override;
    bool CanBeFatal() const override { return true; }
    float GetDeltaHealth(HitInstance& hit) override;
    void ModifyDamage(StatValue::Unit::FloatMod mod) { m_HealthPercent.AddMod(std::move(mod)); }

private:
    StatValue::Unit::Float m_HealthPercent{10};
    StatValue::Unit::Bool m_MaxHealth{true};
};

/// Damage that a flag of the taker's act variables multiplies, counting as critical.
class SOHitEffectActVarDamage : public SOHitEffectHPChange {
    QUOR_TYPE(SOHitEffectActVarDamage);

public:
    bool IsHostile() const override { return true; }
    int Priority() const override;
    bool CanBeFatal() const override { return true; }
    float GetDeltaHealth(HitInstance& hit) override;
    void ModifyDamage(StatValue::Unit::FloatMod mod) { m_Damage.AddMod(std::move(mod)); }

private:
    Ref<SOActVar> m_Var;
    StatValue::Unit::Float m_Damage{10};
    StatValue::Unit::Float m_DamageModifier{0};
};

/// Health given back, read from the giver's stats. It never kills.
class SOHitEffectHeal : public SOHitEffectHPChange {
    QUOR_TYPE(SOHitEffectHeal);

public:
    bool IsHostile() const override { return false; }
    bool CanBeFatal() const override { return false; }
    float GetDeltaHealth(HitInstance& hit) override;

private:
    StatValue::Unit::Float m_Heal{10};
};

/// A share of the taker's maximum health given back, read from the taker's stats.
class SOHitEffectHealPercent : public SOHitEffectHPChange {
    QUOR_TYPE(SOHitEffectHealPercent);

public:
    bool IsHostile() const override { return false; }
    bool CanBeFatal() const override { return false; }
    float GetDeltaHealth(HitInstance& hit) override;

private:
    StatValue::Unit::Float m_PercentHp{0.4f};
};
