#pragma once

#include "act/hosts/act_tree_behaviour.h"
#include "act/runtime/act_sequence_controller.h"
#include "combat/units/hits/hit_hooks.h"
#include "combat/units/unit_hooks.h"

class CombatUnit;

/// The animation tree of a unit. Its speed follows the unit's animation-speed and attack-speed stats, so that a unit
/// with more attack speed goes through its attacks, and so its shots, sooner.
class AnimTreeBehaviour : public ActTreeBehaviour, public IInitializeUnit {
    QUOR_TYPE(AnimTreeBehaviour);

public:
    /// Lets through what is no intention, and the intentions that a lock of that value allows; warns of the rest.
    class IntentionFilter final : public IActParamsFilter {
    public:
        explicit IntentionFilter(const Weak<AnimTreeBehaviour>& owner) : m_Owner(owner) {}

        void SetLockPriority(int lockPriority) { m_LockPriority = lockPriority; }
        bool AllowParams(const Ref<ActParams>& params) override;

    private:
        Weak<AnimTreeBehaviour> m_Owner;
        int m_LockPriority = 0;
    };

    void OnInitializeUnit(CombatUnit& unit) override;
    Ref<ActParams> CreateParams() override;
    const Ref<CombatUnit>& GetUnit() const { return m_Unit; }
    /// Drops the waiting intention params whose kind does not pass a lock of that value, with a warning for each;
    /// other params stay.
    void ClearIntentionParams(int lockPriority);

private:
    void OnSpeedChanged();

    Ref<CombatUnit> m_Unit;
    /// Kept, since a lock taken in a fight clears the tree's intentions often.
    IntentionFilter m_IntentionFilter{this};
};

/// A unit's tree that plays on top of its animation, and turns every hit the unit takes into params.
class AdditiveTreeBehaviour : public ActTreeBehaviour, public IInitializeUnit, public IHitReciever {
    QUOR_TYPE(AdditiveTreeBehaviour);

public:
    void OnInitializeUnit(CombatUnit& unit) override { m_Unit = &unit; }
    Ref<ActParams> CreateParams() override;
    void OnHit(HitInstance& hit) override;

private:
    Ref<CombatUnit> m_Unit;
};
