#pragma once

#include "combat/stats/stat_value.h"
#include "combat/units/unit_hooks.h"
#include "core/services/director.h"
#include "engine/base/event.h"
#include "engine/scene/behaviour.h"

class HitInstance;
class SOHPChangeModBase;

/// A unit's health and armour. Armour takes damage first; health stays between a floor and the maximum that the
/// unit's stats give, and every change is announced.
class HealthBehaviour : public engine::Behaviour, public IInitializeUnit {
    QUOR_TYPE(HealthBehaviour);

public:
    using HealthChangedDelegate = void(float);

    void OnInitializeUnit(CombatUnit& unit) override;

    float GetMaxHealth() const { return m_MaxHealth; }
    float GetCurrentHealth() const { return m_Health; }
    float GetArmour() const { return m_Armour; }
    float GetMaxArmour() const { return m_MaxArmour; }
    bool IsDead() const { return m_Dead; }
    bool DidArmourChanged() const { return m_ArmourChanged; }
    const StatValue::Unit::Float& GetHPStat() const { return m_HP; }
    /// At least 1.
    float GetHPValue(const Ref<AppliedStats>& stats) const;
    float GetPercent() const { return m_Health / m_MaxHealth; }
    float GetArmourPercent() const;
    /// Of the armour bar.
    float GetDisplayArmourPercent() const;
    int GetDisplayHealth() const;

    /// Keeps the fraction of health while the maximum follows the stats.
    void UpdateMaxHP();
    /// Raises the armour, never lowers it, and never above its maximum.
    void SetArmour(float armour, float& resultDeltaArmour);
    void SetArmourPercent(float armourPercent, float& resultDeltaArmour);
    /// `resultDeltaHealth` is the armour and health lost (negative) or the health gained. `hit` is null for changes
    /// that no hit caused.
    void HealthChanged(float deltaHealth, bool canBeFatal, float& resultDeltaHealth, HitInstance* hit);

    void SetHPChangeModifier(const Ref<SOHPChangeModBase>& modifier) { m_HPChangeModifier = modifier; }

private:
    void Update() override { m_ArmourChanged = false; }
    void OnDestroy() override;
    void UpdateMaxHPInternal(float percent);
    /// What the debug options make of a blow.
    float ApplyCheats(float deltaHealth);

    StatValue::Unit::Float m_HP{100};
    // What a hit reads and writes, and its bars read, lies in one line of memory (`InlineLineStart`): a crowd's hits
    // land on units that nothing else in the frame has read. The listeners' list comes last, as a hit without any reads
    // only its first word.
    float m_MaxHealth = 10;
    float m_Health = 10;
    float m_Armour = 0;
    float m_MaxArmour = 5;
    bool m_Dead = false;
    bool m_ArmourChanged = false;
    Ref<SOHPChangeModBase> m_HPChangeModifier;
    Ref<CombatUnit> m_Unit;

public:
    Event<float> OnHealthChanged;

    /// Where what a hit reads begins: its block starts a line of memory there (see `detail::NewInline`).
    static constexpr size_t InlineLineStart();
};

constexpr size_t HealthBehaviour::InlineLineStart() {
    return offsetof(HealthBehaviour, m_MaxHealth);
}

/// Accumulates the weight of dying units until a health orb is due; `HealthOrbTrack` asks it.
class HealthDirector : public IDirector {
    QUOR_TYPE(HealthDirector);

public:
    /// Adds the value, and answers true when the sum reaches the global "HealthGlobeThreshold", which it spends.
    bool CanSpawnHealthOrb(int value);
    float HealthGlobe() const { return m_HealthGlobe; }

private:
    float m_HealthGlobe = 0;
};
