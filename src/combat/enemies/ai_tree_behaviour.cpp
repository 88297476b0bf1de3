#include "combat/enemies/ai_tree_behaviour.h"

#include <limits>

#include "act/graph/unit_params.h"
#include "combat/enemies/targeting_behaviour.h"
#include "combat/units/health/health_behaviour.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(AITreeBehaviour) {}
QUOR_REGISTER(SimulatedUnit) {}

Ref<ActParams> AITreeBehaviour::CreateParams() {
    if (!m_Unit) return ActTreeBehaviour::CreateParams();
    return New<UnitParams>(GetSceneObject(), m_Unit, m_Unit->GetTarget());
}

int32_t AITreeBehaviour::GetTreeActiveHandle(std::string_view debugSource) {
    m_Active = false;
    m_Handles.insert(++m_CurrentHandle);
    return m_CurrentHandle;
}

void AITreeBehaviour::ReleaseTreeActiveHandle(int32_t handle, std::string_view debugSource) {
    m_Handles.erase(handle);
    m_Active = m_Handles.empty();
}

void AITreeBehaviour::Update() {
    // A held tree is stopped, so that its running node ends as interrupted; once released it starts afresh.
    if (!m_Active) {
        if (m_Controller) m_Controller->Stop();
        return;
    }
    ActTreeBehaviour::Update();
}

void SimulatedUnit::Register(int id, const Ref<UnitData>& data, const Ref<AppliedStats>& stats, Team team, int squad) {
    CombatUnit::Register(id, data, stats, team, squad);
    UpdateTarget();
    m_AI = GetSharedComponent<AITreeBehaviour>();
}

void SimulatedUnit::UpdateAI() {
    CombatUnit::UpdateAI();
    UpdateTarget();
}

void SimulatedUnit::SendThreat(const Ref<ActParams>& threat) {
    if (m_AI) m_AI->SendThreat(threat);
}

bool SimulatedUnit::UpdateTarget() {
    const bool dead = GetHealth() && GetHealth()->IsDead();
    if (dead) {
        if (m_MainTargeting) m_MainTargeting->ClearTarget();
        for (const Ref<ITargetRequest>& request : m_Requests) {
            if (const Ref<BaseTargetingBehaviour> targeting = request->GetTargeting()) targeting->ClearTarget();
        }
        return false;
    }
    if (m_MainTargeting) m_MainTargeting->UpdateTarget();
    for (const Ref<ITargetRequest>& request : m_Requests) {
        const bool wanted = request->RequestTarget();
        const Ref<BaseTargetingBehaviour> targeting = request->GetTargeting();
        if (!targeting) continue;
        if (wanted) {
            targeting->UpdateTarget();
        } else {
            targeting->ClearTarget();
        }
    }
    const Ref<CombatUnit> before = GetTarget();
    m_CurrentTargeting = m_MainTargeting;
    int best = std::numeric_limits<int>::min();
    for (const Ref<ITargetRequest>& request : m_Requests) {
        const Ref<BaseTargetingBehaviour> targeting = request->GetTargeting();
        if (!targeting || !targeting->GetTarget()) continue;
        const int priority = request->GetPriority();
        if (priority > best) {
            best = priority;
            m_CurrentTargeting = targeting;
        }
    }
    return GetTarget() != before;
}
