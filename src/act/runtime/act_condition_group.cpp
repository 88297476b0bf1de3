#include "act/runtime/act_condition_group.h"

#include "act/graph/basic_conditions.h"
#include "core/util/util.h"

void ActConditionGroup::Initialize(const Ref<ActTreeRT>& tree, const Ref<ActNodeRT>& node,
                                   const Ref<ActParams>& defaultParams) {
    m_PolingFrequency = std::numeric_limits<int>::max();
    for (const Ref<ActCondition>& condition : m_Conditions) {
        condition->Initialize(tree, node, defaultParams);
        m_PolingFrequency =
            condition->RequiresEvent() ? -1 : std::min(m_PolingFrequency, condition->GetPolingFrequency());
        if (const auto random = Cast<RandomCondition>(condition)) m_RandomWeight = random->GetWeight();
    }
}

void ActConditionGroup::StateEnter(const Ref<ActParams>& params) {
    m_TimeSlicing = m_PolingFrequency;
    for (const Ref<ActCondition>& condition : m_Conditions) condition->StateEnter(params);
}

void ActConditionGroup::StateExit() {
    for (const Ref<ActCondition>& condition : m_Conditions) condition->StateExit();
}

bool ActConditionGroup::PoleConditions(const Ref<ActParams>& params) {
    if (m_PolingFrequency < 0) return false;
    if (m_TimeSlicing < m_PolingFrequency - 1) {
        ++m_TimeSlicing;
        return false;
    }
    m_TimeSlicing = 0;
    return EvaluateConditions(params, 0);
}

bool ActConditionGroup::EvaluateConditions(const Ref<ActParams>& params, float weightedChance) {
    bool passing = true;
    bool invert = false;
    for (const Ref<ActCondition>& condition : m_Conditions) {
        const engine::Type& type = condition->GetType();
        if (type == TypeOf<OrCondition>()) {
            if (passing) return true;
            passing = true;
        } else if (type == TypeOf<NotCondition>()) {
            invert = true;
        } else {
            passing = passing && EvaluateCondition(*condition, params, weightedChance) != invert;
            invert = false;
        }
    }
    return passing;
}

bool ActConditionGroup::EvaluateCondition(ActCondition& condition, const Ref<ActParams>& params, float weightedChance) {
    if (condition.GetType() != TypeOf<RandomCondition>()) return condition.Evaluate(params);
    return weightedChance > -Core::Util::EPSILON &&
           weightedChance < static_cast<RandomCondition&>(condition).GetWeight();
}
