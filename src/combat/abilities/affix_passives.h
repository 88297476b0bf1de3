#pragma once

#include "combat/processes/base_process.h"
#include "combat/stats/applied_stat_mod.h"
#include "combat/stats/stat_value.h"
#include "combat/units/hits/hit_hooks.h"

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
