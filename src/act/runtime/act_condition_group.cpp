/*
 * Evaluates a node's conditions as a flat list of steps, in which `Or` separates runs and `Not`
 * turns round the condition after it. `Add` sorts each condition into a step kind, `Initialize`
 * works out how often the group is polled, and `StateEnter` readies the poll counter. Polls then
 * go through `PoleConditions`, while `EvaluateConditions` answers at once.
 */
#include "act/runtime/act_condition_group.h"

#include <algorithm>

#include "act/graph/basic_conditions.h"
#include "core/util/util.h"

void ActConditionGroup::Add(const Ref<ActCondition>& condition) {
    const engine::Type& type = condition->GetType();
    // Compared by exact type, so a class derived from one of these counts as `Plain`.
    const StepKind kind = type == TypeOf<OrCondition>()       ? StepKind::Or
                          : type == TypeOf<NotCondition>()    ? StepKind::Not
                          : type == TypeOf<RandomCondition>() ? StepKind::Random
                                                              : StepKind::Plain;
    m_Conditions.push_back(condition);
    m_Steps.push_back({condition.Get(), kind});
}

ActCondition::KindTest ActConditionGroup::ParamsKind() const {
    if (m_Steps.empty() || m_Steps.front().Kind != StepKind::Plain) return nullptr;
    if (std::ranges::any_of(m_Steps, [](const Step& step) { return step.Kind == StepKind::Or; })) return nullptr;
    return m_Steps.front().Condition->ParamsKind();
}

void ActConditionGroup::Initialize(const Ref<ActTreeRT>& tree, const Ref<ActNodeRT>& node,
                                   const Ref<ActParams>& defaultParams) {
    m_PolingFrequency = std::numeric_limits<int>::max();
    for (const Ref<ActCondition>& condition : m_Conditions) {
        condition->Initialize(tree, node, defaultParams);
        // One condition that needs an event makes this -1, and the minimum keeps it there whatever
        // follows. An empty group keeps the largest int.
        m_PolingFrequency =
            condition->RequiresEvent() ? -1 : std::min(m_PolingFrequency, condition->GetPolingFrequency());
        if (const auto random = Cast<RandomCondition>(condition)) m_RandomWeight = random->GetWeight();
    }
}

void ActConditionGroup::StateEnter(const Ref<ActParams>& params) {
    // Starting at the full count lets the first poll after entering evaluate at once.
    m_TimeSlicing = m_PolingFrequency;
    for (const Ref<ActCondition>& condition : m_Conditions) condition->StateEnter(params);
}

void ActConditionGroup::StateExit() {
    for (const Ref<ActCondition>& condition : m_Conditions) condition->StateExit();
}

bool ActConditionGroup::PoleConditions(const Ref<ActParams>& params) {
    if (m_PolingFrequency < 0) return false;
    // With a frequency of 3, an evaluation sets the counter to 0, the next two polls raise it to 1
    // and 2 and return false, and the third evaluates again.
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
    for (const Step& step : m_Steps) {
        switch (step.Kind) {
            case StepKind::Or:
                // A run that has passed settles the group. Otherwise the next run starts afresh:
                // for A, Or, Not, B with both false, A fails, `Or` sets `passing` again, and B's
                // false is inverted, so the group passes.
                if (passing) return true;
                passing = true;
                break;
            case StepKind::Not: invert = true; break;
            case StepKind::Random:
                passing = passing && EvaluateRandom(*step.Condition, weightedChance) != invert;
                invert = false;
                break;
            case StepKind::Plain:
                passing = passing && step.Condition->Evaluate(params) != invert;
                // Cleared even when the condition was skipped, so that a `Not` reaches no further
                // than its own condition.
                invert = false;
                break;
        }
    }
    return passing;
}

bool ActConditionGroup::EvaluateCondition(ActCondition& condition, const Ref<ActParams>& params, float weightedChance) {
    if (condition.GetType() != TypeOf<RandomCondition>()) return condition.Evaluate(params);
    return EvaluateRandom(condition, weightedChance);
}

bool ActConditionGroup::EvaluateRandom(ActCondition& condition, float weightedChance) {
    // The weight itself is excluded: at a weight of 0.3, a chance of 0.2 passes and 0.3 doesn't.
    // The lower bound lets through a chance that rounding left just below zero, but not -1.
    return weightedChance > -Core::Util::EPSILON &&
           weightedChance < static_cast<RandomCondition&>(condition).GetWeight();
}
