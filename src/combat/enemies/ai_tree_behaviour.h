#pragma once

#include "act/hosts/act_tree_behaviour.h"
#include "combat/units/combat_unit.h"
#include "combat/units/unit_hooks.h"

/// The AI tree of a unit.
class AITreeBehaviour : public ActTreeBehaviour, public IInitializeUnit {
    QUOR_TYPE(AITreeBehaviour);

public:
    void OnInitializeUnit(CombatUnit& unit) override { m_Unit = &unit; }
    Ref<ActParams> CreateParams() override;
    /// A perceived threat, for the AI to react to.
    void SendThreat(const Ref<ActParams>& threat) { SendParams(threat); }

private:
    Ref<CombatUnit> m_Unit;
};

/// A combat unit that chooses its own targets and runs an AI tree.
class SimulatedUnit : public CombatUnit {
    QUOR_TYPE(SimulatedUnit);

public:
    void Register(int id, const Ref<UnitData>& data, const Ref<AppliedStats>& stats, Team team, int squad) override;
    void UpdateAI() override;
    void SendThreat(const Ref<ActParams>& threat) override;
    /// Whether the unit's target changed.
    bool UpdateTarget();

private:
    Ref<AITreeBehaviour> m_AI;
};
