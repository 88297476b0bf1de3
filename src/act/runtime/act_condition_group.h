#pragma once

#include <cstdint>
#include <vector>

#include "act/graph/act_condition.h"
#include "engine/base/ref.h"

class ActNodeRT;
class ActParams;
class ActTreeRT;

/// The conditions of one node: runs that must all pass, of which any one will do.
class ActConditionGroup : public virtual Object {
public:
    const std::vector<Ref<ActCondition>>& GetConditions() const { return m_Conditions; }
    /// That of its last `RandomCondition`, once initialised; -1 without one.
    float GetRandomWeight() const { return m_RandomWeight; }

    void Add(const Ref<ActCondition>& condition);
    void Initialize(const Ref<ActTreeRT>& tree, const Ref<ActNodeRT>& node, const Ref<ActParams>& defaultParams);
    void StateEnter(const Ref<ActParams>& params);
    void StateExit();

    /// False, without a look at the conditions, until it is their turn.
    bool PoleConditions(const Ref<ActParams>& params);
    /// Whether a poll ever looks at the conditions: not before the group is initialised, nor when one of them waits
    /// for an event.
    bool IsPolled() const { return m_PolingFrequency >= 0; }
    /// Set when the group can pass only for params of one kind: its first condition takes no other, and no `Or`
    /// offers another way; params of another kind leave the group false without a look at the rest.
    ActCondition::KindTest ParamsKind() const;
    bool EvaluateConditions(const Ref<ActParams>& params, float weightedChance);
    static bool EvaluateCondition(ActCondition& condition, const Ref<ActParams>& params, float weightedChance);

private:
    enum class StepKind : uint8_t { Plain, Random, Not, Or };
    /// A condition with its kind, told once as it is added: a condition's class never changes.
    struct Step {
        ActCondition* Condition;
        StepKind Kind;
    };

    std::vector<Ref<ActCondition>> m_Conditions;
    /// One for each of `m_Conditions`, in order; the references there keep the conditions alive.
    std::vector<Step> m_Steps;

    /// Whether a random condition's node takes this share of its parent's draw.
    static bool EvaluateRandom(ActCondition& condition, float weightedChance);
    float m_RandomWeight = -1;
    /// Negative when the group is never polled.
    int m_PolingFrequency = -1;
    int m_TimeSlicing = 0;
};
