#pragma once

#include <cstdint>
#include <set>
#include <string_view>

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

    /// Opens a hold that keeps the tree from playing, and returns its handle. The tree plays again once every hold is
    /// released.
    int32_t GetTreeActiveHandle(std::string_view debugSource);
    /// A handle that is not open changes nothing.
    void ReleaseTreeActiveHandle(int32_t handle, std::string_view debugSource);
    bool IsTreeActive() const { return m_Active; }

protected:
    void Update() override;

private:
    Ref<CombatUnit> m_Unit;
    bool m_Active = true;
    int32_t m_CurrentHandle = 0;
    std::set<int32_t> m_Handles;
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
