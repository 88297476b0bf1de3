#pragma once

#include <optional>

#include "combat/abilities/ability_manager.h"
#include "combat/abilities/upgrades/event_upgrades.h"
#include "combat/units/hits/hit_hooks.h"

// Upgrades that change a stat under a condition: the unit's health below a fraction, or rooms and waves cleared
// without a blow taken.

/// The lower the unit's health below a fraction, the more one of its stats changes.
class SOAbilityModifyStatBelowHealth : public SOAbilityUpgrade {
    QUOR_TYPE(SOAbilityModifyStatBelowHealth);

protected:
    void OnInitialize() override;
    void OnTerminate() override;

private:
    void OnHealthChanged(float change);

    Ref<SOStatUnit> m_StatToModify;
    AppliedStatMod::ModType m_ModType = AppliedStatMod::ModType::MultiplySumIfPositive;
    StatValue::Unit::Float m_ScaleBelowHealthStat{0.2f};
    StatValue::Unit::Float m_ScalePerMissingHealthPercentStat{0.04f};
    std::optional<int> m_ModHandle;
    float m_ScaleBelowHealth = 0;
    float m_ScalePerMissingHealthPercent = 0;
};

/// The stacks that clean rooms have earned; kept through a resumed run.
class NoDamageStackState : public AbilityStateBase {
    QUOR_TYPE(NoDamageStackState);

public:
    int StackCount = 0;
};

/// A stack for each room, past the first, that becomes active and completes while the unit takes no damage; each
/// stack adds to one stat, up to a limit. One taken in the middle of a room starts counting with the next.
class SOAbilityModifyStatIfNoDamage : public SOAbilityOnRoomActiveAndComplete {
    QUOR_TYPE(SOAbilityModifyStatIfNoDamage);

public:
    int StackCount() const { return m_State.IsInitialized() ? m_State.Value().StackCount : 0; }

protected:
    void OnInitialize() override;
    void OnTerminate() override;
    void OnRoomActive() override { wasHit = false; }
    void OnRoomComplete() override;
    /// Lays the stacks on the stat again.
    virtual void Apply(bool withEffect);
    bool TryAddStack();

    StatValue::Unit::Float m_ModValue{0.25f};
    AppliedStatMod::ModType m_ModType = AppliedStatMod::ModType::MultiplySumIfPositive;
    Ref<SOStatUnit> m_StatToModify;
    StatValue::Unit::Int m_MaxStack{16};
    Ref<engine::SceneObject> m_FXOnStack;
    AbilityState<NoDamageStackState> m_State;
    std::optional<int> m_ModHandle;
    bool wasHit = true;

private:
    void OnHealthChanged(float change);
};

/// As its base, with the maximum health following each change.
class SOAbilityModifyStatIfNoDamageHP : public SOAbilityModifyStatIfNoDamage {
    QUOR_TYPE(SOAbilityModifyStatIfNoDamageHP);

protected:
    void Apply(bool withEffect) override;
};

/// A stack for each wave that completes while the unit takes no damage.
class SOAbilityModifyStatIfNoDamageWave : public SOAbilityModifyStatIfNoDamage {
    QUOR_TYPE(SOAbilityModifyStatIfNoDamageWave);

protected:
    void OnInitialize() override;
    void OnRoomComplete() override {}
    void OnRoomActive() override {}
};

class SOAbilityModifyStatIfNoDamageWaveHP : public SOAbilityModifyStatIfNoDamageWave {
    QUOR_TYPE(SOAbilityModifyStatIfNoDamageWaveHP);

protected:
    void Apply(bool withEffect) override;
};

/// Adds an effect to the hits that the unit gives, to enemies, allies or both.
class SOAbilityHitEffect : public SOAbilityUpgrade, public IHitModifier {
    QUOR_TYPE(SOAbilityHitEffect);

public:
    enum class TakerTeam { Enemy = 0, Ally = 1, Both = 2 };

    void OnModifyHit(HitInstance& hit) override;

private:
    Ref<SOHitEffect> m_HitEffect;
    TakerTeam m_OnTakerTeam = TakerTeam::Enemy;
};
